#include "engine/ui/text_edit.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_scancode.h>

#include "engine/ui/font.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_platform.h"
#include "engine/ui/text_utf8.h"

namespace olg {
namespace {

// Text from outside as the field may hold it: valid UTF-8, line breaks as "\n", no other control
// characters (C0, DEL, C1).
std::string clean(std::string_view text) {
    const std::string valid = utf8_sanitize(text);
    std::string out;
    out.reserve(valid.size());
    size_t at = 0;
    while (at < valid.size()) {
        const char32_t cp = utf8_next(valid, at);
        if (cp == '\r') {
            if (at < valid.size() && valid[at] == '\n') ++at;
            out += '\n';
            continue;
        }
        if (cp != '\n' && (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))) continue;
        utf8_append(out, cp);
    }
    return out;
}

// Wheel step in lines.
constexpr float wheel_lines = 3.0f;

}  // namespace

TextEdit::TextEdit(std::string text, std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::click);
    set_clip_contents(true);
    set_text(text);
}

// ---- content ----

void TextEdit::set_text(std::string_view text) {
    std::string cleaned = clean(text);
    if (max_length_ > 0 && utf8_length(cleaned) > max_length_) cleaned = utf8_prefix(cleaned, max_length_);
    text_ = std::move(cleaned);
    length_ = utf8_length(text_);
    caret_ = anchor_ = length_;
    ++generation_;
    wanted_x_ = -1.0f;
    keep_caret_visible();
    queue_redraw();
}

void TextEdit::set_placeholder(std::string text) {
    placeholder_ = clean(text);
    queue_redraw();
}

void TextEdit::set_max_length(size_t characters) {
    max_length_ = characters;
    if (max_length_ > 0 && length_ > max_length_) {
        text_ = utf8_prefix(text_, max_length_);
        length_ = max_length_;
        caret_ = std::min(caret_, length_);
        anchor_ = std::min(anchor_, length_);
        changed();
    }
}

void TextEdit::set_editable(bool on) {
    editable_ = on;
    queue_redraw();
}

void TextEdit::theme_changed() {
    update_minimum_size();
    keep_caret_visible();
}

// ---- caret and selection ----

void TextEdit::set_caret(size_t character) { move_caret(character, false); }

void TextEdit::move_caret(size_t character, bool extend) {
    caret_ = std::min(character, length_);
    if (!extend) anchor_ = caret_;
    keep_caret_visible();
    queue_redraw();
}

void TextEdit::select(size_t from, size_t to) {
    anchor_ = std::min(from, length_);
    caret_ = std::min(to, length_);
    keep_caret_visible();
    queue_redraw();
}

void TextEdit::deselect() {
    anchor_ = caret_;
    queue_redraw();
}

std::string TextEdit::selected_text() const {
    const size_t from = utf8_offset(text_, selection_from());
    const size_t to = utf8_offset(text_, selection_to());
    return text_.substr(from, to - from);
}

void TextEdit::erase_range(size_t from, size_t to) {
    const size_t a = utf8_offset(text_, from);
    const size_t b = utf8_offset(text_, to);
    text_.erase(a, b - a);
    length_ -= to - from;
    caret_ = anchor_ = from;
}

bool TextEdit::insert_text_at_caret(std::string_view text) {
    if (!editable_) return false;
    std::string piece = clean(text);
    const bool had_selection = has_selection();
    size_t count = utf8_length(piece);
    if (max_length_ > 0) {
        const size_t kept = length_ - (selection_to() - selection_from());
        const size_t room = max_length_ - std::min(max_length_, kept);
        if (count > room) {
            piece = utf8_prefix(piece, room);
            count = room;
        }
    }
    if (count == 0 && !had_selection) return false;
    if (had_selection) erase_range(selection_from(), selection_to());
    text_.insert(utf8_offset(text_, caret_), piece);
    length_ += count;
    caret_ += count;
    anchor_ = caret_;
    changed();
    return count > 0;
}

void TextEdit::changed() {
    ++generation_;
    wanted_x_ = -1.0f;
    keep_caret_visible();
    queue_redraw();
    text_changed.emit(text_);
}

// ---- shown lines ----

Rect2 TextEdit::inner_rect() const { return theme_style_box("normal").content_rect({{0.0f, 0.0f}, size()}); }

float TextEdit::line_height() const {
    const std::shared_ptr<Font> font = theme_font();
    const float h = font ? std::ceil(font->line_height(theme_font_size())) : 0.0f;
    return h + theme_constant("line_spacing", 0.0f);
}

