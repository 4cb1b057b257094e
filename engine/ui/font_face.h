// One font file opened for shaping (HarfBuzz, in font units) and rasterising (FreeType), the
// piece of a Font that a main face or a fallback is made of. Used by Font only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

struct FT_FaceRec_;
struct hb_font_t;

namespace olg {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width × height coverage bytes, rows top first
    glm::vec2 bearing{0.0f};      // pen to the top left, pixels, y down
};

class FontFace {
public:
    // The bytes are kept for the life of the face (FreeType and HarfBuzz read them in place).
    static std::unique_ptr<FontFace> open(std::string name, std::vector<uint8_t> bytes);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& name() const { return name_; }
    hb_font_t* hb_font() const { return hb_font_; }
    float units_per_em() const { return units_per_em_; }
    // In font units.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  // negative below the baseline
    float line_height() const { return height_; }

    bool has_glyph(char32_t cp) const;
    // The glyph at a physical size (1/64 px), grown by an outline radius (1/64 px; 0: none).
    GlyphBitmap rasterise(uint32_t glyph, uint32_t size_64, uint32_t outline_64) const;

private:
    FontFace() = default;

    std::string name_;
    std::vector<uint8_t> bytes_;
    FT_FaceRec_* ft_face_ = nullptr;
    hb_font_t* hb_font_ = nullptr;
    float units_per_em_ = 1000.0f;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float height_ = 0.0f;
    mutable uint32_t current_size_64_ = 0;
};

}  // namespace olg
