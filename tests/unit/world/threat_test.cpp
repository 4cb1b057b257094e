// Threat arrows stand on the rim of the screen shrunk by THREAT_PAD, toward the monster: none for
// one on the screen, and one behind the camera points to the side where it really stands.
#include "game/ui/threat.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/scene3d/camera3d.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using ui::T;

TEST(Threat, ArrowsPointTowardMonstersOffTheScreenIncludingOnesBehindTheCamera) {
    Camera3D cam;
    cam.set_viewport_size({1280, 720});
    cam.look_at_from_position({0.0f, 10.0f, 10.0f}, {0.0f, 0.0f, 0.0f});  // looking toward -z
    struct Case {
        const char* what;
        glm::vec3 p;
        float scale;
        bool arrow;
        int side;  // 1 right, -1 left, -2 up: the rim the arrow stands on; 3, -3 the right or left half
    };
    const Case cases[] = {
        {"in view", {0.0f, 1.0f, 0.0f}, 1.0f, false, 0},
        {"far to the right", {80.0f, 1.0f, 0.0f}, 1.0f, true, 1},
        {"far to the left", {-80.0f, 1.0f, 0.0f}, 1.0f, true, -1},
        {"far ahead, off the top", {0.0f, 1.0f, -200.0f}, 1.0f, true, -2},
        {"behind the camera, to its right", {12.0f, 1.0f, 24.0f}, 1.0f, true, 3},
        {"behind the camera, to its left", {-12.0f, 1.0f, 24.0f}, 1.0f, true, -3},
        {"far right at interface scale 2", {80.0f, 1.0f, 0.0f}, 2.0f, true, 1},
    };
    for (const Case& c : cases) {
        const glm::vec2 size = glm::vec2(1280.0f, 720.0f) / c.scale;
        const std::optional<Threat::Arrow> a = Threat::arrow_of(cam, size, c.scale, c.p);
        ASSERT_EQ(a.has_value(), c.arrow) << c.what;
        if (!a) continue;
        EXPECT_NEAR(glm::length(a->d), 1.0f, 1e-4f) << c.what;
        const float pad = T::THREAT_PAD;
        switch (c.side) {
            case 1: EXPECT_NEAR(a->at.x, size.x - pad, 0.01f) << c.what; EXPECT_GT(a->d.x, 0.0f) << c.what; break;
            case -1: EXPECT_NEAR(a->at.x, pad, 0.01f) << c.what; EXPECT_LT(a->d.x, 0.0f) << c.what; break;
            case -2: EXPECT_NEAR(a->at.y, pad, 0.01f) << c.what; EXPECT_LT(a->d.y, 0.0f) << c.what; break;
            case 3: EXPECT_GT(a->at.x, size.x * 0.5f + 100.0f) << c.what; EXPECT_GT(a->d.x, 0.0f) << c.what; break;
            case -3: EXPECT_LT(a->at.x, size.x * 0.5f - 100.0f) << c.what; EXPECT_LT(a->d.x, 0.0f) << c.what; break;
            default: break;
        }
        EXPECT_GE(a->at.x, pad - 0.01f) << c.what;
        EXPECT_LE(a->at.x, size.x - pad + 0.01f) << c.what;
        EXPECT_GE(a->at.y, pad - 0.01f) << c.what;
        EXPECT_LE(a->at.y, size.y - pad + 0.01f) << c.what;
    }
}

TEST(Threat, APointStraightBehindOnTheCentreGetsNoArrowAndNeverANaN) {
    Camera3D cam;
    cam.set_viewport_size({1280, 720});
    cam.look_at_from_position({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(Threat::arrow_of(cam, {1280, 720}, 1.0f, {0.0f, 0.0f, 20.0f}).has_value());
    EXPECT_FALSE(Threat::arrow_of(cam, {1280, 720}, 1.0f, {0.0f, 0.0f, 10.0f}).has_value()) << "on the camera itself";
    const auto side = Threat::arrow_of(cam, {1280, 720}, 0.0f, {0.0f, 30.0f, 10.01f});
    if (side) {
        EXPECT_TRUE(std::isfinite(side->at.x) && std::isfinite(side->at.y));
    }
}

}  // namespace
}  // namespace olg::game
