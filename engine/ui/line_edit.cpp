/*
 * Edits and draws one line of text that scrolls sideways inside its box. Hit testing, scrolling,
 * the caret and the selection all read one table, caret_stops(), which holds an x offset for each
 * gap between characters, so presses and drawing agree. A stop becomes a local x by adding the
 * inner rectangle's left edge and subtracting scroll_x_. Secret mode changes the string that is
 * measured and drawn, while buffer_ keeps the real text.
 */
#include "engine/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_scancode.h>

#include "engine/ui/font.h"
#include "engine/ui/text_utf8.h"

namespace olg {

LineEdit::LineEdit(std::string text, std::string name) : TextField(TextBuffer::Lines::one, std::move(name)) {
    set_text(text);
}

// ---- content ----

void LineEdit::set_secret(bool on) {
    secret_ = on;
    // The caret keeps its index, but its x changes with the width of the shown characters, so the
    // scroll offset must be worked out again.
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::set_secret_character(std::string character) {
    // The buffer's own cleaning runs first, then one character is kept: "ab" gives "a". If nothing
    // survives, the bullet is used, so the mask is never an empty string.
    const std::string c = buffer_.clean(character);
    secret_char_ = c.empty() ? "\u2022" : utf8_prefix(c, 1);
    queue_redraw();
}

std::string LineEdit::display_text() const {
    if (!secret_) return buffer_.text();
    std::string out;
    // size() counts bytes and length() counts characters: the bullet takes 3 bytes in UTF-8, so 5
    // characters reserve 15.
    out.reserve(secret_char_.size() * buffer_.length());
    for (size_t i = 0; i < buffer_.length(); ++i) out += secret_char_;
    return out;
}

// ---- geometry ----

const std::vector<float>& LineEdit::caret_stops() const {
    // The result has length + 1 entries, one before each character and one after the last: 4 for a
    // text of 3, 1 for an empty text. It refers to a cached member, so a later call may rewrite
    // what the caller holds.
    const std::shared_ptr<Font> font = theme_font();
    const float fs = theme_font_size();
    const std::string shown = display_text();
    const size_t length = buffer_.length();
    if (!font) {
        // Without a font the stops are all 0, but their count still fits the text, so indexing by
        // caret stays in range.
        stops_.assign(length + 1, 0.0f);
        return stops_;
    }
    if (shown != stops_text_ || fs != stops_size_ || stops_.size() != length + 1) {
        stops_ = font->caret_stops(shown, fs);
        stops_text_ = shown;
        stops_size_ = fs;
        // Forces the count to match the buffer whatever the font returned; missing entries repeat
        // the last offset.
        stops_.resize(length + 1, stops_.empty() ? 0.0f : stops_.back());
    }
    return stops_;
}

size_t LineEdit::character_at(glm::vec2 local) const {
    const std::vector<float>& stops = caret_stops();
    // Adding scroll_x_ turns the visible position into one along the whole text, the space the
    // stops are in.
    const float x = local.x - inner_rect().position.x + scroll_x_;
    // Finds the nearest gap, not the character under the point. With stops 0, 10, 20, x = 14 gives
    // 1 and x = 16 gives 2; a tie at 15 keeps the lower index.
    size_t best = 0;
    for (size_t i = 1; i < stops.size(); ++i)
        if (std::abs(stops[i] - x) < std::abs(stops[best] - x)) best = i;
    return best;
}

void LineEdit::keep_caret_visible() {
    const std::vector<float>& stops = caret_stops();
    const float room = inner_rect().size.x;
    const float caret_w = theme_constant("caret_width", 1.0f);
    const float x = stops[std::min(buffer_.caret(), stops.size() - 1)];
    if (x - scroll_x_ < 0.0f) scroll_x_ = x;
    // With room 100, a caret 1 wide and x = 150, an unscrolled field moves to 51, which puts the
    // caret flush with the right edge.
    if (x - scroll_x_ > room - caret_w) scroll_x_ = x - room + caret_w;
    // The upper limit keeps room for a caret after the last character and is 0 when the text fits,
    // so shortened text does not stay scrolled out of view.
    scroll_x_ = std::clamp(scroll_x_, 0.0f, std::max(stops.back() - room + caret_w, 0.0f));
}

Rect2 LineEdit::caret_rect() const {
    const std::shared_ptr<Font> font = theme_font();
    const Rect2 inner = inner_rect();
    const float h = font ? font->line_height(theme_font_size()) : inner.size.y;
    const float x = inner.position.x - scroll_x_ + caret_stops()[buffer_.caret()];
    const float y = inner.position.y + std::round((inner.size.y - h) * 0.5f);
    return {x, y, theme_constant("caret_width", 1.0f), h};
}

glm::vec2 LineEdit::minimum_size() const {
    const glm::vec2 frame = theme_style_box("normal").minimum_size();
    const std::shared_ptr<Font> font = theme_font();
    if (!font) return frame;
    const float fs = theme_font_size();
    // The width comes from "M" and a theme constant, not from the text, so typing never changes
    // the minimum size.
    return frame + glm::vec2(std::ceil(font->width("M", fs) * theme_constant("minimum_character_width", 4.0f)),
                             std::ceil(font->line_height(fs)));
}

// ---- input ----

bool LineEdit::navigation_key(const InputEvent& e) {
    const bool shift = e.shift;
    const size_t caret = buffer_.caret();
    switch (e.scancode) {
        case SDL_SCANCODE_LEFT:
            // Without Shift, an arrow key collapses a selection to its edge on that side instead
            // of stepping. The test for caret > 0 below is needed because the index is unsigned
            // and 0 - 1 would wrap round.
            if (has_selection() && !shift)
                move_caret(selection_from(), false);
            else
                move_caret(caret > 0 ? caret - 1 : 0, shift);
            return true;
        case SDL_SCANCODE_RIGHT:
            if (has_selection() && !shift)
                move_caret(selection_to(), false);
            else
                move_caret(caret + 1, shift);
            return true;
        case SDL_SCANCODE_HOME: move_caret(0, shift); return true;
        case SDL_SCANCODE_END: move_caret(buffer_.length(), shift); return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: {
            // A copy is emitted, so a handler may clear or change the field and still read the
            // submitted text.
            const std::string submitted = buffer_.text();
            text_submitted.emit(submitted);
            return true;
        }
        default: return false;
    }
}

// ---- drawing ----

void LineEdit::draw(Canvas& canvas) {
    draw_frame(canvas);

    const std::shared_ptr<Font> font = theme_font();
    if (!font) return;
    const float fs = theme_font_size();
    const FontMetrics m = font->metrics(fs);
    const Rect2 inner = inner_rect();
    const Rect2 caret = caret_rect();
    const float baseline = std::round(caret.position.y + m.ascent);
    const float x0 = inner.position.x - scroll_x_;
    const Color ink = theme_color("font_color");

    canvas.push_clip(inner);
    // The placeholder ignores scroll_x_ and starts at the inner left edge. It depends on the real
    // text, not on the masked one.
    if (buffer_.text().empty()) {
        if (!placeholder_.empty())
            canvas.draw_text(*font, {inner.position.x, baseline}, placeholder_, fs,
                             placeholder_color(ink));
    } else {
        const std::vector<float>& stops = caret_stops();
        // The selection is painted before the text so that the glyphs stay on top of it.
        if (has_focus() && has_selection()) {
            const float a = stops[selection_from()], b = stops[selection_to()];
            canvas.draw_rect({x0 + a, caret.position.y, b - a, caret.size.y},
                             selection_color());
        }
        canvas.draw_text(*font, {x0, baseline}, display_text(), fs, ink);
    }
    if (has_focus() && editable_) canvas.draw_rect(caret, theme_color("caret_color", ink));
    canvas.pop_clip();
}

}  // namespace olg
