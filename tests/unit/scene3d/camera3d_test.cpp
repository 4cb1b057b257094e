/*
 * Checks the camera's mapping between world and screen, its view volume, how the current camera is
 * chosen and which lens settings it takes. The fixture hangs a camera under a moved and scaled
 * parent and aims it in world space at the origin, so results that ignored the parent would miss
 * the expected points.
 */
#include "engine/scene3d/camera3d.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "expect_vec.h"

namespace olg {
namespace {

using test::expect_near;

class CameraTest : public testing::Test {
protected:
    void SetUp() override {
        parent_.set_position({3, 0, -2});
        parent_.set_scale({2, 2, 2});  // a scaled parent must not scale the view
        cam_ = parent_.make_child<Camera3D>();
        cam_->set_fov(50);
        cam_->set_viewport_size({1280, 720});
        cam_->look_at_from_position({0, 8, 14}, {0, 0, 0});
    }
    Node3D parent_;
    Camera3D* cam_ = nullptr;
};

TEST_F(CameraTest, TargetProjectsToTheCentreOfTheView) {
    const glm::vec2 p = cam_->world_to_screen({0, 0, 0});
    EXPECT_NEAR(p.x, 640.0f, 0.01f);
    EXPECT_NEAR(p.y, 360.0f, 0.01f);
}

TEST_F(CameraTest, UpInTheWorldIsUpOnTheScreenAndRightIsRight) {
    const glm::vec2 centre = cam_->world_to_screen({0, 0, 0});
    // Screen y grows downwards, so a higher point has a smaller y.
    EXPECT_LT(cam_->world_to_screen({0, 1, 0}).y, centre.y);
    EXPECT_GT(cam_->world_to_screen({1, 0, 0}).x, centre.x);
}

TEST_F(CameraTest, ScreenPointAtADepthProjectsBackToTheSamePoint) {
    const glm::vec2 points[] = {{0, 0}, {1279, 719}, {100, 600}, {640, 360}, {1000, 20}};
    const float depths[] = {0.5f, 3.0f, 40.0f};
    for (const glm::vec2 p : points) {
        for (const float depth : depths) {
            // Goes from screen to world and back at several depths; the tolerance of 0.05 is in
            // pixels.
            const glm::vec3 w = cam_->screen_to_world(p, depth);
            const glm::vec2 back = cam_->world_to_screen(w);
            EXPECT_NEAR(back.x, p.x, 0.05f);
            EXPECT_NEAR(back.y, p.y, 0.05f);
            // The ray from the screen point passes through the world point.
            const glm::vec3 dir = cam_->screen_ray_direction(p);
            const glm::vec3 to = glm::normalize(w - cam_->screen_ray_origin(p));
            expect_near(dir, to, 1e-3f);
        }
    }
}

TEST_F(CameraTest, RayThroughTheCentreHitsTheGroundAtTheTarget) {
    const glm::vec3 o = cam_->screen_ray_origin({640, 360});
    const glm::vec3 d = cam_->screen_ray_direction({640, 360});
    // Solves o.y + t * d.y = 0 for the ground plane. The eye is at height 8 and looks down, so d.y
    // is negative and t positive.
    const float t = -o.y / d.y;
    expect_near(o + d * t, {0, 0, 0}, 1e-3f);
}

TEST_F(CameraTest, PointsBehindTheCameraAreToldApart) {
    EXPECT_FALSE(cam_->is_behind({0, 0, 0}));
    // The eye is at z 14 and looks towards smaller z, so z 20 lies behind it.
    EXPECT_TRUE(cam_->is_behind({0, 9, 20}));
    // A point behind projects mirrored: to the left for a point to the right behind the eye.
    const glm::vec2 p = cam_->world_to_screen({5, 9, 20});
    EXPECT_LT(p.x, 640.0f);
}

TEST_F(CameraTest, FrustumHoldsWhatIsOnScreenOnly) {
    const Frustum f = cam_->frustum();
    EXPECT_TRUE(f.contains({0, 0, 0}));
    EXPECT_FALSE(f.contains({0, 0, 100}));   // behind
    EXPECT_FALSE(f.contains({500, 0, 0}));   // far off to the side
    // Boxes are given as a corner and a size, so this one spans -1 to 1 on each axis.
    EXPECT_TRUE(f.intersects({{-1, -1, -1}, {2, 2, 2}}));
    EXPECT_FALSE(f.intersects({{200, 0, 0}, {1, 1, 1}}));
    // A long wall crossing the whole view from outside both sides still intersects.
    EXPECT_TRUE(f.intersects({{-500, 0, -1}, {1000, 1, 1}}));
}

TEST(Camera3D, CurrentIsTheOneMadeCurrentLast) {
    Camera3D a, b;
    EXPECT_FALSE(a.is_current());
    a.make_current();
    b.make_current();
    // The order number grows with later make_current() calls, so the highest one marks the latest
    // camera.
    EXPECT_GT(b.current_order(), a.current_order());
    b.clear_current();
    EXPECT_FALSE(b.is_current());
}

TEST(Camera3D, BadClipPlanesAreRefused) {
    Camera3D c;
    // A negative near plane and a far plane closer than the near one leave the old values in
    // place, whereas the field of view is clamped to 179.
    c.set_near(-1);
    c.set_far(0.01f);
    EXPECT_FLOAT_EQ(c.near(), 0.05f);
    EXPECT_FLOAT_EQ(c.far(), 4000.0f);
    c.set_fov(500);
    EXPECT_FLOAT_EQ(c.fov(), 179.0f);
}

}  // namespace
}  // namespace olg
