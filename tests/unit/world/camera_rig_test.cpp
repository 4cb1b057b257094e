/*
 * Checks the camera that follows the hero: its offset for a zoom and a window size, its easing
 * towards a moving hero, and the point where a ray meets the ground. The offset sets where the eye
 * stands from the hero, and snap and step move eye and target together, so the angle of view never
 * turns.
 */
#include "game/world/camera_rig.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace olg::game {
namespace {

// The factor is the square root of height over width, held between 1 and 1.6, times the zoom. For
// 1080 by 1920 it is 4/3, and with zoom 0.6 it is 0.8.
TEST(CameraRig, PortraitPullsBackByTheAspectUpToTheCap) {
    struct Case {
        glm::vec2 viewport;
        float zoom, k;
    };
    const Case cases[] = {
        {{1280, 720}, 1.0f, 1.0f},
        {{720, 720}, 1.0f, 1.0f},
        {{1080, 1920}, 1.0f, 4.0f / 3.0f},  // 9:16
        {{1080, 1920}, 0.6f, 0.8f},
        {{390.625f, 1000}, 1.0f, 1.6f},     // 1 / 1.6²
        {{200, 1000}, 1.0f, 1.6f},
        {{100, 0}, 1.0f, 1.0f},              // no height counts as 1 px
    };
    for (const auto& c : cases) {
        // Zoom 1 without pull-back gives 13 up and 10.5 back.
        const glm::vec3 off = CameraRig::offset(c.zoom, c.viewport);
        EXPECT_NEAR(off.y, 13.0f * c.k, 1e-4f) << c.viewport.x << "x" << c.viewport.y;
        EXPECT_NEAR(off.z, 10.5f * c.k, 1e-4f) << c.viewport.x << "x" << c.viewport.y;
        EXPECT_EQ(off.x, 0.0f);
    }
}

TEST(CameraRig, SnapStandsOverTheHeroAndStepEasesWithAFixedViewDirection) {
    CameraRig rig;
    const glm::vec2 vp{1280, 720};
    // Sets the place without easing; step below needs it as a start.
    rig.snap({10, 20}, 1.0f, vp);
    EXPECT_EQ(rig.eye(), glm::vec3(10, 13, 30.5f));
    EXPECT_EQ(rig.target(), glm::vec3(10, 1, 20));
    const glm::vec3 dir = glm::normalize(rig.target() - rig.eye());
    rig.step(0.1, {14, 20}, 1.0f, vp);
    // The easing rate is 6 per second: 0.1 s covers about 45% of the way, so x goes from 10 to
    // about 11.8.
    const float f = 1.0f - std::exp(-0.6f);
    EXPECT_NEAR(rig.eye().x, 10 + 4 * f, 1e-4f);
    const glm::vec3 dir2 = glm::normalize(rig.target() - rig.eye());
    EXPECT_NEAR(glm::length(dir - dir2), 0.0f, 1e-5f);
    for (int i = 0; i < 200; ++i) rig.step(0.1, {14, 20}, 1.0f, vp);
    EXPECT_NEAR(rig.eye().x, 14.0f, 1e-3f);
}

// A ray that is level, or falls by only 0.00005, gives no point, which avoids a hit extremely far
// away. The result's second value is the map's y.
TEST(CameraRig, GroundHitOnlyForRaysPointingDown) {
    const auto hit = CameraRig::ground_hit({0, 10, 0}, glm::normalize(glm::vec3(1, -1, 0)));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->x, 10.0f, 1e-4f);
    EXPECT_NEAR(hit->y, 0.0f, 1e-4f);
    EXPECT_FALSE(CameraRig::ground_hit({0, 10, 0}, {1, 0, 0}));
    EXPECT_FALSE(CameraRig::ground_hit({0, 10, 0}, {1, -0.00005f, 0}));
    EXPECT_FALSE(CameraRig::ground_hit({0, -1, 0}, {0, -1, 0})) << "the ground behind the ray";
    EXPECT_EQ(CameraRig::clamp_zoom(0.1f), 0.6f);
    EXPECT_EQ(CameraRig::clamp_zoom(9.0f), 1.6f);
}

}  // namespace
}  // namespace olg::game
