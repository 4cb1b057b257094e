// WorldInput: the world's own reading of the pointer, touches and keys that no interface control
// took. A short touch taps, a long one asks for details, a dragged one becomes the on-screen
// joystick, two fingers pinch the zoom; a held left button steers towards the pointer.
//
//   WorldInput input(host);                   // host: the world (taps, zoom, the HUD's joystick)
//   input.set_scale(ui_scale);                // events come in window pixels
//   input.touch(ev.touch_index, ev.pressed, ev.position, now_ms);
//   glm::vec2 d = WorldInput::key_dir(w, a, s, d);
//
// Positions handed in and to tap / more_at are window pixels; the joystick's radius, the 14 px
// drag and the 154 px rest-point reach are logical pixels, and so are the joystick points handed to
// the HUD.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/input_event.h"

namespace olg::game {

class WorldInput {
public:
    static constexpr float DRAG_PX = 14.0f;        // a touch that moved this far is the joystick
    static constexpr float HOME_REACH = 2.2f;      // × JOY_R: near the rest point starts from it
    static constexpr int TAP_MS = 400;             // a touch held less than this taps
    static constexpr float WHEEL_IN = 0.9f;
    static constexpr float WHEEL_OUT = 1.1f;
    static constexpr float HOLD_NEAR = 0.4f;       // hold-to-walk stops this near the pointer

    // What the input acts on; the world implements it.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void tap(glm::vec2 window_pt) = 0;
        virtual void more_at(glm::vec2 window_pt) = 0;
        virtual void zoom_by(float factor) = 0;  // the host clamps
        virtual void empty_path() = 0;
        // The HUD's joystick: shown with its base at a and knob at b (logical), or hidden.
        virtual void joy(bool on, glm::vec2 a, glm::vec2 b) = 0;
        virtual glm::vec2 joy_home() const = 0;  // logical
        virtual bool land() const = 0;           // the landscape phone layout
    };

    explicit WorldInput(Host& host) : host_(host) {}

    void set_scale(float window_px_per_logical);

    // A mouse button that no control took (also the wheel). Emulated presses are ignored.
    void mouse_button(MouseButton button, bool pressed, glm::vec2 window_pt, bool emulated, int64_t now_ms);
    void touch(int index, bool pressed, glm::vec2 window_pt, int64_t now_ms);
    void touch_drag(int index, glm::vec2 window_pt);

    // The joystick direction, length at most 1.
    glm::vec2 joy() const { return joy_; }
    void zero_joy() { joy_ = {0.0f, 0.0f}; }

    // The hold-to-walk direction. `left_down`: the button is held now; `ground`: the pointer's
    // ground point (nothing when the ray is level); `busy`: a pursuit walks the hero. A non-zero
    // result empties the path (and the caller hides the walk marker).
    glm::vec2 mouse_dir(int64_t now_ms, bool left_down, std::optional<glm::vec2> ground, glm::vec2 pos,
                        bool busy);
    bool holding() const { return mhold_.has_value(); }

    // The key direction from held keys (W/Up, A/Left, S/Down, D/Right), unit length or zero.
    static glm::vec2 key_dir(bool up, bool left, bool down, bool right);

private:
    struct Touch {
        int index = 0;
        glm::vec2 p0{0.0f};  // logical
        glm::vec2 p{0.0f};   // logical
        int64_t t = 0;
        bool joy = false;
    };

    Touch* find(int index);
    glm::vec2 to_window(glm::vec2 logical) const { return logical * scale_; }

    Host& host_;
    float scale_ = 1.0f;
    std::vector<Touch> touches_;  // in the order they went down
    float pinch_ = 0.0f;
    glm::vec2 joy_{0.0f};
    std::optional<int64_t> mhold_;  // press time of the left button
};

}  // namespace olg::game
