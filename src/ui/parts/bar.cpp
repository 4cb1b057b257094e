/*
 * Drives a progress bar and its caption from two entry points: set_val() for whole values that
 * roll, and put() for values shown at once. Both stop a running roll first and set the range
 * before the caption, which reads its maximum back from max_value(). shown_ holds the last target,
 * not the number visible during a roll.
 */
#include "ui/parts/bar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/ui/label.h"
#include "ui/parts/fx.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::ui {

Bar::Bar(std::string name) : ProgressBar(std::move(name)) {
    set_show_percentage(false);
    set_mouse_filter(MouseFilter::ignore);
    caption_ = make_child<Label>("", "Caption");
    caption_->set_theme_type_variation("HudSmall");
    caption_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    caption_->set_horizontal_alignment(HAlign::center);
    caption_->set_vertical_alignment(VAlign::center);
    caption_->set_mouse_filter(MouseFilter::ignore);
}

void Bar::enter_tree() {
    ProgressBar::enter_tree();
    // A variation the owner chose earlier is kept.
    if (hp && theme_type_variation().empty()) set_theme_type_variation("HpBar");
}

void Bar::set_val(const int v, const int mx) {
    const int top = std::max(1, mx);
    set_range(0.0, double(top));
    Fx::stop(roll_);
    if (!shown_ || !Screen::attached(this)) {
        set_value(double(v));
        show_caption(v);
    } else {
        const Weak<Bar> w(this);
        roll_ = create_tween(this);
        roll_->tween_method<double>(
                 [w](const double x) {
                     if (Bar* b = w.get()) {
                         b->set_value(x);
                         b->show_caption(std::llround(x));
                     }
                 },
                 double(*shown_), double(v), T::NUM_ROLL)
            .set_trans(Trans::cubic)
            .set_ease(Ease::out);
    }
    // Already the target while the roll is under way: going from 50 to 80 and then, midway, to 20
    // starts the second roll at 80.
    shown_ = v;
    // Compared with top, not mx: with mx 0 the limit is 0.3, so a value of 0 counts as low.
    if (hp) caption_->set_font_color(double(v) < 0.3 * double(top) ? T::HP_LOW : T::INK_L);
}

void Bar::put(const double v, const double mx) {
    Fx::stop(roll_);
    const double top = std::max(1.0, mx);
    set_range(0.0, top);
    set_value(std::clamp(v, 0.0, top));
    // The conversion truncates, so 2.7 of 5 is kept as 2 and captioned "2 / 5".
    shown_ = int(value());
    show_caption(*shown_);
}

void Bar::show_caption(const long long v) {
    caption_->set_text(cap.empty() ? fmt::format("{} / {}", v, std::llround(max_value())) : cap);
}

}  // namespace olg::ui
