/*
 * Decodes UTF-8, splits it into lines and into runs that one font can draw, shapes the runs with
 * HarfBuzz and turns the resulting glyphs into quads over a shared atlas. Glyphs are rasterised by
 * FreeType on first use and cached by face, glyph, size and outline. Two counters track the atlas:
 * the generation rises when it is cleared, which makes old quads stale, and the revision rises
 * whenever its texels change, which makes gpu() upload again. Layout needs no GL context.
 */
#include "engine/scene3d/label_font.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"

namespace olg {

// One loaded font: its bytes, the FreeType face and the HarfBuzz font built on it. The destructor
// body runs before the members are destroyed, so the bytes outlive the face that reads them.
struct LabelFont::Face {
    std::vector<uint8_t> bytes;  // FreeType reads the font from here for the face's life
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    int size = 0;

    ~Face() {
        if (shaper) hb_font_destroy(shaper);
        if (face) FT_Done_Face(face);
    }
    void set_size(int pixels) {
        if (size == pixels) return;
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
        // HarfBuzz keeps its own scale taken from the face; without this call it would go on
        // shaping with the previous size's advances.
        hb_ft_font_changed(shaper);
        size = pixels;
    }
};

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// UTF-8 to code points; malformed or overlong sequences and surrogates read as U+FFFD.
std::vector<uint32_t> decode_utf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t cp = b;
        if (b >= 0x80) {
            if ((b & 0xE0) == 0xC0) {
                extra = 1;
                cp = b & 0x1Fu;
            } else if ((b & 0xF0) == 0xE0) {
                extra = 2;
                cp = b & 0x0Fu;
            } else if ((b & 0xF8) == 0xF0) {
                extra = 3;
                cp = b & 0x07u;
            } else {
                // Four is beyond any valid length, so it fails the check below before it can index
                // kLowest.
                extra = 4;  // a stray continuation byte or an invalid lead
            }
        }
        // The length test stops a sequence cut off at the end of the string from being read past
        // it.
        bool ok = extra < 4 && i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            // Each continuation byte adds six bits: 0xD0 0x9B starts as 0x10 and becomes 0x400 |
            // 0x1B = 0x41B.
            cp = (cp << 6) | (c & 0x3Fu);
        }
        static const uint32_t kLowest[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kLowest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Only the lead byte is skipped, so decoding resumes at the next byte and a valid
            // character after a broken sequence survives. The overlong pair 0xC0 0x80 therefore
            // yields two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace

std::shared_ptr<LabelFont> LabelFont::create(std::vector<uint8_t> font, std::vector<std::vector<uint8_t>> fallbacks) {
    std::shared_ptr<LabelFont> out(new LabelFont());
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        log_error("label font: FreeType does not start");
        return nullptr;
    }
    // Stored before any font loads, so that the destructor frees the library on the failure return
    // below.
    out->library_ = library;
    auto load = [&](std::vector<uint8_t> bytes) -> bool {
        auto face = std::make_unique<Face>();
        // The bytes move into the face first, because FreeType keeps the pointer it is given
        // instead of copying the data.
        face->bytes = std::move(bytes);
        if (face->bytes.empty() ||
            FT_New_Memory_Face(library, face->bytes.data(), FT_Long(face->bytes.size()), 0, &face->face) != 0 ||
            !FT_IS_SCALABLE(face->face)) {
            return false;
        }
        // The shaper holds its own reference to the face, so ~Face releases both.
        face->shaper = hb_ft_font_create_referenced(face->face);
        out->faces_.push_back(std::move(face));
        return true;
    };
    // The main font must load first: faces_[0] supplies the line metrics and the glyph for
    // characters that no face has.
    if (!load(std::move(font))) {
        log_error("label font: the font does not load");
        return nullptr;
    }
    for (auto& bytes : fallbacks) {
        if (!load(std::move(bytes))) log_error("label font: a fallback font does not load, left out");
    }
    return out;
}

