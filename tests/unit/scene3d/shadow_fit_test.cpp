#include "engine/scene3d/shadow_fit.h"

#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/light3d.h"

namespace olg {
namespace {

const glm::vec3 kSun = glm::normalize(glm::vec3(-0.3531f, -0.7880f, -0.5043f));

class ShadowFitTest : public testing::Test {
protected:
    void SetUp() override {
        camera_.set_fov(50);
        camera_.set_viewport_size({1280, 720});
        camera_.look_at_from_position({32, 12, 45}, {32, 1, 32});
        settings_.enabled = true;
        settings_.max_distance = 35;
        settings_.mode = ShadowMode::two_splits;
        settings_.split = 0.4f;
    }
    // The view's slice between two depths, in world space.
    std::vector<glm::vec3> slice(float near_d, float far_d) const {
        std::vector<glm::vec3> out;
        Transform3D eye = camera_.global_transform();
        const float t = std::tan(glm::radians(camera_.fov()) * 0.5f);
        for (const float d : {near_d, far_d})
            for (const float sx : {-1.0f, 1.0f})
                for (const float sy : {-1.0f, 1.0f}) out.push_back(eye.xform({sx * d * t * 16.0f / 9.0f, sy * d * t, -d}));
        return out;
    }
    Camera3D camera_;
    DirectionalShadow settings_;
};

TEST_F(ShadowFitTest, EachCascadeHoldsItsSliceOfTheView) {
    const ShadowFit fit = fit_shadow(camera_, kSun, settings_, 2048, {});
    ASSERT_EQ(fit.cascades, 2);
    EXPECT_NEAR(fit.cascade[0].far_depth, 14.0f, 1e-4f);
    EXPECT_NEAR(fit.cascade[1].near_depth, 14.0f, 1e-4f);
    EXPECT_NEAR(fit.cascade[1].far_depth, 35.0f, 1e-4f);
    for (int c = 0; c < 2; ++c) {
        const ShadowCascade& k = fit.cascade[c];
        for (const glm::vec3& p : slice(k.near_depth, k.far_depth)) {
            const glm::vec4 s = k.sample * glm::vec4(p, 1.0f);
            EXPECT_GE(s.x, k.rect.x - 1e-4f);
            EXPECT_LE(s.x, k.rect.z + 1e-4f);
            EXPECT_GE(s.y, -1e-4f);
            EXPECT_LE(s.y, 1.0f + 1e-4f);
            EXPECT_GT(s.z, 0.0f);
            EXPECT_LT(s.z, 1.0f);
        }
    }
    // The near map is the sharper one.
    EXPECT_LT(fit.cascade[0].texel_world, fit.cascade[1].texel_world);
    EXPECT_FLOAT_EQ(fit.cascade[0].rect.z, 0.5f);
    EXPECT_FLOAT_EQ(fit.cascade[1].rect.x, 0.5f);
}

TEST_F(ShadowFitTest, CastersBetweenTheLightAndTheViewDeepenTheMap) {
    const ShadowFit plain = fit_shadow(camera_, kSun, settings_, 2048, {});
    // A tall tower toward the sun from the view, outside the view itself.
    const Aabb tower = Aabb::from_corners({36, 0, 33}, {38, 40, 35});
    const ShadowFit with = fit_shadow(camera_, kSun, settings_, 2048, std::vector<Aabb>{tower});
    EXPECT_GT(with.cascade[0].depth_range, plain.cascade[0].depth_range);
    EXPECT_TRUE(with.cascade[0].covers(tower));
    const Aabb far_away = Aabb::from_corners({500, 0, 500}, {501, 1, 501});
    EXPECT_FALSE(with.cascade[0].covers(far_away));
}

// Over flat ground with low scenery the view sees a thin layer of each slice: the maps shrink to
// it, sharper, and a caster that can throw no shadow into what is seen is left out, while every
// point seen stays on its map.
TEST_F(ShadowFitTest, MapsFitThePartOfTheViewThatHoldsAnythingSeen) {
    const Aabb seen = Aabb::from_corners({-200, -0.03f, -200}, {260, 3, 260});
    const ShadowFit sphere = fit_shadow(camera_, kSun, settings_, 2048, {});
    const ShadowFit fitted = fit_shadow(camera_, kSun, settings_, 2048, {}, &seen);
    ASSERT_EQ(fitted.cascades, 2);
    for (int c = 0; c < 2; ++c) {
        const ShadowCascade& k = fitted.cascade[c];
        const auto area = [](const ShadowCascade& q) { return q.light_box.size.x * q.light_box.size.y; };
        EXPECT_LT(area(k), area(sphere.cascade[c]) * 0.7f) << "cascade " << c;
        EXPECT_LE(k.texel_world, sphere.cascade[c].texel_world) << "cascade " << c;
        // Points of the slice on the ground and 3 units up, across its whole width and depth.
        const std::vector<glm::vec3> corners = slice(k.near_depth, k.far_depth);
        int checked = 0;
        for (float u = 0; u <= 1.0f; u += 0.125f) {
            for (float w = 0; w <= 1.0f; w += 0.125f) {
                const glm::vec3 near_row = glm::mix(corners[0], corners[2], u);
                const glm::vec3 far_row = glm::mix(corners[4], corners[6], u);
                const glm::vec3 top_near = glm::mix(corners[1], corners[3], u);
                const glm::vec3 top_far = glm::mix(corners[5], corners[7], u);
                for (float h = 0; h <= 1.0f; h += 0.0625f) {
                    const glm::vec3 p = glm::mix(glm::mix(near_row, top_near, h), glm::mix(far_row, top_far, h), w);
                    if (!seen.contains(p)) continue;
                    const glm::vec4 s = k.sample * glm::vec4(p, 1.0f);
                    EXPECT_GE(s.x, k.rect.x - 1e-4f);
                    EXPECT_LE(s.x, k.rect.z + 1e-4f);
                    EXPECT_GE(s.y, -1e-4f);
                    EXPECT_LE(s.y, 1.0f + 1e-4f);
                    EXPECT_GT(s.z, 0.0f);
                    EXPECT_LT(s.z, 1.0f);
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 20) << "cascade " << c;
    }
    // A low box right under the camera, short of the ground the view sees: no shadow of it can
    // reach what is seen.
    const Aabb under_camera = Aabb::from_corners({31.5f, 0, 49.5f}, {32.5f, 1, 50.5f});
    EXPECT_TRUE(sphere.cascade[0].covers(under_camera));
    EXPECT_FALSE(fitted.cascade[0].covers(under_camera));
}

TEST_F(ShadowFitTest, MapsMoveInWholeTexelsAndKeepTheirSizeAsTheCameraMoves) {
    settings_.mode = ShadowMode::orthogonal;
    // Without and with what the view sees (flat ground with low scenery, the camera walking over it).
    const Aabb ground_layer = Aabb::from_corners({-200, -0.03f, -200}, {260, 3, 260});
    for (const Aabb* seen : {static_cast<const Aabb*>(nullptr), &ground_layer}) {
        SCOPED_TRACE(seen ? "fitted to the seen layer" : "the slice's sphere");
        camera_.look_at_from_position({32, 12, 45}, {32, 1, 32});
        const ShadowFit a = fit_shadow(camera_, kSun, settings_, 1024, {}, seen);
        const glm::vec3 step = seen ? glm::vec3(1.713f, 0.0f, -2.307f) : glm::vec3(0.013f, 0.0f, 0.007f);
        camera_.set_position(camera_.position() + step);
        const ShadowFit b = fit_shadow(camera_, kSun, settings_, 1024, {}, seen);
        ASSERT_EQ(a.cascades, 1);
        EXPECT_FLOAT_EQ(a.cascade[0].texel_world, b.cascade[0].texel_world);
        EXPECT_FLOAT_EQ(a.cascade[0].light_box.size.x, b.cascade[0].light_box.size.x);
        EXPECT_FLOAT_EQ(a.cascade[0].light_box.size.y, b.cascade[0].light_box.size.y);
        for (const ShadowFit* f : {&a, &b}) {
            const Aabb& box = f->cascade[0].light_box;
            for (int axis = 0; axis < 2; ++axis) {
                const float steps = box.position[axis] / (box.size[axis] / 1024.0f);
                EXPECT_NEAR(steps, std::round(steps), 2e-2f) << "axis " << axis;
            }
        }
    }
}

TEST_F(ShadowFitTest, NoDirectionNoMaps) {
    EXPECT_EQ(fit_shadow(camera_, glm::vec3(0.0f), settings_, 2048, {}).cascades, 0);
}

}  // namespace
}  // namespace olg
