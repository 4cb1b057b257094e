// The shared glyph atlas: single-channel (R8) pages that glyph bitmaps are packed into, row by
// row. A full page makes a new one, so the atlas grows by pages and never moves a glyph.
// CPU side only: the GL canvas uploads the pages' changed rectangles each frame.
//
//   GlyphAtlas& atlas = GlyphAtlas::shared();
//   const AtlasGlyph* g = atlas.find(key);
//   if (!g) g = &atlas.add(key, w, h, bitmap, bearing);
//   uint64_t seen = 0;                                      // one per uploader and page
//   if (auto dirty = atlas.changed_since(p, seen)) upload(p, *dirty);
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
    // Every add to a page bumps its revision. changed_since gives the bounds of what was added
    // after `revision` (nullopt: nothing) and moves `revision` to the current one, so several
    // uploaders can follow one atlas.
    uint64_t page_revision(int page) const;
    std::optional<IRect> changed_since(int page, uint64_t& revision) const;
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
        std::vector<IRect> added;  // in order; revision n is added[n - 1]
    };
    bool place(Page& page, int w, int h, IRect& out);

    int page_size_;
    std::vector<Page> pages_;
    std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs_;
    uint64_t generation_ = 0;
};

}  // namespace olg
