/*
 * Breaks a text into lines, measures them and draws them aligned in a rectangle. lines_at does the
 * layout and keeps its result; height_at and draw both go through it, so a measure and a draw at
 * the same width share one layout. Setters bump generation_ only on a real change, which makes the
 * kept lines stale.
 */
#include "engine/ui/text_block.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace olg {
namespace {

// The views point into text and live no longer than it. There is at least one line: an empty text
// gives one empty line, and "a\n" gives "a" and an empty one.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (true) {
        const size_t nl = text.find('\n', at);
        out.push_back(text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at));
        if (nl == std::string_view::npos) break;
        at = nl + 1;
    }
    return out;
}

}  // namespace

void TextBlock::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++generation_;
}

void TextBlock::set_wrap(bool on) {
    if (on == wrap_) return;
    wrap_ = on;
    ++generation_;
}

void TextBlock::set_ellipsis(bool on) {
    if (on == ellipsis_) return;
    ellipsis_ = on;
    ++generation_;
}

// The reference is to lines_ itself, so the next call with another font, size or width overwrites
// what the caller sees.
const std::vector<std::string>& TextBlock::lines_at(const Font& font, float size, float width) const {
    // Only wrapping and cutting depend on the width.
    const float key_width = (wrap_ || ellipsis_) ? width : -1.0f;
    // generation_ starts at 0 and cached_generation_ at its largest value, so the first call
    // always lays out.
    if (cached_generation_ == generation_ && cached_font_ == font.id() && cached_size_ == size &&
        cached_width_ == key_width)
        return lines_;
    cached_generation_ = generation_;
    cached_font_ = font.id();
    cached_size_ = size;
    cached_width_ = key_width;
    lines_.clear();
    widths_.clear();
    // Wrapping wins when both options are on. Both branches fill widths_ index for index with
    // lines_, which draw relies on.
    if (wrap_) {
        for (const TextLine& l : font.wrap(text_, size, std::max(width, 0.0f))) {
            lines_.emplace_back(text_.substr(l.begin, l.end - l.begin));
            widths_.push_back(l.width);
        }
    } else {
        for (const std::string_view line : split_lines(text_)) {
            std::string s = ellipsis_ ? font.ellipsize(line, size, std::max(width, 0.0f)) : std::string(line);
            widths_.push_back(font.width(s, size));
            lines_.push_back(std::move(s));
        }
    }
    return lines_;
}

float TextBlock::block_height(const Font& font, float size, size_t lines, float line_spacing) const {
    const size_t n = std::max<size_t>(lines, 1);
    // Spacing goes only between lines: three lines of 20 with spacing 4 take 68.
    return font.line_height(size) * float(n) + line_spacing * float(n - 1);
}

glm::vec2 TextBlock::least_size(const Font& font, float size, float line_spacing) const {
    // The number of wrapped lines depends on a width not known yet, so this promises a single
    // line; height_at gives the real height.
    if (wrap_) return {0.0f, block_height(font, size, 1, line_spacing)};
    const std::vector<std::string_view> lines = split_lines(text_);
    float width = 0.0f;
    if (!ellipsis_)
        for (const std::string_view l : lines) width = std::max(width, font.width(l, size));
    return {std::ceil(width), std::ceil(block_height(font, size, lines.size(), line_spacing))};
}

float TextBlock::height_at(const Font& font, float size, float width, float line_spacing) const {
    return std::ceil(block_height(font, size, lines_at(font, size, width).size(), line_spacing));
}

void TextBlock::draw(Canvas& canvas, const Rect2& rect, const Font& font, const TextLook& look, HAlign h,
                     VAlign v) const {
    const std::vector<std::string>& lines = lines_at(font, look.size, rect.size.x);
    const FontMetrics m = font.metrics(look.size);
    const float height = block_height(font, look.size, lines.size(), look.line_spacing);
    float top = rect.position.y;
    // A block of 68 in a height of 100 starts 16 down. One taller than the rectangle gets a
    // negative offset and sticks out at both ends.
    if (v == VAlign::center) top += std::round((rect.size.y - height) * 0.5f);
    if (v == VAlign::bottom) top += rect.size.y - height;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Computed from the index and rounded only when drawn, so fractions do not add up from
        // line to line.
        const float baseline = top + m.ascent + float(i) * (m.line_height + look.line_spacing);
        if (lines[i].empty()) continue;
        float x = rect.position.x;
        if (h == HAlign::center) x += std::round((rect.size.x - widths_[i]) * 0.5f);
        if (h == HAlign::right) x += rect.size.x - widths_[i];
        canvas.draw_text(font, {x, std::round(baseline)}, lines[i], look.size, look.color, look.outline);
    }
}

}  // namespace olg
