// owned_call: runs a session's work as a task of the session itself, while the caller awaits it.
//
//   Task<bool> Hero::act(nlohmann::json a) { return owned_call<bool>(this, act_work(std::move(a)), false); }
//   bool ok = co_await hero->act(a);   // in a window's task
//
// The work belongs to the owner, so it dies with the owner: a freed session sends nothing more,
// and its members are never touched after it is gone. The caller then resumes with `if_freed`.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/core/weak.h"

namespace olg::game {

namespace owned_detail {

template <typename T>
struct FillOnExit {
    std::shared_ptr<Completion<T>> slot;
    T fallback;
    ~FillOnExit() {
        if (!slot->is_complete()) slot->complete(std::move(fallback));
    }
};

template <typename T>
Task<void> fill(Task<T> work, std::shared_ptr<Completion<T>> slot, T fallback) {
    FillOnExit<T> guard{slot, std::move(fallback)};
    T value = co_await work;
    slot->complete(std::move(value));
}

}  // namespace owned_detail

// `owner` is taken as a handle when the call is made, so a caller that awaits later is safe too.
template <typename T>
Task<T> owned_call(const Weak<Node> owner, Task<T> work, T if_freed) {
    Node* const node = owner.get();
    if (!node) co_return if_freed;
    auto slot = std::make_shared<Completion<T>>();
    spawn(node, owned_detail::fill(std::move(work), slot, if_freed));
    T value = co_await *slot;
    co_return value;
}

}  // namespace olg::game
