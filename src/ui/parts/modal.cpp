/*
 * Stacks a shade that stops the pointer and, over it, a centring container that lets presses
 * through, so that those beside the panel land on the shade. The panel's width follows the layer's
 * size, while its height is left to the content.
 */
#include "ui/parts/modal.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "ui/t.h"

namespace olg::ui {

Modal::Modal(const float width, std::string name) : Control(std::move(name)), width_(width) {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    set_z_index(DRAW_ORDER);
    set_mouse_filter(MouseFilter::ignore);

    shade_ = make_child<Panel>("Shade");
    shade_->set_theme_type_variation("Shade");
    shade_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    shade_->set_mouse_filter(MouseFilter::stop);

    auto* middle = make_child<CenterContainer>("Center");
    middle->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    middle->set_mouse_filter(MouseFilter::ignore);
    panel_ = middle->make_child<PanelContainer>("Panel");
    panel_->set_theme_type_variation("Modal");
    panel_->set_custom_minimum_size({width_, 0.0f});
    box_ = panel_->make_child<VBoxContainer>("Box");
}

std::unique_ptr<Modal> Modal::center(const float width) { return std::make_unique<Modal>(width); }

std::unique_ptr<Modal> Modal::titled(const float width, const std::string& title, const std::string& text) {
    auto modal = center(width);
    auto* head = modal->box()->make_child<Label>(title, "Title");
    head->set_theme_type_variation("H2");
    head->set_horizontal_alignment(HAlign::center);
    head->set_autowrap(true);
    modal->box()->make_child<Label>(text, "Text")->set_autowrap(true);
    // The caller owns the whole tree until it hands the layer on; the labels belong to the box.
    return modal;
}

void Modal::size_changed() {
    // Before layout the width is 0 and would squeeze the panel to nothing, so the minimum set by
    // the constructor stays.
    if (size().x <= 0.0f) return;
    // Starting from width_ each time lets the panel regain its full width when the screen widens
    // again.
    panel_->set_custom_minimum_size({std::max(0.0f, std::min(width_, size().x - 2.0f * T::GAP)), 0.0f});
}

}  // namespace olg::ui
