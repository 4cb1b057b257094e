/*
 * Turns a label's text into a cached glyph layout and derives its alignment shift, corners and
 * bounding box from it. The measuring methods all go through layout(), which compares the current
 * settings with those of the last build, so public fields can be set directly with no call to mark
 * them changed. With neither an own nor a default font there is no layout, and the block shrinks
 * to the point at offset.
 */
#include "engine/scene3d/label3d.h"

#include <algorithm>

namespace olg {

namespace {
std::shared_ptr<LabelFont>& default_font_slot() {
    static std::shared_ptr<LabelFont> font;
    return font;
}
}  // namespace

Label3D::Label3D(std::string name) : GeometryInstance3D(std::move(name)) { set_cast_shadow(false); }

void Label3D::set_default_font(std::shared_ptr<LabelFont> font) { default_font_slot() = std::move(font); }

const std::shared_ptr<LabelFont>& Label3D::default_font() { return default_font_slot(); }

// The text with line breaks put between words so that no line is wider than `width` (a single
// word wider than that keeps a line of its own).
std::string Label3D::wrapped(LabelFont& f) const {
    if (width <= 0.0f) return text_;
    std::string out;
    size_t line_start = 0;
    while (line_start <= text_.size()) {
        size_t line_end = text_.find('\n', line_start);
        if (line_end == std::string::npos) line_end = text_.size();
        std::string line;
        size_t at = line_start;
        while (at < line_end) {
            size_t word_end = text_.find(' ', at);
            if (word_end == std::string::npos || word_end > line_end) word_end = line_end;
            const std::string word = text_.substr(at, word_end - at);
            const std::string wider = line.empty() ? word : line + " " + word;
            // Each candidate line is measured whole, because shaping can make its width differ
            // from the sum of its words. An empty line takes any word, so one that is too wide
            // cannot loop or leave a blank line before it.
            if (!line.empty() && f.layout(wider, font_size, outline_size).width > width) {
                out += line + "\n";
                line = word;
            } else {
                line = wider;
            }
            at = word_end + 1;
        }
        out += line;
        if (line_end >= text_.size()) break;
        out += "\n";
        line_start = line_end + 1;
    }
    return out;
}

const LabelLayout* Label3D::layout() const {
    LabelFont* f = font ? font.get() : default_font_slot().get();
    if (!f) return nullptr;
    // The atlas generation is part of the key because another label sharing the font can fill the
    // atlas and clear it, which leaves this label's UVs pointing at other glyphs.
    if (f != layout_font_ || text_ != layout_text_ || font_size != layout_size_ || outline_size != layout_outline_ ||
        width != layout_width_ || f->atlas_generation() != layout_generation_) {
        layout_ = f->layout(wrapped(*f), font_size, outline_size);
        layout_font_ = f;
        layout_text_ = text_;
        layout_size_ = font_size;
        layout_outline_ = outline_size;
        layout_width_ = width;
        // Taken from the finished layout, since wrapping and laying out may themselves have
        // cleared the atlas and raised the generation.
        layout_generation_ = layout_.atlas_generation;
    }
    return &layout_;
}

glm::vec2 Label3D::placement() const {
    const LabelLayout* l = layout();
    if (!l) return offset;
    // The block: from the first line's ascent down to the last line's descent.
    const float top = l->ascent;
    // Y points up, so lower lines are negative: two lines with ascent 10, descent 3 and line
    // height 14 run from 10 to -17, and centring shifts them by 3.5. The max keeps the unsigned
    // subtraction from wrapping when there are no lines.
    const float bottom = -float(std::max<size_t>(l->lines.size(), 1) - 1) * l->line_height - l->descent;
    float shift_y = -(top + bottom) * 0.5f;
    if (vertical_alignment == LabelAlign::top) shift_y = -top;
    if (vertical_alignment == LabelAlign::bottom) shift_y = -bottom;
    return offset + glm::vec2(0.0f, shift_y);
}

glm::vec2 Label3D::block_low() const {
    const LabelLayout* l = layout();
    if (!l) return offset;
    const float bottom = -float(std::max<size_t>(l->lines.size(), 1) - 1) * l->line_height - l->descent;
    return placement() + glm::vec2(-l->width * 0.5f, bottom);
}

glm::vec2 Label3D::block_high() const {
    const LabelLayout* l = layout();
    if (!l) return offset;
    return placement() + glm::vec2(l->width * 0.5f, l->ascent);
}

Aabb Label3D::content_aabb() const {
    // A billboard turns with the camera: a sphere around the block, as a box. A fixed-size label
    // grows with distance, so its box is a generous one around the anchor.
    const glm::vec2 low = block_low(), high = block_high();
    const float reach = std::max({std::abs(low.x), std::abs(low.y), std::abs(high.x), std::abs(high.y)});
    // With pixel_size 0.005 and fixed_size, a reach of 100 gives a radius of 30, while a reach of
    // 4 gives 1.2 and is raised to 2.
    const float radius = fixed_size ? std::max(2.0f, reach * pixel_size * 60.0f) : reach * pixel_size;
    return {glm::vec3(-radius), glm::vec3(2.0f * radius)};
}

// The font is shared with the copy; the cached layout is not copied, so the clone builds its own
// on first use.
std::unique_ptr<Node> Label3D::clone_node() const {
    auto copy = std::make_unique<Label3D>(name());
    copy->copy_geometry_state(*this);
    copy->text_ = text_;
    copy->font = font;
    copy->font_size = font_size;
    copy->outline_size = outline_size;
    copy->modulate = modulate;
    copy->outline_modulate = outline_modulate;
    copy->pixel_size = pixel_size;
    copy->fixed_size = fixed_size;
    copy->no_depth_test = no_depth_test;
    copy->fog = fog;
    copy->render_priority = render_priority;
    copy->vertical_alignment = vertical_alignment;
    copy->offset = offset;
    copy->width = width;
    return copy;
}

}  // namespace olg
