// The shared glyph atlas: single-channel (R8) pages that glyph bitmaps are packed into, row by
// row. A full page makes a new one, so the atlas grows by pages and never moves a glyph.
// CPU side only: the GL canvas uploads the pages' changed rectangles each frame.
//
//   GlyphAtlas& atlas = GlyphAtlas::shared();
//   const AtlasGlyph* g = atlas.find(key);
//   if (!g) g = &atlas.add(key, w, h, bitmap, bearing);
//   for (int p = 0; p < atlas.page_count(); ++p) if (auto dirty = atlas.take_dirty(p)) upload(p, *dirty);
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/gfx/gl_state.h"

namespace olg {

struct GlyphKey {
    uint64_t font = 0;       // Font::id()
    uint32_t face = 0;
    uint32_t glyph = 0;
    uint32_t size_64 = 0;    // physical pixel size in 1/64
    uint32_t outline_64 = 0; // physical outline radius in 1/64; 0: the plain glyph
    bool operator==(const GlyphKey&) const = default;
};

struct AtlasGlyph {
    int page = 0;
    IRect rect;                 // in the page, pixels; empty for blank glyphs (space)
    glm::vec2 bearing{0.0f};    // pen to the bitmap's top left, physical pixels (y down)
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int page_size = 1024);
    // The atlas every font draws into.
    static GlyphAtlas& shared();

    int page_size() const { return page_size_; }
    int page_count() const { return static_cast<int>(pages_.size()); }
    const std::vector<uint8_t>& page_pixels(int page) const { return pages_[page].pixels; }
    // The part of a page changed since the last call (nullopt: unchanged).
    std::optional<IRect> take_dirty(int page);
    // Bumped whenever the atlas is cleared, so uploaders know to start over.
    uint64_t generation() const { return generation_; }

    const AtlasGlyph* find(const GlyphKey& key) const;
    // Packs a bitmap (rows top first, w × h bytes). A bitmap larger than a page is stored blank.
    const AtlasGlyph& add(const GlyphKey& key, int width, int height, const uint8_t* pixels, glm::vec2 bearing);

    size_t glyph_count() const { return glyphs_.size(); }
    void clear();

private:
    struct KeyHash {
        size_t operator()(const GlyphKey& k) const;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        int shelf_x = 1, shelf_y = 1, shelf_h = 0;
        std::optional<IRect> dirty;
    };
    bool place(Page& page, int w, int h, IRect& out);

    int page_size_;
    std::vector<Page> pages_;
    std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs_;
    uint64_t generation_ = 0;
};

}  // namespace olg
