// LabelFont: the glyphs of 3D labels, drawn with FreeType (fill and FT_Stroker outline) and
// placed by HarfBuzz, kept in one coverage atlas that the renderer uploads when it changes.
// Characters the font lacks are taken from the fallback fonts, in order.
//
//   auto font = LabelFont::create(read_file("fonts/PTS55F.ttf"), {read_file("fonts/DejaVuSans.ttf")});
//   Label3D::set_default_font(font);                     // labels without a font of their own
//   LabelLayout l = font->layout("Урон 34", 34, 10);     // CPU only: quads in label pixels
//
// Label pixels: x to the right, y up, the pen starting at x = 0 on the first line's baseline.
// The outline size is the width of the border drawn around each glyph, in pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/gfx/texture.h"

namespace olg {

struct LabelQuad {
    glm::vec2 low{0.0f};   // bottom left, label pixels
    glm::vec2 high{0.0f};  // top right
    glm::vec2 uv_low{0.0f};  // atlas UV of the top left (rows top first)
    glm::vec2 uv_high{0.0f}; // and of the bottom right
};

struct LabelLine {
    float width = 0.0f;
    size_t first_quad = 0;  // into fill and outline alike
    size_t quad_count = 0;
};

struct LabelLayout {
    std::vector<LabelQuad> fill;
    std::vector<LabelQuad> outline;  // empty without an outline
    std::vector<LabelLine> lines;
    float width = 0.0f;        // of the widest line
    float line_height = 0.0f;  // baseline to baseline
    float ascent = 0.0f;
    float descent = 0.0f;      // below the baseline, positive
    uint64_t atlas_generation = 0;
};

class LabelFont {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr int kMaxPixelSize = 256;

    // nullptr (logged) when the main font does not load; fallbacks that do not load are skipped.
    static std::shared_ptr<LabelFont> create(std::vector<uint8_t> font, std::vector<std::vector<uint8_t>> fallbacks = {});
    ~LabelFont();
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    // Lines are split at "\n"; bad UTF-8 becomes U+FFFD. Sizes are clamped to 1..kMaxPixelSize,
    // outlines to 0..size.
    LabelLayout layout(std::string_view utf8, int pixel_size, int outline_size);

    // The atlas: one byte of coverage per texel, rows top first. A layout made before the atlas
    // was last cleared (it fills up) has an older atlas_generation and must be made again.
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    uint64_t atlas_generation() const { return generation_; }
    uint64_t atlas_revision() const { return revision_; }
    // The uploaded atlas (R8, sampled as coverage); needs a GL context. Renderer use.
    const Texture& gpu() const;

private:
    struct Face;
    struct GlyphKey {
        uint32_t face;
        uint32_t glyph;
        uint16_t size;
        uint16_t outline;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& k) const {
            return (size_t(k.face) * 1000003u) ^ (size_t(k.glyph) * 7919u) ^ (size_t(k.size) << 20) ^ (size_t(k.outline) << 8);
        }
    };
    struct AtlasGlyph {
        glm::ivec2 origin{0};   // atlas texel of the bitmap's top left
        glm::ivec2 size{0};     // bitmap size
        glm::ivec2 bearing{0};  // bitmap left and top relative to the pen, y up
    };

    LabelFont() = default;
    LabelLayout layout_pass(std::string_view utf8, int pixel_size, int outline_size);
    const AtlasGlyph* glyph(uint32_t face, uint32_t glyph, int size, int outline);
    bool place(glm::ivec2 size, glm::ivec2& origin);
    void clear_atlas();

    void* library_ = nullptr;  // FT_Library
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs_;
    std::vector<uint8_t> atlas_ = std::vector<uint8_t>(size_t(kAtlasSize) * kAtlasSize, 0);
    glm::ivec2 shelf_{1, 1};  // where the next glyph goes
    int shelf_height_ = 0;
    uint64_t generation_ = 1;
    uint64_t revision_ = 1;
    mutable Texture texture_;
    mutable uint64_t uploaded_revision_ = 0;
};

}  // namespace olg
