/*
 * Insets its children by four margins that are kept as theme constants, not fields, so minimum
 * size, layout and height for a width all read the same current values.
 */
#include "engine/ui/margin_container.h"

#include <algorithm>

namespace olg {

MarginContainer::MarginContainer(std::string name) : Container(std::move(name)) {}

void MarginContainer::set_margins(const Margins& m) {
    add_theme_constant_override("margin_left", m.left);
    add_theme_constant_override("margin_top", m.top);
    add_theme_constant_override("margin_right", m.right);
    add_theme_constant_override("margin_bottom", m.bottom);
}

Margins MarginContainer::margins() const {
    return {theme_constant("margin_left"), theme_constant("margin_top"), theme_constant("margin_right"),
            theme_constant("margin_bottom")};
}

glm::vec2 MarginContainer::minimum_size() const { return largest_child_minimum() + margins().size(); }

void MarginContainer::sort_children() {
    const Margins m = margins();
    // Negative growth shrinks the rectangle: 200 x 100 with margins 16, 8, 16, 8 leaves 168 x 84
    // at (16, 8).
    const Rect2 inner = Rect2({0.0f, 0.0f}, size()).grown(-m.left, -m.top, -m.right, -m.bottom);
    for (Control* c : layout_children()) fit_child_in_rect(c, inner);
}

float MarginContainer::height_for_width(float width) const {
    const Margins m = margins();
    // Children are measured at the width left to them, never below 0 when the margins are wider
    // than the control.
    return tallest_child_at(std::max(width - m.left - m.right, 0.0f)) + m.top + m.bottom;
}

}  // namespace olg
