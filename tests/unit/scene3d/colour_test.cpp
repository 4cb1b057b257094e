/*
 * Checks colour conversion between sRGB and linear light, and the reading of colours from hex text
 * and whole numbers. The results are floats from 0 to 1, so the cases scale by 255 to compare with
 * bytes.
 */
#include "engine/scene3d/colour.h"

#include <gtest/gtest.h>

namespace olg {
namespace {

TEST(Colour, SrgbLinearisesOnTheStandardCurve) {
    // 0.04045 is where the curve's straight part meets its power part; 0.02 lies on the straight
    // part, hence the division by 12.92.
    const struct {
        float srgb, linear;
    } cases[] = {{0.0f, 0.0f}, {0.04045f, 0.0031308f}, {0.5f, 0.21404f}, {1.0f, 1.0f}, {0.02f, 0.02f / 12.92f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(srgb_to_linear(c.srgb), c.linear, 1e-5f) << c.srgb;
        EXPECT_NEAR(linear_to_srgb(c.linear), c.srgb, 1e-4f) << c.srgb;
    }
}

TEST(Colour, LinearisingLeavesAlphaAndCarriesBrightChannelsOnTheCurve) {
    const glm::vec4 c = srgb_to_linear(glm::vec4(0.5f, 1.0f, 2.4f, 0.3f));
    EXPECT_FLOAT_EQ(c.a, 0.3f);
    EXPECT_GT(c.b, 2.4f);
    EXPECT_NEAR(linear_to_srgb(c.b), 2.4f, 1e-4f);
}

TEST(Colour, HexTextsReadInTheirThreeForms) {
    EXPECT_EQ(colour_from_hex("#ff0000"), glm::vec4(1, 0, 0, 1));
    // The last pair is alpha: hex 80 is 128.
    EXPECT_EQ(colour_from_hex("00ff0080"), glm::vec4(0, 1, 0, 128.0f / 255.0f));
    EXPECT_EQ(colour_from_hex("#fff"), glm::vec4(1, 1, 1, 1));
    const glm::vec4 c = colour_from_hex("#5f8a3a");
    EXPECT_NEAR(c.r * 255.0f, 95.0f, 1e-3f);
    EXPECT_NEAR(c.g * 255.0f, 138.0f, 1e-3f);
    EXPECT_NEAR(c.b * 255.0f, 58.0f, 1e-3f);
}

TEST(Colour, NonColourTextsAreRefused) {
    for (const char* bad : {"", "#", "#12", "#12345", "#gg0000", "red", "#1234567"}) {
        EXPECT_FALSE(parse_hex_colour(bad).has_value()) << bad;
    }
    // Text that cannot be read falls back to opaque black.
    EXPECT_EQ(colour_from_hex("nope"), glm::vec4(0, 0, 0, 1));
}

TEST(Colour, WholeNumberGivesTheSameColourAsItsHexText) {
    // Red sits in the highest byte: 142 * 65536 + 180 * 256 + 216 = 9352408.
    const glm::vec4 n = colour_from_rgb_int(9352408);
    EXPECT_NEAR(n.r * 255.0f, 142.0f, 1e-3f);
    EXPECT_NEAR(n.g * 255.0f, 180.0f, 1e-3f);
    EXPECT_NEAR(n.b * 255.0f, 216.0f, 1e-3f);
    EXPECT_EQ(n, colour_from_hex("#8eb4d8"));
}

}  // namespace
}  // namespace olg
