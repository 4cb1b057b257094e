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
// Theme "TextEdit": the styles and colours of TextField, and "font_color"; constants
// "caret_width" (1), "line_spacing" (0), "minimum_lines" (3, for the least height).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/text_field.h"

namespace olg {

class TextEdit : public TextField {
public:
    explicit TextEdit(std::string text = "", std::string name = "TextEdit");

    std::string_view theme_type() const override { return "TextEdit"; }

    // ---- caret, in characters from the start ----
    size_t caret() const { return buffer_.caret(); }
    void set_caret(size_t character) { move_caret(character, false); }

    // ---- shown lines (after wrapping at the current width) ----
    size_t line_count() const { return lines().size(); }
    std::string line_text(size_t line) const;
    // The shown line the caret is on.
    size_t caret_line() const { return line_of(buffer_.caret()); }
    // The character nearest to a local point.
    size_t character_at(glm::vec2 local) const override;
    Rect2 caret_rect() const override;

    float scroll() const { return scroll_y_; }
    void set_scroll(float y);
    float max_scroll() const;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    bool gui_input(const InputEvent& event) override;
    void theme_changed() override;
    void keep_caret_visible() override;
    void text_edited() override;
    bool navigation_key(const InputEvent& event) override;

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
    size_t character_on_line(size_t line, float x) const;

    void move_vertically(int lines, bool extend);

    float scroll_y_ = 0.0f;
    float wanted_x_ = -1.0f;  // kept over Up/Down moves

    uint64_t generation_ = 0;
    mutable std::vector<Line> lines_;
    mutable uint64_t lines_generation_ = ~uint64_t(0);
    mutable float lines_width_ = -1.0f;
    mutable float lines_size_ = -1.0f;
    mutable uint64_t lines_font_ = 0;
};

}  // namespace olg