LabelFont::~LabelFont() {
    // Faces go before the library, because FT_Done_FreeType also destroys the faces that are still
    // open and ~Face would then release them again.
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void LabelFont::clear_atlas() {
    std::fill(atlas_.begin(), atlas_.end(), uint8_t(0));
    glyphs_.clear();
    shelf_ = {1, 1};
    shelf_height_ = 0;
    ++generation_;
    ++revision_;
}

// Packs glyphs left to right in rows as tall as their tallest member, with a one-texel margin on
// each side against bleeding when sampled. On an empty atlas a 10 × 12 glyph takes 12 × 14 texels,
// gets origin (2, 2) and moves the shelf to x = 13. False means that it does not fit.
bool LabelFont::place(glm::ivec2 size, glm::ivec2& origin) {
    const glm::ivec2 padded = size + glm::ivec2(2);
    if (padded.x > kAtlasSize || padded.y > kAtlasSize) return false;
    if (shelf_.x + padded.x > kAtlasSize) {
        shelf_ = {1, shelf_.y + shelf_height_};
        shelf_height_ = 0;
    }
    if (shelf_.y + padded.y > kAtlasSize) return false;
    origin = shelf_ + glm::ivec2(1);
    shelf_.x += padded.x;
    shelf_height_ = std::max(shelf_height_, padded.y);
    return true;
}

const LabelFont::AtlasGlyph* LabelFont::glyph(uint32_t face_index, uint32_t glyph_id, int size, int outline) {
    // The narrowing casts lose nothing, as layout_pass clamps size to 256 and outline to size.
    const GlyphKey key{face_index, glyph_id, uint16_t(size), uint16_t(outline)};
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
    Face& face = *faces_[face_index];
    face.set_size(size);
    // Embedded bitmaps are refused because the stroker needs an outline to work on.
    if (FT_Load_Glyph(face.face, glyph_id, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return nullptr;
    FT_Glyph g = nullptr;
    if (FT_Get_Glyph(face.face->glyph, &g) != 0) return nullptr;
    if (outline > 0 && g->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(static_cast<FT_Library>(library_), &stroker) == 0) {
            // The stroke is `outline` wide, centred on the glyph's edge: half of it shows outside.
            FT_Stroker_Set(stroker, FT_Fixed(outline * 32), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_StrokeBorder(&g, stroker, 0, 1);
            FT_Stroker_Done(stroker);
        }
    }
    if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(g);
        return nullptr;
    }
    const auto* bitmap_glyph = reinterpret_cast<FT_BitmapGlyph>(g);
    const FT_Bitmap& bitmap = bitmap_glyph->bitmap;
    AtlasGlyph placed;
    placed.size = {int(bitmap.width), int(bitmap.rows)};
    placed.bearing = {bitmap_glyph->left, bitmap_glyph->top};
    // A blank glyph such as a space takes no atlas room, yet is still cached with size zero.
    if (placed.size.x > 0 && placed.size.y > 0) {
        if (!place(placed.size, placed.origin)) {
            // Full: start a new atlas. Layouts made before see a new generation and are remade.
            clear_atlas();
            if (!place(placed.size, placed.origin)) {
                FT_Done_Glyph(g);
                return nullptr;
            }
        }
        for (int row = 0; row < placed.size.y; ++row) {
            // Rows are copied one by one because the bitmap's pitch may differ from its width.
            const uint8_t* src = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
            uint8_t* dst = atlas_.data() + size_t(placed.origin.y + row) * kAtlasSize + size_t(placed.origin.x);
            std::copy_n(src, placed.size.x, dst);
        }
        ++revision_;
    }
    FT_Done_Glyph(g);
    // Inserted after placing, since clear_atlas may just have emptied the map and would have
    // dropped an earlier entry.
    return &glyphs_.emplace(key, placed).first->second;
}

LabelLayout LabelFont::layout(std::string_view utf8, int pixel_size, int outline_size) {
    // When the atlas fills up half way, the glyphs placed before are gone: lay out again on the
    // fresh atlas (once: a text that does not fit a whole atlas keeps what fitted).
    LabelLayout out = layout_pass(utf8, pixel_size, outline_size);
    if (out.atlas_generation != generation_) out = layout_pass(utf8, pixel_size, outline_size);
    // Stamped with the current generation even if the second pass cleared the atlas too; otherwise
    // Label3D::layout would find it stale and rebuild it on each call.
    out.atlas_generation = generation_;
    return out;
}

LabelLayout LabelFont::layout_pass(std::string_view utf8, int pixel_size, int outline_size) {
    const int size = std::clamp(pixel_size, 1, kMaxPixelSize);
    const int outline = std::clamp(outline_size, 0, size);
    LabelLayout out;
    Face& main = *faces_[0];
    main.set_size(size);
    const FT_Size_Metrics& metrics = main.face->size->metrics;
    // FreeType metrics are in 1/64 pixel, and its descender is negative below the baseline, hence
    // the sign change.
    out.ascent = float(metrics.ascender) / 64.0f;
    out.descent = -float(metrics.descender) / 64.0f;
    out.line_height = float(metrics.height) / 64.0f;

    const std::vector<uint32_t> text = decode_utf8(utf8);
    // Recorded before any glyph is placed, so that layout() can tell when the atlas was cleared
    // during this pass.
    out.atlas_generation = generation_;
    auto face_for = [this](uint32_t cp) -> uint32_t {
        for (size_t f = 0; f < faces_.size(); ++f)
            if (FT_Get_Char_Index(faces_[f]->face, cp) != 0) return uint32_t(f);
        // No face has the character, so the main font draws its missing-glyph shape.
        return 0;
    };
    auto quad_of = [](const AtlasGlyph& g, glm::vec2 pen) {
        LabelQuad q;
        // The bearing gives the bitmap's top, so the bottom is top minus height: pen (5, 0),
        // bearing (1, 20) and size 12 × 24 give low (6, -4) and high (18, 20).
        q.low = {pen.x + float(g.bearing.x), pen.y + float(g.bearing.y - g.size.y)};
        q.high = {pen.x + float(g.bearing.x + g.size.x), pen.y + float(g.bearing.y)};
        q.uv_low = glm::vec2(g.origin) / float(kAtlasSize);
        q.uv_high = glm::vec2(g.origin + g.size) / float(kAtlasSize);
        return q;
    };

    size_t line_start = 0;
    int line_index = 0;
    // The <= gives empty text one line, and text ending in a newline a last empty one.
    while (line_start <= text.size()) {
        size_t line_end = line_start;
        while (line_end < text.size() && text[line_end] != '\n') ++line_end;
        LabelLine line;
        line.first_quad = out.fill.size();
        glm::vec2 pen(0.0f, -float(line_index) * out.line_height);
        size_t run_start = line_start;
        while (run_start < line_end) {
            // A run is a stretch of characters drawn by the same face, since HarfBuzz shapes with
            // one font at a time.
            const uint32_t face_index = face_for(text[run_start]);
            size_t run_end = run_start + 1;
            while (run_end < line_end && face_for(text[run_end]) == face_index) ++run_end;
            Face& face = *faces_[face_index];
            face.set_size(size);
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_add_codepoints(buffer, text.data() + run_start, int(run_end - run_start), 0,
                                     int(run_end - run_start));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(face.shaper, buffer, nullptr, 0);
            unsigned count = 0;
            // After shaping, codepoint holds a glyph index of this face, no longer a character,
            // and the count may differ from the number of characters.
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned i = 0; i < count; ++i) {
                const glm::vec2 at = pen + glm::vec2(float(positions[i].x_offset), float(positions[i].y_offset)) / 64.0f;
                const AtlasGlyph* fill = glyph(face_index, infos[i].codepoint, size, 0);
                const AtlasGlyph* border = outline > 0 ? glyph(face_index, infos[i].codepoint, size, outline) : nullptr;
                if (fill && fill->size.x > 0) {
                    out.fill.push_back(quad_of(*fill, at));
                    if (outline > 0) out.outline.push_back(border ? quad_of(*border, at) : quad_of(*fill, at));
                }
                // The pen moves even when nothing was drawn, which is how spaces get their width.
                pen.x += float(positions[i].x_advance) / 64.0f;
            }
            hb_buffer_destroy(buffer);
            run_start = run_end;
        }
        line.width = pen.x;
        line.quad_count = out.fill.size() - line.first_quad;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(line);
        ++line_index;
        line_start = line_end + 1;
    }
    return out;
}

const Texture& LabelFont::gpu() const {
    // Without GL the texture is returned as it stands. uploaded_revision_ starts at 0 and
    // revision_ at 1, so the first call with GL uploads.
    if (!gl_ready() || (uploaded_revision_ == revision_ && texture_.current())) return texture_;
    if (!texture_.current()) {
        texture_ = Texture::create(kAtlasSize, kAtlasSize, TextureFormat::r8, atlas_.data());
    } else {
        texture_.update({0, 0, kAtlasSize, kAtlasSize}, atlas_.data());
    }
    uploaded_revision_ = revision_;
    return texture_;
}

}  // namespace olg
