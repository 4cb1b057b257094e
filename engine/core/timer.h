// Timer: a node that fires `timeout` after wait_time seconds of game time, once or repeatedly.
// It is a child of its owner, so it dies with it. Timers step in the frame's timer phase, in the
// order they were made.
//
//   auto* t = owner->make_child<Timer>(3.0, /*one_shot=*/false);
//   t->timeout.connect(owner, [owner] { owner->retry(); });
//   t->start();
//   after(owner, 2.5, [w = Weak<Main>(owner)] { if (auto* m = w.get()) m->enter(); });
#pragma once

#include <functional>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace olg {

class Timer : public Node {
public:
    Timer(double wait_time = 1.0, bool one_shot = true);

    void start(double wait_time = -1.0);  // a negative time keeps the current one
    void stop();
    bool is_stopped() const { return !running_; }
    double time_left() const { return running_ ? left_ : 0.0; }
    double wait_time() const { return wait_time_; }
    void set_wait_time(double s) { wait_time_ = s; }
    bool one_shot() const { return one_shot_; }

    Signal<> timeout;

    // Called by the scene tree in the timer phase.
    void step(double dt);

protected:
    void enter_tree() override;

private:
    double wait_time_;
    double left_ = 0.0;
    bool one_shot_;
    bool running_ = false;
    bool registered_ = false;
};

// A one-shot call after `seconds` of game time; the timer is a child of owner and frees itself.
Timer* after(Node* owner, double seconds, std::function<void()> fn);

}  // namespace olg
