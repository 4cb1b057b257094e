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
    buffer_.set_text(text);
    ++generation_;
    wanted_x_ = -1.0f;
    keep_caret_visible();
    queue_redraw();
}

void TextEdit::set_placeholder(std::string text) {
    placeholder_ = buffer_.clean(text);
    queue_redraw();
}

void TextEdit::set_max_length(size_t characters) {
    if (buffer_.set_max_length(characters)) changed();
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
    buffer_.move_caret(character, extend);
    keep_caret_visible();
    queue_redraw();
}

void TextEdit::select(size_t from, size_t to) {
    buffer_.select(from, to);
    keep_caret_visible();
    queue_redraw();
}

void TextEdit::deselect() {
    buffer_.deselect();
    queue_redraw();
}

bool TextEdit::insert_text_at_caret(std::string_view text) {
    if (!editable_) return false;
    const TextBuffer::Insert done = buffer_.insert(text);
    if (done.changed) changed();
    return done.fit;
}

void TextEdit::changed() {
    ++generation_;
    wanted_x_ = -1.0f;
    keep_caret_visible();
    queue_redraw();
    text_changed.emit(buffer_.text());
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
        lines_.push_back({0, buffer_.text().size(), 0, buffer_.length(), std::vector<float>(buffer_.length() + 1, 0.0f)});
        return lines_;
    }
    // Leave room for the caret at the end of a full line.
    const float wrap_width = std::max(width - theme_constant("caret_width", 1.0f), 1.0f);
    size_t byte = 0, character = 0;
    for (const TextLine& t : font->wrap(buffer_.text(), fs, wrap_width)) {
        character += utf8_length(std::string_view(buffer_.text()).substr(byte, t.begin - byte));
        const std::string_view piece = std::string_view(buffer_.text()).substr(t.begin, t.end - t.begin);
        Line line{t.begin, t.end, character, character + utf8_length(piece), font->caret_stops(piece, fs)};
        line.stops.resize(line.last - line.first + 1, line.stops.empty() ? 0.0f : line.stops.back());
        character = line.last;
        byte = t.end;
        lines_.push_back(std::move(line));
    }
    // A text ending in a line break has an empty last line to put the caret on.
    if (lines_.empty() || lines_.back().last < buffer_.length())
        lines_.push_back({buffer_.text().size(), buffer_.text().size(), buffer_.length(), buffer_.length(), {0.0f}});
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
    const float x = l.stops[std::min(buffer_.caret() - l.first, l.stops.size() - 1)];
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
    const float top = h * float(line_of(buffer_.caret()));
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
    const size_t line = line_of(buffer_.caret());
    const Line& l = lines()[line];
    if (wanted_x_ < 0.0f) wanted_x_ = l.stops[std::min(buffer_.caret() - l.first, l.stops.size() - 1)];
    const float keep = wanted_x_;
    size_t target = buffer_.caret();
    if (count < 0)
        target = line == 0 ? 0 : character_on_line(line - 1, keep);
    else
        target = line + 1 >= lines().size() ? buffer_.length() : character_on_line(line + 1, keep);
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
                if (event.double_click) {
                    const auto [from, to] = buffer_.word_at(buffer_.caret());
                    select(from, to);
                }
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
            horizontal(has_selection() && !shift ? selection_from() : (buffer_.caret() > 0 ? buffer_.caret() - 1 : 0));
            return true;
        case SDL_SCANCODE_RIGHT:
            horizontal(has_selection() && !shift ? selection_to() : buffer_.caret() + 1);
            return true;
        case SDL_SCANCODE_UP: move_vertically(-1, shift); return true;
        case SDL_SCANCODE_DOWN: move_vertically(1, shift); return true;
        case SDL_SCANCODE_HOME: horizontal(e.ctrl ? 0 : lines()[line_of(buffer_.caret())].first); return true;
        case SDL_SCANCODE_END: horizontal(e.ctrl ? buffer_.length() : lines()[line_of(buffer_.caret())].last); return true;
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_DELETE:
            if (editable_ && buffer_.erase(e.scancode == SDL_SCANCODE_BACKSPACE)) changed();
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: insert_text_at_caret("\n"); return true;
        default: break;
    }
    switch (buffer_.shortcut(e, editable_, true)) {
        case TextBuffer::Edit::changed: changed(); return true;
        case TextBuffer::Edit::moved:
            wanted_x_ = -1.0f;
            keep_caret_visible();
            queue_redraw();
            return true;
        case TextBuffer::Edit::none:
            if (e.ctrl) return false;
            break;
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
    if (buffer_.text().empty()) {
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
                             std::string_view(buffer_.text()).substr(l.begin, l.end - l.begin), fs, ink);
    }
    if (has_focus() && editable_) canvas.draw_rect(caret_rect(), theme_color("caret_color", ink));
    canvas.pop_clip();
}

}  // namespace olg
