#include "engine/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_scancode.h>

#include "engine/ui/font.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_platform.h"
#include "engine/ui/text_utf8.h"

namespace olg {
namespace {

// Text from outside (keys, input methods, the clipboard) as the field may hold it: valid UTF-8
// without control characters (C0, DEL, C1; a pasted line break goes too).
std::string clean(std::string_view text) {
    const std::string valid = utf8_sanitize(text);
    std::string out;
    out.reserve(valid.size());
    size_t at = 0;
    while (at < valid.size()) {
        const char32_t cp = utf8_next(valid, at);
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) continue;
        utf8_append(out, cp);
    }
    return out;
}

}  // namespace

LineEdit::LineEdit(std::string text, std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::click);
    set_text(text);
}

// ---- content ----

void LineEdit::set_text(std::string_view text) {
    std::string cleaned = clean(text);
    if (max_length_ > 0 && utf8_length(cleaned) > max_length_) cleaned = utf8_prefix(cleaned, max_length_);
    text_ = std::move(cleaned);
    length_ = utf8_length(text_);
    caret_ = anchor_ = length_;
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::set_placeholder(std::string text) {
    placeholder_ = clean(text);
    queue_redraw();
}

void LineEdit::set_max_length(size_t characters) {
    max_length_ = characters;
    if (max_length_ > 0 && length_ > max_length_) {
        text_ = utf8_prefix(text_, max_length_);
        length_ = max_length_;
        caret_ = std::min(caret_, length_);
        anchor_ = std::min(anchor_, length_);
        changed();
    }
}

void LineEdit::set_secret(bool on) {
    secret_ = on;
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::set_secret_character(std::string character) {
    const std::string c = clean(character);
    secret_char_ = c.empty() ? "\u2022" : utf8_prefix(c, 1);
    queue_redraw();
}

void LineEdit::set_editable(bool on) {
    editable_ = on;
    queue_redraw();
}

std::string LineEdit::display_text() const {
    if (!secret_) return text_;
    std::string out;
    out.reserve(secret_char_.size() * length_);
    for (size_t i = 0; i < length_; ++i) out += secret_char_;
    return out;
}

// ---- caret and selection ----

void LineEdit::set_caret_column(size_t column) { move_caret(std::min(column, length_), false); }

void LineEdit::move_caret(size_t column, bool extend) {
    caret_ = std::min(column, length_);
    if (!extend) anchor_ = caret_;
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::select(size_t from, size_t to) {
    anchor_ = std::min(from, length_);
    caret_ = std::min(to, length_);
    keep_caret_visible();
    queue_redraw();
}

std::string LineEdit::selected_text() const {
    const size_t from = utf8_offset(text_, selection_from());
    const size_t to = utf8_offset(text_, selection_to());
    return text_.substr(from, to - from);
}

void LineEdit::erase_range(size_t from, size_t to) {
    const size_t a = utf8_offset(text_, from);
    const size_t b = utf8_offset(text_, to);
    text_.erase(a, b - a);
    length_ -= to - from;
    caret_ = anchor_ = from;
}

void LineEdit::erase_selection() {
    if (has_selection()) erase_range(selection_from(), selection_to());
}

bool LineEdit::insert_text_at_caret(std::string_view text) {
    if (!editable_) return false;
    std::string piece = clean(text);
    const bool had_selection = has_selection();
    size_t count = utf8_length(piece);
    if (max_length_ > 0) {
        const size_t room = max_length_ - std::min(max_length_, length_ - (selection_to() - selection_from()));
        if (count > room) {
            piece = utf8_prefix(piece, room);
            count = room;
        }
    }
    if (count == 0 && !had_selection) return false;
    erase_selection();
    text_.insert(utf8_offset(text_, caret_), piece);
    length_ += count;
    caret_ += count;
    anchor_ = caret_;
    changed();
    return count > 0;
}

void LineEdit::changed() {
    keep_caret_visible();
    queue_redraw();
    text_changed.emit(text_);
}

// ---- geometry ----

Rect2 LineEdit::inner_rect() const { return theme_style_box("normal").content_rect({{0.0f, 0.0f}, size()}); }

const std::vector<float>& LineEdit::caret_stops() const {
    const std::shared_ptr<Font> font = theme_font();
    const float fs = theme_font_size();
    const std::string shown = display_text();
    if (!font) {
        stops_.assign(length_ + 1, 0.0f);
        return stops_;
    }
    if (shown != stops_text_ || fs != stops_size_ || stops_.size() != length_ + 1) {
        stops_ = font->caret_stops(shown, fs);
        stops_text_ = shown;
        stops_size_ = fs;
        stops_.resize(length_ + 1, stops_.empty() ? 0.0f : stops_.back());
    }
    return stops_;
}

size_t LineEdit::column_at(float local_x) const {
    const std::vector<float>& stops = caret_stops();
    const float x = local_x - inner_rect().position.x + scroll_x_;
    size_t best = 0;
    for (size_t i = 1; i < stops.size(); ++i)
        if (std::abs(stops[i] - x) < std::abs(stops[best] - x)) best = i;
    return best;
}

void LineEdit::keep_caret_visible() {
    const std::vector<float>& stops = caret_stops();
    const float room = inner_rect().size.x;
    const float caret_w = theme_constant("caret_width", 1.0f);
    const float x = stops[std::min(caret_, stops.size() - 1)];
    if (x - scroll_x_ < 0.0f) scroll_x_ = x;
    if (x - scroll_x_ > room - caret_w) scroll_x_ = x - room + caret_w;
    scroll_x_ = std::clamp(scroll_x_, 0.0f, std::max(stops.back() - room + caret_w, 0.0f));
}

Rect2 LineEdit::caret_rect() const {
    const std::shared_ptr<Font> font = theme_font();
    const Rect2 inner = inner_rect();
    const float h = font ? font->line_height(theme_font_size()) : inner.size.y;
    const float x = inner.position.x - scroll_x_ + caret_stops()[caret_];
    const float y = inner.position.y + std::round((inner.size.y - h) * 0.5f);
    return {x, y, theme_constant("caret_width", 1.0f), h};
}

glm::vec2 LineEdit::minimum_size() const {
    const glm::vec2 frame = theme_style_box("normal").minimum_size();
    const std::shared_ptr<Font> font = theme_font();
    if (!font) return frame;
    const float fs = theme_font_size();
    return frame + glm::vec2(std::ceil(font->width("M", fs) * theme_constant("minimum_character_width", 4.0f)),
                             std::ceil(font->line_height(fs)));
}

// ---- input ----

bool LineEdit::gui_input(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::mouse_button:
            if (event.button != MouseButton::left) return false;
            if (event.pressed) {
                move_caret(column_at(event.position.x), event.shift);
                if (event.double_click) select_all();
                selecting_ = true;
            } else {
                selecting_ = false;
            }
            return true;
        case InputEvent::Kind::mouse_motion:
            if (!selecting_ || !(event.button_mask & button_mask(MouseButton::left))) return false;
            move_caret(column_at(event.position.x), true);
            return true;
        case InputEvent::Kind::key: return has_focus() && key_input(event);
        case InputEvent::Kind::text:
            if (!has_focus() || event.text.empty()) return false;
            insert_text_at_caret(event.text);
            return true;
        default: return false;
    }
}

bool LineEdit::key_input(const InputEvent& e) {
    if (!e.pressed) return false;
    const bool shift = e.shift;
    switch (e.scancode) {
        case SDL_SCANCODE_LEFT:
            if (has_selection() && !shift)
                move_caret(selection_from(), false);
            else
                move_caret(caret_ > 0 ? caret_ - 1 : 0, shift);
            return true;
        case SDL_SCANCODE_RIGHT:
            if (has_selection() && !shift)
                move_caret(selection_to(), false);
            else
                move_caret(caret_ + 1, shift);
            return true;
        case SDL_SCANCODE_HOME: move_caret(0, shift); return true;
        case SDL_SCANCODE_END: move_caret(length_, shift); return true;
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_DELETE:
            if (!editable_) return true;
            if (has_selection()) {
                erase_selection();
            } else if (e.scancode == SDL_SCANCODE_BACKSPACE && caret_ > 0) {
                erase_range(caret_ - 1, caret_);
            } else if (e.scancode == SDL_SCANCODE_DELETE && caret_ < length_) {
                erase_range(caret_, caret_ + 1);
            } else {
                return true;
            }
            changed();
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: {
            const std::string submitted = text_;
            text_submitted.emit(submitted);
            return true;
        }
        default: break;
    }
    if (e.ctrl) {
        switch (e.scancode) {
            case SDL_SCANCODE_A: select_all(); return true;
            case SDL_SCANCODE_C:
                // A password never leaves the field.
                if (!secret_ && has_selection()) TextPlatform::current().set_clipboard(selected_text());
                return true;
            case SDL_SCANCODE_X:
                if (!secret_ && editable_ && has_selection()) {
                    TextPlatform::current().set_clipboard(selected_text());
                    erase_selection();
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

void LineEdit::focus_enter() {
    queue_redraw();
    text_field::start_input(*this, caret_rect());
}

void LineEdit::focus_exit() {
    selecting_ = false;
    queue_redraw();
    TextPlatform::current().stop_text_input();
}

// ---- drawing ----

void LineEdit::draw(Canvas& canvas) {
    text_field::draw_frame(canvas, *this, editable_);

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
    if (text_.empty()) {
        if (!placeholder_.empty())
            canvas.draw_text(*font, {inner.position.x, baseline}, placeholder_, fs,
                             theme_color("font_placeholder_color", ink.with_alpha(ink.a * 0.6f)));
    } else {
        const std::vector<float>& stops = caret_stops();
        if (has_focus() && has_selection()) {
            const float a = stops[selection_from()], b = stops[selection_to()];
            canvas.draw_rect({x0 + a, caret.position.y, b - a, caret.size.y},
                             theme_color("selection_color", Color(0.3f, 0.5f, 0.9f, 0.5f)));
        }
        canvas.draw_text(*font, {x0, baseline}, display_text(), fs, ink);
    }
    if (has_focus() && editable_) canvas.draw_rect(caret, theme_color("caret_color", ink));
    canvas.pop_clip();
}

}  // namespace olg
