/*
 * Wraps the text into shown lines and answers every question of geometry from that table: where
 * the caret is, which character lies under a point, how far the view scrolls. lines() builds the
 * table on demand and reuses it until the text, inner width, font or font size changes. An edit in
 * TextField calls text_edited() first, which makes the table stale, and then keep_caret_visible(),
 * which reads it anew. Positions are counted in characters, while the byte ranges kept beside them
 * serve to cut pieces out of the text.
 */
#include "engine/ui/text_edit.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_scancode.h>

#include "engine/ui/font.h"
#include "engine/ui/text_utf8.h"

namespace olg {
namespace {

// Wheel step in lines.
constexpr float wheel_lines = 3.0f;

}  // namespace

TextEdit::TextEdit(std::string text, std::string name) : TextField(TextBuffer::Lines::many, std::move(name)) {
    set_clip_contents(true);
    // This goes through text_edited() and keep_caret_visible(), so it has to run here: in the base
    // constructor the overrides of this class are not yet reachable.
    set_text(text);
}

// ---- content ----

void TextEdit::theme_changed() {
    update_minimum_size();
    keep_caret_visible();
}

void TextEdit::text_edited() {
    // The cached lines hold byte offsets and caret stops of the old text; without a new generation
    // they would be used on the new one.
    ++generation_;
    // A negative value means that no x is remembered.
    wanted_x_ = -1.0f;
}

// ---- shown lines ----

float TextEdit::line_height() const {
    const std::shared_ptr<Font> font = theme_font();
    // Without a font only the spacing is left, so the height can be 0 and code that divides by it
    // checks first.
    const float h = font ? std::ceil(font->line_height(theme_font_size())) : 0.0f;
    return h + theme_constant("line_spacing", 0.0f);
}

// The reference stays good only until the next rebuild, so it must not be kept across an edit or a
// change of size or theme.
const std::vector<TextEdit::Line>& TextEdit::lines() const {
    const std::shared_ptr<Font> font = theme_font();
    const float fs = theme_font_size();
    const float width = inner_rect().size.x;
    const uint64_t font_id = font ? font->id() : 0;
    // generation_ counts up from 0 while lines_generation_ starts at the largest value, so the
    // first call builds the table. The floats are compared exactly because they are copies of
    // earlier inputs, not results of a calculation.
    if (lines_generation_ == generation_ && lines_width_ == width && lines_size_ == fs && lines_font_ == font_id)
        return lines_;
    lines_generation_ = generation_;
    lines_font_ = font_id;
    lines_width_ = width;
    lines_size_ = fs;
    lines_.clear();
    if (!font) {
        // One line holds the whole text with every stop at 0. There is one stop more than there
        // are characters, for the caret after the last: "ab" gets three.
        lines_.push_back({0, buffer_.text().size(), 0, buffer_.length(), std::vector<float>(buffer_.length() + 1, 0.0f)});
        return lines_;
    }
    // Leave room for the caret at the end of a full line.
    const float wrap_width = std::max(width - theme_constant("caret_width", 1.0f), 1.0f);
    size_t byte = 0, character = 0;
    for (const TextLine& t : font->wrap(buffer_.text(), fs, wrap_width)) {
        // Characters that the wrap left out between two lines still count. If "ab\ncd" wraps to
        // bytes 0-2 and 3-5, the second line starts at character 2 + 1 = 3.
        character += utf8_length(std::string_view(buffer_.text()).substr(byte, t.begin - byte));
        const std::string_view piece = std::string_view(buffer_.text()).substr(t.begin, t.end - t.begin);
        Line line{t.begin, t.end, character, character + utf8_length(piece), font->caret_stops(piece, fs)};
        // Forces one stop per caret position, repeating the last one if the font gave fewer, so
        // that indexes from 0 to last - first are valid in draw().
        line.stops.resize(line.last - line.first + 1, line.stops.empty() ? 0.0f : line.stops.back());
        character = line.last;
        byte = t.end;
        lines_.push_back(std::move(line));
    }
    // A text ending in a line break has an empty last line to put the caret on.
    if (lines_.empty() || lines_.back().last < buffer_.length())
        lines_.push_back({buffer_.text().size(), buffer_.text().size(), buffer_.length(), buffer_.length(), {0.0f}});
    // There is at least one line by now, even for an empty text. character_at() and caret_rect()
    // index the table without checking for that.
    return lines_;
}

std::string TextEdit::line_text(size_t line) const {
    const std::vector<Line>& all = lines();
    if (line >= all.size()) return {};
    return buffer_.text().substr(all[line].begin, all[line].end - all[line].begin);
}

size_t TextEdit::line_of(size_t character) const {
    const std::vector<Line>& all = lines();
    size_t found = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].first <= character) found = i;
    return found;
}

