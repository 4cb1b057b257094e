// LineEdit: a one-line text field. It takes the keyboard focus when pressed (and loses it to a
// press anywhere else but a button); typed characters arrive as key presses carrying text or as
// text events (input methods, Cyrillic layouts) and are inserted at the caret. Caret, selection
// and the length limit count characters, never bytes.
//
//   auto* login = form->make_child<LineEdit>();
//   login->set_placeholder("Логин или почта");
//   login->set_max_length(120);
//   login->text_submitted.connect(this, [this](const std::string& t) { submit(t); });   // Enter
//   password->set_secret(true);
//
// Keys: Left/Right (Shift selects), Home/End, Backspace, Delete, Ctrl+A, Ctrl+C / Ctrl+X / Ctrl+V
// through TextPlatform's clipboard (copy and cut do nothing in secret mode), Enter submits. Escape
// and Tab are left to others. A double click selects a word (the whole text in secret mode).
// Control characters never enter the text; malformed UTF-8 becomes U+FFFD.
//
// Theme "LineEdit": styles "normal", "focus" (drawn over while focused), "read_only"; colours
// "font_color", "font_placeholder_color", "selection_color", "caret_color";
// constants "caret_width" (1) and "minimum_character_width" (4, in widths of "M").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/text_buffer.h"

namespace olg {

class LineEdit : public Control {
public:
    explicit LineEdit(std::string text = "", std::string name = "LineEdit");

    std::string_view theme_type() const override { return "LineEdit"; }

    // Cleaned (control characters out) and cut to the length limit; the caret goes to the end.
    void set_text(std::string_view text);
    const std::string& text() const { return buffer_.text(); }
    void clear() { set_text(""); }
    size_t length() const { return buffer_.length(); }

    void set_placeholder(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    // Most characters the text may hold; 0: no limit. A shorter limit cuts the text now.
    void set_max_length(size_t characters);
    size_t max_length() const { return buffer_.max_length(); }
    void set_secret(bool on);
    bool is_secret() const { return secret_; }
    void set_secret_character(std::string character);
    void set_editable(bool on);
    bool is_editable() const { return editable_; }

    // ---- caret and selection, in characters ----
    size_t caret_column() const { return buffer_.caret(); }
    void set_caret_column(size_t column);
    bool has_selection() const { return buffer_.has_selection(); }
    size_t selection_from() const { return buffer_.selection_from(); }
    size_t selection_to() const { return buffer_.selection_to(); }
    void select(size_t from, size_t to);
    void select_all() { select(0, buffer_.length()); }
    void deselect() { buffer_.deselect(); }
    std::string selected_text() const { return buffer_.selected_text(); }

    // As if typed: replaces the selection, honours the length limit. False when nothing fit.
    bool insert_text_at_caret(std::string_view text);

    // What is drawn: the text, or one secret character per character.
    std::string display_text() const;

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    bool gui_input(const InputEvent& event) override;
    void focus_enter() override;
    void focus_exit() override;
    void size_changed() override { keep_caret_visible(); }

private:
    bool key_input(const InputEvent& event);
    void move_caret(size_t column, bool extend);
    void changed();
    size_t column_at(float local_x) const;
    const std::vector<float>& caret_stops() const;
    Rect2 inner_rect() const;
    void keep_caret_visible();
    Rect2 caret_rect() const;

    TextBuffer buffer_{TextBuffer::Lines::one};
    std::string placeholder_;
    bool secret_ = false;
    std::string secret_char_ = "\u2022";
    bool editable_ = true;
    float scroll_x_ = 0.0f;
    bool selecting_ = false;
    mutable std::vector<float> stops_;
    mutable std::string stops_text_;
    mutable float stops_size_ = -1.0f;
};

}  // namespace olg
