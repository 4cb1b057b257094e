/*
 * Paints a themed box and fits its children into the content rectangle; measuring, layout and
 * drawing all read the same "panel" style.
 */
#include "engine/ui/panel_container.h"

#include <algorithm>

namespace olg {

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) { set_mouse_filter(MouseFilter::stop); }

glm::vec2 PanelContainer::minimum_size() const { return largest_child_minimum() + theme_style_box("panel").minimum_size(); }

void PanelContainer::draw(Canvas& canvas) { canvas.draw_style_box(theme_style_box("panel"), {{0.0f, 0.0f}, size()}); }

void PanelContainer::sort_children() {
    const Rect2 inner = theme_style_box("panel").content_rect({{0.0f, 0.0f}, size()});
    for (Control* c : layout_children()) fit_child_in_rect(c, inner);
}

float PanelContainer::height_for_width(float width) const {
    const glm::vec2 frame = theme_style_box("panel").minimum_size();
    // The frame's width is taken off before the children are measured, and its height is added
    // back to their answer.
    return tallest_child_at(std::max(width - frame.x, 0.0f)) + frame.y;
}

}  // namespace olg
