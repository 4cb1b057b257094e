/*
 * Draws a value as a filled bar with a number, keeping the target `val` apart from `shown`, the
 * value on screen. set_val() either jumps or starts a tween, and both go through show(), which
 * stores the value and asks for a redraw. low(), full() and draw() read `shown`, so colours and
 * glow change as the bar rolls past a limit and not when the target is set.
 */
#include "ui/premium/p_bar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/weak.h"
#include "engine/ui/font.h"
#include "engine/ui/theme.h"
#include "ui/parts/fx.h"
#include "ui/premium/p.h"
#include "ui/screen.h"

namespace olg::ui {

PBar::PBar(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::ignore);
    box_.antialiased = true;
}

glm::vec2 PBar::minimum_size() const { return {160.0f, P::BAR_H}; }

void PBar::show(const double v) {
    shown = v;
    queue_redraw();
}

void PBar::set_val(const double v, const double m, const bool roll) {
    // The maximum is kept at 1 or more because `shown` is divided by it. set_val(120, 100) aims at
    // 100, and set_val(5, 0) at 1 of 1.
    mx = std::max(m, 1.0);
    val = std::clamp(v, 0.0, mx);
    // Stopped first, or the old tween would go on writing `shown` against the new one.
    Fx::stop(roll_);
    if (!roll || !Screen::attached(this)) {
        show(val);
        return;
    }
    const Weak<PBar> w(this);
    roll_ = create_tween(this);
    roll_->tween_method<double>(
             [w](const double x) {
                 if (PBar* b = w.get()) b->show(x);
             },
             shown, val, P::T_ROLL)
        .set_trans(Trans::cubic)
        .set_ease(Ease::out);
}

bool PBar::low() const { return kind == "hp" && shown / mx < P::HP_LOW_K; }

bool PBar::full() const { return kind == "zd" && shown / mx >= 0.999; }

void PBar::draw(Canvas& canvas) {
    const float w = size().x, h = size().y;
    const float rad = std::floor(std::min(P::R_SM, h * 0.5f));
    // `mx` changes at once while `shown` still rolls: going from 100 to a maximum of 50 starts at
    // a ratio of 2, hence the clamp.
    const float k = float(std::clamp(shown / mx, 0.0, 1.0));
    // Any kind but "zd" gets the health colours, though only "hp" can turn low.
    const bool hp = kind != "zd";
    // One style box serves every shape, so each call sets all the fields that differ and nothing
    // carries over from the shape before.
    const auto rounded = [&](const Rect2& r, const glm::vec4& radii, const Color& bg, const float border,
                             const Color& edge, const Color& glow, const float glow_size) {
        box_.bg_color = bg;
        box_.draw_center = bg.a > 0.0f;
        box_.set_border_all(border);
        box_.border_color = edge;
        box_.radius = radii;
        box_.shadow_color = glow;
        box_.shadow_size = glow_size;
        canvas.draw_style_box(box_, r);
    };
    rounded({0, 0, w, h}, glm::vec4(rad), P::WELL.with_alpha(0.95f), 0, Color::transparent(), Color::transparent(), 0);
    if (k > 0.0f) {
        // Inset by 2 px on each side. The width never drops below the corner radius, so a tiny
        // value remains visible.
        const Rect2 fill(2, 2, std::max((w - 4) * k, rad), h - 4);
        const Color ink = hp ? (low() ? P::HP_LOW : P::HP) : (full() ? P::ZD_FULL : P::ZD);
        const bool glows = full();
        rounded(fill, glm::vec4(std::max(rad - 1, 2.0f)), ink, 0, Color::transparent(),
                glows ? P::ZD_FULL.with_alpha(0.55f) : Color::transparent(), glows ? 6.0f : 0.0f);
        const float top = std::max(rad - 1, 2.0f);
        rounded(Rect2(fill.position.x + 1, fill.position.y, fill.size.x - 2, fill.size.y * 0.38f),
                glm::vec4(top, top, 0, 0), (hp ? P::HP_HI : P::ZD_HI).with_alpha(0.55f), 0, Color::transparent(),
                Color::transparent(), 0);
    }
    if (!hp)
        for (int i = 1; i <= 3; ++i) {
            // Ticks split the inner width into quarters: for w = 160 they stand at 41, 80 and 119.
            const float x = 2 + (w - 4) * float(i) / 4.0f;
            canvas.draw_line({x, 3}, {x, h - 3}, Color(0, 0, 0, 0.35f), 1.0f, false);
        }
    rounded({0, 0, w, h}, glm::vec4(rad), Color::transparent(), P::BW_THIN, P::GOLD.with_alpha(0.75f),
            Color::transparent(), 0);

    const Theme& theme = resolved_theme();
    const auto font = theme.font("HudSmall");
    if (!font || !theme.has_type("HudSmall") || h < 16) return;
    const float fs = theme.font_size("HudSmall");
    const std::string text = fmt::format("{} / {}", std::llround(shown), std::llround(mx));
    const FontMetrics m = font->metrics(fs);
    // Gives the text's baseline: with h = 24, ascent 12 and descent 4 it is 16, so the text spans
    // 4 to 20.
    const glm::vec2 at((w - font->width(text, fs)) * 0.5f, (h + m.ascent - m.descent) * 0.5f);
    canvas.draw_text(*font, at, text, fs, P::INK, {4.0f, P::OUTLINE});
}

}  // namespace olg::ui
