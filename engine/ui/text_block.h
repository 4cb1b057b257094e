// TextBlock: the text of a Label or a Button laid out in a rectangle: lines broken at "\n", and
// optionally wrapped at spaces to the width or cut with an ellipsis (on characters); each line
// aligned left, centred or right, the block aligned top, centre or bottom. The lines of the last
// layout are kept, so an unchanged text at an unchanged width costs no wrapping per frame.
//
//   TextBlock block;  block.set_text("Длинное название предмета");  block.set_wrap(true);
//   float h = block.height_at(font, 16, 120);
//   block.draw(canvas, rect, font, {16, colour, outline}, HAlign::center, VAlign::center);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/canvas.h"

namespace olg {

class Font;

enum class HAlign : uint8_t { left, center, right };
enum class VAlign : uint8_t { top, center, bottom };

struct TextLook {
    float size = 16.0f;
    Color color = Color::white();
    TextOutline outline;
    float line_spacing = 0.0f;  // added between lines
};

class TextBlock {
public:
    void set_text(std::string text);
    const std::string& text() const { return text_; }
    void set_wrap(bool on);
    bool wrap() const { return wrap_; }
    void set_ellipsis(bool on);
    bool ellipsis() const { return ellipsis_; }

    // Least size: wrapped or cut text needs no width; an empty text still takes one line.
    glm::vec2 least_size(const Font& font, float size, float line_spacing) const;
    // The height the text takes at a width.
    float height_at(const Font& font, float size, float width, float line_spacing) const;
    // The lines as laid out at a width (for tests and measuring).
    const std::vector<std::string>& lines_at(const Font& font, float size, float width) const;

    void draw(Canvas& canvas, const Rect2& rect, const Font& font, const TextLook& look, HAlign h, VAlign v) const;

private:
    float block_height(const Font& font, float size, size_t lines, float line_spacing) const;

    std::string text_;
    bool wrap_ = false;
    bool ellipsis_ = false;
    uint64_t generation_ = 0;
    // The last layout and what it was made for.
    mutable std::vector<std::string> lines_;
    mutable std::vector<float> widths_;
    mutable uint64_t cached_font_ = 0;
    mutable float cached_size_ = -1.0f;
    mutable float cached_width_ = -1.0f;
    mutable uint64_t cached_generation_ = ~uint64_t(0);
};

}  // namespace olg
