/*
 * Pins down how Level turns data into colours, from a bare value or a look's key, and how its
 * colour arithmetic treats alpha. One colour is also spelt out in channels, so a mistake shared by
 * hex and col would still show.
 */
#include <gtest/gtest.h>

#include "game/world/level.h"

namespace olg::game {
namespace {

struct ColCase {
    const char* what;
    nlohmann::json value;
    glm::vec4 want;
};

TEST(LevelCol, ReadsTextsAndNumbersAndFallsBackOnAnythingElse) {
    const glm::vec4 def = Level::hex("#5f8a3a");
    const glm::vec4 sky = Level::hex("#8eb4d8");
    // 9352408 is 0x8eb4d8, as 142 * 65536 + 180 * 256 + 216, so the first four rows spell one
    // colour. 1e300 fits no 64-bit integer; the wanted colour is that of the largest signed one,
    // whose low 24 bits are all ones.
    const ColCase cases[] = {
        {"a whole number is 0xRRGGBB", 9352408, sky},
        {"the same as a float", 9352408.0, sky},
        {"its text code", "#8eb4d8", sky},
        {"text without the hash", "8eb4d8", sky},
        {"null takes the default", nullptr, def},
        {"a flag is no colour", true, def},
        {"a list is no colour", nlohmann::json::array({1, 2, 3}), def},
        {"an object is no colour", nlohmann::json::object(), def},
        {"a text naming no colour", "зелёный", def},
        {"a huge number keeps its low bits", 1e300, Level::rgb(0x7fffffffffffffff)},
    };
    for (const ColCase& c : cases) {
        const glm::vec4 got = Level::col(c.value, def);
        EXPECT_EQ(got, c.want) << c.what;
    }
    const glm::vec4 want(142 / 255.0f, 180 / 255.0f, 216 / 255.0f, 1.0f);
    EXPECT_EQ(Level::col(nlohmann::json(9352408), def), want);
}

TEST(LevelCol, ReadsALookKeyWithItsDefault) {
    const nlohmann::json look = {{"g", "#102030"}, {"d", false}};
    const glm::vec4 def = Level::hex("#8a7048");
    EXPECT_EQ(Level::col(look, "g", def), Level::hex("#102030"));
    EXPECT_EQ(Level::col(look, "d", def), def);
    EXPECT_EQ(Level::col(look, "missing", def), def);
    EXPECT_EQ(Level::col(nlohmann::json("not a look"), "g", def), def);
}

TEST(LevelCol, ColourArithmeticLeavesAlphaAlone) {
    // The alphas differ on purpose: blending them would give 0.75, while mix has to keep the first
    // argument's 0.5.
    const glm::vec4 a(0.2f, 0.4f, 0.6f, 0.5f), b(1.0f, 0.0f, 0.6f, 1.0f);
    EXPECT_EQ(Level::mix(a, b, 0.5f), glm::vec4(0.6f, 0.2f, 0.6f, 0.5f));
    const glm::vec4 d = Level::darken(a, 0.5f);
    EXPECT_FLOAT_EQ(d.r, 0.1f);
    EXPECT_FLOAT_EQ(d.a, 0.5f);
    // Lightening goes part of the way to 1: 0.6 + (1 - 0.6) * 0.5 = 0.8.
    const glm::vec4 l = Level::lighten(a, 0.5f);
    EXPECT_FLOAT_EQ(l.b, 0.8f);
    EXPECT_FLOAT_EQ(l.a, 0.5f);
}

}  // namespace
}  // namespace olg::game
