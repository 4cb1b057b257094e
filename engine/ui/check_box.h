// CheckBox: a toggle button drawn as a small box with a tick, and its text to the right. A click
// anywhere on it (box or text) flips it; `toggled` reports the new state.
//
//   auto* vsync = list->make_child<CheckBox>("Вертикальная синхронизация");
//   vsync->set_pressed_no_signal(settings.vsync);
//   vsync->toggled.connect(this, [this](bool on) { settings.vsync = on; });
//
// Theme "CheckBox": styles "normal", "hover", "pressed", "disabled" behind the whole control;
// "box" and "box_checked" for the square (a plain outline and fill when the theme has none);
// colours "font_color", "font_disabled_color", "check_color", "box_color"; constants
// "box_size" (16), "h_separation" (box to text, 6).
#pragma once

#include <string>

#include "engine/ui/base_button.h"
#include "engine/ui/text_block.h"

namespace olg {

class CheckBox : public BaseButton {
public:
    explicit CheckBox(std::string text = "", std::string name = "CheckBox");

    std::string_view theme_type() const override { return "CheckBox"; }

    void set_text(std::string text);
    const std::string& text() const { return block_.text(); }
    bool is_checked() const { return is_pressed(); }

    glm::vec2 minimum_size() const override;
    // The square, local coordinates (tests and custom looks).
    Rect2 box_rect() const;

protected:
    void draw(Canvas& canvas) override;

private:
    float box_size() const { return theme_constant("box_size", 16.0f); }

    TextBlock block_;
};

}  // namespace olg
