// Task<T>: the coroutine type for everything that waits.
//
//   Task<void> Bag::open_card(Weak<Card> card) {
//       co_await wait(0.2);                       // game clock
//       ApiResult r = co_await hero->act(action);  // a child task: same owner, rethrows its errors
//       if (Card* c = card.get()) c->close();      // after an await, reach others through a Weak
//   }
//   spawn(this, open_card(card));
//
// A spawned task belongs to its owner node: when the owner is freed the suspended coroutine is
// destroyed, never resumed; tasks it awaits die with it. Coroutines are resumed only in the frame's
// task phase (SceneTree::advance), never from a network callback: producers fill a Completion and
// the task phase resumes its waiter. An exception escaping a spawned task is logged, never thrown
// into the frame loop.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace olg {

class Node;

// Alive exactly as long as the root coroutine of a spawned task.
struct TaskToken {};

// A suspended coroutine and the token that says whether it may still be resumed.
struct Resumable {
    std::coroutine_handle<> handle;
    std::weak_ptr<TaskToken> token;
};

// Process-wide queue of coroutines to resume in the task phase.
class TaskScheduler {
public:
    static TaskScheduler& instance();

    void resume_soon(Resumable r) { ready_.push_back(std::move(r)); }
    void resume_next_frame(Resumable r) { next_frame_.push_back(std::move(r)); }
    void resume_at(double game_time, Resumable r);

    // The task phase: moves due waits and next-frame waits to the ready queue and resumes everything
    // ready, including coroutines made ready while it runs.
    void run(double game_time);
    void begin_frame();  // next-frame waiters become due

    size_t pending() const { return ready_.size() + next_frame_.size() + timed_.size() + due_next_.size(); }
    void clear();

private:
    struct Timed {
        double at;
        uint64_t order;
        Resumable r;
    };
    std::vector<Resumable> ready_;
    std::vector<Resumable> next_frame_;
    std::vector<Resumable> due_next_;
    std::vector<Timed> timed_;
    uint64_t timed_order_ = 0;
};

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    std::shared_ptr<TaskToken> token;  // the root's token, shared by every task it awaits
    Node* owner = nullptr;             // set on the root only

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            TaskPromiseBase& p = self.promise();
            if (p.continuation) return p.continuation;
            finish_root(self, p);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    static void finish_root(std::coroutine_handle<> self, TaskPromiseBase& p) noexcept;
};

template <typename T>
class Task;

namespace detail {

template <typename T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

// Every leaf awaitable needs the token of the coroutine that suspends on it.
template <typename P>
std::weak_ptr<TaskToken> token_of(std::coroutine_handle<P> h) {
    if constexpr (std::is_base_of_v<TaskPromiseBase, P>) {
        return h.promise().token;
    } else {
        return {};
    }
}

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return bool(handle_); }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().continuation = parent;
            if constexpr (std::is_base_of_v<TaskPromiseBase, P>) child.promise().token = parent.promise().token;
            return child;
        }
        T await_resume() {
            if (!child) throw std::logic_error("awaiting an empty task");
            if (child.promise().error) std::rethrow_exception(child.promise().error);
            if constexpr (!std::is_void_v<T>) return std::move(*child.promise().value);
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

    // Used by spawn.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// Starts the task now (it runs until its first wait) and hands it to owner.
void spawn(Node* owner, Task<void> task);

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        TaskScheduler::instance().resume_next_frame({h, detail::token_of(h)});
    }
    void await_resume() const noexcept {}
};
inline NextFrame next_frame() { return {}; }

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        suspend(Resumable{h, detail::token_of(h)});
    }
    void await_resume() const noexcept {}
    void suspend(Resumable r) const;
};
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }

// A result that arrives later from a callback. Keep it in a shared_ptr held by both the producer
// and the awaiting task (in a named local: `co_await *done`).
template <typename T>
class Completion {
public:
    void complete(T value) {
        if (value_) return;
        value_.emplace(std::move(value));
        if (waiter_.handle) {
            TaskScheduler::instance().resume_soon(std::move(waiter_));
            waiter_ = {};
        }
    }
    bool is_complete() const { return value_.has_value(); }
    const std::optional<T>& peek() const { return value_; }

    // The awaiter holds only a pointer: GCC 12 copies lvalue awaitables, so the Completion itself
    // must not be the awaiter.
    struct Awaiter {
        Completion* self;
        bool await_ready() const noexcept { return self->value_.has_value(); }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) {
            self->waiter_ = Resumable{h, detail::token_of(h)};
        }
        T await_resume() { return std::move(*self->value_); }
    };
    Awaiter operator co_await() noexcept { return Awaiter{this}; }

private:
    std::optional<T> value_;
    Resumable waiter_;
};

}  // namespace olg
