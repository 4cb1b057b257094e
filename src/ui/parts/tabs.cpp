/*
 * Builds a strip of toggle buttons in a grid and keeps `current`, the marked button and the
 * painted thumb in step. A rebuild only clears the thumb; the grid's `sorted` signal places it
 * once the new buttons have their sizes. A press runs through `_pick`, which marks the tab, slides
 * the thumb and emits `changed`, while `select` does this without the signal or the vibration. The
 * thumb is no child control: `draw` paints `thumb_`, which a tween moves.
 */
#include "ui/parts/tabs.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/theme.h"
#include "ui/parts/fx.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::ui {
namespace {

constexpr float kTabIconMax = 30.0f;

}  // namespace

Tabs::Tabs(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("Groove");
    grid_ = make_child<GridContainer>(1, "Grid");
    grid_->set_theme_type_variation("TabGrid");
}

void Tabs::ready() {
    // The buttons' rectangles are known only after a sort, so the thumb is set there without
    // motion, which also ends a slide in progress.
    grid_->sorted.connect(this, [this] { place_thumb(false); });
}

void Tabs::set_items(const std::vector<std::string>& names, const int cur,
                     const std::vector<std::shared_ptr<CanvasTexture>>& icons) {
    // A tab may be rebuilding the strip from inside its own press: the old ones go at the frame's end.
    for (Button* old : btns_) {
        old->hide();
        old->queue_free();
    }
    btns_.clear();
    Fx::stop(slide_);
    thumb_ = Rect2();

    const int n = int(names.size());
    const bool phone = T::is_phone(Screen::size(this));
    // With 4 names and 3 icons a phone strip stays textual. A null icon still counts as an entry,
    // and its tab keeps its text among the rings.
    const bool with_icons = phone && !icons.empty() && icons.size() == names.size();
    // A circular strip stays in one row whatever its length. A two-row strip halves the count
    // rounded up, so 7 tabs make rows of 4 and 3.
    circular_ = with_icons;
    // Many text tabs on a phone take two rows.
    grid_->set_columns(!circular_ && phone && n > T::TAB_ROW_PHONE ? (n + 1) / 2 : std::max(1, n));

    for (int i = 0; i < n; ++i) {
        auto* tab = grid_->make_child<Button>(names[size_t(i)], "Tab");
        tab->set_toggle_mode(true);
        tab->set_focus_mode(FocusMode::keep);
        // A text tab among circular ones keeps its whole caption: cut, it would shrink to nothing.
        tab->set_ellipsis(!with_icons);
        if (phone) tab->set_font_size(T::TAB_FONT_PHONE);
        const bool icon_only = with_icons && icons[size_t(i)];
        if (icon_only) {
            tab->set_text("");
            tab->set_icon(icons[size_t(i)]);
            tab->set_theme_type_variation("Ring");
            tab->set_icon_alignment(HAlign::center);
            tab->add_theme_constant_override("icon_max_width", kTabIconMax);
            for (const char* state : {"icon_normal_color", "icon_hover_color", "icon_pressed_color",
                                      "icon_hover_pressed_color", "icon_disabled_color"})
                tab->add_theme_color_override(state, Color::white());
            tab->set_custom_minimum_size({T::TAB_ICON_H, T::TAB_ICON_H});
            // Centred in a column that takes its share of the strip.
            tab->set_h_size_flags(SizeFlags::expand | SizeFlags::shrink_center);
            tab->set_v_size_flags(SizeFlags::shrink_center);
            tab->set_tooltip(names[size_t(i)]);
        } else {
            tab->set_theme_type_variation("Tab");
            tab->set_h_size_flags(circular_ ? (SizeFlags::expand | SizeFlags::shrink_center) : SizeFlags::expand_fill);
        }
        tab->pressed.connect(this, [this, i] { _pick(i); });
        btns_.push_back(tab);
    }
    // With 3 tabs a `cur` of 7 becomes 2. An empty strip keeps 0, which is no valid index, so
    // `place_thumb` checks the range first.
    current = n > 0 ? std::clamp(cur, 0, n - 1) : 0;
    for (int i = 0; i < n; ++i) btns_[size_t(i)]->set_pressed_no_signal(i == current);
    queue_redraw();
}

void Tabs::_pick(const int i) {
    if (i < 0 || i >= int(btns_.size())) return;
    // A toggle button flips itself when pressed, so a press on the current tab would unmark it;
    // the marks are rewritten before the early return.
    for (int j = 0; j < int(btns_.size()); ++j) btns_[size_t(j)]->set_pressed_no_signal(j == i);
    if (i == current) return;
    current = i;
    if (T::is_phone(Screen::size(this))) Fx::vibrate(T::VIBRATE_MS);
    place_thumb(true);
    // Emitted last, with `current` and the marks already new, because a listener may rebuild the
    // strip with `set_items`.
    changed.emit(i);
}

void Tabs::select(const int i) {
    if (i < 0 || i >= int(btns_.size())) return;
    for (int j = 0; j < int(btns_.size()); ++j) btns_[size_t(j)]->set_pressed_no_signal(j == i);
    if (i == current) return;
    current = i;
    place_thumb(true);
}

void Tabs::place_thumb(const bool motion) {
    if (current < 0 || current >= int(btns_.size()) || !Screen::attached(this)) return;
    const Button* tab = btns_[size_t(current)];
    const Rect2 target(grid_->position() + tab->position(), tab->size());
    Fx::stop(slide_);
    if (!motion || thumb_.size.x <= 0.0f) {
        thumb_ = target;
        queue_redraw();
        return;
    }
    // The slide starts from where the thumb is now, even halfway through an earlier slide. From x
    // 0 to x 80, a `t` of 0.25 gives x 20.
    const Rect2 from = thumb_;
    const Weak<Tabs> w(this);
    slide_ = create_tween(this);
    slide_->tween_method<float>(
              [w, from, target](const float t) {
                  Tabs* s = w.get();
                  if (!s) return;
                  s->thumb_ = Rect2(from.position + (target.position - from.position) * t,
                                    from.size + (target.size - from.size) * t);
                  s->queue_redraw();
              },
              0.0f, 1.0f, T::THUMB)
        .set_trans(Trans::cubic)
        .set_ease(Ease::out);
}

void Tabs::size_changed() {
    PanelContainer::size_changed();
    place_thumb(false);
}

void Tabs::draw(Canvas& canvas) {
    PanelContainer::draw(canvas);
    if (thumb_.size.x <= 0.0f || circular_) return;
    canvas.draw_style_box(resolved_theme().style_box_or_empty("TabThumb", "panel"), thumb_);
}

}  // namespace olg::ui
