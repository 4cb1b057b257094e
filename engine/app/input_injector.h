// Synthetic input that takes the same road as real input: every call pushes SDL events onto
// SDL's queue, and the next Window::poll_events translates them with InputTranslator exactly
// like events from a device. Positions are drawable pixels, like translated events.
//
//   InputInjector& in = window.injector();
//   in.click({120, 40});                       // move, left press, left release
//   in.key("Enter", true); in.key("Enter", false);
//   in.type_text("Привет");                    // one key press carrying each character
//   in.tap({60, 300});                         // a finger down and up (mouse comes from it)
//
// Every synthetic move carries the distance from the previous synthetic pointer position.
// Clicks of the same button within 500 ms and 32 px count as a double click, as SDL counts.
// Modifier keys pressed here stay held for later synthetic events until released.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/app/key_names.h"
#include "engine/core/input_event.h"

namespace olg {

class Window;

class InputInjector {
public:
    explicit InputInjector(const Window& window) : window_(window) {}

    // Any InputEvent as the SDL events a device would send for it: motion, button (wheel presses
    // become one wheel step; their releases come with it), key (by scancode, keycode or name; with
    // its text as a TEXTINPUT right after the press), text, touch and touch_drag (touch_index is
    // the finger) and focus_lost (the window's focus loss). Events that no SDL event can carry are logged and dropped.
    void inject(const InputEvent& event);

    void move(glm::vec2 to);
    // Moves to `at` first when the pointer is elsewhere.
    void button(MouseButton button, bool pressed, glm::vec2 at);
    void click(glm::vec2 at, MouseButton button = MouseButton::left);
    // Positive steps scroll up (away from the user), negative down.
    void wheel(glm::vec2 at, int steps);

    // A key by its platform name (key_names.h); `text` is the character it types, if any.
    // False, and nothing sent, for a name no key has.
    bool key(std::string_view name, bool pressed, std::string_view text = {});
    // Each UTF-8 character as a pressed key carrying it; characters without a key of their own
    // (Cyrillic, punctuation) come as a key press with no key code. No releases.
    void type_text(std::string_view utf8);

    // Fingers are numbered by the caller; normalised to the window as SDL's are.
    void touch(int finger, glm::vec2 at, bool pressed);
    void touch_move(int finger, glm::vec2 at);
    void tap(glm::vec2 at);

    glm::vec2 pointer() const { return pointer_; }

private:
    void push_motion(glm::vec2 to, glm::vec2 relative);
    void push_key(int scancode, int keycode, bool pressed, std::string_view text);
    void push_text(std::string_view text);
    void push_finger(uint32_t type, int finger, glm::vec2 at);
    static KeyCodes codes_for_character(std::string_view character);
    glm::vec2 to_window_units(glm::vec2 drawable_position) const;

    const Window& window_;
    glm::vec2 pointer_{0.0f};
    uint32_t sdl_buttons_ = 0;
    uint16_t modifiers_ = 0;
    MouseButton last_click_button_ = MouseButton::none;
    int64_t last_click_ms_ = -1;
    glm::vec2 last_click_position_{0.0f};
    int clicks_ = 0;
    glm::vec2 finger_positions_[10]{};
};

}  // namespace olg
