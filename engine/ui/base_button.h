// BaseButton: what every button does with the pointer, whatever it looks like (Button draws text
// and an icon; self-drawn cells and orbs derive from it directly).
//
// A press of the left button (set_button_mask for others) inside it emits button_down; the release
// inside it is a click: `pressed`, and in toggle mode the state flips first with `toggled`. Moving
// out while held keeps the button but cancels the click until the pointer comes back. A drag that
// becomes a scroll cancels the press (button_up, no click). set_pressed() changes the toggle state
// and emits `toggled`; set_pressed_no_signal() does not. In a ButtonGroup at most one member is
// down. Buttons never take the keyboard focus (and leave it where it is). Disabled buttons take
// pointer events and do nothing.
//
//   auto* tab = strip->make_child<Button>("Рядом");
//   tab->set_toggle_mode(true);
//   tab->set_button_group(group);
//   tab->toggled.connect(this, [this](bool on) { ... });
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace olg {

class ButtonGroup;

class BaseButton : public Control {
public:
    // The look a button is drawn with.
    enum class DrawMode : uint8_t { normal, hover, pressed, hover_pressed, disabled };
    // When the click happens: at the release (default) or at the press.
    enum class ActionMode : uint8_t { release, press };

    explicit BaseButton(std::string name = "BaseButton");
    ~BaseButton() override;

    void set_disabled(bool disabled);
    bool is_disabled() const { return disabled_; }

    void set_toggle_mode(bool on);
    bool toggle_mode() const { return toggle_mode_; }
    // Toggle mode: down (on). Otherwise: held down by the pointer right now.
    bool is_pressed() const { return toggle_mode_ ? on_ : held_ && inside_; }
    void set_pressed(bool on);
    void set_pressed_no_signal(bool on);

    void set_button_group(std::shared_ptr<ButtonGroup> group);
    const std::shared_ptr<ButtonGroup>& button_group() const { return group_; }

    void set_action_mode(ActionMode mode) { action_mode_ = mode; }
    ActionMode action_mode() const { return action_mode_; }
    // Buttons that press it: button_mask(MouseButton::left) by default.
    void set_button_mask(uint32_t mask) { button_mask_ = mask; }
    uint32_t button_mask_bits() const { return button_mask_; }

    DrawMode draw_mode() const;
    // The pointer holds it down (inside or not).
    bool is_held() const { return held_; }

    Signal<> button_down;
    Signal<> button_up;
    Signal<> pressed;
    Signal<bool> toggled;

protected:
    bool gui_input(const InputEvent& event) override;
    void cancel_press() override;
    void mouse_enter() override { queue_redraw(); }
    void mouse_exit() override { queue_redraw(); }
    // Called on every click, before `pressed` is emitted.
    virtual void clicked() {}

private:
    void click();
    // Sets the state; others of the group go up (with their signals when `signals`).
    void change_state(bool on, bool signals);

    bool disabled_ = false;
    bool toggle_mode_ = false;
    bool on_ = false;
    bool held_ = false;
    bool inside_ = false;
    ActionMode action_mode_ = ActionMode::release;
    uint32_t button_mask_;
    std::shared_ptr<ButtonGroup> group_;
};

}  // namespace olg
