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
// Theme "LineEdit": the styles and colours of TextField, and "font_color"; constants
// "caret_width" (1) and "minimum_character_width" (4, in widths of "M").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ui/text_field.h"

namespace olg {

class LineEdit : public TextField {
public:
    explicit LineEdit(std::string text = "", std::string name = "LineEdit");

    std::string_view theme_type() const override { return "LineEdit"; }

    void set_secret(bool on);
    bool is_secret() const { return secret_; }
    void set_secret_character(std::string character);

    // ---- caret, in characters ----
    size_t caret_column() const { return buffer_.caret(); }
    void set_caret_column(size_t column) { move_caret(column, false); }

    // What is drawn: the text, or one secret character per character.
    std::string display_text() const;

    Rect2 caret_rect() const override;

    Signal<const std::string&> text_submitted;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    size_t character_at(glm::vec2 local) const override;
    void keep_caret_visible() override;
    bool hides_text() const override { return secret_; }
    bool navigation_key(const InputEvent& event) override;

private:
    const std::vector<float>& caret_stops() const;

    bool secret_ = false;
    std::string secret_char_ = "\u2022";
    float scroll_x_ = 0.0f;
    mutable std::vector<float> stops_;
    mutable std::string stops_text_;
    mutable float stops_size_ = -1.0f;
};

}  // namespace olg
