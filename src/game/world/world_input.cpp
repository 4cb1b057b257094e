/*
 * Sorts raw pointer events into one-shot host calls (tap, details, zoom) and two standing
 * directions, the joystick's and the held button's. The touch list and the last finger distance
 * are shared by touch and touch_drag: a press adds an entry and clears the distance, a drag turns
 * the entry into a joystick or a pinch, and a release reads both to decide whether it still counts
 * as a tap.
 */
#include "game/world/world_input.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "ui/t.h"

namespace olg::game {

using ui::T;

void WorldInput::set_scale(const float window_px_per_logical) {
    scale_ = window_px_per_logical > 0.0f ? window_px_per_logical : 1.0f;
}

WorldInput::Touch* WorldInput::find(const int index) {
    const auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.index == index; });
    return it == touches_.end() ? nullptr : &*it;
}

void WorldInput::mouse_button(const MouseButton button, const bool pressed, const glm::vec2 window_pt,
                              const bool emulated, const int64_t now_ms) {
    if (!pressed) return;
    switch (button) {
        case MouseButton::wheel_up: host_.zoom_by(WHEEL_IN); break;
        case MouseButton::wheel_down: host_.zoom_by(WHEEL_OUT); break;
        case MouseButton::left:
            if (emulated) break;  // touches are handled as touches
            host_.tap(window_pt);
            mhold_ = now_ms;
            break;
        case MouseButton::right:
            if (!emulated) host_.more_at(window_pt);
            break;
        default: break;
    }
}

void WorldInput::touch(const int index, const bool pressed, const glm::vec2 window_pt, const int64_t now_ms) {
    const glm::vec2 p = window_pt / scale_;
    if (pressed) {
        glm::vec2 p0 = p;
        if (host_.land()) {
            // The drag then counts from the rest point, so a press 30 px off it becomes the
            // joystick on its first drag event, however small.
            const glm::vec2 home = host_.joy_home();
            if (glm::distance(p, home) < HOME_REACH * T::JOY_R) p0 = home;
        }
        const Touch t{index, p0, p, now_ms, false};
        if (Touch* old = find(index)) {
            *old = t;
        } else {
            touches_.push_back(t);
        }
        // A new finger restarts the pinch: the next two-finger drag only records its distance, so
        // the zoom does not jump.
        pinch_ = 0.0f;
        return;
    }
    std::optional<Touch> rec;
    if (Touch* t = find(index)) {
        rec = *t;
        touches_.erase(touches_.begin() + (t - touches_.data()));
    }
    // pinch_ keeps its last distance until all fingers are up, so the fingers leaving a pinch do
    // not tap.
    if (rec && !rec->joy && touches_.empty() && pinch_ == 0.0f) {
        const int64_t held = now_ms - rec->t;
        if (held < TAP_MS) {
            host_.tap(window_pt);
        } else if (held >= T::LONG_MS) {
            host_.more_at(window_pt);
        }
    }
    if (touches_.empty()) {
        joy_ = {0.0f, 0.0f};
        pinch_ = 0.0f;
        host_.joy(false, {}, {});
    }
}

void WorldInput::touch_drag(const int index, const glm::vec2 window_pt) {
    Touch* t = find(index);
    if (!t) return;
    t->p = window_pt / scale_;
    if (touches_.size() >= 2) {
        const float d = glm::distance(touches_[0].p, touches_[1].p);
        // Fingers spreading from 100 to 200 px give 0.5, below 1 like WHEEL_IN.
        if (pinch_ > 0.0f) host_.zoom_by(pinch_ / std::max(d, 1.0f));
        pinch_ = d;
        joy_ = {0.0f, 0.0f};
        host_.joy(false, {}, {});
        return;
    }
    const glm::vec2 v = t->p - t->p0;
    const float len = glm::length(v);
    if (!t->joy && len > DRAG_PX) {
        t->joy = true;
        host_.empty_path();
    }
    if (!t->joy) return;
    const glm::vec2 knob = len > T::JOY_R ? v * (T::JOY_R / len) : v;
    joy_ = knob / T::JOY_R;
    host_.joy(true, t->p0, t->p0 + knob);
}

glm::vec2 WorldInput::mouse_dir(const int64_t now_ms, const bool left_down, const std::optional<glm::vec2> ground,
                                const glm::vec2 pos, const bool busy) {
    if (!mhold_ || !left_down) {
        mhold_.reset();
        return {0.0f, 0.0f};
    }
    if (now_ms - *mhold_ < T::MHOLD_MS || busy || !ground) return {0.0f, 0.0f};
    const glm::vec2 v = *ground - pos;
    const float len = glm::length(v);
    // Negated so that a NaN length also ends here; it keeps the division below off zero too.
    if (!(len >= HOLD_NEAR)) return {0.0f, 0.0f};
    host_.empty_path();
    return v / len;
}

// Opposite keys cancel out, and up is negative y: up with right gives about (0.71, -0.71).
glm::vec2 WorldInput::key_dir(const bool up, const bool left, const bool down, const bool right) {
    const glm::vec2 v{float(right) - float(left), float(down) - float(up)};
    const float len = glm::length(v);
    return len > 0.0f ? v / len : glm::vec2(0.0f);
}

}  // namespace olg::game
