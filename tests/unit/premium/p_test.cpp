/*
 * Checks the lookups by tier number against literal values on both sides of the valid range, then
 * pins a few constants and the width limit for phones.
 */
#include "ui/premium/p.h"

#include <gtest/gtest.h>

namespace olg::ui {
namespace {

TEST(PTest, LookupsClampTiersAndKeepTierZeroApart) {
    struct Case {
        int n;
        Color col;
        std::string_view roman, tier_name, quality;
    };
    // The rows cover both ends of the range. Numbers of 0 and below give empty strings and the
    // separate TIER_NONE colour, while 7 and 9 give the same row as 5.
    const Case cases[] = {
        {-3, P::TIER_NONE, "", "", ""},
        {0, P::TIER_NONE, "", "", ""},
        {1, Color::hex("#A3ACB8"), "I", "Деревенское", "Кривое"},
        {4, Color::hex("#E8B04A"), "IV", "Королевское", "Отменное"},
        {5, Color::hex("#EF5B4C"), "V", "Легендарное", "Шедевр"},
        {7, Color::hex("#EF5B4C"), "V", "Легендарное", "Шедевр"},
        {9, Color::hex("#EF5B4C"), "V", "Легендарное", "Шедевр"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::tier_col(c.n), c.col) << c.n;
        EXPECT_EQ(P::tier_roman(c.n), c.roman) << c.n;
        EXPECT_EQ(P::tier_name(c.n), c.tier_name) << c.n;
        EXPECT_EQ(P::quality_name(c.n), c.quality) << c.n;
    }
}

TEST(PTest, SoftGoldIsGoldAtAlphaPointThirtyEightAndTierColoursAreTheGames) {
    EXPECT_EQ(P::GOLD_SOFT, P::GOLD.with_alpha(0.38f));
    EXPECT_EQ(P::TIER_COL, T::TIER);
}

TEST(PTest, TheStageIsAPhoneByItsWidthAlone) {
    // The limit is exclusive: 899 still counts as a phone and 900 no longer does.
    EXPECT_TRUE(P::is_phone(899));
    EXPECT_FALSE(P::is_phone(900));
}

}  // namespace
}  // namespace olg::ui
