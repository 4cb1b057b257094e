/*
 * Follows the hovered control from one update() to the next and shows its text once the pointer
 * has stayed on it for the delay. Target, shown control and pressed control are weak references,
 * so a control may be destroyed at any time between updates. The panel is built at the first show,
 * then hidden and reused.
 */
#include "engine/ui/tooltips.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/input_router.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"

namespace olg {
namespace {

Control* with_tooltip(Control* c) {
    for (; c; c = Control::cast(c->parent()))
        if (!c->tooltip().empty()) return c;
    return nullptr;
}

}  // namespace

Tooltips::~Tooltips() = default;

void Tooltips::set_enabled(bool on) {
    enabled_ = on;
    if (!can_show()) hide();
}

bool Tooltips::can_show() const { return enabled_ && ui_.viewport_size().x >= phone_width; }

void Tooltips::set_delay_ms(int64_t ms) {
    if (ms < 0) {
        logf_error("tooltip delay {} ms is below zero", ms);
        ms = 0;
    }
    delay_ms_ = ms;
}

Control* Tooltips::shown_for() const { return shown_for_.get(); }
PanelContainer* Tooltips::panel() const { return shown_for_.get() ? panel_.get() : nullptr; }

void Tooltips::update() {
    if (!can_show()) {
        hide();
        target_ = {};
        return;
    }
    const int64_t now = clock().ticks_ms();
    Control* target = with_tooltip(ui_.router().hovered());
    // A hidden control counts as no target, so its tooltip goes away and the delay starts afresh
    // when it is visible again.
    if (target && !target->is_visible_in_tree()) target = nullptr;
    if (target != target_.get()) {
        target_ = Weak<Control>(target);
        suppressed_ = {};
        since_ms_ = now;
        hide();
    }
    if (!target) return;
    // Tested before the delay, so holding the button never brings a tooltip up; the suppression
    // outlasts the release, until the target changes.
    if (ui_.router().pressed()) {
        suppressed_ = Weak<Control>(target);
        hide();
        return;
    }
    if (suppressed_.get() == target) return;
    if (shown_for_.get() == target) {
        // The text changed while on show: filling the panel again also resizes and places it.
        if (target->tooltip() != text_) show(target->tooltip());
        return;
    }
    if (now - since_ms_ >= delay_ms_) {
        shown_for_ = Weak<Control>(target);
        show(target->tooltip());
    }
}

void Tooltips::ensure_panel() {
    if (panel_.get()) return;
    auto* layer = ui_.tree().root()->make_child<CanvasLayer>("Tooltips", layer_level);
    auto* panel = layer->make_child<PanelContainer>("TooltipPanel");
    panel->set_theme_type_variation("TooltipPanel");
    auto* label = panel->make_child<Label>("", "Text");
    label->set_theme_type_variation("TooltipLabel");
    // Done after the label is added so that it covers both; otherwise the panel could itself
    // become the hovered control and end its own tooltip.
    panel->set_mouse_filter_recursive(MouseFilter::ignore);
    layer_ = Weak<CanvasLayer>(layer);
    panel_ = Weak<PanelContainer>(panel);
    label_ = Weak<Label>(label);
}

void Tooltips::show(const std::string& text) {
    ensure_panel();
    text_ = text;
    label_.get()->set_text(text);
    // Must follow set_text(), since the panel's size comes from its content.
    place();
    panel_.get()->show();
}

void Tooltips::hide() {
    shown_for_ = {};
    text_.clear();
    if (PanelContainer* panel = panel_.get()) panel->hide();
}

void Tooltips::place() {
    PanelContainer* panel = panel_.get();
    const glm::vec2 view = ui_.viewport_size();
    const glm::vec2 size = glm::min(panel->combined_minimum_size(), view);
    const glm::vec2 pointer = ui_.router().pointer_position();
    // In an 800 by 600 view, a 200 by 50 panel with the pointer at (790, 590) starts at (802,
    // 610), then moves to x 600 and y 590 - 10 - 50 = 530.
    glm::vec2 at = pointer + pointer_gap;
    if (at.x + size.x > view.x) at.x = view.x - size.x;
    // No room below the pointer: above it, so the pointer never covers the text.
    if (at.y + size.y > view.y) at.y = pointer.y - pointer_gap.y * 0.5f - size.y;
    at = glm::clamp(at, glm::vec2(0.0f), glm::max(view - size, glm::vec2(0.0f)));
    panel->set_rect({at, size});
}

}  // namespace olg
