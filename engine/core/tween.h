// Tween: animates values or calls functions over game time; it belongs to a node and dies with it.
// Tweens step in the order they were made, in the frame's tween phase.
//
//   auto tw = create_tween(card);
//   tw->tween_method<float>([card](float s) { card->set_scale(s); }, 0.9f, 1.0f, 0.36)
//       .set_trans(Trans::back).set_ease(Ease::out);
//   tw->tween_interval(0.2);
//   tw->tween_callback([w = Weak<Card>(card)] { if (auto* c = w.get()) c->settle(); });
//
// Steps run one after another; parallel() makes the next step run with the previous one, and
// set_parallel(true) makes every step run together. set_loops(n) repeats the whole (0: forever).
// A property step reads its start value when it starts.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/easing.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace olg {

class Tweener {
public:
    Tweener& set_trans(Trans t) {
        trans_ = t;
        return *this;
    }
    Tweener& set_ease(Ease e) {
        ease_ = e;
        return *this;
    }
    Tweener& set_delay(double s) {
        delay_ = s;
        return *this;
    }

private:
    friend class Tween;
    double duration_ = 0.0;
    double delay_ = 0.0;
    Trans trans_ = Trans::linear;
    Ease ease_ = Ease::in_out;
    std::function<void()> begin_;                 // reads start values
    std::function<void(double eased)> apply_;     // value steps
    std::function<void()> call_;                  // callback steps
    bool begun_ = false;
    bool finished_ = false;
};

class Tween {
public:
    explicit Tween(Node* owner);

    Tween& set_parallel(bool on = true) {
        all_parallel_ = on;
        return *this;
    }
    Tween& parallel() {
        next_parallel_ = true;
        return *this;
    }
    Tween& set_loops(int loops = 0) {
        loops_ = loops;
        return *this;
    }
    Tween& set_trans(Trans t) {
        default_trans_ = t;
        return *this;
    }
    Tween& set_ease(Ease e) {
        default_ease_ = e;
        return *this;
    }

    // Calls set with values from `from` to `to` over `duration` seconds.
    template <typename T>
    Tweener& tween_method(std::function<void(T)> set, T from, T to, double duration) {
        Tweener& tw = add(duration);
        tw.apply_ = [set = std::move(set), from, to](double e) { set(lerp_value(from, to, e)); };
        return tw;
    }
    // Reads the start value with get when the step starts.
    template <typename T>
    Tweener& tween_property(std::function<T()> get, std::function<void(T)> set, T to, double duration) {
        Tweener& tw = add(duration);
        auto from = std::make_shared<T>(to);
        tw.begin_ = [get = std::move(get), from] { *from = get(); };
        tw.apply_ = [set = std::move(set), from, to](double e) { set(lerp_value(*from, to, e)); };
        return tw;
    }
    Tweener& tween_interval(double duration) { return add(duration); }
    Tweener& tween_callback(std::function<void()> fn) {
        Tweener& tw = add(0.0);
        tw.call_ = std::move(fn);
        return tw;
    }

    void kill() { killed_ = true; }
    bool is_running() const { return !killed_ && !done_ && owner_.get() != nullptr; }

    // Emitted once when the last loop ends (not when killed).
    Signal<> finished;

    // Called by the scene tree; false once the tween is over.
    bool step(double dt);

private:
    template <typename T>
    static T lerp_value(const T& a, const T& b, double t) {
        if constexpr (std::is_floating_point_v<T>) {
            return T(a + (b - a) * t);
        } else {
            return a + (b - a) * float(t);
        }
    }

    Tweener& add(double duration);
    double step_length(size_t step) const;
    void begin_step(size_t step);
    void run_step(size_t step, double elapsed);

    Weak<Node> owner_;
    std::vector<std::unique_ptr<Tweener>> tweeners_;
    std::vector<std::vector<Tweener*>> steps_;
    size_t current_ = 0;
    double elapsed_ = 0.0;
    int loops_ = 1;
    int loops_done_ = 0;
    Trans default_trans_ = Trans::linear;
    Ease default_ease_ = Ease::in_out;
    bool all_parallel_ = false;
    bool next_parallel_ = false;
    bool started_ = false;
    bool killed_ = false;
    bool done_ = false;
};

std::shared_ptr<Tween> create_tween(Node* owner);

}  // namespace olg
