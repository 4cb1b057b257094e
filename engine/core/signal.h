// Signal<Args...>: slots run in connection order.
//
//   Signal<int> changed;
//   changed.connect(this, [this](int v) { redraw(v); });   // dropped when `this` node is freed
//   auto id = changed.connect([](int v) { ... });
//   changed.emit(3);
//   std::optional<int> v = co_await changed;                // in a Task: the next emission
//
// Connecting or disconnecting during an emission is safe: a slot connected during an emission is
// first called by the next one. A task waiting on a signal that is destroyed (its node was freed)
// resumes with an empty result.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/task.h"

namespace olg {

namespace detail {
template <typename... A>
struct SignalResult {
    using type = std::optional<std::tuple<std::decay_t<A>...>>;
    static type make(const A&... a) { return std::make_tuple(a...); }
};
template <>
struct SignalResult<> {
    using type = bool;
    static type make() { return true; }
};
template <typename A>
struct SignalResult<A> {
    using type = std::optional<std::decay_t<A>>;
    static type make(const A& a) { return a; }
};
}  // namespace detail

using ConnectionId = uint64_t;

template <typename... Args>
class Signal {
public:
    using Result = typename detail::SignalResult<Args...>::type;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        // Waiters of a signal that dies resume with an empty result.
        for (auto& w : waiters_)
            if (!w.r.token.expired()) TaskScheduler::instance().resume_soon(std::move(w.r));
    }

    ConnectionId connect(std::function<void(Args...)> fn) { return add(std::move(fn), nullptr); }
    ConnectionId connect(Node* receiver, std::function<void(Args...)> fn) { return add(std::move(fn), receiver); }

    void disconnect(ConnectionId id) {
        for (auto& s : slots_)
            if (s->id == id) s->alive = false;
        compact();
    }
    void disconnect_all() {
        for (auto& s : slots_) s->alive = false;
        compact();
    }

    size_t listener_count() const {
        size_t n = 0;
        for (const auto& s : slots_)
            if (s->alive && (!s->bound || s->receiver.get())) ++n;
        return n;
    }

    void emit(const Args&... args) {
        ++emitting_;
        const std::vector<std::shared_ptr<Slot>> snapshot = slots_;
        for (const auto& s : snapshot) {
            if (!s->alive) continue;
            if (s->bound && !s->receiver.get()) {
                s->alive = false;
                continue;
            }
            s->fn(args...);
        }
        --emitting_;
        std::vector<Waiter> waiting;
        waiting.swap(waiters_);
        for (auto& w : waiting) {
            if (w.r.token.expired()) continue;
            *w.out = detail::SignalResult<Args...>::make(args...);
            TaskScheduler::instance().resume_soon(std::move(w.r));
        }
        compact();
    }

    // Awaiting: resumes on the next emission with its values.
    class Awaiter {
    public:
        explicit Awaiter(Signal* signal) : signal_(signal) {}
        bool await_ready() const noexcept { return false; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) {
            signal_->waiters_.push_back(Waiter{Resumable{h, detail::token_of(h)}, &result_});
        }
        Result await_resume() { return std::move(result_); }

    private:
        Signal* signal_;
        Result result_{};
    };
    Awaiter operator co_await() { return Awaiter(this); }

private:
    struct Slot {
        ConnectionId id;
        std::function<void(Args...)> fn;
        Weak<Node> receiver;
        bool bound;
        bool alive = true;
    };
    struct Waiter {
        Resumable r;
        Result* out;
    };

    ConnectionId add(std::function<void(Args...)> fn, Node* receiver) {
        auto slot = std::make_shared<Slot>(Slot{next_id_++, std::move(fn), Weak<Node>(receiver), receiver != nullptr});
        const ConnectionId id = slot->id;
        slots_.push_back(std::move(slot));
        return id;
    }

    void compact() {
        if (emitting_ > 0) return;
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->alive || (s->bound && !s->receiver.get()); });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    std::vector<Waiter> waiters_;
    ConnectionId next_id_ = 1;
    int emitting_ = 0;
};

}  // namespace olg
