/*
 * Keeps a whole number and a text field in step. Typed text and steps from the wheel, arrows or
 * keys all end in change(), which clamps, stores, rewrites the field and then emits. The input
 * handlers call apply_text() before stepping, so text typed but not yet submitted is the starting
 * point of the step. A held arrow runs on a Timer child, made at the first press and re-armed from
 * its own timeout.
 */
#include "engine/ui/spin_box.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <SDL2/SDL_scancode.h>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/ui/line_edit.h"

namespace olg {
namespace {

int64_t saturating_add(int64_t a, int64_t b) {
    int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which end was passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t saturating_mul(int64_t a, int64_t b) {
    int64_t out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    // Neither factor is zero here, since such a product cannot overflow; equal signs mean it went
    // past the top, unequal ones past the bottom.
    return (a > 0) == (b > 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// A typed whole number: spaces around it, an optional sign ("-", "+" or the minus sign "−"),
// digits. Too many digits for 64 bits read as the far end of that sign; anything else is no number.
std::optional<int64_t> parse_whole(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    bool negative = false;
    // U+2212 takes three bytes in UTF-8, hence the prefix of 3 and a test apart from the one-byte
    // signs.
    if (text.starts_with("\u2212")) {
        negative = true;
        text.remove_prefix(3);
    } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only digits may follow the sign, so "- 5", "+-5" and a lone "-" are all refused.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    constexpr uint64_t top = uint64_t(std::numeric_limits<int64_t>::max());
    // The negative side reaches one further: 9223372036854775808 is exact after a minus but
    // saturates without one.
    if (error == std::errc::result_out_of_range || magnitude > top + (negative ? 1 : 0))
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    // The lowest value is returned directly because its magnitude does not fit int64_t and could
    // not be negated.
    if (negative) return magnitude == top + 1 ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    return int64_t(magnitude);
}

}  // namespace

SpinBox::SpinBox(std::string name) : Control(std::move(name)) {
    field_ = make_child<LineEdit>("", "Field");
    field_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // The field stops arrow_width() short of the right edge, leaving the strip that up_rect() and
    // down_rect() cover.
    field_->set_offset(Side::right, -arrow_width());
    field_->text_submitted.connect([this](const std::string&) { apply_text(); });
    field_->focus_exited.connect([this] { apply_text(); });
    show_value();
}

void SpinBox::theme_changed() {
    // The offset holds a copy of the theme's arrow width, so it must be set again when the theme
    // changes.
    field_->set_offset(Side::right, -arrow_width());
    update_minimum_size();
}

// ---- range and value ----

void SpinBox::set_range(int64_t minimum, int64_t maximum) {
    if (minimum > maximum) {
        logf_error("SpinBox {}: minimum {} is above maximum {}", name(), minimum, maximum);
        maximum = minimum;
    }
    min_ = minimum;
    max_ = maximum;
    // Clamps the current value to the new bounds: 50 under a new range of 1..20 becomes 20 and is
    // signalled.
    change(value_, true);
}

// Raising the other bound first keeps set_range() out of its error branch: on 0..100 a minimum of
// 150 gives 150..150.
void SpinBox::set_minimum(int64_t minimum) { set_range(minimum, std::max(minimum, max_)); }
void SpinBox::set_maximum(int64_t maximum) { set_range(std::min(min_, maximum), maximum); }

void SpinBox::set_step(int64_t step) {
    if (step <= 0) {
        logf_error("SpinBox {}: step {} is not above zero", name(), step);
        step = 1;
    }
    step_ = step;
}

void SpinBox::set_value(int64_t value) { change(value, true); }
void SpinBox::set_value_no_signal(int64_t value) { change(value, false); }

void SpinBox::step_by(int64_t count) { change(saturating_add(value_, saturating_mul(step_, count)), true); }

void SpinBox::change(int64_t value, bool signal) {
    value = std::clamp(value, min_, max_);
    const bool changed = value != value_;
    // Value and field are both up to date before the signal goes out, so a handler may read them
    // or set the value again.
    value_ = value;
    show_value();
    if (changed && signal) value_changed.emit(value_);
}

void SpinBox::show_value() {
    const std::string shown = std::to_string(value_);
    // Compares text, not numbers, so a typed "007" is rewritten as "7" although the value is the
    // same.
    if (field_->text() != shown) field_->set_text(shown);
    queue_redraw();
}

void SpinBox::apply_text() {
    // change() also puts back a field whose text is no number.
    change(parse_whole(field_->text()).value_or(value_), true);
}

// ---- geometry ----

Rect2 SpinBox::up_rect() const {
    const float w = arrow_width();
    return {size().x - w, 0.0f, w, std::floor(size().y * 0.5f)};
}

Rect2 SpinBox::down_rect() const {
    const float w = arrow_width();
    // The lower arrow takes what rounding leaves: a height of 25 splits into 12 and 13, with no
    // gap.
    const float top = std::floor(size().y * 0.5f);
    return {size().x - w, top, w, size().y - top};
}

glm::vec2 SpinBox::minimum_size() const {
    const glm::vec2 field = field_->combined_minimum_size();
    return {field.x + arrow_width(), field.y};
}

// ---- input ----

bool SpinBox::gui_input(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::mouse_button:
            if (!event.pressed) {
                // A left release stops the repeat wherever the pointer is by then; neither arrow's
                // rectangle is tested.
                if (event.button != MouseButton::left) return false;
                stop_repeat();
                return true;
            }
            if (event.is_wheel()) {
                // With 5 stored, 12 typed and a step of 1, a wheel step up gives 13, not 6;
                // value_changed is then emitted for 12 and again for 13.
                apply_text();
                step_by(event.button == MouseButton::wheel_up ? 1 : -1);
                return true;
            }
            if (event.button != MouseButton::left) return false;
            if (const bool up = up_rect().has_point(event.position); up || down_rect().has_point(event.position)) {
                apply_text();
                step_by(up ? 1 : -1);
                start_repeat(up ? 1 : -1);
                return true;
            }
            return false;
        case InputEvent::Kind::key:
            if (!event.pressed) return false;
            if (event.scancode == SDL_SCANCODE_UP || event.scancode == SDL_SCANCODE_DOWN) {
                apply_text();
                step_by(event.scancode == SDL_SCANCODE_UP ? 1 : -1);
                return true;
            }
            return false;
        default: return false;
    }
}

void SpinBox::start_repeat(const int direction) {
    // The timeout is connected once, when the timer is made, so later presses add no second
    // handler. The handler reads repeat_direction_ at each firing, which lets one connection serve
    // both arrows.
    if (!repeat_) {
        repeat_ = make_child<Timer>(REPEAT_DELAY, true);
        repeat_->timeout.connect(this, [this] {
            step_by(repeat_direction_);
            repeat_->start(REPEAT_EVERY);
        });
    }
    repeat_direction_ = direction;
    repeat_->start(REPEAT_DELAY);
}

void SpinBox::exit_tree() {
    // A box that leaves the tree with an arrow held might not get the release, so the repeat ends
    // here.
    stop_repeat();
    Control::exit_tree();
}

void SpinBox::stop_repeat() {
    if (repeat_) repeat_->stop();
}

// ---- drawing ----

void SpinBox::draw(Canvas& canvas) {
    const Rect2 up = up_rect(), down = down_rect();
    const Rect2 both = up.merged(down);
    const Color ink = theme_color("arrow_color", theme_color("font_color"));
    if (has_theme_style_box("updown"))
        canvas.draw_style_box(theme_style_box("updown"), both);
    else
        canvas.draw_rect_outline(both, ink.with_alpha(ink.a * 0.5f), 1.0f);
    // A triangle whose tip points up (-1) or down (+1).
    const auto arrow = [&](const Rect2& r, float tip) {
        const glm::vec2 c = r.center();
        const float h = std::min(r.size.x, r.size.y) * 0.25f;
        // A rectangle of 18 by 12 gives h = 3: a base 6 wide and a height of 3. The sign of tip
        // puts the point above or below the centre.
        const float half = h * 0.5f * tip;
        const glm::vec2 pts[3] = {{c.x - h, c.y - half}, {c.x + h, c.y - half}, {c.x, c.y + half}};
        canvas.draw_polygon(pts, ink, true);
    };
    arrow(up, -1.0f);
    arrow(down, 1.0f);
}

}  // namespace olg
