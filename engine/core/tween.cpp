/*
 * Plays a list of steps, each a group of tweeners that run side by side. add() builds the list,
 * and step() spends each frame's time on it, moving on as soon as a step is over. Callbacks can
 * kill the tween or free its owner, so both are checked again after they run.
 */
#include "engine/core/tween.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace olg {

Tween::Tween(Node* owner) : owner_(owner) {}

Tweener& Tween::add(double duration) {
    // tweeners_ owns each object on the heap, so the raw pointers in steps_ and the returned
    // reference stay valid as the vector grows.
    auto tw = std::make_unique<Tweener>();
    tw->duration_ = std::max(0.0, duration);
    tw->trans_ = default_trans_;
    tw->ease_ = default_ease_;
    Tweener* raw = tw.get();
    tweeners_.push_back(std::move(tw));
    // The first tweener always opens a step; a later one joins the last step only in parallel
    // mode. parallel() counts for one add.
    if (steps_.empty() || !(all_parallel_ || next_parallel_)) steps_.emplace_back();
    steps_.back().push_back(raw);
    next_parallel_ = false;
    return *raw;
}

double Tween::step_length(size_t step) const {
    double length = 0.0;
    // Worked out on demand, because set_delay() is called after add() has returned.
    for (const Tweener* tw : steps_[step]) length = std::max(length, tw->delay_ + tw->duration_);
    return length;
}

void Tween::begin_step(size_t step) {
    // Cleared flags make begin_ run again, so a looping property step reads a new start value each
    // time round.
    for (Tweener* tw : steps_[step]) {
        tw->begun_ = false;
        tw->finished_ = false;
    }
}

void Tween::run_step(size_t step, double elapsed) {
    for (Tweener* tw : steps_[step]) {
        if (tw->finished_ || elapsed < tw->delay_) continue;
        if (!tw->begun_) {
            tw->begun_ = true;
            if (tw->begin_) tw->begin_();
        }
        const double local = elapsed - tw->delay_;
        // A zero duration goes straight to 1, which lets a callback fire in its first run and
        // avoids dividing by zero.
        const double t = tw->duration_ > 0.0 ? std::min(1.0, local / tw->duration_) : 1.0;
        if (tw->apply_) tw->apply_(ease(tw->trans_, tw->ease_, t));
        if (t >= 1.0) {
            tw->finished_ = true;
            if (tw->call_) tw->call_();
        }
        // A callback may free the owner or kill the tween.
        if (killed_ || !owner_.get()) return;
    }
}

bool Tween::step(double dt) {
    if (killed_ || done_ || !owner_.get()) return false;
    if (steps_.empty()) {
        done_ = true;
        return false;
    }
    if (!started_) {
        started_ = true;
        begin_step(0);
    }
    double budget = dt;
    while (true) {
        const double length = step_length(current_);
        // Takes no more than the step has left: with dt 0.25 and an interval of 0.2, 0.05 goes on
        // to the next step.
        const double take = std::min(budget, length - elapsed_);
        elapsed_ += std::max(0.0, take);
        budget -= std::max(0.0, take);
        run_step(current_, elapsed_);
        if (killed_ || !owner_.get()) return false;
        if (elapsed_ < length - 1e-12) return true;
        // This step is over; carry the rest of the frame into the next one.
        elapsed_ = 0.0;
        if (++current_ >= steps_.size()) {
            current_ = 0;
            ++loops_done_;
            // A count of zero or less never ends here.
            if (loops_ > 0 && loops_done_ >= loops_) {
                done_ = true;
                finished.emit();
                return false;
            }
            // An endless loop of zero length would spin forever inside one frame.
            double total = 0.0;
            for (size_t i = 0; i < steps_.size(); ++i) total += step_length(i);
            if (total <= 0.0) {
                begin_step(0);
                return true;
            }
        }
        begin_step(current_);
        // With no time left, a step that has length waits for the next frame, but a zero-length
        // one, such as a callback, still runs in this frame.
        if (budget <= 0.0 && step_length(current_) > 0.0) return true;
    }
}

std::shared_ptr<Tween> create_tween(Node* owner) {
    auto tween = std::make_shared<Tween>(owner);
    // An owner outside the tree falls back to the current scene tree.
    SceneTree* tree = owner && owner->tree() ? owner->tree() : SceneTree::current();
    if (tree) {
        tree->register_tween(tween);
    } else {
        log_error("create_tween without a scene tree");
    }
    return tween;
}

}  // namespace olg