const std::vector<TextEdit::Line>& TextEdit::lines() const {
    const std::shared_ptr<Font> font = theme_font();
    const float fs = theme_font_size();
    const float width = inner_rect().size.x;
    const uint64_t font_id = font ? font->id() : 0;
    if (lines_generation_ == generation_ && lines_width_ == width && lines_size_ == fs && lines_font_ == font_id)
        return lines_;
    lines_generation_ = generation_;
    lines_font_ = font_id;
    lines_width_ = width;
    lines_size_ = fs;
    lines_.clear();
    if (!font) {
        lines_.push_back({0, text_.size(), 0, length_, std::vector<float>(length_ + 1, 0.0f)});
        return lines_;
    }
    // Leave room for the caret at the end of a full line.
    const float wrap_width = std::max(width - theme_constant("caret_width", 1.0f), 1.0f);
    size_t byte = 0, character = 0;
    for (const TextLine& t : font->wrap(text_, fs, wrap_width)) {
        character += utf8_length(std::string_view(text_).substr(byte, t.begin - byte));
        const std::string_view piece = std::string_view(text_).substr(t.begin, t.end - t.begin);
        Line line{t.begin, t.end, character, character + utf8_length(piece), font->caret_stops(piece, fs)};
        line.stops.resize(line.last - line.first + 1, line.stops.empty() ? 0.0f : line.stops.back());
        character = line.last;
        byte = t.end;
        lines_.push_back(std::move(line));
    }
    // A text ending in a line break has an empty last line to put the caret on.
    if (lines_.empty() || lines_.back().last < length_)
        lines_.push_back({text_.size(), text_.size(), length_, length_, {0.0f}});
    return lines_;
}

std::string TextEdit::line_text(size_t line) const {
    const std::vector<Line>& all = lines();
    if (line >= all.size()) return {};
    return text_.substr(all[line].begin, all[line].end - all[line].begin);
}

size_t TextEdit::line_of(size_t character) const {
    const std::vector<Line>& all = lines();
    size_t found = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].first <= character) found = i;
    return found;
}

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
    const size_t line = line_of(caret_);
    const Line& l = lines()[line];
    const float x = l.stops[std::min(caret_ - l.first, l.stops.size() - 1)];
    const float h = line_height();
    return {inner.position.x + x, inner.position.y + h * float(line) - scroll_y_, theme_constant("caret_width", 1.0f),
            h};
}

float TextEdit::max_scroll() const {
    return std::max(line_height() * float(lines().size()) - inner_rect().size.y, 0.0f);
}

void TextEdit::set_scroll(float y) {
    scroll_y_ = std::clamp(y, 0.0f, max_scroll());
    queue_redraw();
}

void TextEdit::keep_caret_visible() {
    const Rect2 inner = inner_rect();
    const float h = line_height();
    const float top = h * float(line_of(caret_));
    if (top < scroll_y_) scroll_y_ = top;
    if (top + h > scroll_y_ + inner.size.y) scroll_y_ = top + h - inner.size.y;
    scroll_y_ = std::clamp(scroll_y_, 0.0f, max_scroll());
}

glm::vec2 TextEdit::minimum_size() const {
    const glm::vec2 frame = theme_style_box("normal").minimum_size();
    const std::shared_ptr<Font> font = theme_font();
    if (!font) return frame;
    return frame + glm::vec2(std::ceil(font->width("M", theme_font_size()) * 4.0f),
                             line_height() * theme_constant("minimum_lines", 3.0f));
}

// ---- input ----

void TextEdit::move_vertically(int count, bool extend) {
    const size_t line = line_of(caret_);
    const Line& l = lines()[line];
    if (wanted_x_ < 0.0f) wanted_x_ = l.stops[std::min(caret_ - l.first, l.stops.size() - 1)];
    const float keep = wanted_x_;
    size_t target = caret_;
    if (count < 0)
        target = line == 0 ? 0 : character_on_line(line - 1, keep);
    else
        target = line + 1 >= lines().size() ? length_ : character_on_line(line + 1, keep);
    move_caret(target, extend);
    wanted_x_ = keep;
}

bool TextEdit::gui_input(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::mouse_button:
            if (event.button == MouseButton::wheel_up || event.button == MouseButton::wheel_down) {
                if (!event.pressed) return true;
                const float before = scroll_y_;
                set_scroll(scroll_y_ + (event.button == MouseButton::wheel_down ? 1.0f : -1.0f) * wheel_lines *
                                           line_height());
                // At the end of its run the wheel goes on to a scroll area around it.
                return scroll_y_ != before;
            }
            if (event.button != MouseButton::left) return false;
            if (event.pressed) {
                wanted_x_ = -1.0f;
                move_caret(character_at(event.position), event.shift);
                if (event.double_click) select_all();
                selecting_ = true;
            } else {
                selecting_ = false;
            }
            return true;
        case InputEvent::Kind::mouse_motion:
            if (!selecting_ || !(event.button_mask & button_mask(MouseButton::left))) return false;
            move_caret(character_at(event.position), true);
            return true;
        case InputEvent::Kind::key: return has_focus() && key_input(event);
        case InputEvent::Kind::text:
            if (!has_focus() || event.text.empty()) return false;
            insert_text_at_caret(event.text);
            return true;
        default: return false;
    }
}

