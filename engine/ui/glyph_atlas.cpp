/*
 * Packs glyph bitmaps onto square pages and remembers where each one went. add() looks the key up
 * first, tries the current shelf of the last page, opens a new page when that has no room, then
 * copies the rows in and notes the rectangle in the page's added list. The length of that list is
 * the page's revision, so changed_since() only has to merge the rectangles past the caller's
 * number. clear() drops pages and map together and moves the generation on.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace olg {

namespace {

// Blank pixels kept between glyphs so linear sampling never bleeds a neighbour in.
constexpr int kPadding = 1;

// The smallest rectangle holding both: {1, 1, 10, 12} and {12, 1, 8, 9} give {1, 1, 19, 12}.
IRect merge(const std::optional<IRect>& a, const IRect& b) {
    if (!a) return b;
    const int x0 = std::min(a->x, b.x), y0 = std::min(a->y, b.y);
    const int x1 = std::max(a->x + a->w, b.x + b.w), y1 = std::max(a->y + a->h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& k) const {
    size_t h = std::hash<uint64_t>{}(k.font);
    const auto mix = [&h](const uint64_t v) { h ^= std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(k.face);
    mix(k.glyph);
    mix(k.size_64);
    mix(k.outline_64);
    return h;
}

GlyphAtlas::GlyphAtlas(const int page_size) : page_size_(std::clamp(page_size, 64, 4096)) {}

GlyphAtlas& GlyphAtlas::shared() {
    static GlyphAtlas atlas;
    return atlas;
}

uint64_t GlyphAtlas::page_revision(const int page) const {
    if (page < 0 || page >= page_count()) return 0;
    return pages_[static_cast<size_t>(page)].added.size();
}

std::optional<IRect> GlyphAtlas::changed_since(const int page, uint64_t& revision) const {
    if (page < 0 || page >= page_count()) return std::nullopt;
    const std::vector<IRect>& added = pages_[static_cast<size_t>(page)].added;
    std::optional<IRect> bounds;
    // The clamp keeps a revision from before clear() in range, but such a caller misses glyphs: at
    // 5 with two rectangles added since, the loop starts at 2 and reports nothing. Uploaders must
    // go back to 0 when generation() changes.
    for (size_t i = std::min<size_t>(revision, added.size()); i < added.size(); ++i) bounds = merge(bounds, added[i]);
    revision = added.size();
    return bounds;
}

const AtlasGlyph* GlyphAtlas::find(const GlyphKey& key) const {
    const auto it = glyphs_.find(key);
    return it == glyphs_.end() ? nullptr : &it->second;
}

bool GlyphAtlas::place(Page& page, const int w, const int h, IRect& out) {
    // On a 64 pixel page with shelf_x at 50, a glyph 14 wide needs 65 and moves to the next shelf.
    // Shelves already left are not tried again.
    if (page.shelf_x + w + kPadding > page_size_) {
        // Next shelf.
        page.shelf_y += page.shelf_h + kPadding;
        page.shelf_x = kPadding;
        page.shelf_h = 0;
    }
    if (page.shelf_y + h + kPadding > page_size_) return false;
    out = {page.shelf_x, page.shelf_y, w, h};
    page.shelf_x += w + kPadding;
    // The tallest glyph sets the shelf's height, so the next shelf starts below all of them.
    page.shelf_h = std::max(page.shelf_h, h);
    return true;
}

const AtlasGlyph& GlyphAtlas::add(const GlyphKey& key, const int width, const int height, const uint8_t* pixels,
                                  const glm::vec2 bearing) {
    if (const AtlasGlyph* existing = find(key)) return *existing;
    AtlasGlyph glyph;
    glyph.bearing = bearing;
    const bool blank = width <= 0 || height <= 0 || pixels == nullptr;
    // Padding counts on both sides, so a 1024 page takes glyphs up to 1022. Anything that passes
    // fits on a fresh page.
    const bool too_big = width + 2 * kPadding > page_size_ || height + 2 * kPadding > page_size_;
    if (too_big) logf_error("glyph atlas: a {}x{} glyph does not fit a page", width, height);
    if (!blank && !too_big) {
        IRect rect;
        bool placed = !pages_.empty() && place(pages_.back(), width, height, rect);
        if (!placed) {
            Page page;
            page.pixels.assign(static_cast<size_t>(page_size_) * static_cast<size_t>(page_size_), 0);
            pages_.push_back(std::move(page));
            placed = place(pages_.back(), width, height, rect);
        }
        if (placed) {
            Page& page = pages_.back();
            for (int row = 0; row < height; ++row)
                std::memcpy(&page.pixels[static_cast<size_t>(rect.y + row) * static_cast<size_t>(page_size_) +
                                         static_cast<size_t>(rect.x)],
                            pixels + static_cast<size_t>(row) * static_cast<size_t>(width), static_cast<size_t>(width));
            page.added.push_back(rect);
            glyph.page = page_count() - 1;
            glyph.rect = rect;
        }
    }
    // Blank and oversized glyphs are stored too, without pixels, so the next find() hits and the
    // error is not logged again for that key. References into the map survive later adds, until
    // clear().
    return glyphs_.emplace(key, glyph).first->second;
}

void GlyphAtlas::clear() {
    pages_.clear();
    glyphs_.clear();
    ++generation_;
}

}  // namespace olg
