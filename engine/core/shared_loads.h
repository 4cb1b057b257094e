// SharedLoads<T>: loads that several callers may ask for at once, keyed by a text (a path, a model
// key). The first request starts the load as a task of the owning service; every caller, the first
// included, only awaits its result. A caller freed mid-load stops waiting and cancels nothing; when
// the service itself is freed, the callers still waiting resume with T{}; so does a load that throws.
//
//   class Art : public Node {
//       SharedLoads<std::shared_ptr<Texture>> loads_;
//       Task<std::shared_ptr<Texture>> load(std::string path);   // the service's own load
//       Task<std::shared_ptr<Texture>> tex(std::string path) {
//           auto result = co_await loads_.get(this, path, &Art::load);
//           co_return result;
//       }
//   };
//
// The load is a member coroutine of the owner, called only when no load of that key runs. (A member
// pointer rather than a lambda: GCC 12 may destroy a lambda temporary in a co_await operand twice.)
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/task.h"

namespace olg {

template <typename T>
class SharedLoads {
public:
    SharedLoads() = default;
    SharedLoads(const SharedLoads&) = delete;
    SharedLoads& operator=(const SharedLoads&) = delete;
    ~SharedLoads() {
        for (auto& [key, waiters] : waiting_) {
            for (auto& w : waiters) w->complete(T{});
        }
    }

    template <typename Owner>
    Task<T> get(Owner* owner, std::string key, Task<T> (Owner::*load)(std::string)) {
        auto done = std::make_shared<Completion<T>>();
        auto [it, first] = waiting_.try_emplace(key);
        it->second.push_back(done);
        if (first) spawn(owner, run(key, (owner->*load)(key)));
        T result = co_await *done;
        co_return result;
    }

    bool loading(const std::string& key) const { return waiting_.count(key) != 0; }
    size_t running() const { return waiting_.size(); }

private:
    Task<void> run(std::string key, Task<T> load) {
        T result{};
        try {
            result = co_await load;
        } catch (const std::exception& e) {
            logf_error("load of {} failed: {}", escape_log(key), escape_log(e.what()));
        }
        const auto it = waiting_.find(key);
        if (it == waiting_.end()) co_return;
        std::vector<std::shared_ptr<Completion<T>>> waiters = std::move(it->second);
        waiting_.erase(it);
        for (auto& w : waiters) w->complete(result);
    }

    std::map<std::string, std::vector<std::shared_ptr<Completion<T>>>> waiting_;
};

}  // namespace olg