// The line must exist. A tie keeps the earlier stop: with stops 0, 10 and 20, x = 15 gives the
// second one, and so does x = 14.
size_t TextEdit::character_on_line(size_t line, float x) const {
    const Line& l = lines()[line];
    size_t best = 0;
    for (size_t i = 1; i < l.stops.size(); ++i)
        if (std::abs(l.stops[i] - x) < std::abs(l.stops[best] - x)) best = i;
    return l.first + best;
}

size_t TextEdit::character_at(glm::vec2 local) const {
    const Rect2 inner = inner_rect();
    const float h = line_height();
    const float y = local.y - inner.position.y + scroll_y_;
    const size_t count = lines().size();
    const size_t line = h > 0.0f && y > 0.0f ? std::min(size_t(y / h), count - 1) : 0;
    return character_on_line(line, local.x - inner.position.x);
}

Rect2 TextEdit::caret_rect() const {
    const Rect2 inner = inner_rect();
    const size_t line = line_of(buffer_.caret());
    const Line& l = lines()[line];
    // The caret can stand among characters left out at a wrap, past the line's last stop, so the
    // index is limited to that stop.
    const float x = l.stops[std::min(buffer_.caret() - l.first, l.stops.size() - 1)];
    const float h = line_height();
    return {inner.position.x + x, inner.position.y + h * float(line) - scroll_y_, theme_constant("caret_width", 1.0f),
            h};
}

float TextEdit::max_scroll() const {
    // Ten lines of 20 in a view of 150 leave 50 to scroll; a text that fits leaves 0, never a
    // negative bound for the clamps.
    return std::max(line_height() * float(lines().size()) - inner_rect().size.y, 0.0f);
}

void TextEdit::set_scroll(float y) {
    scroll_y_ = std::clamp(y, 0.0f, max_scroll());
    queue_redraw();
}

void TextEdit::keep_caret_visible() {
    const Rect2 inner = inner_rect();
    const float h = line_height();
    const float top = h * float(line_of(buffer_.caret()));
    if (top < scroll_y_) scroll_y_ = top;
    if (top + h > scroll_y_ + inner.size.y) scroll_y_ = top + h - inner.size.y;
    // Pulls the view back when the text has become shorter than the old scroll allows.
    scroll_y_ = std::clamp(scroll_y_, 0.0f, max_scroll());
}

// Depends on the theme and not on the text, so a growing text scrolls instead of asking its parent
// for more room.
glm::vec2 TextEdit::minimum_size() const {
    const glm::vec2 frame = theme_style_box("normal").minimum_size();
    const std::shared_ptr<Font> font = theme_font();
    if (!font) return frame;
    return frame + glm::vec2(std::ceil(font->width("M", theme_font_size()) * 4.0f),
                             line_height() * theme_constant("minimum_lines", 3.0f));
}

// ---- input ----

void TextEdit::move_vertically(int count, bool extend) {
    const size_t line = line_of(buffer_.caret());
    const Line& l = lines()[line];
    if (wanted_x_ < 0.0f) wanted_x_ = l.stops[std::min(buffer_.caret() - l.first, l.stops.size() - 1)];
    const float keep = wanted_x_;
    size_t target = buffer_.caret();
    // Only the sign of count matters: each call moves one line. Up from the first line goes to the
    // start of the text, down from the last to its end.
    if (count < 0)
        target = line == 0 ? 0 : character_on_line(line - 1, keep);
    else
        target = line + 1 >= lines().size() ? buffer_.length() : character_on_line(line + 1, keep);
    move_caret(target, extend);
    wanted_x_ = keep;
}

