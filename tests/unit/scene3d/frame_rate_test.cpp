#include "engine/scene3d/frame_rate.h"

#include <gtest/gtest.h>

namespace olg {
namespace {

TEST(FrameRate, ReportsFramesOverEachWholeSecond) {
    FrameRate rate;
    int64_t now = 5000;
    rate.tick_at(now);
    EXPECT_DOUBLE_EQ(rate.fps(), 0.0) << "nothing known before a second has passed";
    for (int i = 0; i < 20; ++i) rate.tick_at(now += 50);
    EXPECT_DOUBLE_EQ(rate.fps(), 20.0);
    // A stall: one frame after two seconds reads as half a frame per second.
    rate.tick_at(now += 2000);
    EXPECT_DOUBLE_EQ(rate.fps(), 0.5);
    EXPECT_EQ(rate.frames(), 22u);
}

}  // namespace
}  // namespace olg
