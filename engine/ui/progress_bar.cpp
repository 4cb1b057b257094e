/*
 * Keeps a value within a range and paints it as a filled share of a box, with an optional
 * percentage. set_range() ends in set_value(), which clamps, stores and emits value_changed, so a
 * new range can also move the value. ratio() feeds both the fill and the caption.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/ui/font.h"

namespace olg {

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)) {}

void ProgressBar::set_range(double min_value, double max_value) {
    // A NaN would slip through the clamp, as comparisons with it are false, so the old range is
    // kept instead.
    if (!std::isfinite(min_value) || !std::isfinite(max_value)) {
        log_error("ProgressBar " + name() + ": range is not finite");
        return;
    }
    min_ = min_value;
    // A reversed range such as 10 to 5 collapses to 10 to 10, since std::clamp needs its low bound
    // not above the high one.
    max_ = std::max(min_value, max_value);
    // A value of 80 under a new range of 0 to 50 becomes 50 and is announced through
    // value_changed.
    set_value(value_);
    // Needed although set_value() redraws too: it returns early when the value stays the same, yet
    // the ratio may have changed.
    queue_redraw();
}

void ProgressBar::set_value(double value) {
    if (!std::isfinite(value)) {
        log_error("ProgressBar " + name() + ": value is not finite");
        return;
    }
    value = std::clamp(value, min_, max_);
    if (value == value_) return;
    value_ = value;
    queue_redraw();
    // Emitted after the value is stored, so handlers read the new state.
    value_changed.emit(value_);
}

// An empty range counts as 0 and avoids dividing by zero.
double ProgressBar::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }

void ProgressBar::set_show_percentage(bool on) {
    if (on == show_percentage_) return;
    show_percentage_ = on;
    update_minimum_size();
    queue_redraw();
}

std::string ProgressBar::caption() const {
    if (!show_percentage_) return {};
    // Halves round up here: 1 in a range of 0 to 8 is 12.5 and shows as 13%.
    return fmt::format("{}%", int(std::round(ratio() * 100.0)));
}

glm::vec2 ProgressBar::minimum_size() const {
    glm::vec2 least = glm::max(theme_style_box("background").minimum_size(), theme_style_box("fill").minimum_size());
    if (show_percentage_) {
        if (const std::shared_ptr<Font> font = theme_font()) {
            least.y = std::max(least.y, std::ceil(font->line_height(theme_font_size())));
            // Measures the widest caption rather than the current one, so the minimum size does
            // not shift with the value.
            least.x = std::max(least.x, std::ceil(font->width("100%", theme_font_size())));
        }
    }
    return least;
}

void ProgressBar::draw(Canvas& canvas) {
    const Rect2 whole({0.0f, 0.0f}, size());
    canvas.draw_style_box(theme_style_box("background"), whole);
    const double r = ratio();
    if (r > 0.0) {
        const StyleBox& fill = theme_style_box("fill");
        const float least = std::min(fill.minimum_size().x, size().x);
        // The fill starts at its own minimum width and grows over the rest: with a minimum of 10
        // in a bar of 210, a ratio of 0.5 gives 10 + 100 = 110. The minimum is capped at the bar's
        // width, so the fill never runs past it.
        const float width = least + std::round(float(r) * (size().x - least));
        canvas.draw_style_box(fill, {{0.0f, 0.0f}, {width, size().y}});
    }
    const std::string text = caption();
    const std::shared_ptr<Font> font = theme_font();
    if (text.empty() || !font) return;
    const float fs = theme_font_size();
    const FontMetrics m = font->metrics(fs);
    const glm::vec2 at(std::round((size().x - font->width(text, fs)) * 0.5f),
                       m.centred_baseline(0.0f, size().y));
    canvas.draw_text(*font, at, text, fs, theme_color("font_color"),
                     {theme_constant("outline_size"), theme_color("font_outline_color", Color::black())});
}

}  // namespace olg
