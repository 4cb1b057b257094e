/*
 * Paints its whole rectangle in one stored colour, and asks for a redraw only when that colour
 * really changes.
 */
#include "engine/ui/color_rect.h"

namespace olg {

ColorRect::ColorRect(const Color& color, std::string name) : Control(std::move(name)), color_(color) {}

void ColorRect::set_color(const Color& color) {
    if (color == color_) return;
    color_ = color;
    queue_redraw();
}

void ColorRect::draw(Canvas& canvas) { canvas.draw_rect({{0.0f, 0.0f}, size()}, color_); }

}  // namespace olg
