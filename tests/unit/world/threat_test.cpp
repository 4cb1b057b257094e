// Threat arrows stand on the rim of the screen shrunk by THREAT_PAD, toward the monster: none for
// one on the screen, and one behind the camera points to the side where it really stands.
#include "game/ui/threat.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/scene3d/camera3d.h"
#include "game/world/actor.h"
#include "game/world/room_view.h"
#include "game/world/world_model.h"
#include "tests/support/scratch_dir.h"
#include "ui/t.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

// The table runs every row against one fixed camera, so a row differs just in the monster's point
// and the interface scale. A row with `arrow` false must give an empty optional; its `side` of 0
// is not read.
TEST(Threat, ArrowsPointTowardMonstersOffTheScreenIncludingOnesBehindTheCamera) {
    Camera3D cam;
    cam.set_viewport_size({1280, 720});
    // The camera sits at height 10 and looks 45° down, with +x to its right. The point (12, 1, 24)
    // is (12, -9, 14) from it, and along the view direction (0, -0.707, -0.707) that is about
    // -3.5, so it is behind although its x is to the right. Dividing by that negative depth would
    // mirror it to the left.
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
        // The arrow is placed in interface units, so at scale 2 the 1280 × 720 window becomes 640
        // × 360 and the right rim is at 640 minus the pad.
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
            // An arrow for a monster behind may stand on the bottom rim or a side one, so these
            // two rows check just the half of the screen, with a margin of 100: at scale 1, x
            // beyond 740 or below 540.
            case 3: EXPECT_GT(a->at.x, size.x * 0.5f + 100.0f) << c.what; EXPECT_GT(a->d.x, 0.0f) << c.what; break;
            case -3: EXPECT_LT(a->at.x, size.x * 0.5f - 100.0f) << c.what; EXPECT_LT(a->d.x, 0.0f) << c.what; break;
            default: break;
        }
        // Whichever rim was chosen, the arrow has to lie inside the padded rectangle; 0.01 allows
        // for float rounding.
        EXPECT_GE(a->at.x, pad - 0.01f) << c.what;
        EXPECT_LE(a->at.x, size.x - pad + 0.01f) << c.what;
        EXPECT_GE(a->at.y, pad - 0.01f) << c.what;
        EXPECT_LE(a->at.y, size.y - pad + 0.01f) << c.what;
    }
}

// Both refused points lie on the camera's axis, so they have no sideways part to aim along, and
// normalising a zero vector would give NaN.
TEST(Threat, APointStraightBehindOnTheCentreGetsNoArrowAndNeverANaN) {
    Camera3D cam;
    cam.set_viewport_size({1280, 720});
    cam.look_at_from_position({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(Threat::arrow_of(cam, {1280, 720}, 1.0f, {0.0f, 0.0f, 20.0f}).has_value());
    EXPECT_FALSE(Threat::arrow_of(cam, {1280, 720}, 1.0f, {0.0f, 0.0f, 10.0f}).has_value()) << "on the camera itself";
    // The point is 30 above the camera and 0.01 behind its plane, with a scale of zero as well.
    // Having an arrow or not are both accepted; if there is one, its position must be finite.
    const auto side = Threat::arrow_of(cam, {1280, 720}, 0.0f, {0.0f, 30.0f, 10.01f});
    if (side) {
        EXPECT_TRUE(std::isfinite(side->at.x) && std::isfinite(side->at.y));
    }
}

TEST(Threat, OnlyMonstersAfterThePlayersHeroAndOutOfSightGetArrowsAndNoneIndoors) {
    // Locals are destroyed in reverse order, so the clock and the recorder, declared before the
    // model, outlive it.
    ManualClock clock;
    ClockScope scope{clock};
    test::RecordingOut out;
    olg::test::ScratchDir dir;
    WorldModel model(out, test::catalogue(), "h1", WorldModel::Options{.save_path = dir.file("at.json")});
    SceneTree tree;
    auto* view = tree.root()->make_child<RoomView>();
    auto* cam = tree.root()->make_child<Camera3D>();
    cam->set_viewport_size({1280, 720});
    cam->look_at_from_position({32.0f, 10.0f, 42.0f}, {32.0f, 0.0f, 32.0f});
    model.enter_scene("land:les", {32, 32}, 0);
    // Rows 2 and 3 stand off the left side, so they would add arrows if the hero's id or the
    // monster's state were ignored. Row 1 is after the hero but visible. That leaves rows 0 and 4.
    model.on_msg({{"t", "room"}, {"scene", "land:les"}, {"me", "h1"}, {"who", json::array()},
                  {"mon", json::array({json::array({0, 32, 60, 0, 2, "h1", 30}),     // behind the camera, after me
                                       json::array({1, 32, 32, 0, 4, "h1", 30}),     // in view, after me
                                       json::array({2, 4, 32, 0, 2, "h2", 30}),      // off screen, after another
                                       json::array({3, 4, 30, 0, 0, "", 30}),        // off screen, idle
                                       json::array({4, 60, 32, 0, 4, "h1", 30})})}}); // off screen right, after me
    for (int i = 0; i < 3; ++i) {
        view->sync(model, nullptr, json::object(), nullptr);
        tree.frame(0.05);
    }
    const std::vector<Threat::Arrow> arrows = Threat::arrows_for(model, *view, *cam, {1280, 720}, 1.0f);
    // The assertion stops the test before the indexing below. The arrows come in the order of the
    // rows: the monster behind first, then the one on the right.
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_GT(arrows[0].at.y, 360.0f) << "the one behind points down the screen, toward it";
    EXPECT_NEAR(arrows[1].at.x, 1280.0f - T::THREAT_PAD, 0.01f);
    // The monsters and the camera are unchanged here; a non-empty `in_door` alone must empty the
    // list.
    model.in_door = "shop";
    EXPECT_TRUE(Threat::arrows_for(model, *view, *cam, {1280, 720}, 1.0f).empty());
}

}  // namespace
}  // namespace olg::game
