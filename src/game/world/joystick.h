// Joystick: the on-screen stick the HUD draws over the world for touch walking. The world reports
// a dragged touch through the HUD (`joy`); while it is off on a sideways phone with no window
// shown, the base rests at the HUD's home point.
//
//   joystick->set_state(true, touch_start, knob);   // the base at the start, the knob where the finger is
//   joystick->set_rest(home);                       // or std::nullopt: nothing drawn while off
#pragma once

#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/ui/canvas_texture.h"
#include "engine/ui/control.h"

namespace olg::game {

class Joystick : public Control {
public:
    static constexpr const char* BASE_PICTURE = "ui/paper/joy_base.png";
    static constexpr const char* KNOB_PICTURE = "ui/paper/knob.png";

    Joystick();

    void set_state(bool on, glm::vec2 a, glm::vec2 b);
    void set_rest(std::optional<glm::vec2> home);

    bool on() const { return on_; }
    glm::vec2 base() const { return a_; }
    glm::vec2 knob() const { return b_; }
    // The base's square (side 2.2 × JOY_R) around its point, or none when nothing is drawn.
    std::optional<Rect2> base_rect() const;
    std::optional<Rect2> knob_rect() const;

protected:
    void draw(Canvas& canvas) override;

private:
    bool on_ = false;
    glm::vec2 a_{0.0f};
    glm::vec2 b_{0.0f};
    std::optional<glm::vec2> rest_;
    std::shared_ptr<CanvasTexture> base_pic_;
    std::shared_ptr<CanvasTexture> knob_pic_;
};

}  // namespace olg::game