bool TextEdit::gui_input(const InputEvent& event) {
    if (event.is_wheel()) {
        // The release of a wheel step is taken too, but scrolls nothing.
        if (!event.pressed) return true;
        const float before = scroll_y_;
        set_scroll(scroll_y_ + (event.button == MouseButton::wheel_down ? 1.0f : -1.0f) * wheel_lines * line_height());
        // At the end of its run the wheel goes on to a scroll area around it.
        return scroll_y_ != before;
    }
    if (event.is_left_press()) wanted_x_ = -1.0f;
    return TextField::gui_input(event);
}

bool TextEdit::navigation_key(const InputEvent& e) {
    const bool shift = e.shift;
    const size_t caret = buffer_.caret();
    switch (e.scancode) {
        case SDL_SCANCODE_UP: move_vertically(-1, shift); return true;
        case SDL_SCANCODE_DOWN: move_vertically(1, shift); return true;
        default: break;
    }
    // Any other key ends a run of Up/Down moves.
    wanted_x_ = -1.0f;
    switch (e.scancode) {
        case SDL_SCANCODE_LEFT:
            // Without Shift a selection collapses to its left end instead of moving the caret by
            // one. The test for 0 keeps the unsigned subtraction from wrapping round.
            move_caret(has_selection() && !shift ? selection_from() : (caret > 0 ? caret - 1 : 0), shift);
            return true;
        case SDL_SCANCODE_RIGHT: move_caret(has_selection() && !shift ? selection_to() : caret + 1, shift); return true;
        case SDL_SCANCODE_HOME: move_caret(e.ctrl ? 0 : lines()[line_of(caret)].first, shift); return true;
        case SDL_SCANCODE_END: move_caret(e.ctrl ? buffer_.length() : lines()[line_of(caret)].last, shift); return true;
        case SDL_SCANCODE_RETURN:
        // A field that cannot be edited inserts nothing here, yet the key still counts as handled.
        case SDL_SCANCODE_KP_ENTER: insert_text_at_caret("\n"); return true;
        default: return false;
    }
}

// ---- drawing ----

void TextEdit::draw(Canvas& canvas) {
    draw_frame(canvas);

    const std::shared_ptr<Font> font = theme_font();
    if (!font) return;
    const float fs = theme_font_size();
    const float ascent = font->ascent(fs);
    const Rect2 inner = inner_rect();
    const float h = line_height();
    const Color ink = theme_color("font_color");

    canvas.push_clip(inner);
    if (buffer_.text().empty()) {
        if (!placeholder_.empty())
            canvas.draw_text(*font, {inner.position.x, std::round(inner.position.y + ascent)}, placeholder_, fs,
                             placeholder_color(ink));
    }
    const std::vector<Line>& all = lines();
    const size_t first = h > 0.0f ? size_t(scroll_y_ / h) : 0;
    const Color selection = selection_color();
    for (size_t i = first; i < all.size(); ++i) {
        const float top = inner.position.y + h * float(i) - scroll_y_;
        if (top > inner.end().y) break;
        const Line& l = all[i];
        // The bounds include both ends, so neither subtraction below can go under 0. A selection
        // of 3 to 8 on a line of characters 5 to 12 gives stops 0 and 3; a line that is merely
        // touched gives equal stops and no rectangle.
        if (has_focus() && has_selection() && selection_from() <= l.last && selection_to() >= l.first) {
            const size_t a = std::max(selection_from(), l.first) - l.first;
            const size_t b = std::min(selection_to(), l.last) - l.first;
            const float xa = l.stops[a], xb = l.stops[b];
            if (xb > xa) canvas.draw_rect({inner.position.x + xa, top, xb - xa, h}, selection);
        }
        if (l.end > l.begin)
            canvas.draw_text(*font, {inner.position.x, std::round(top + ascent)},
                             std::string_view(buffer_.text()).substr(l.begin, l.end - l.begin), fs, ink);
    }
    // Drawn before the clip is popped, so a caret scrolled out of view does not show outside the
    // field.
    if (has_focus() && editable_) canvas.draw_rect(caret_rect(), theme_color("caret_color", ink));
    canvas.pop_clip();
}

}  // namespace olg
