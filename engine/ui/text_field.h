// TextField: what the one-line and the multi-line text fields share. It holds the text with its
// caret and selection (TextBuffer), the placeholder and whether the text can be edited; it takes
// the keyboard focus when pressed, places the caret with the pointer (Shift extends, a drag
// selects, a double click selects a word), handles the editing keys (Backspace, Delete, Ctrl+A,
// Ctrl+C / Ctrl+X / Ctrl+V through TextPlatform's clipboard, typed characters and text events),
// starts and stops the platform's text input, and draws the field's frame. LineEdit and TextEdit
// add their own geometry (where the caret is, what lies under a point) and navigation keys.
//
// Theme of the field's own type: styles "normal", "focus" (drawn over while focused),
// "read_only"; colours "font_placeholder_color", "selection_color", "caret_color".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/control.h"
#include "engine/ui/text_buffer.h"

namespace olg {

class TextField : public Control {
public:
    // Cleaned and cut to the length limit; the caret goes to the end.
    void set_text(std::string_view text);
    const std::string& text() const { return buffer_.text(); }
    void clear() { set_text(""); }
    size_t length() const { return buffer_.length(); }

    void set_placeholder(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    // Most characters the text may hold; 0: no limit. A shorter limit cuts the text now.
    void set_max_length(size_t characters);
    size_t max_length() const { return buffer_.max_length(); }
    void set_editable(bool on);
    bool is_editable() const { return editable_; }

    // ---- selection, in characters ----
    bool has_selection() const { return buffer_.has_selection(); }
    size_t selection_from() const { return buffer_.selection_from(); }
    size_t selection_to() const { return buffer_.selection_to(); }
    void select(size_t from, size_t to);
    void select_all() { select(0, buffer_.length()); }
    void deselect();
    std::string selected_text() const { return buffer_.selected_text(); }

    // As if typed: replaces the selection, honours the length limit. False when nothing fit.
    bool insert_text_at_caret(std::string_view text);

    // The caret's rectangle, local coordinates.
    virtual Rect2 caret_rect() const = 0;

    Signal<const std::string&> text_changed;

protected:
    TextField(TextBuffer::Lines lines, std::string name);

    // The character nearest to a local point.
    virtual size_t character_at(glm::vec2 local) const = 0;
    // Scrolls so that the caret is in view.
    virtual void keep_caret_visible() = 0;
    // The text was replaced or edited (before the view follows the caret).
    virtual void text_edited() {}
    // A field that hides its text: nothing leaves it for the clipboard, and a double click
    // selects all of it (words would give away where its spaces are).
    virtual bool hides_text() const { return false; }
    // Navigation and other keys of the field's own; the editing keys follow when this is false.
    virtual bool navigation_key(const InputEvent& event) = 0;

    bool gui_input(const InputEvent& event) override;
    void focus_enter() override;
    void focus_exit() override;
    void size_changed() override { keep_caret_visible(); }

    void move_caret(size_t character, bool extend);
    void changed();
    Rect2 inner_rect() const;
    // The normal box (the "read_only" one for a field that cannot be edited, when the theme has
    // it), and the "focus" box over it while the field has the focus.
    void draw_frame(Canvas& canvas) const;
    Color placeholder_color(const Color& ink) const;
    Color selection_color() const;

    TextBuffer buffer_;
    std::string placeholder_;
    bool editable_ = true;

private:
    bool key_input(const InputEvent& event);

    bool selecting_ = false;
};

}  // namespace olg
