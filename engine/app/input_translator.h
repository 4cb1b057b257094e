// SDL events → InputEvents, for real devices and injected events alike (InputInjector pushes
// SDL events, so both take this one road).
//
//   InputTranslator t;
//   t.set_geometry(window_size, drawable_size);
//   t.translate(sdl_events, out);      // a whole poll at once: a key press and the text it typed
//                                      // are joined by looking at the next event
//
// What comes out:
// - Pointer positions and motion in drawable pixels (SDL's window units times the pixel ratio).
// - Mouse buttons: press and release with the held-button mask after the event; double_click
//   on the press when SDL counts two or more clicks.
// - Wheel: one press and release pair of wheel_up / wheel_down per step, at the pointer.
// - Keys: scancode, keycode, the platform name (key_names.h), echo for auto-repeat, modifiers.
//   A TEXTINPUT right after a key press is that key's character: it goes into the key event's
//   `text` and makes no separate event. Any other TEXTINPUT (an input method, pasted text) is a
//   text event. Text consumers take both: key presses with text and text events.
// - Touch: every finger gives touch (press, release) and touch_drag events with a small
//   touch_index. The first finger down also drives the pointer: motion and left button events
//   with emulated_from_touch set (switch off with set_emulate_mouse_from_touch(false)). A second
//   tap within 500 ms and 32 px of the first is a double click. SDL's own touch-to-mouse events
//   are ignored, so a touch never comes out twice.
// - Focus loss: held keys, buttons and fingers are let go, and one focus_lost event says so.
// Pointer events carry the modifier keys held at the time, as seen from key events.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/input_event.h"

union SDL_Event;

namespace olg {

class InputTranslator {
public:
    void set_geometry(glm::ivec2 window_size, glm::ivec2 drawable_size);
    void set_emulate_mouse_from_touch(bool on) { emulate_mouse_ = on; }

    void translate(std::span<const SDL_Event> events, std::vector<InputEvent>& out);

    // The state the translated events leave behind (what "is this key held" asks).
    bool is_key_down(int scancode) const;
    glm::vec2 pointer_position() const { return pointer_; }
    uint32_t button_mask() const { return buttons_; }
    // Focus loss: keys and buttons are let go without events, so nothing sticks.
    void release_all();

    glm::vec2 pixel_ratio() const { return ratio_; }

private:
    struct Finger {
        int64_t id = 0;
        bool down = false;
        glm::vec2 position{0.0f};
    };

    void mouse_button(const SDL_Event& e, std::vector<InputEvent>& out);
    void mouse_motion(const SDL_Event& e, std::vector<InputEvent>& out);
    void mouse_wheel(const SDL_Event& e, std::vector<InputEvent>& out);
    void key(const SDL_Event& e, const SDL_Event* next, std::vector<InputEvent>& out);
    void text(const SDL_Event& e, std::vector<InputEvent>& out);
    void finger(const SDL_Event& e, std::vector<InputEvent>& out);
    InputEvent pointer_event(InputEvent::Kind kind) const;
    // A pointer move that a finger makes on the emulated mouse.
    void emulate_motion(glm::vec2 position, std::vector<InputEvent>& out);
    void track_modifiers(int keycode, bool pressed);

    glm::vec2 ratio_{1.0f};
    glm::vec2 drawable_{1.0f};
    bool emulate_mouse_ = true;
    glm::vec2 pointer_{0.0f};
    uint32_t buttons_ = 0;
    bool shift_ = false, ctrl_ = false, alt_ = false;
    std::array<bool, 512> keys_{};
    std::vector<Finger> fingers_;   // index in the vector is the touch index
    std::optional<int64_t> emulating_finger_;
    int64_t last_tap_ms_ = -1;
    glm::vec2 last_tap_position_{0.0f};
};

}  // namespace olg
