/*
 * Runs StageLight::build on a bare SubView3D and reads back what it left there: an environment on
 * the camera, and three directional lights and a floor as children of the view. Nodes are looked
 * up by name, so Key, Fill, Rim and Floor are as fixed as the numbers are. Nothing is rendered;
 * the checks read the nodes' own values.
 */
#include "game/ui/stage_light.h"

#include <gtest/gtest.h>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/sub_view3d.h"

namespace olg::game {
namespace {

TEST(StageLight, BuildAddsTheEnvironmentThreeLightsAndAShadowOnlyFloor) {
    SubView3D view("View");
    auto* cam = view.make_child<Camera3D>("Camera");
    StageLight::build(&view, cam);

    const Environment* env = cam->environment().get();
    ASSERT_TRUE(env);
    EXPECT_EQ(env->background, Background::clear);
    EXPECT_EQ(env->ambient_colour, glm::vec4(0.86f, 0.8f, 0.72f, 1.0f));
    EXPECT_FLOAT_EQ(env->ambient_energy, 0.38f);
    EXPECT_EQ(env->tonemap, ToneMap::filmic);
    EXPECT_FLOAT_EQ(env->exposure, 0.92f);
    EXPECT_TRUE(env->adjustment.enabled);
    EXPECT_FLOAT_EQ(env->adjustment.saturation, 1.05f);
    EXPECT_FLOAT_EQ(env->adjustment.contrast, 1.06f);
    EXPECT_FLOAT_EQ(env->adjustment.brightness, 1.0f);

    const struct {
        const char* name;
        glm::vec3 rotation;
        glm::vec4 colour;
        float energy;
        bool shadow;
    } lights[] = {{"Key", {-38, 32, 0}, {1.0f, 0.94f, 0.84f, 1}, 0.95f, true},
                  {"Fill", {-12, -65, 0}, {0.62f, 0.74f, 1.0f, 1}, 0.3f, false},
                  {"Rim", {-18, 168, 0}, {1.0f, 0.82f, 0.55f, 1}, 0.7f, false}};
    // The cast gives null both for a missing node and for one of another type, so the assertion
    // covers both before the light is read.
    for (const auto& want : lights) {
        const auto* light = dynamic_cast<const DirectionalLight3D*>(view.find_child(want.name));
        ASSERT_TRUE(light) << want.name;
        const glm::vec3 r = light->rotation_degrees();
        EXPECT_NEAR(r.x, want.rotation.x, 1e-3f) << want.name;
        EXPECT_NEAR(r.y, want.rotation.y, 1e-3f) << want.name;
        EXPECT_NEAR(r.z, want.rotation.z, 1e-3f) << want.name;
        // Colour is compared exactly, while the angles above get a thousandth of a degree of
        // slack.
        EXPECT_EQ(light->colour, want.colour) << want.name;
        EXPECT_FLOAT_EQ(light->energy, want.energy) << want.name;
        EXPECT_EQ(light->shadow.enabled, want.shadow) << want.name;
        if (want.shadow) {
            EXPECT_FLOAT_EQ(light->shadow.blur, 2.0f);
            EXPECT_FLOAT_EQ(light->shadow.max_distance, 12.0f);
        }
    }

    const auto* floor = dynamic_cast<const MeshInstance3D*>(view.find_child("Floor"));
    ASSERT_TRUE(floor);
    ASSERT_TRUE(floor->mesh());
    const Aabb box = floor->mesh()->aabb();
    EXPECT_NEAR(box.size.x, 8.0f, 1e-4f);
    EXPECT_NEAR(box.size.z, 8.0f, 1e-4f);
    EXPECT_NEAR(box.size.y, 0.0f, 1e-4f) << "flat, at the origin";
    EXPECT_FALSE(floor->cast_shadow());
    const auto* m = dynamic_cast<const ShaderMaterial*>(floor->material_override().get());
    ASSERT_TRUE(m);
    // Unshaded and blended, yet receiving shadows: this keeps the floor's own lighting out of the
    // picture. Without depth writes it cannot hide what is drawn after it.
    EXPECT_TRUE(m->unshaded);
    EXPECT_EQ(m->transparency, Transparency::alpha_blend);
    EXPECT_EQ(m->depth_draw, DepthDraw::never);
    EXPECT_TRUE(m->receive_shadows);
    // The count catches a stray extra node, which the lookups by name would miss: 1 + 3 + 1 = 5.
    EXPECT_EQ(view.children().size(), 5u) << "the camera, three lights and the floor";
}

TEST(StageLight, WithoutAViewOrCameraItAddsNothing) {
    SubView3D view("View");
    // The view itself is valid here, so a missing camera alone must keep the lights and the floor
    // out too.
    StageLight::build(&view, nullptr);
    EXPECT_TRUE(view.children().empty());
}

}  // namespace
}  // namespace olg::game
