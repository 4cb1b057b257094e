// Input events as the engine hands them to the interface and the world.
// engine/app translates SDL events into these; synthetic events (the input driver, tests) are
// built the same way and travel the same road. Positions are window pixels.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace olg {

// The pointer's look over a control: the arrow, or the diagonal resize from the bottom-left to the
// top-right corner.
enum class CursorShape : uint8_t { arrow, bdiag_size };

enum class MouseButton : uint8_t { none = 0, left = 1, middle = 2, right = 3, wheel_up = 4, wheel_down = 5 };

// Bit mask of held buttons: 1 << (button - 1).
constexpr uint32_t button_mask(MouseButton b) { return b == MouseButton::none ? 0u : 1u << (uint32_t(b) - 1u); }

struct InputEvent {
    // touch: a finger pressed or released (pressed says which); touch_drag: a held finger moved;
    // focus_lost: the window lost the keyboard, so whatever was held counts as let go.
    enum class Kind : uint8_t { mouse_button, mouse_motion, key, text, touch, touch_drag, focus_lost };
    Kind kind = Kind::mouse_motion;

    // Pointer events.
    glm::vec2 position{0.0f};
    glm::vec2 relative{0.0f};        // motion since the previous pointer position
    MouseButton button = MouseButton::none;
    bool pressed = false;            // button or key went down
    bool double_click = false;
    uint32_t button_mask = 0;        // buttons held after this event
    bool emulated_from_touch = false;
    int touch_index = 0;             // touch events only

    // Keys: the physical code is an SDL scancode; the name is the platform key name ("A", "Space").
    int scancode = 0;
    int keycode = 0;
    std::string key_name;
    bool echo = false;               // auto-repeat
    bool shift = false, ctrl = false, alt = false;

    // Typed text (UTF-8), for text events and for keys that carry a character.
    std::string text;

    bool handled = false;

    bool is_pointer() const { return kind == Kind::mouse_button || kind == Kind::mouse_motion; }
    bool is_left_press() const { return kind == Kind::mouse_button && button == MouseButton::left && pressed; }
    bool is_left_release() const { return kind == Kind::mouse_button && button == MouseButton::left && !pressed; }
    bool is_wheel() const {
        return kind == Kind::mouse_button && (button == MouseButton::wheel_up || button == MouseButton::wheel_down);
    }
};

}  // namespace olg
