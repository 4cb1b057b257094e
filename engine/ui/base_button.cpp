/*
 * Turns pointer events into button state and signals. gui_input() tracks held_ and inside_, and
 * click() handles the toggle and emits `pressed`. Toggle changes go through change_state(), which
 * also raises the other members of the group.
 */
#include "engine/ui/base_button.h"

#include "engine/ui/button_group.h"

namespace olg {

BaseButton::BaseButton(std::string name) : Control(std::move(name)), button_mask_(button_mask(MouseButton::left)) {
    set_focus_mode(FocusMode::keep);
}

BaseButton::~BaseButton() {
    // The group lists its members as raw pointers, so a dying button has to take itself off.
    if (group_) group_->leave(this);
}

void BaseButton::set_disabled(bool disabled) {
    if (disabled == disabled_) return;
    disabled_ = disabled;
    if (disabled && held_) {
        held_ = false;
        button_up.emit();
    }
    queue_redraw();
}

void BaseButton::set_toggle_mode(bool on) {
    if (on == toggle_mode_) return;
    toggle_mode_ = on;
    // The state drops without `toggled` being emitted.
    if (!on) on_ = false;
    queue_redraw();
}

void BaseButton::set_pressed(bool on) {
    if (!toggle_mode_ || on == on_) return;
    change_state(on, true);
}

void BaseButton::set_pressed_no_signal(bool on) {
    if (!toggle_mode_ || on == on_) return;
    change_state(on, false);
}

void BaseButton::change_state(bool on, bool signals) {
    // on_ is set before the others go up, and they emit `toggled` first, so listeners hear the old
    // member's false before this one's true. The nested calls pass false and therefore never loop
    // over the group again.
    on_ = on;
    queue_redraw();
    if (on && group_)
        for (BaseButton* other : group_->buttons())
            if (other != this && other->on_) other->change_state(false, signals);
    if (signals) toggled.emit(on);
}

void BaseButton::set_button_group(std::shared_ptr<ButtonGroup> group) {
    if (group == group_) return;
    if (group_) group_->leave(this);
    group_ = std::move(group);
    if (group_) group_->join(this);
}

BaseButton::DrawMode BaseButton::draw_mode() const {
    if (disabled_) return DrawMode::disabled;
    if (is_hovered() && !held_) return on_ ? DrawMode::hover_pressed : DrawMode::hover;
    // Held: looks down while the pointer is inside (a toggle that is on looks up, as the click
    // would put it up).
    bool down = on_;
    // For a toggle that is off, inside looks down and outside looks up; for one that is on, the
    // reverse.
    if (held_) down = toggle_mode_ ? on_ != inside_ : inside_;
    return down ? DrawMode::pressed : DrawMode::normal;
}

void BaseButton::click() {
    if (toggle_mode_) {
        // A group member that is down stays down unless the group lets it go.
        const bool keep_down = on_ && group_ && !group_->allow_unpress();
        if (!keep_down) change_state(!on_, true);
    }
    clicked();
    pressed.emit();
    if (group_) group_->pressed.emit(this);
}

bool BaseButton::gui_input(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::mouse_motion) {
        if (held_) {
            const bool in = has_point(event.position);
            if (in != inside_) {
                inside_ = in;
                queue_redraw();
            }
        }
        return false;
    }
    if (event.kind != InputEvent::Kind::mouse_button) return false;
    if (!(button_mask_ & button_mask(event.button))) return false;
    if (disabled_) return true;
    // A signal handler may delete the button, so the weak handle is tested after an emit before
    // members are used again.
    const Weak<BaseButton> self(this);
    if (event.pressed) {
        // Another button of the mask pressed during a hold is consumed without a second
        // button_down.
        if (held_) return true;
        held_ = true;
        inside_ = true;
        queue_redraw();
        button_down.emit();
        if (self.get() && action_mode_ == ActionMode::press) click();
        return true;
    }
    if (!held_) return false;
    const bool was_inside = has_point(event.position);
    // Cleared before click(), so handlers of `pressed` already see is_held() as false. A release
    // outside skips the click but still emits button_up.
    held_ = false;
    inside_ = false;
    queue_redraw();
    if (action_mode_ == ActionMode::release && was_inside) click();
    if (self.get()) button_up.emit();
    return true;
}

void BaseButton::cancel_press() {
    if (!held_) return;
    held_ = false;
    inside_ = false;
    queue_redraw();
    button_up.emit();
}

}  // namespace olg
