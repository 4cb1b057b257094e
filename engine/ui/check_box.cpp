/*
 * Lays out and paints a square with text beside it, while BaseButton keeps the pressed state that
 * serves as the tick. minimum_size(), box_rect() and draw() all take their insets from the
 * "normal" style, so the contents stay in place when the state changes the frame.
 */
#include "engine/ui/check_box.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace olg {

CheckBox::CheckBox(std::string text, std::string name) : BaseButton(std::move(name)) {
    set_toggle_mode(true);
    block_.set_text(std::move(text));
}

void CheckBox::set_text(std::string text) {
    // Equal text returns early and so costs no layout or redraw.
    if (text == block_.text()) return;
    block_.set_text(std::move(text));
    update_minimum_size();
    queue_redraw();
}

glm::vec2 CheckBox::minimum_size() const {
    const StyleBox& frame = theme_style_box("normal");
    glm::vec2 content(box_size());
    if (const std::shared_ptr<Font> font = theme_font(); font && !text().empty()) {
        const glm::vec2 t = block_.least_size(*font, theme_font_size(), 0.0f);
        // With a box of 16, a gap of 6 and text of 50.2 by 18.5, the content is 16 + 6 + 51 = 73
        // wide and max(16, 19) = 19 high, before the frame is added.
        content.x += theme_constant("h_separation", 6.0f) + std::ceil(t.x);
        content.y = std::max(content.y, std::ceil(t.y));
    }
    return content + frame.minimum_size();
}

Rect2 CheckBox::box_rect() const {
    const Rect2 inner = theme_style_box("normal").content_rect({{0.0f, 0.0f}, size()});
    const float s = box_size();
    // Rounding keeps the square on whole pixels relative to the content: 25 high with a box of 16
    // gives 4.5, so 5 down.
    return {inner.position.x, inner.position.y + std::round((inner.size.y - s) * 0.5f), s, s};
}

void CheckBox::draw(Canvas& canvas) {
    const Rect2 whole({0.0f, 0.0f}, size());
    // The tick shows whether it is checked: behind it, checked or not, the box looks the same.
    std::string_view state = "normal";
    switch (draw_mode()) {
        case DrawMode::disabled: state = "disabled"; break;
        case DrawMode::hover:
        case DrawMode::hover_pressed: state = "hover"; break;
        // A checked box at rest can also be in this mode, so only one being held gets the pressed
        // look.
        case DrawMode::pressed: state = is_held() ? "pressed" : "normal"; break;
        case DrawMode::normal: break;
    }
    canvas.draw_style_box(theme_style_box(state), whole);

    const Rect2 box = box_rect();
    const Color ink = theme_color("font_color");
    const char* box_name = is_checked() ? "box_checked" : "box";
    // Asked by exact name, so a missing "box_checked" leads to the plain drawing instead of a
    // substitute style.
    if (has_theme_style_box(box_name)) {
        canvas.draw_style_box(theme_style_box(box_name), box);
    } else {
        canvas.draw_rect_outline(box, theme_color("box_color", ink), 1.0f);
        // The tick is inset by a quarter of the box: 16 gives 4 on each side, an 8 by 8 fill.
        if (is_checked()) canvas.draw_rect(box.grown(-std::round(box.size.x * 0.25f)), theme_color("check_color", ink));
    }

    const std::shared_ptr<Font> font = theme_font();
    if (!font || text().empty()) return;
    const Rect2 inner = theme_style_box("normal").content_rect(whole);
    const float text_x = box.end().x + theme_constant("h_separation", 6.0f);
    // The width stops at 0 when the control is too narrow to leave room for text.
    const Rect2 text_rect{text_x, inner.position.y, std::max(inner.end().x - text_x, 0.0f), inner.size.y};
    // Without a disabled colour in the theme, the normal one is used at half its alpha.
    const Color color = is_disabled() ? theme_color("font_disabled_color", ink.with_alpha(ink.a * 0.5f)) : ink;
    block_.draw(canvas, text_rect, *font, {theme_font_size(), color}, HAlign::left, VAlign::center);
}

}  // namespace olg
