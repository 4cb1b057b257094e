/*
 * Checks the pictures that GroundMaps derives from a level mask and a look: cell colours, splat
 * weights, roads and painted shadows, along with the tints and the water's bounds. Masks are 64 ×
 * 64 and mostly one fill character, so a few placed cells decide each result. Colour and splat
 * pictures hold one texel per cell, the info picture and the shadows four per cell side. Each test
 * builds its own maps; only cast changes them afterwards, so in the shadow tests the order of
 * calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene3d/colour.h"
#include "game/world/ground_maps.h"
#include "game/world/level.h"

namespace olg::game {
namespace {

struct Cell {
    int i, j;
    char c;
};

// Rows are indexed by j first, then i. Cells must lie within 0 to 63, as nothing checks them, and
// a later cell replaces an earlier one at the same place.
LevelMask mask_of(std::initializer_list<Cell> cells, const char fill = '.') {
    std::vector<std::string> rows(64, std::string(64, fill));
    for (const Cell& c : cells) rows[size_t(c.j)][size_t(c.i)] = c.c;
    return LevelMask(std::move(rows));
}

const nlohmann::json LOOK = {{"g", "#5f8a3a"}, {"d", "#8a7048"}, {"s", "#c0a070"}, {"w", "#7a7a72"}, {"v", "#3a7a8a"}};

glm::ivec4 texel(const Image& img, const int i, const int j) {
    const uint8_t* t = &img.rgba[size_t((j * img.width + i) * 4)];
    return {t[0], t[1], t[2], t[3]};
}

// Rounds to the nearest byte after clamping, so 0.5 becomes 127.5 and then 128. Expected colours
// go through here so that they can be compared exactly with the stored bytes.
glm::ivec4 bytes(const glm::vec4& c) {
    auto b = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Sets the alpha to a, whatever it was. In the mask picture alpha marks water: 1 on water cells, 0
// on land.
glm::ivec4 opaque(glm::vec4 c, const float a) {
    c.a = a;
    return bytes(c);
}

TEST(GroundMaps, CellColoursFollowTheMaskAndTheWater) {
    // A 5 × 5 lake at 10..14, a road cell two cells from its east shore, a corner pond.
    std::initializer_list<Cell> cells = {{0, 0, '~'}, {1, 0, '~'}, {0, 1, '~'}, {1, 1, '~'}, {2, 0, '='},
                                         {30, 30, '#'}, {40, 40, 'T'}};
    std::vector<Cell> all(cells);
    for (int j = 10; j < 15; ++j)
        for (int i = 10; i < 15; ++i) all.push_back({i, j, '~'});
    // The rows are filled by hand because the lake comes from a loop and mask_of accepts only an
    // initializer list.
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (const Cell& c : all) rows[size_t(c.j)][size_t(c.i)] = c.c;
    const GroundMaps wild(LevelMask(rows), LOOK, {});
    const GroundMaps town(LevelMask(rows), LOOK, {.city = true});
    // Water and rock expectations use the maps' own tints, so the cases check which tint a cell
    // gets and how it is blended, not the value of the tint itself.
    const GroundMaps::Tints& t = wild.tints();
    const glm::vec4 g = Level::hex("#5f8a3a"), s = Level::hex("#c0a070");

    struct Case {
        const char* what;
        const GroundMaps& maps;
        int i, j;
        glm::ivec4 want;
    };
    // Distance to the nearest water sets the shore blend: 0.65 below 1.5 cells, which includes a
    // diagonal at 1.41, then 0.3 at 2 and nothing at 3. Depth works the other way round, by
    // distance to land. Cell (0, 0) is 2 from the land at (2, 0) and therefore deep; if the
    // outside counted as land it would be 1 away and shallow.
    const Case cases[] = {
        {"open ground far from water", wild, 40, 20, opaque(g, 0)},
        {"a lake's middle is deep", wild, 12, 12, opaque(Level::darken(t.water_bottom, 0.22f), 1)},
        {"a lake's edge is shallow", wild, 10, 12, opaque(t.water_bottom, 1)},
        {"a shore cell next to the water", wild, 15, 12, opaque(Level::mix(g, s, 0.65f), 0)},
        {"diagonal to the water is still under 1.5", wild, 15, 15, opaque(Level::mix(g, s, 0.65f), 0)},
        {"two cells out blends less", wild, 16, 12, opaque(Level::mix(g, s, 0.3f), 0)},
        {"three cells out is plain", wild, 17, 12, opaque(g, 0)},
        {"a corner pond counts the outside as water", wild, 0, 0, opaque(Level::darken(t.water_bottom, 0.22f), 1)},
        {"a road by the water blends like ground", wild, 2, 0, opaque(Level::mix(t.d, s, 0.65f), 0)},
        {"wild rock takes the rock tint", wild, 30, 30, opaque(t.rock_tint, 0)},
        {"town rock is darkened ground", town, 30, 30, opaque(Level::darken(g, 0.1f), 0)},
        {"wood is darkened ground", wild, 40, 40, opaque(Level::darken(g, 0.12f), 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(texel(c.maps.mask_image(), c.i, c.j), c.want) << c.what;
}

// An absent s takes the path colour after that has been resolved, so d must be settled before s.
// In the second map d is not a colour and becomes #8a7048, and the unreadable s then takes that
// same value.
TEST(GroundMaps, ShoreAndRockDefaultsComeFromThePathColour) {
    const GroundMaps maps(mask_of({}), {{"d", "#102030"}}, {});
    EXPECT_EQ(maps.tints().s, Level::hex("#102030"));
    EXPECT_EQ(maps.tints().g, Level::hex("#5f8a3a"));
    const GroundMaps bad(mask_of({}), {{"g", nullptr}, {"d", true}, {"s", "grün"}}, {});
    EXPECT_EQ(bad.tints().g, Level::hex("#5f8a3a"));
    EXPECT_EQ(bad.tints().d, Level::hex("#8a7048"));
    EXPECT_EQ(bad.tints().s, Level::hex("#8a7048"));
}

// Puts n trees in row 10 from column 0, so n may be at most 64. The rock at (5, 20) and the road
// at (5, 30) are far enough from the trees to be read without any moss.
LevelMask with_trees(const int n) {
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (int i = 0; i < n; ++i) rows[10][size_t(i)] = 'T';
    rows[20][5] = '#';
    rows[30][5] = '=';
    return LevelMask(std::move(rows));
}

// The channels are road, rock, moss and leaves. Leaves need more than 40 trees and no town, hence
// the pair of 40 and 41. Moss fades with the distance to a tree: 1.6 − 0.55 = 1.05 is clamped to
// 255 at one cell, and 1.6 − 1.1 = 0.5 gives 128 at two. The leaf values 142 and 168 change if the
// texel hash changes.
TEST(GroundMaps, SplatWeights) {
    const GroundMaps forty(with_trees(40), LOOK, {});
    const GroundMaps leafy(with_trees(41), LOOK, {});
    const GroundMaps town(with_trees(41), LOOK, {.city = true});
    EXPECT_FALSE(forty.leafy());
    EXPECT_TRUE(leafy.leafy());
    EXPECT_FALSE(town.leafy());
    struct Case {
        const char* what;
        const GroundMaps& maps;
        int i, j;
        glm::ivec4 want;
    };
    const Case cases[] = {
        // moss = clamp(1.6 − 0.55 dt), leaves pinned from the texel hash
        {"beside a tree row", leafy, 20, 11, {0, 0, 255, 142}},
        {"two cells off", leafy, 3, 12, {0, 0, 128, 168}},
        {"forty trees drop no leaves", forty, 20, 11, {0, 0, 255, 0}},
        {"nor does the town", town, 20, 11, {0, 0, 255, 0}},
        {"a rock cell", leafy, 5, 20, {0, 255, 0, 0}},
        {"one from a rock", leafy, 6, 20, {0, 92, 0, 0}},
        {"a road cell has no moss", leafy, 5, 30, {255, 0, 0, 0}},
        {"far from everything", leafy, 50, 50, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::ivec4 got = texel(c.maps.splat_image(), c.i, c.j);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.want[k], 1) << c.what << " channel " << k;
    }
    EXPECT_TRUE(GroundMaps(with_trees(41), LOOK, {.on = false}).splat_image().empty());
}

// The bounds hold the water cells plus a margin of 2, with an exclusive end, cut to the map. Water
// from column 10 to 12 gives 10 − 2 = 8 and 12 + 1 + 2 = 15. Without water, or with a null mask,
// there are no bounds at all.
TEST(GroundMaps, WaterBounds) {
    EXPECT_EQ(GroundMaps(mask_of({{0, 0, '~'}}), LOOK, {}).water_bounds(), (GroundMaps::Bounds{0, 0, 3, 3}));
    EXPECT_EQ(GroundMaps(mask_of({{10, 20, '~'}, {12, 25, '~'}}), LOOK, {}).water_bounds(),
              (GroundMaps::Bounds{8, 18, 15, 28}));
    EXPECT_EQ(GroundMaps(mask_of({{63, 63, '~'}}), LOOK, {}).water_bounds(), (GroundMaps::Bounds{61, 61, 64, 64}));
    EXPECT_FALSE(GroundMaps(mask_of({}), LOOK, {}).water_bounds());
    EXPECT_FALSE(GroundMaps(LevelMask(nlohmann::json()), LOOK, {}).water_bounds());
}

// Cell (3, 2) covers pixels 12 to 15 across and 8 to 11 down. The first two checks are its
// opposite corners, the third is the pixel just past its right side.
TEST(GroundMaps, RoadsFillTheirCellsOfTheInfoPicture) {
    const GroundMaps maps(mask_of({{3, 2, '='}}), LOOK, {});
    const Image info = maps.info_image();
    ASSERT_EQ(info.width, 256);
    EXPECT_EQ(texel(info, 12, 8), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(texel(info, 15, 11), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(texel(info, 16, 11), glm::ivec4(0, 0, 0, 255));
}

int painted(const GroundMaps& maps) {
    int n = 0;
    for (int py = 0; py < 256; ++py)
        for (int px = 0; px < 256; ++px) n += maps.shadow_at(px, py);
    return n;
}

// Turns map units into shadow pixels, four to a unit. The cast to int cuts toward zero, so p must
// not be negative.
bool painted_at(const GroundMaps& maps, const glm::vec2 p) { return maps.shadow_at(int(p.x * 4), int(p.y * 4)); }

TEST(GroundMaps, CastSweepsTheFootprintAlongTheSun) {
    GroundMaps maps(mask_of({}), LOOK, {.shadows = false});
    // A height-4 tree's crown from 1.6 to 3.8: its last stamp lies ~2.97 from the foot, toward −x, −z.
    maps.cast(32, 32, 0.2f, 0.2f, 0, 1.6f, 3.8f);
    const glm::vec2 foot(32, 32), along = glm::normalize(glm::vec2(-0.4481f, -0.6400f));
    EXPECT_TRUE(painted_at(maps, foot + along * 2.97f));
    EXPECT_FALSE(painted_at(maps, foot + along * 3.4f)) << "nothing beyond the last stamp";
    EXPECT_FALSE(painted_at(maps, foot)) << "the foot itself is below the crown's span";
}

TEST(GroundMaps, ContactShadowsOnlyWithRealTimeShadows) {
    GroundMaps maps(mask_of({}), LOOK, {.shadows = true});
    maps.cast(20, 20, 1, 1, 0, 1.6f, 3.0f);
    EXPECT_EQ(painted(maps), 0) << "standing at 1.6 paints nothing";
    maps.cast(20, 20, 1, 1, 0, 0, 3.0f, true);
    // The footprint 1.15 times larger, unshifted: x from 18.85 to 21.15.
    EXPECT_TRUE(maps.shadow_at(75, 80));
    EXPECT_TRUE(maps.shadow_at(84, 80));
    EXPECT_FALSE(maps.shadow_at(74, 80));
    EXPECT_FALSE(maps.shadow_at(85, 80));
    EXPECT_EQ(painted(maps), 10 * 10);
}

TEST(GroundMaps, CastIsCutAtTheEdgesAndRefusesNothingToPaint) {
    GroundMaps maps(mask_of({}), LOOK, {.shadows = true});
    maps.cast(0, 0, 1, 1, 0, 0, 1, true);
    EXPECT_TRUE(maps.shadow_at(0, 0));
    // Only the quarter inside the map is painted: 1.15 × 4 = 4.6 pixels, which holds five centres
    // per axis.
    EXPECT_EQ(painted(maps), 5 * 5);
    maps.cast(-50, 30, 1, 1, 0, 0, 1);
    maps.cast(300, 300, 1, 1, 0, 0, 1);
    maps.cast(30, 30, 0, 1, 0, 0, 1);
    maps.cast(30, 30, 1, -1, 0, 0, 1);
    maps.cast(NAN, 30, 1, 1, 0, 0, 1);
    // The count is unchanged after casts that lie off the map, have a zero or negative size, or
    // sit at NaN. NaN fails ordinary comparisons, so it needs a test that rejects it explicitly or
    // by a negated condition.
    EXPECT_EQ(painted(maps), 5 * 5);
    // A width of 1e30 does not fit an int, so the span has to be cut to the picture before it is
    // converted. The depth is still 1, so only rows near 30 × 4 = 120 are painted.
    maps.cast(1e30f, 30, 1e30f, 1, 0, 0, 1e30f);
    EXPECT_TRUE(maps.shadow_at(0, 120)) << "an absurdly wide object still paints its rows, and only them";
    EXPECT_FALSE(maps.shadow_at(0, 200));
}

// The table holds linear colours. The full renderer gets them untouched, hence the exact
// comparison, and the compatibility renderer gets them converted to sRGB.
TEST(GroundMaps, ReferenceColoursAreSrgbOnTheCompatibilityRenderer) {
    const GroundMaps full(mask_of({}), LOOK, {});
    const GroundMaps compat(mask_of({}), LOOK, {.compat = true});
    EXPECT_EQ(full.reference(0), GroundMaps::GR_TEX[0].linear);
    EXPECT_NEAR(compat.reference(1).r, linear_to_srgb(0.8893f), 1e-6f);
}

}  // namespace
}  // namespace olg::game
