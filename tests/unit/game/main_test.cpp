#include "game/main.h"

#include <gtest/gtest.h>

namespace olg::game {
namespace {

TEST(Main, InterfaceScaleTakesPhoneDpiAndStaysWithinOneToFour) {
    struct Case {
        float screen_scale, dpi;
        bool mobile;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 480.0f, true, 3.0f},   // a phone: DPI / 160 beats its scale
        {5.0f, 96.0f, false, 4.0f},   // capped
        {0.5f, 96.0f, false, 1.0f},   // floored
        {2.0f, 480.0f, false, 2.0f},  // a desktop ignores the DPI
        {2.0f, 160.0f, true, 2.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Main::interface_scale(c.screen_scale, c.dpi, c.mobile), c.expected)
            << c.screen_scale << " " << c.dpi << " " << c.mobile;
}

}  // namespace
}  // namespace olg::game
