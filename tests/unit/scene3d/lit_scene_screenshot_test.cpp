// Screenshot tests of the lit scene: sun shadow, sky and fog, at full scale with 4x MSAA and at
// render scale 0.6 with FSR 1.
#include <gtest/gtest.h>

#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/renderer3d.h"
#include "gl_fixture.h"
#include "test_scenes.h"

namespace olg {
namespace {

using test::SharedWindowTest;

int brightness(glm::u8vec4 p) { return int(p.r) + int(p.g) + int(p.b); }

class LitSceneScreenshot : public SharedWindowTest {
protected:
    Image draw(const RenderSettings& settings, glm::ivec2 size = {480, 320}) {
        return test::render_shot(*scene_.root, size, settings);
    }
    glm::ivec2 pixel_of(glm::vec3 world) const { return glm::ivec2(scene_.camera->world_to_screen(world)); }
    test::LitScene scene_ = test::lit_primitives_scene();
};

TEST_F(LitSceneScreenshot, SunCastsAShadowBehindTheTowerUnderASkyWithFog) {
    const Image shot = draw({.msaa = 4});
    test::save_shot(shot, "lit_scene");
    // The sky over the horizon is blue.
    const glm::u8vec4 top = pixel_at(shot, 240, 2);
    EXPECT_GT(top.b, top.r + 20);
    EXPECT_EQ(top.a, 255);
    // The sun comes from +X +Z: the tower's shadow lies toward -X -Z on the ground.
    const glm::ivec2 shade = pixel_of({-0.9f, 0.0f, -0.6f});
    const glm::ivec2 lit = pixel_of({-1.5f, 0.0f, -2.5f});
    const int in_shadow = brightness(pixel_at(shot, shade.x, shade.y));
    const int in_sun = brightness(pixel_at(shot, lit.x, lit.y));
    EXPECT_LT(in_shadow * 10, in_sun * 8) << "shadow " << in_shadow << " vs sun " << in_sun;
    // Far ground fades toward the fog colour (light grey-green), so it is paler than near ground.
    const glm::ivec2 far = pixel_of({3.0f, 0.0f, -15.0f});
    ASSERT_TRUE(far.x >= 0 && far.x < 480 && far.y >= 0 && far.y < 320);
    const glm::u8vec4 far_px = pixel_at(shot, far.x, far.y);
    EXPECT_GT(brightness(far_px), in_sun);
    // The tower's front (+Z) is in the sun, its -X side in its own shade.
    const glm::ivec2 front = pixel_of({0.0f, 1.4f, 0.51f});
    const glm::ivec2 back = pixel_of({-0.51f, 1.4f, 0.0f});
    EXPECT_GT(brightness(pixel_at(shot, front.x, front.y)), brightness(pixel_at(shot, back.x, back.y)) + 60);
}

TEST_F(LitSceneScreenshot, AShadowMeshCastsInTheMeshsPlace) {
    auto* tower = scene_.root->get_node_as<MeshInstance3D>("Tower");
    ASSERT_NE(tower, nullptr);
    const Image before = draw({});
    const glm::ivec2 shade = pixel_of({-0.9f, 0.0f, -0.6f});
    const glm::ivec2 lit = pixel_of({-1.5f, 0.0f, -2.5f});
    const glm::ivec2 front = pixel_of({0.0f, 1.4f, 0.51f});
    // A stand-in far too small to reach the ground behind the tower.
    tower->mesh()->set_shadow_mesh(box_mesh({0.05f, 0.05f, 0.05f}));
    const Image after = draw({});
    test::save_shot(after, "lit_scene_shadow_mesh");
    const int sun = brightness(pixel_at(after, lit.x, lit.y));
    EXPECT_LT(brightness(pixel_at(before, shade.x, shade.y)) * 10, sun * 8) << "the tower's own shadow at first";
    EXPECT_GT(brightness(pixel_at(after, shade.x, shade.y)) * 10, sun * 9) << "no shadow where only the tower reached";
    EXPECT_EQ(pixel_at(after, front.x, front.y), pixel_at(before, front.x, front.y)) << "the tower itself is drawn as before";
}

TEST_F(LitSceneScreenshot, RenderScaleWithFsrKeepsTheSameScene) {
    const Image full = draw({});
    const Image fsr = draw({.scale = 0.6f, .upscale = Upscale::fsr1});
    test::save_shot(fsr, "lit_scene_scale_0_6_fsr1");
    ASSERT_EQ(fsr.width, 480);
    ASSERT_EQ(fsr.height, 320);
    // Away from edges the upscaled picture matches the full-size one closely.
    long long total = 0;
    int count = 0;
    for (int y = 8; y < 320; y += 16) {
        for (int x = 8; x < 480; x += 16) {
            const glm::u8vec4 a = pixel_at(full, x, y), b = pixel_at(fsr, x, y);
            total += std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
            ++count;
        }
    }
    EXPECT_LT(double(total) / count, 12.0);
    const glm::ivec2 front = pixel_of({0.0f, 1.4f, 0.51f});
    const glm::ivec2 back = pixel_of({-0.51f, 1.4f, 0.0f});
    EXPECT_GT(brightness(pixel_at(fsr, front.x, front.y)), brightness(pixel_at(fsr, back.x, back.y)) + 60);
}

}  // namespace
}  // namespace olg
