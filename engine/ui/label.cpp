/*
 * Shows one text block inside the theme's "normal" style box and works out the room it needs. The
 * text, wrap and ellipsis setters skip equal values, then ask for a new least size and a redraw.
 * Wrapped text ties the least height to the current width, so size_changed() asks again when the
 * width changes, while height_for_width() answers for a width the label does not have yet.
 */
#include "engine/ui/label.h"

#include "engine/ui/font.h"

namespace olg {

Label::Label(std::string text, std::string name) : Control(std::move(name)) {
    block_.set_text(std::move(text));
    set_mouse_filter(MouseFilter::ignore);
}

void Label::set_text(std::string text) {
    if (text == block_.text()) return;
    block_.set_text(std::move(text));
    update_minimum_size();
    queue_redraw();
}

void Label::set_autowrap(bool on) {
    if (on == block_.wrap()) return;
    block_.set_wrap(on);
    update_minimum_size();
    queue_redraw();
}

void Label::set_ellipsis(bool on) {
    if (on == block_.ellipsis()) return;
    block_.set_ellipsis(on);
    update_minimum_size();
    queue_redraw();
}

// Alignment moves the text within the same room, so only a redraw is needed.
void Label::set_horizontal_alignment(HAlign align) {
    h_align_ = align;
    queue_redraw();
}

void Label::set_vertical_alignment(VAlign align) {
    v_align_ = align;
    queue_redraw();
}

void Label::set_outline(float size, const Color& color) {
    add_theme_constant_override("outline_size", size);
    add_theme_color_override("font_outline_color", color);
}

glm::vec2 Label::minimum_size() const {
    const std::shared_ptr<Font> font = theme_font();
    const glm::vec2 frame = theme_style_box("normal").minimum_size();
    if (!font) return frame;
    const float spacing = theme_constant("line_spacing");
    glm::vec2 text = block_.least_size(*font, theme_font_size(), spacing);
    // A wrapped text is as tall as the width it has makes it.
    if (block_.wrap()) text.y = block_.height_at(*font, theme_font_size(), size().x - frame.x, spacing);
    return frame + text;
}

float Label::height_for_width(float width) const {
    // Without wrapping the width does not change the number of lines, so the usual least height
    // holds.
    if (!block_.wrap()) return combined_minimum_size().y;
    const std::shared_ptr<Font> font = theme_font();
    const glm::vec2 frame = theme_style_box("normal").minimum_size();
    if (!font) return frame.y;
    return frame.y + block_.height_at(*font, theme_font_size(), width - frame.x, theme_constant("line_spacing"));
}

void Label::size_changed() {
    // Only a new width counts. The height change that follows from rewrapping does not ask for yet
    // another round. The starting value of -1 lets the first real width through.
    if (block_.wrap() && size().x != laid_out_width_) {
        laid_out_width_ = size().x;
        update_minimum_size();
    }
}

Rect2 Label::text_rect() const { return theme_style_box("normal").content_rect({{0.0f, 0.0f}, size()}); }

std::vector<std::string> Label::visible_lines() const {
    const std::shared_ptr<Font> font = theme_font();
    if (!font) return {};
    return block_.lines_at(*font, theme_font_size(), text_rect().size.x);
}

void Label::draw(Canvas& canvas) {
    canvas.draw_style_box(theme_style_box("normal"), {{0.0f, 0.0f}, size()});
    const std::shared_ptr<Font> font = theme_font();
    // The style box is already drawn by now, so a label without text or font still shows its
    // frame.
    if (!font || block_.text().empty()) return;
    TextLook look;
    look.size = theme_font_size();
    look.color = theme_color("font_color");
    look.outline = {theme_constant("outline_size"), theme_color("font_outline_color", Color::black())};
    look.line_spacing = theme_constant("line_spacing");
    block_.draw(canvas, text_rect(), *font, look, h_align_, v_align_);
}

}  // namespace olg
