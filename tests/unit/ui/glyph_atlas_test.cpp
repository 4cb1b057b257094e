/*
 * Checks how glyph bitmaps are packed into square pages and how users of the atlas learn what
 * changed. Adding a glyph either stores its pixels and raises the page's revision, or returns the
 * entry already kept under the same key. Each uploader holds its own revision counter and gets
 * back only the region changed since then.
 */
#include "engine/ui/glyph_atlas.h"

#include <vector>

#include <gtest/gtest.h>

namespace olg {
namespace {

TEST(GlyphAtlasTest, PacksWithoutOverlapAndGrowsByPages) {
    GlyphAtlas atlas(64);
    const std::vector<uint8_t> bitmap(20 * 20, 200);
    std::vector<IRect> placed[8];
    for (uint32_t g = 0; g < 12; ++g) {
        // Only the glyph index g differs between the keys, which is enough to make each one a new
        // entry.
        const AtlasGlyph& a = atlas.add({1, 0, g, 64 * 20, 0}, 20, 20, bitmap.data(), {1, -18});
        ASSERT_GE(a.page, 0);
        // Stops the test before page is used as an index into the eight lists of placed.
        ASSERT_LT(a.page, 8);
        EXPECT_EQ(a.rect.w, 20);
        EXPECT_LE(a.rect.x + a.rect.w, 64);
        EXPECT_LE(a.rect.y + a.rect.h, 64);
        for (const IRect& other : placed[a.page]) EXPECT_TRUE(a.rect.intersect(other).empty());
        placed[a.page].push_back(a.rect);
    }
    // Nine 20-pixel glyphs a page (three by three with 1-pixel padding): two pages.
    EXPECT_EQ(atlas.page_count(), 2);
    // Three glyphs with padding take 3 x 21 = 63 of 64 pixels each way, so nine fill the page and
    // the other three go to the second.
    EXPECT_EQ(placed[0].size(), 9u);
    EXPECT_EQ(atlas.glyph_count(), 12u);
    EXPECT_EQ(atlas.page_pixels(0)[static_cast<size_t>(placed[0][0].y) * 64 + static_cast<size_t>(placed[0][0].x)], 200);
}

TEST(GlyphAtlasTest, SameKeyIsStoredOnceAndDirtyRegionsAreReported) {
    GlyphAtlas atlas(128);
    const std::vector<uint8_t> bitmap(8 * 10, 255);
    const GlyphKey key{7, 0, 42, 16 * 64, 0};
    const AtlasGlyph& first = atlas.add(key, 8, 10, bitmap.data(), {0, -10});
    const AtlasGlyph& again = atlas.add(key, 8, 10, bitmap.data(), {0, -10});
    // Addresses are compared, not contents: a repeated add must return the stored entry.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(atlas.find(key), &first);
    GlyphKey outlined = key;
    outlined.outline_64 = 128;
    // The outline width is part of the key, so an outlined glyph is not served from the plain one.
    EXPECT_EQ(atlas.find(outlined), nullptr);

    // Two uploaders follow the same page independently.
    uint64_t seen_a = 0, seen_b = 0;
    const auto dirty = atlas.changed_since(0, seen_a);
    ASSERT_TRUE(dirty.has_value());
    EXPECT_EQ(*dirty, first.rect);
    // The first call moved seen_a up to the current revision, so nothing is left to report.
    EXPECT_FALSE(atlas.changed_since(0, seen_a).has_value());
    const AtlasGlyph& second = atlas.add({7, 0, 43, 16 * 64, 0}, 8, 10, bitmap.data(), {0, -10});
    const auto both = atlas.changed_since(0, seen_b);
    ASSERT_TRUE(both.has_value());
    // An uploader starting from 0 gets one rectangle that covers both glyphs, the second lying to
    // the right of the first.
    EXPECT_EQ(*both, (IRect{first.rect.x, first.rect.y, second.rect.x + second.rect.w - first.rect.x, 10}));
    EXPECT_EQ(atlas.changed_since(0, seen_a), second.rect);
    // Two bitmaps were stored; the repeated add did not count.
    EXPECT_EQ(atlas.page_revision(0), 2u);
    uint64_t none = 0;
    // Asking about a page that does not exist gives an empty result.
    EXPECT_FALSE(atlas.changed_since(5, none).has_value());
}

TEST(GlyphAtlasTest, BlankAndOversizedGlyphsTakeNoRoom) {
    GlyphAtlas atlas(64);
    // A blank glyph may pass a null bitmap, as it has no pixels to copy.
    const AtlasGlyph& space = atlas.add({1, 0, 3, 1024, 0}, 0, 0, nullptr, {0, 0});
    EXPECT_TRUE(space.rect.empty());
    const std::vector<uint8_t> huge(100 * 100, 1);
    // A 100-pixel glyph can never fit a 64-pixel page, so it gets an empty rectangle and no page
    // is opened for it.
    const AtlasGlyph& big = atlas.add({1, 0, 4, 1024, 0}, 100, 100, huge.data(), {0, 0});
    EXPECT_TRUE(big.rect.empty());
    EXPECT_EQ(atlas.page_count(), 0);
    const uint64_t generation = atlas.generation();
    atlas.clear();
    EXPECT_EQ(atlas.glyph_count(), 0u);
    // A changed generation tells holders of old atlas positions that they no longer apply.
    EXPECT_NE(atlas.generation(), generation);
}

}  // namespace
}  // namespace olg
