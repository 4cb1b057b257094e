/*
 * Opens a font file held in memory and gives it to two libraries: HarfBuzz, through hb_font_, for
 * glyph lookup and shaping in font units, and FreeType, through ft_face_, for glyph bitmaps at a
 * physical size. Both read the bytes the face owns, so these must stay put for its whole life. The
 * FreeType library and the stroker are created once and shared by all faces; each face also
 * remembers the size last set on it.
 */
#include "engine/ui/font_face.h"

#include <algorithm>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb-ot.h>
#include <hb.h>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace olg {

namespace {

// Started on first use. A failure is kept as null and not tried again, and open() then refuses
// every font.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            log_error("font: FreeType did not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// Null when the library or the stroker could not be created; plain glyphs are still drawn then,
// outlined ones come out empty.
FT_Stroker stroker() {
    static FT_Stroker s = [] {
        FT_Stroker st = nullptr;
        if (library() && FT_Stroker_New(library(), &st) != 0) st = nullptr;
        return st;
    }();
    return s;
}

// FreeType's top counts up from the baseline, so a top of 12 becomes a bearing of -12. Rows are
// copied one at a time because the pitch can be wider than the row, and a negative pitch means the
// bottom row is stored first. A blank glyph returns its bearing with no pixels.
GlyphBitmap copy_bitmap(const FT_Bitmap& bm, const int left, const int top) {
    GlyphBitmap out;
    out.bearing = {static_cast<float>(left), static_cast<float>(-top)};
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return out;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        const unsigned char* src = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch
                                                 : bm.buffer + static_cast<ptrdiff_t>(out.height - 1 - row) * -bm.pitch;
        std::memcpy(&out.pixels[static_cast<size_t>(row) * static_cast<size_t>(out.width)], src,
                    static_cast<size_t>(out.width));
    }
    return out;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::open(std::string name, std::vector<uint8_t> bytes) {
    if (!library() || bytes.empty()) return nullptr;
    std::unique_ptr<FontFace> face(new FontFace());
    face->name_ = std::move(name);
    // Stored before its address is taken: neither library copies the bytes.
    face->bytes_ = std::move(bytes);
    FT_Face ft = nullptr;
    if (FT_New_Memory_Face(library(), face->bytes_.data(), static_cast<FT_Long>(face->bytes_.size()), 0, &ft) != 0 ||
        !FT_IS_SCALABLE(ft)) {
        if (ft) FT_Done_Face(ft);
        log_error(fmt::format("font: \"{}\" is not a scalable font", face->name_));
        return nullptr;
    }
    face->ft_face_ = ft;
    // At least 1, as callers divide by it.
    face->units_per_em_ = static_cast<float>(std::max<FT_UShort>(ft->units_per_EM, 1));
    face->ascender_ = static_cast<float>(ft->ascender);
    face->descender_ = static_cast<float>(ft->descender);
    face->height_ = static_cast<float>(ft->height);

    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(face->bytes_.data()),
                                     static_cast<unsigned>(face->bytes_.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                     nullptr);
    hb_face_t* hb_face = hb_face_create(blob, 0);
    // The HarfBuzz face keeps its own reference to the blob, and the font one to the face, so
    // dropping ours leaves hb_font_ as the only owner.
    hb_blob_destroy(blob);
    face->hb_font_ = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    // Shaping in font units: results scale linearly to any size.
    const int upem = static_cast<int>(face->units_per_em_);
    hb_font_set_scale(face->hb_font_, upem, upem);
    return face;
}

// Runs before bytes_ is freed, so neither library is left with a dangling buffer.
FontFace::~FontFace() {
    if (hb_font_) hb_font_destroy(hb_font_);
    if (ft_face_) FT_Done_Face(ft_face_);
}

// Glyph 0 is the missing-glyph shape and does not count.
bool FontFace::has_glyph(const char32_t cp) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hb_font_, cp, &glyph) && glyph != 0;
}

GlyphBitmap FontFace::rasterise(const uint32_t glyph, const uint32_t size_64, const uint32_t outline_64) const {
    GlyphBitmap empty;
    if (size_64 == 0) return empty;
    if (current_size_64_ != size_64) {
        // At 72 dpi a point is a pixel, so 1024 means 16 pixels. The size is remembered only on
        // success.
        if (FT_Set_Char_Size(ft_face_, 0, static_cast<FT_F26Dot6>(size_64), 72, 72) != 0) return empty;
        current_size_64_ = size_64;
    }
    // Light hinting only snaps vertically, so the shaped (unhinted) advances still fit.
    if (FT_Load_Glyph(ft_face_, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return empty;
    FT_GlyphSlot slot = ft_face_->glyph;
    if (outline_64 == 0) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return empty;
        return copy_bitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
    }
    if (!stroker() || slot->format != FT_GLYPH_FORMAT_OUTLINE) return empty;
    FT_Glyph g = nullptr;
    if (FT_Get_Glyph(slot, &g) != 0) return empty;
    // Set on each call since the stroker is shared. The radius is in 1/64 pixel: 128 grows the
    // glyph by 2 pixels on every side.
    FT_Stroker_Set(stroker(), static_cast<FT_Fixed>(outline_64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The outer border filled: the glyph grown by the radius, drawn under the glyph itself.
    GlyphBitmap out;
    if (FT_Glyph_StrokeBorder(&g, stroker(), 0, 1) == 0 && FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        const auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
        out = copy_bitmap(bg->bitmap, bg->left, bg->top);
    }
    // Each successful conversion above replaces g and frees the old glyph, and a failed one leaves
    // it, so this single call fits all cases.
    FT_Done_Glyph(g);
    return out;
}

}  // namespace olg
