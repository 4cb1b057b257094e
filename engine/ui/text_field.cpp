/*
 * Turns pointer, key and text events into operations on the text buffer and then brings the view
 * up to date. User edits end in changed(), which lets the derived field drop its cached layout,
 * scrolls to the caret, asks for a redraw and emits text_changed. Moves of the caret or selection
 * do the same without the layout step and the signal. The derived field supplies the geometry and
 * its own keys through virtual methods.
 */
#include "engine/ui/text_field.h"

#include <SDL2/SDL_scancode.h>

#include "engine/ui/style_box.h"
#include "engine/ui/text_platform.h"
#include "engine/ui/ui_root.h"

namespace olg {

TextField::TextField(const TextBuffer::Lines lines, std::string name) : Control(std::move(name)), buffer_(lines) {
    set_focus_mode(FocusMode::click);
}

// ---- content ----

void TextField::set_text(std::string_view text) {
    buffer_.set_text(text);
    // Unlike changed(), this path emits no text_changed, so a handler of that signal may set the
    // text without calling itself again.
    text_edited();
    keep_caret_visible();
    queue_redraw();
}

void TextField::set_placeholder(std::string text) {
    placeholder_ = buffer_.clean(text);
    queue_redraw();
}

void TextField::set_max_length(size_t characters) {
    if (buffer_.set_max_length(characters)) changed();
}

void TextField::set_editable(bool on) {
    editable_ = on;
    queue_redraw();
}

bool TextField::insert_text_at_caret(std::string_view text) {
    if (!editable_) return false;
    const TextBuffer::Insert done = buffer_.insert(text);
    // The buffer reports two things: listeners hear about a change, while the caller learns
    // whether the text fit.
    if (done.changed) changed();
    return done.fit;
}

void TextField::changed() {
    // The order matters: the layout must be stale before the caret is looked up in it, and the
    // signal goes last so that handlers see a field already up to date.
    text_edited();
    keep_caret_visible();
    queue_redraw();
    text_changed.emit(buffer_.text());
}

// ---- caret and selection ----

void TextField::move_caret(size_t character, bool extend) {
    buffer_.move_caret(character, extend);
    keep_caret_visible();
    queue_redraw();
}

void TextField::select(size_t from, size_t to) {
    buffer_.select(from, to);
    keep_caret_visible();
    queue_redraw();
}

void TextField::deselect() {
    buffer_.deselect();
    queue_redraw();
}

// ---- input ----

bool TextField::gui_input(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::mouse_button:
            if (event.button != MouseButton::left) return false;
            if (event.pressed) {
                move_caret(character_at(event.position), event.shift);
                if (event.double_click) {
                    // The press has just put the caret under the pointer, so the word is looked up
                    // there.
                    const auto [from, to] = hides_text() ? std::pair<size_t, size_t>(0, buffer_.length())
                                                         : buffer_.word_at(buffer_.caret());
                    select(from, to);
                }
                // Motion selects only after a press in this field; a drag that began elsewhere is
                // ignored.
                selecting_ = true;
            } else {
                selecting_ = false;
            }
            return true;
        case InputEvent::Kind::mouse_motion:
            // The button mask is checked as well, so that a release that never arrived does not
            // leave the field selecting.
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

bool TextField::key_input(const InputEvent& e) {
    if (!e.pressed) return false;
    // The field's own keys come first and can take a key before the editing keys see it.
    if (navigation_key(e)) return true;
    if (e.scancode == SDL_SCANCODE_BACKSPACE || e.scancode == SDL_SCANCODE_DELETE) {
        if (editable_ && buffer_.erase(e.scancode == SDL_SCANCODE_BACKSPACE)) changed();
        // Taken even when nothing was erased, so the key does not act on something else while the
        // user edits.
        return true;
    }
    switch (buffer_.shortcut(e, editable_, !hides_text())) {
        case TextBuffer::Edit::changed: changed(); return true;
        case TextBuffer::Edit::moved:
            keep_caret_visible();
            queue_redraw();
            return true;
        case TextBuffer::Edit::none:
            // An unknown Ctrl combination is left to others and not typed as text.
            if (e.ctrl) return false;
            break;
    }
    if (e.alt || e.text.empty()) return false;
    insert_text_at_caret(e.text);
    return true;
}

void TextField::focus_enter() {
    queue_redraw();
    // The platform gets the caret in window pixels.
    Rect2 caret = caret_rect();
    if (UiRoot* ui = ui_root()) {
        const glm::vec2 a = ui->to_window(to_screen(caret.position));
        // Both corners are converted, so the size comes out in window pixels too, whatever scale
        // lies between. Without a UiRoot the rectangle stays local.
        const glm::vec2 b = ui->to_window(to_screen(caret.end()));
        caret = {a, b - a};
    }
    TextPlatform::current().start_text_input(caret);
}

void TextField::focus_exit() {
    // Ends a drag in progress; otherwise later motion with the button held would go on selecting
    // in a field without focus.
    selecting_ = false;
    queue_redraw();
    TextPlatform::current().stop_text_input();
}

// ---- drawing ----

Rect2 TextField::inner_rect() const { return theme_style_box("normal").content_rect({{0.0f, 0.0f}, size()}); }

void TextField::draw_frame(Canvas& canvas) const {
    const Rect2 whole({0.0f, 0.0f}, size());
    // A theme without a "read_only" box falls back to the normal one.
    const bool read_only = !editable_ && has_theme_style_box("read_only");
    canvas.draw_style_box(theme_style_box(read_only ? "read_only" : "normal"), whole);
    if (has_focus() && has_theme_style_box("focus")) canvas.draw_style_box(theme_style_box("focus"), whole);
}

Color TextField::placeholder_color(const Color& ink) const {
    // Without a theme colour the ink is used at 60% of its alpha, so opaque ink gives 0.6.
    return theme_color("font_placeholder_color", ink.with_alpha(ink.a * 0.6f));
}

Color TextField::selection_color() const { return theme_color("selection_color", Color(0.3f, 0.5f, 0.9f, 0.5f)); }

}  // namespace olg
