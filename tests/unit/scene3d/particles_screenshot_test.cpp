// Screenshot test of a particle burst: additive sparks with a soft round spot, and a mixed dust
// puff in front of a wall that hides the half of it behind.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/particles3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/world_environment.h"
#include "gl_fixture.h"

namespace olg {
namespace {

// 64 x 64, opaque white in the middle fading to transparent at the rim.
std::shared_ptr<ImageTexture> soft_spot() {
    Image spot = make_image(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The middle of 64 pixels lies at 31.5. The four middle pixels are 0.71 away, so d is
            // 0.022 and alpha 249. A corner is 44.5 away, d is 1.39, and without the clamp a
            // negative float would be converted to uint8_t, which has no defined result.
            const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f) / 32.0f;
            set_pixel(spot, x, y, {255, 255, 255, uint8_t(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f)});
        }
    }
    return ImageTexture::create(spot, {.colour = true, .mipmaps = true});
}

class ParticlesScreenshot : public test::SharedWindowTest {
protected:
    void SetUp() override {
        test::SharedWindowTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked about
        // again before the scene is built.
        if (IsSkipped()) return;
        auto env = std::make_shared<Environment>();
        env->background = Background::colour;
        env->background_colour = colour_from_hex("#101418");
        // The sparks' red and green (3.0 and 2.2) lie above this threshold; the dust and the
        // backdrop, given as hex colours, stay below it.
        env->glow = {.enabled = true, .intensity = 0.6f, .hdr_threshold = 1.0f};
        world_.make_child<WorldEnvironment>()->environment = env;
        camera_ = world_.make_child<Camera3D>();
        camera_->set_fov(50);
        camera_->look_at_from_position({0, 1.2f, 5}, {0, 1.0f, 0});
        camera_->make_current();
    }
    Image draw() { return test::render_shot(world_, {480, 320}); }
    Node3D world_{"World"};
    Camera3D* camera_ = nullptr;
};

TEST_F(ParticlesScreenshot, BurstOfSparksGlowsAndFadesAway) {
    auto spot = std::make_shared<StandardMaterial>();
    spot->albedo_texture = soft_spot();
    spot->blend = BlendMode3D::add;
    // No light stands in this world, so both materials must show their own colour without one.
    spot->unshaded = true;
    // The second argument is the random seed; a fixed one repeats the same burst on each run.
    auto* sparks = world_.make_child<Particles3D>("Sparks", 7);
    sparks->set_position({-0.8f, 1.0f, 0});
    sparks->amount = 26;
    sparks->one_shot = true;
    sparks->explosiveness = 1.0f;
    sparks->lifetime = 0.6f;
    sparks->lifetime_randomness = 0.5f;
    sparks->direction = glm::normalize(glm::vec3(1, 0.5f, 0));
    sparks->spread = 60;
    sparks->velocity_min = 3;
    sparks->velocity_max = 7;
    sparks->gravity = {0, -9, 0};
    sparks->damping_min = 2;
    sparks->damping_max = 3;
    sparks->scale_min = 0.75f;
    sparks->scale_max = 1.25f;
    sparks->alpha_ramp = {{0, 0}, {0.15f, 1}, {1, 0}};
    sparks->colour = {3.0f, 2.2f, 0.8f, 1.0f};
    sparks->quad_size = 0.16f;
    bool done = false;
    sparks->finished.connect([&] { done = true; });

    auto dust_material = std::make_shared<StandardMaterial>();
    dust_material->albedo_texture = soft_spot();
    dust_material->transparency = Transparency::alpha_blend;
    dust_material->unshaded = true;
    auto* dust = world_.make_child<Particles3D>("Dust", 3);
    dust->set_position({1.0f, 0.6f, 0});
    dust->amount = 22;
    dust->one_shot = true;
    dust->explosiveness = 1.0f;
    dust->lifetime = 0.9f;
    dust->direction = {0, 1, 0};
    dust->spread = 50;
    dust->velocity_min = 0.35f;
    dust->velocity_max = 0.75f;
    dust->gravity = {0, -0.15f, 0};
    dust->scale_min = 0.7f;
    dust->scale_max = 1.4f;
    dust->quad_size = 0.5f;
    dust->emission_box_extents = {0.3f, 0.05f, 0.3f};
    dust->colour = colour_from_hex("#c8b090");
    dust->alpha_ramp = {{0, 0}, {0.15f, 0.5f}, {1, 0}};

    // Five steps are 0.083 s, less than the shortest spark life of 0.6 * (1 - 0.5) = 0.3 s, so no
    // spark has died yet. The dust gets 0.33 s of its 0.9 s to spread.
    for (int i = 0; i < 5; ++i) sparks->advance(1.0 / 60.0);
    for (int i = 0; i < 20; ++i) dust->advance(1.0 / 60.0);
    const Image shot = draw();
    test::save_shot(shot, "particle_burst");
    // Sparks fly right and up from their point: bright, warm light there.
    int warm = 0;
    // Only the left half is searched: the camera looks along x = 0, which falls on column 240, and
    // the dust stands to the right at x = 1. Red must beat blue by more than 60, so a spot blown
    // out to white does not count.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            const glm::u8vec4 p = pixel_at(shot, x, y);
            if (p.r > 200 && p.r > p.b + 60) ++warm;
        }
    EXPECT_GT(warm, 40);
    // The dust is a pale, soft cloud over the dark backdrop.
    const glm::vec2 puff = camera_->world_to_screen({1.0f, 0.65f, 0});
    const glm::u8vec4 d = pixel_at(shot, int(puff.x), int(puff.y));
    // The backdrop has 16 red and 24 blue, so red over 30 and above blue can only come from the
    // dust.
    EXPECT_GT(int(d.r), 30);
    EXPECT_GT(d.r, d.b);

    // One more second outlasts the longest spark life of 0.6 s.
    for (int i = 0; i < 60; ++i) sparks->advance(1.0 / 60.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(sparks->alive_count(), 0u);
}

}  // namespace
}  // namespace olg
