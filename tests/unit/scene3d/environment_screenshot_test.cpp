// Screenshot tests of lights and the environment: omni light falloff, tone mapping and exposure,
// glow, colour adjustment, the grade pass and sky reflections.
#include <gtest/gtest.h>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"
#include "gl_fixture.h"
#include "test_scenes.h"

namespace olg {
namespace {

// Starts from a black background with no lights, so whatever shows in a picture comes from what
// the case adds. The scene shares env_, so a case can change a setting between two draws and
// compare the results.
class EnvironmentScreenshot : public test::SharedWindowTest {
protected:
    void SetUp() override {
        test::SharedWindowTest::SetUp();
        if (IsSkipped()) return;
        env_ = std::make_shared<Environment>();
        env_->background = Background::colour;
        env_->background_colour = {0, 0, 0, 1};
        world_.make_child<WorldEnvironment>()->environment = env_;
        camera_ = world_.make_child<Camera3D>();
        camera_->set_fov(50);
        camera_->look_at_from_position({0, 0, 6}, {0, 0, 0});
        camera_->make_current();
    }
    MeshInstance3D* add(std::shared_ptr<Mesh> mesh, glm::vec3 at, std::shared_ptr<Material> m) {
        auto* mi = world_.make_child<MeshInstance3D>();
        mi->set_mesh(std::move(mesh));
        mi->set_position(at);
        mi->set_material_override(std::move(m));
        return mi;
    }
    // Unshaded, so the albedo reaches the picture without lights and the expected pixel values can
    // be worked out by hand.
    static std::shared_ptr<StandardMaterial> flat(glm::vec4 colour) {
        auto m = std::make_shared<StandardMaterial>();
        m->albedo = colour;
        m->unshaded = true;
        return m;
    }
    Image draw(glm::ivec2 size = {320, 240}) { return test::render_shot(world_, size); }
    // Reads the pixel a world point projects to, cutting the position to whole numbers. The point
    // must lie within the view. Cases pass points just in front of a surface: a box 0.1 thick at z
    // 0 has its face at 0.05, so they use 0.06.
    glm::u8vec4 at(const Image& shot, glm::vec3 world) const {
        const glm::vec2 p = camera_->world_to_screen(world);
        return pixel_at(shot, int(p.x), int(p.y));
    }
    Node3D world_{"World"};
    std::shared_ptr<Environment> env_;
    Camera3D* camera_ = nullptr;
};

TEST_F(EnvironmentScreenshot, OmniLightFadesWithDistanceAndEndsAtItsRange) {
    // The small z offset keeps the view from running exactly along the up axis, where the camera's
    // sideways direction would be undefined.
    camera_->look_at_from_position({0, 7, 0.01f}, {0, 0, 0});
    auto floor = std::make_shared<StandardMaterial>();
    add(plane_mesh({20, 20}), {0, 0, 0}, floor);
    auto* torch = world_.make_child<OmniLight3D>();
    torch->set_position({0, 0.5f, 0});
    torch->colour = colour_from_hex("#ffb468");
    // The torch hangs 0.5 above the floor, so the three points lie about 0.58, 1.58 and 3.24 away
    // from it. The last is past the range of 3 and must get exactly nothing.
    torch->range = 3.0f;
    torch->attenuation = 1.6f;
    const Image shot = draw();
    test::save_shot(shot, "omni_light");
    const glm::u8vec4 near = at(shot, {0.3f, 0, 0});
    const glm::u8vec4 mid = at(shot, {1.5f, 0, 0});
    const glm::u8vec4 beyond = at(shot, {3.2f, 0, 0});
    EXPECT_GT(near.r, mid.r + 40);
    EXPECT_GT(mid.r, 20);
    EXPECT_EQ(beyond.r, 0);
    EXPECT_GT(near.r, near.b) << "the torch's warm colour";
}

TEST_F(EnvironmentScreenshot, AcesCurveAndExposureShapeTheSameLight) {
    // Linear 0.18 grey: sRGB 118 as it is, about 141 through the ACES curve, 255 at exposure 8.
    const float grey = linear_to_srgb(0.18f);
    add(box_mesh({1.5f, 1.5f, 0.1f}), {0, 0, 0}, flat({grey, grey, grey, 1}));
    EXPECT_NEAR(at(draw(), {0, 0, 0.06f}).g, 118, 2);
    env_->tonemap = ToneMap::aces;
    EXPECT_NEAR(at(draw(), {0, 0, 0.06f}).g, 141, 3);
    env_->tonemap = ToneMap::linear;
    // 0.18 * 8 = 1.44, which is above 1 and so clips to 255 on the linear curve.
    env_->exposure = 8.0f;
    EXPECT_EQ(at(draw(), {0, 0, 0.06f}).g, 255);
}

TEST_F(EnvironmentScreenshot, FilmicCurveIsTellableFromLinearAndAces) {
    // Linear light 0.18, 0.8 and 3.0 (grey 0.18 at three exposures) through each curve, in sRGB:
    // filmic is darker than both in the mids and keeps headroom where the others saturate.
    const float grey = linear_to_srgb(0.18f);
    add(box_mesh({1.5f, 1.5f, 0.1f}), {0, 0, 0}, flat({grey, grey, grey, 1}));
    struct Case {
        float light;
        int linear, aces, filmic;
    };
    const Case cases[] = {{0.18f, 118, 141, 100}, {0.8f, 231, 225, 175}, {3.0f, 255, 250, 236}};
    for (const Case& c : cases) {
        // Exposure scales the one grey box to the light wanted: 3.0 / 0.18 is about 16.7, which
        // lifts linear 0.18 to 3.0.
        env_->exposure = c.light / 0.18f;
        const std::pair<ToneMap, int> curves[] = {
            {ToneMap::linear, c.linear}, {ToneMap::aces, c.aces}, {ToneMap::filmic, c.filmic}};
        for (const auto& [curve, expected] : curves) {
            env_->tonemap = curve;
            EXPECT_NEAR(at(draw(), {0, 0, 0.06f}).g, expected, 3) << "light " << c.light << " curve " << int(curve);
        }
    }
}

// The tone map moves into the colour pass when nothing blends: the picture is the same as the
// tone-map pass gives. A half-transparent black pane over white must blend the light before the
// ACES curve (sRGB 206); blending the curve's outputs would give 170.
TEST_F(EnvironmentScreenshot, TransparentSurfacesBlendTheirLightBeforeTheToneMap) {
    env_->tonemap = ToneMap::aces;
    add(box_mesh({4.0f, 3.0f, 0.1f}), {0, 0, -1}, flat({1, 1, 1, 1}));
    const float grey = linear_to_srgb(0.18f);
    add(box_mesh({0.8f, 0.8f, 0.1f}), {-1.2f, 0.6f, 0}, flat({grey, grey, grey, 1}));
    // Black at half alpha adds no light and lets half through, so white behind it becomes linear
    // 0.5 before the curve is applied.
    auto pane_material = flat({0, 0, 0, 0.5f});
    pane_material->transparency = Transparency::alpha_blend;
    const glm::vec3 white_spot(1.7f, 0.9f, -0.94f), grey_spot(-1.2f, 0.6f, 0.06f), pane_spot(0.6f, -0.6f, 0.06f);
    // Run with one sample and with four, since folding and blending must give the same picture in
    // both.
    for (const int msaa : {1, 4}) {
        SCOPED_TRACE(testing::Message() << "msaa " << msaa);
        RenderStats stats;
        const Image opaque = test::render_shot(world_, {320, 240}, {.msaa = msaa}, &stats);
        EXPECT_EQ(stats.folded_views, 1u) << "nothing blends: folded";
        EXPECT_NEAR(at(opaque, white_spot).g, 232, 2) << "linear 1 through ACES";
        EXPECT_NEAR(at(opaque, grey_spot).g, 141, 2);

        // The spot lies 0.06 in front of the pane's centre, so taking that off again places the
        // box. The pane covers x from -0.2 to 1.4 and stays below y 0, which leaves both other
        // spots uncovered.
        auto* pane = add(box_mesh({1.6f, 1.0f, 0.1f}), pane_spot - glm::vec3(0, 0, 0.06f), pane_material);
        const Image blended = test::render_shot(world_, {320, 240}, {.msaa = msaa}, &stats);
        test::save_shot(blended, "tonemap_under_pane_msaa" + std::to_string(msaa));
        EXPECT_EQ(stats.folded_views, 0u) << "a blending surface in view keeps the tone-map pass";
        EXPECT_NEAR(at(blended, pane_spot).g, 206, 2);
        // Away from the pane, the folded path and the separate tone-map pass may differ by
        // rounding alone.
        for (const glm::vec3& p : {white_spot, grey_spot}) {
            const glm::u8vec4 a = at(opaque, p), b = at(blended, p);
            EXPECT_NEAR(a.r, b.r, 1);
            EXPECT_NEAR(a.g, b.g, 1);
            EXPECT_NEAR(a.b, b.b, 1);
        }
        // Removed so that the next round starts with an opaque scene, which its first check needs.
        pane->parent()->remove_child(pane);
    }
}

TEST_F(EnvironmentScreenshot, GlowSpreadsOnlyLightAboveTheThreshold) {
    auto bright = std::make_shared<StandardMaterial>();
    // Black albedo leaves emission as the sphere's own light. Its red is 1 * 6 = 6, well over the
    // threshold of 1, while the other sphere stays under it at 0.8.
    bright->albedo = {0, 0, 0, 1};
    bright->emission_enabled = true;
    bright->emission = {1, 0.8f, 0.4f, 1};
    bright->emission_energy = 6.0f;
    add(sphere_mesh(0.3f), {-1, 0, 0}, bright);
    add(sphere_mesh(0.3f), {1, 0, 0}, flat({0.8f, 0.8f, 0.8f, 1}));  // bright but below 1
    env_->glow = {.enabled = true, .intensity = 0.8f, .hdr_threshold = 1.0f};
    const Image shot = draw();
    test::save_shot(shot, "glow");
    // 0.45 from a centre is 0.15 outside a sphere of radius 0.3, so light found there has spread
    // from the sphere.
    const glm::vec3 beside(0.45f, 0, 0);
    EXPECT_GT(at(shot, glm::vec3(-1, 0, 0) + beside).r, 25) << "a halo around the bright sphere";
    EXPECT_EQ(at(shot, glm::vec3(1, 0, 0) + beside).r, 0) << "none around the dim one";
    env_->glow.enabled = false;
    // With glow off the same spot is black, which shows that the halo came from the glow.
    EXPECT_EQ(at(draw(), glm::vec3(-1, 0, 0) + beside).r, 0);
}

TEST_F(EnvironmentScreenshot, AdjustmentAndGradePassWorkOnTheFinishedPicture) {
    add(box_mesh({1.5f, 1.5f, 0.1f}), {0, 0, 0}, flat({1.0f, 0.2f, 0.1f, 1}));
    // With no saturation the three channels must come out equal, though the box is mostly red.
    env_->adjustment = {.enabled = true, .brightness = 1.0f, .contrast = 1.0f, .saturation = 0.0f};
    const glm::u8vec4 grey = at(draw(), {0, 0, 0.06f});
    EXPECT_NEAR(grey.r, grey.g, 1);
    EXPECT_NEAR(grey.g, grey.b, 1);
    env_->adjustment.enabled = false;

    // A post shader works on the finished colour. At amount 1 it inverts it fully: the box's green
    // of 0.2 is 51 and becomes 204.
    auto invert = std::make_shared<Shader3D>("invert", R"(
        uniform float amount = 1.0;
        void post() { COLOUR.rgb = mix(COLOUR.rgb, vec3(1.0) - COLOUR.rgb, amount); }
    )", ShaderKind::post);
    env_->grade = std::make_shared<ShaderMaterial>(invert);
    const Image shot = draw();
    test::save_shot(shot, "grade_invert");
    const glm::u8vec4 inverted = at(shot, {0, 0, 0.06f});
    EXPECT_NEAR(inverted.r, 0, 1);
    EXPECT_NEAR(inverted.g, 255 - 51, 2);
    EXPECT_EQ(pixel_at(shot, 2, 2), glm::u8vec4(255, 255, 255, 255)) << "the black background inverted";
    // At amount 0 the mix returns its input, so the red is back at 255. The value is changed on
    // the material already in use.
    env_->grade->set("amount", 0.0f);
    EXPECT_NEAR(at(draw(), {0, 0, 0.06f}).r, 255, 1);
}

TEST_F(EnvironmentScreenshot, MetalReflectsTheSkyOnlyWhenReflectionsAreOn) {
    env_->background = Background::sky;
    env_->sky = std::make_shared<ShaderMaterial>(test::gradient_sky_shader());
    auto metal = std::make_shared<StandardMaterial>();
    metal->metallic = 1.0f;
    metal->roughness = 0.2f;
    add(sphere_mesh(1.0f), {0, 0, 0}, metal);
    // The point is on the unit sphere (0.6 and 0.8 squared add up to 1). Seen from the camera, its
    // surface mirrors a direction close to straight up, so it picks up the sky.
    const glm::u8vec4 dull = at(draw(), {0, 0.6f, 0.8f});
    env_->sky_reflections = true;
    const Image shot = draw();
    test::save_shot(shot, "sky_reflections");
    const glm::u8vec4 shiny = at(shot, {0, 0.6f, 0.8f});
    // The background is the same sky in both pictures, so the gain in blue comes from switching
    // reflections on.
    EXPECT_GT(int(shiny.b), int(dull.b) + 60);
}

}  // namespace
}  // namespace olg