bool TextEdit::key_input(const InputEvent& e) {
    if (!e.pressed) return false;
    const bool shift = e.shift;
    const auto horizontal = [&](size_t to) {
        wanted_x_ = -1.0f;
        move_caret(to, shift);
    };
    switch (e.scancode) {
        case SDL_SCANCODE_LEFT:
            horizontal(has_selection() && !shift ? selection_from() : (caret_ > 0 ? caret_ - 1 : 0));
            return true;
        case SDL_SCANCODE_RIGHT:
            horizontal(has_selection() && !shift ? selection_to() : caret_ + 1);
            return true;
        case SDL_SCANCODE_UP: move_vertically(-1, shift); return true;
        case SDL_SCANCODE_DOWN: move_vertically(1, shift); return true;
        case SDL_SCANCODE_HOME: horizontal(e.ctrl ? 0 : lines()[line_of(caret_)].first); return true;
        case SDL_SCANCODE_END: horizontal(e.ctrl ? length_ : lines()[line_of(caret_)].last); return true;
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_DELETE:
            if (!editable_) return true;
            if (has_selection())
                erase_range(selection_from(), selection_to());
            else if (e.scancode == SDL_SCANCODE_BACKSPACE && caret_ > 0)
                erase_range(caret_ - 1, caret_);
            else if (e.scancode == SDL_SCANCODE_DELETE && caret_ < length_)
                erase_range(caret_, caret_ + 1);
            else
                return true;
            changed();
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: insert_text_at_caret("\n"); return true;
        default: break;
    }
    if (e.ctrl) {
        switch (e.scancode) {
            case SDL_SCANCODE_A: select_all(); return true;
            case SDL_SCANCODE_C:
                if (has_selection()) TextPlatform::current().set_clipboard(selected_text());
                return true;
            case SDL_SCANCODE_X:
                if (editable_ && has_selection()) {
                    TextPlatform::current().set_clipboard(selected_text());
                    erase_range(selection_from(), selection_to());
                    changed();
                }
                return true;
            case SDL_SCANCODE_V: insert_text_at_caret(TextPlatform::current().clipboard()); return true;
            default: return false;
        }
    }
    if (e.alt || e.text.empty()) return false;
    insert_text_at_caret(e.text);
    return true;
}

void TextEdit::focus_enter() {
    queue_redraw();
    text_field::start_input(*this, caret_rect());
}

void TextEdit::focus_exit() {
    selecting_ = false;
    queue_redraw();
    TextPlatform::current().stop_text_input();
}

// ---- drawing ----

void TextEdit::draw(Canvas& canvas) {
    text_field::draw_frame(canvas, *this, editable_);

    const std::shared_ptr<Font> font = theme_font();
    if (!font) return;
    const float fs = theme_font_size();
    const float ascent = font->ascent(fs);
    const Rect2 inner = inner_rect();
    const float h = line_height();
    const Color ink = theme_color("font_color");

    canvas.push_clip(inner);
    if (text_.empty()) {
        if (!placeholder_.empty())
            canvas.draw_text(*font, {inner.position.x, std::round(inner.position.y + ascent)}, placeholder_, fs,
                             theme_color("font_placeholder_color", ink.with_alpha(ink.a * 0.6f)));
    }
    const std::vector<Line>& all = lines();
    const size_t first = h > 0.0f ? size_t(scroll_y_ / h) : 0;
    const Color selection = theme_color("selection_color", Color(0.3f, 0.5f, 0.9f, 0.5f));
    for (size_t i = first; i < all.size(); ++i) {
        const float top = inner.position.y + h * float(i) - scroll_y_;
        if (top > inner.end().y) break;
        const Line& l = all[i];
        if (has_focus() && has_selection() && selection_from() <= l.last && selection_to() >= l.first) {
            const size_t a = std::max(selection_from(), l.first) - l.first;
            const size_t b = std::min(selection_to(), l.last) - l.first;
            const float xa = l.stops[a], xb = l.stops[b];
            if (xb > xa) canvas.draw_rect({inner.position.x + xa, top, xb - xa, h}, selection);
        }
        if (l.end > l.begin)
            canvas.draw_text(*font, {inner.position.x, std::round(top + ascent)},
                             std::string_view(text_).substr(l.begin, l.end - l.begin), fs, ink);
    }
    if (has_focus() && editable_) canvas.draw_rect(caret_rect(), theme_color("caret_color", ink));
    canvas.pop_clip();
}

}  // namespace olg
