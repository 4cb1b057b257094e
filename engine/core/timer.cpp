/*
 * Counts game time down and emits timeout when it runs out; start() arms the timer, and entering
 * the tree registers it once for stepping.
 */
#include "engine/core/timer.h"

#include "engine/core/scene_tree.h"

namespace olg {

Timer::Timer(double wait_time, bool one_shot) : Node("Timer"), wait_time_(wait_time), one_shot_(one_shot) {}

void Timer::enter_tree() {
    if (!registered_) {
        registered_ = true;
        tree()->register_timer(this);
    }
}

void Timer::start(double wait_time) {
    if (wait_time >= 0.0) wait_time_ = wait_time;
    left_ = wait_time_;
    running_ = true;
}

void Timer::stop() { running_ = false; }

void Timer::step(double dt) {
    if (!running_ || is_queued_for_deletion()) return;
    left_ -= dt;
    // The tolerance keeps a rounding remainder from costing one more frame.
    if (left_ > 1e-9) return;
    if (one_shot_) {
        running_ = false;
    } else {
        // Keep the period exact; a long frame fires once, not many times.
        left_ += wait_time_;
        // With a 1 s period, 0.3 s late leaves 0.7 s; 2.5 s late leaves -1.5, so a full period
        // starts.
        if (left_ <= 0.0) left_ = wait_time_;
    }
    timeout.emit();
}

Timer* after(Node* owner, double seconds, std::function<void()> fn) {
    auto* timer = owner->make_child<Timer>(seconds, true);
    timer->timeout.connect([timer, fn = std::move(fn)] {
        // Queued before fn runs, because fn may free the owner and the timer with it.
        timer->queue_free();
        fn();
    });
    timer->start();
    return timer;
}

}  // namespace olg
