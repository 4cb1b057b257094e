/*
 * Looks for an existing badge on the host by node name in put(), creates or removes it there, and
 * leaves the rest to set_n(), which can be called again on the same badge. Each set_n() call
 * redoes the text, size and offsets, then stops a running pulse before it decides whether to start
 * another.
 */
#include "ui/parts/badge.h"

#include <algorithm>
#include <string>

#include "engine/ui/label.h"
#include "ui/parts/fx.h"
#include "ui/t.h"

namespace olg::ui {

Badge::Badge() : Panel(NODE_NAME) {
    set_theme_type_variation("Badge");
    num_ = make_child<Label>("", "Num");
    num_->set_theme_type_variation("BadgeNum");
    num_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    num_->set_horizontal_alignment(HAlign::center);
    num_->set_vertical_alignment(VAlign::center);
    set_mouse_filter_recursive(MouseFilter::ignore);
}

Badge* Badge::put(Control* host, const int n) {
    if (!host) return nullptr;
    auto* badge = dynamic_cast<Badge*>(host->find_child(NODE_NAME));
    if (n == 0) {
        // remove_child() hands back ownership; the result is dropped here, so the badge is
        // destroyed with it.
        if (badge) host->remove_child(badge);
        return nullptr;
    }
    if (!badge) badge = host->make_child<Badge>();
    badge->set_n(n);
    return badge;
}

void Badge::set_n(const int n) {
    n_ = n;
    num_->set_visible(n > 0);
    if (n > 0) num_->set_text(n > 99 ? "99+" : std::to_string(n));
    const float d = n > 0 ? T::BADGE_D : T::DOT_D;
    set_custom_minimum_size({d, d});
    set_anchor(Side::left, 1.0f);
    set_anchor(Side::right, 1.0f);
    set_anchor(Side::top, 0.0f);
    set_anchor(Side::bottom, 0.0f);
    // The anchors put all four offsets relative to the host's top-right corner. For d = 16 they
    // span -12..4 across and -4..12 down: a square of side d, a quarter of which hangs over each
    // edge.
    set_offset(Side::left, -0.75f * d);
    set_offset(Side::top, -0.25f * d);
    set_offset(Side::right, 0.25f * d);
    set_offset(Side::bottom, 0.75f * d);
    set_h_grow_direction(GrowDirection::end);
    set_v_grow_direction(GrowDirection::end);

    stop_pulse();
    if (n >= 0) return;
    set_pivot_offset({d * 0.5f, d * 0.5f});
    // The tween holds only a weak handle, so a step that runs after the badge is gone does
    // nothing.
    const Weak<Badge> w(this);
    const auto scale_to = [w](const float s) {
        if (Badge* b = w.get()) b->set_scale(glm::vec2(s));
    };
    pulse_ = create_tween(this);
    pulse_->set_loops(0);
    pulse_->tween_method<float>(scale_to, 1.0f, 1.25f, 0.8).set_trans(Trans::sine).set_ease(Ease::in_out);
    pulse_->tween_method<float>(scale_to, 1.25f, 1.0f, 0.8).set_trans(Trans::sine).set_ease(Ease::in_out);
}

void Badge::stop_pulse() {
    Fx::stop(pulse_);
    // A pulse can be stopped midway, between 1 and 1.25, so the scale is put back by hand.
    set_scale(glm::vec2(1.0f));
}

}  // namespace olg::ui
