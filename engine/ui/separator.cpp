/*
 * Sizes and draws a line through the middle of its control, using an axis index so the same code
 * serves both directions: 0 for a vertical line, 1 for a horizontal one.
 */
#include "engine/ui/separator.h"

#include <algorithm>
#include <cmath>

namespace olg {

Separator::Separator(bool vertical, std::string name) : Control(std::move(name)), vertical_(vertical) {
    set_mouse_filter(MouseFilter::ignore);
}

glm::vec2 Separator::minimum_size() const {
    const int across = vertical_ ? 0 : 1;
    glm::vec2 least(0.0f);
    least[across] = std::max(theme_constant("separation", 4.0f), theme_style_box("separator").minimum_size()[across]);
    return least;
}

void Separator::draw(Canvas& canvas) {
    const StyleBox& line = theme_style_box("separator");
    const int across = vertical_ ? 0 : 1;
    const float thickness = std::max(line.minimum_size()[across], 1.0f);
    Rect2 r({0.0f, 0.0f}, size());
    // Rounded down to a whole unit: 9 across with a line of 2 starts at 3.
    r.position[across] = std::floor((size()[across] - thickness) * 0.5f);
    r.size[across] = thickness;
    canvas.draw_style_box(line, r);
}

}  // namespace olg
