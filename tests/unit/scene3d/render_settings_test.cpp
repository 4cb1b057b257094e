/*
 * Checks that clamped() brings render settings into the supported range and leaves the fields
 * without a limit alone.
 */
#include "engine/scene3d/render_settings.h"

#include <gtest/gtest.h>

namespace olg {
namespace {

TEST(RenderSettings, ClampedHoldsScaleInRangeAndRoundsMsaaDownToASupportedCount) {
    struct Case {
        float scale;
        int msaa;
        float want_scale;
        int want_msaa;
    };
    // Scale is held between 0.25 and 2. Sample counts go down to the nearest of 1, 2 and 4, so 3
    // becomes 2 and 16 becomes 4; zero and negative counts become 1.
    const Case cases[] = {
        {1.0f, 1, 1.0f, 1},  {0.1f, 0, 0.25f, 1}, {3.0f, -2, 2.0f, 1},
        {0.6f, 2, 0.6f, 2},  {1.0f, 3, 1.0f, 2},  {1.0f, 4, 1.0f, 4},  {1.0f, 16, 1.0f, 4},
    };
    for (const Case& c : cases) {
        const RenderSettings s = clamped({.scale = c.scale, .msaa = c.msaa});
        EXPECT_FLOAT_EQ(s.scale, c.want_scale) << c.scale;
        EXPECT_EQ(s.msaa, c.want_msaa) << c.msaa;
    }
}

TEST(RenderSettings, ClampedKeepsTheOtherFields) {
    const RenderSettings s =
        clamped({.scale = 5.0f, .upscale = Upscale::fsr1, .sharpness = 1.5f, .hdr = false, .shadow_map_size = 512});
    EXPECT_EQ(s.upscale, Upscale::fsr1);
    EXPECT_FLOAT_EQ(s.sharpness, 1.5f);
    EXPECT_FALSE(s.hdr);
    EXPECT_EQ(s.shadow_map_size, 512);
}

}  // namespace
}  // namespace olg
