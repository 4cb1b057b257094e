// TextEdit: a multi-line text field. Lines are wrapped at spaces to its width ("\n" always
// breaks); it scrolls vertically to keep the caret in view and with the wheel. It takes the
// keyboard focus when pressed, like LineEdit. Caret, selection and the length limit count
// characters, never bytes; a line break is one character.
//
//   auto* report = form->make_child<TextEdit>();
//   report->set_placeholder("Опишите, что случилось");
//   report->set_max_length(2000);
//   report->text_changed.connect(this, [this](const std::string& t) { draft_ = t; });
//
// Keys: Left/Right, Up/Down (by shown line, keeping the caret's x), Home/End (the shown line),
// Ctrl+Home/Ctrl+End (the whole text), Shift with any of them selects; Backspace, Delete, Enter
// (a line break), Ctrl+A, Ctrl+C / Ctrl+X / Ctrl+V through TextPlatform's clipboard. Tab and Escape
// are left to others. A double click selects a word. "\r\n" and "\r" become "\n"; other control characters never enter the text;
// malformed UTF-8 becomes U+FFFD.
//
// Theme "TextEdit": styles "normal", "focus" (drawn over while focused), "read_only"; colours
// "font_color", "font_placeholder_color", "selection_color", "caret_color"; constants
// "caret_width" (1), "line_spacing" (0), "minimum_lines" (3, for the least height).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/text_buffer.h"

namespace olg {

class TextEdit : public Control {
public:
    explicit TextEdit(std::string text = "", std::string name = "TextEdit");

    std::string_view theme_type() const override { return "TextEdit"; }

    // Cleaned and cut to the length limit; the caret goes to the end.
    void set_text(std::string_view text);
    const std::string& text() const { return buffer_.text(); }
    void clear() { set_text(""); }
    size_t length() const { return buffer_.length(); }

    void set_placeholder(std::string text);
    // Most characters the text may hold; 0: no limit. A shorter limit cuts the text now.
    void set_max_length(size_t characters);
    size_t max_length() const { return buffer_.max_length(); }
    void set_editable(bool on);
    bool is_editable() const { return editable_; }

    // ---- caret and selection, in characters from the start ----
    size_t caret() const { return buffer_.caret(); }
    void set_caret(size_t character);
    bool has_selection() const { return buffer_.has_selection(); }
    size_t selection_from() const { return buffer_.selection_from(); }
    size_t selection_to() const { return buffer_.selection_to(); }
    void select(size_t from, size_t to);
    void select_all() { select(0, buffer_.length()); }
    void deselect();
    std::string selected_text() const { return buffer_.selected_text(); }

    // As if typed: replaces the selection, honours the length limit. False when nothing fit.
    bool insert_text_at_caret(std::string_view text);

    // ---- shown lines (after wrapping at the current width) ----
    size_t line_count() const { return lines().size(); }
    std::string line_text(size_t line) const;
    // The shown line the caret is on.
    size_t caret_line() const { return line_of(buffer_.caret()); }
    // The character nearest to a local point.
    size_t character_at(glm::vec2 local) const;
    // The caret's rectangle, local coordinates.
    Rect2 caret_rect() const;

    float scroll() const { return scroll_y_; }
    void set_scroll(float y);
    float max_scroll() const;

    Signal<const std::string&> text_changed;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    bool gui_input(const InputEvent& event) override;
    void focus_enter() override;
    void focus_exit() override;
    void size_changed() override { keep_caret_visible(); }
    void theme_changed() override;

private:
    // One shown line: bytes [begin, end) of the text, characters [first, last], caret stops.
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        size_t first = 0;
        size_t last = 0;
        std::vector<float> stops;
    };
    const std::vector<Line>& lines() const;
    size_t line_of(size_t character) const;
    float line_height() const;
    Rect2 inner_rect() const;
    size_t character_on_line(size_t line, float x) const;

    bool key_input(const InputEvent& event);
    void move_caret(size_t character, bool extend);
    void move_vertically(int lines, bool extend);
    void changed();
    void keep_caret_visible();

    TextBuffer buffer_{TextBuffer::Lines::many};
    std::string placeholder_;
    bool editable_ = true;
    float scroll_y_ = 0.0f;
    float wanted_x_ = -1.0f;  // kept over Up/Down moves
    bool selecting_ = false;

    uint64_t generation_ = 0;
    mutable std::vector<Line> lines_;
    mutable uint64_t lines_generation_ = ~uint64_t(0);
    mutable float lines_width_ = -1.0f;
    mutable float lines_size_ = -1.0f;
    mutable uint64_t lines_font_ = 0;
};

}  // namespace olg
