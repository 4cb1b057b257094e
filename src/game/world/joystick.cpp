/*
 * Draws a touch stick as two pictures from points set from outside; it reads no input itself.
 * set_state and set_rest store screen points and ask for a redraw, base_rect and knob_rect turn
 * them into squares, and draw shifts those into the control's own space.
 */
#include "game/world/joystick.h"

#include "ui/t.h"

namespace olg::game {
namespace {

constexpr float kBaseSide = 2.2f * ui::T::JOY_R;

Rect2 square(const glm::vec2 centre, const float side) { return Rect2(centre - glm::vec2(side / 2.0f), glm::vec2(side)); }

}  // namespace

Joystick::Joystick() : Control("Joy") {
    set_mouse_filter(MouseFilter::ignore);
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    base_pic_ = CanvasTexture::load(BASE_PICTURE);
    knob_pic_ = CanvasTexture::load(KNOB_PICTURE);
}

void Joystick::set_state(const bool on, const glm::vec2 a, const glm::vec2 b) {
    on_ = on;
    a_ = a;
    b_ = b;
    queue_redraw();
}

void Joystick::set_rest(const std::optional<glm::vec2> home) {
    // Repeating the same home costs no redraw.
    if (rest_ == home) return;
    rest_ = home;
    queue_redraw();
}

std::optional<Rect2> Joystick::base_rect() const {
    // An active touch takes precedence over the rest point.
    if (on_) return square(a_, kBaseSide);
    if (rest_) return square(*rest_, kBaseSide);
    return std::nullopt;
}

std::optional<Rect2> Joystick::knob_rect() const {
    if (!on_) return std::nullopt;
    return square(b_, ui::T::JOY_R);
}

void Joystick::draw(Canvas& canvas) {
    // Positions are screen points; the joystick covers the whole HUD from its origin.
    const glm::vec2 origin = screen_rect().position;
    // The base goes first so that the knob lies over it; a picture that is not loaded is skipped.
    if (const auto r = base_rect(); r && base_pic_)
        canvas.draw_texture(*base_pic_, Rect2(r->position - origin, r->size));
    if (const auto r = knob_rect(); r && knob_pic_)
        canvas.draw_texture(*knob_pic_, Rect2(r->position - origin, r->size));
}

}  // namespace olg::game
