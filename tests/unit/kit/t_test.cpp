/*
 * Pins the values and lookup rules of T, the shared table of interface colours, sizes and
 * form-factor tests. Most cases probe an edge: tiers out of range, views just on either side of a
 * threshold, and keys the tables lack. The palette entries are mutable statics, so a value written
 * by one test can be seen by the next in the same process.
 */
#include "ui/t.h"

#include <gtest/gtest.h>

namespace olg::ui {
namespace {

TEST(TTest, TierClampsToOneThroughFive) {
    // Below 1 the first tier's colour is used and above 5 the fifth's, so -7 equals 1 and 99
    // equals 5.
    const struct {
        int tier;
        const char* colour;
    } cases[] = {{-7, "#A3ACB8"}, {0, "#A3ACB8"}, {1, "#A3ACB8"}, {2, "#5B95E6"}, {3, "#B07AEB"},
                 {4, "#E8B04A"},  {5, "#EF5B4C"}, {6, "#EF5B4C"}, {99, "#EF5B4C"}};
    for (const auto& c : cases) EXPECT_EQ(T::tier(c.tier), Color::hex(c.colour)) << c.tier;
}

TEST(TTest, TierInkIsTheDarkerMoreSaturatedTierColour) {
    const struct {
        int tier;
        const char* ink;
    } cases[] = {{0, "#525D6B"}, {1, "#525D6B"}, {2, "#1B4885"}, {3, "#5A2F88"}, {4, "#875C10"}, {5, "#8B1B10"},
                 {9, "#8B1B10"}};
    for (const auto& c : cases) {
        // Compared as 8-bit channels, so tiny float differences in a computed colour do not
        // matter.
        EXPECT_EQ(T::tier_ink(c.tier).to_rgba8(), Color::hex(c.ink).to_rgba8()) << c.tier;
        EXPECT_EQ(T::tier_ink(c.tier).a, 1.0f);
    }
}

TEST(TTest, FormFactorThresholdsAtTheirEdges) {
    // The cases fit these rules: a phone is narrower than 900 or lower than 600, and land is a
    // phone whose width is more than 1.2 times its height. 800x666 gives 1.201 and is land,
    // 800x667 gives 1.199 and is not; 1000x800 gives 1.25 but is no phone, so it is not land
    // either.
    const struct {
        glm::vec2 view;
        bool phone, land;
    } cases[] = {
        {{900, 600}, false, false},  {{899, 2000}, true, false}, {{1920, 599}, true, true},
        {{1000, 800}, false, false}, {{800, 666}, true, true},   {{800, 667}, true, false},
        {{700, 700}, true, false},   {{1280, 720}, false, false}, {{390, 844}, true, false},
        {{844, 390}, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(T::is_phone(c.view), c.phone) << c.view.x << "x" << c.view.y;
        EXPECT_EQ(T::is_land(c.view), c.land) << c.view.x << "x" << c.view.y;
    }
}

TEST(TTest, UseLeavesTheOnePaletteWhateverTheName) {
    for (const char* name : {"", "walnut", "какая-то"}) {
        // Wrong colours are written first in each round, so the checks pass only if use() itself
        // puts the palette back.
        T::INK = Color(0, 0, 0);
        T::SHADE = Color(1, 0, 0, 1);
        T::SKIN = Color(0.5f, 0.5f, 0.5f);
        T::use(name);
        EXPECT_EQ(T::INK, Color::hex("#3a2616")) << name;
        EXPECT_EQ(T::SHADE, Color(0.165f, 0.102f, 0.055f, 0.55f)) << name;
        EXPECT_EQ(T::SKIN, Color(1, 1, 1)) << name;
        EXPECT_EQ(T::READY, Color(1.0f, 0.81f, 0.42f, 0.85f)) << name;
    }
}

// Reads a shared static, so it holds only while nothing run earlier in the process has left an
// inset there.
TEST(TTest, SafeAreaIsZeroBeforeTheHudLaysOut) { EXPECT_EQ(T::SAFE, Margins()); }

TEST(TTest, KeyedTablesFallBackAsStated) {
    EXPECT_EQ(T::mark("frost"), Color::hex("#59c2ff"));
    // A missing key gives the table's stated fallback, here the ink colour; further down an
    // unknown map sign takes the colour of "." and an unknown rune turns white.
    EXPECT_EQ(T::mark("holy"), T::INK);
    EXPECT_EQ(T::mm("~"), Color::hex("#3a6a7a"));
    EXPECT_EQ(T::mm("@"), T::mm("."));
    EXPECT_EQ(T::rune_col("zeal"), Color(1.0f, 0.72f, 0.25f));
    EXPECT_EQ(T::rune_col("luck"), Color::white());
    EXPECT_EQ(T::rune_name("shield"), "Руна щита");
    EXPECT_EQ(T::rune_name("luck"), "Руна");
    // The flag asks for the lower-case form of the name.
    EXPECT_EQ(T::rune_name("luck", true), "руна");
    EXPECT_EQ(T::zone("red"), Color::hex("#d0503c"));
    EXPECT_EQ(T::zone("green"), T::ZONE_NONE);
    // Both 0 and 4 have no colour of their own and fall back to the one for other names.
    EXPECT_EQ(T::name_rist(0), T::NAME_OTH);
    EXPECT_EQ(T::name_rist(2), Color::hex("#c79bff"));
    EXPECT_EQ(T::name_rist(4), T::NAME_OTH);
}

}  // namespace
}  // namespace olg::ui
