/*
 * Draws a small town scene with the ground, water, sway, sky and grade shaders and checks both the
 * log and the colours of a few pixels. GroundMaps turns the scene's mask and look into pictures
 * and tints, which are handed to the materials by name. The scene is then rendered once, and world
 * points are projected through the same camera to find the pixels to judge. A log receiver is in
 * place from before the first map is built until after the render, so errors from any step in
 * between fail the test.
 */
#include <gtest/gtest.h>

#include "tests/unit/level/source_json.h"

#include <fstream>
#include <sstream>

#include "engine/io/content_fs.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/image_texture.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/world_environment.h"
#include "game/world/atmo_look.h"
#include "game/world/ground_maps.h"
#include "game/world/level.h"
#include "tests/support/log_lines.h"
#include "tests/unit/scene3d/gl_fixture.h"

namespace olg::game {
namespace {

// A file that can't be read becomes an empty text, so the failure names the shader instead of
// throwing. The checks are EXPECT because gtest's ASSERT macros can't be used in a function that
// returns a value.
std::shared_ptr<Shader3D> shader(const std::string& name, const ShaderKind kind = ShaderKind::surface) {
    const std::string code = ContentFs::read_text("game/world/" + name + ".shader").value_or("");
    auto s = std::make_shared<Shader3D>(name, code, kind);
    EXPECT_FALSE(code.empty()) << name;
    EXPECT_TRUE(s->ok()) << name << ": " << s->error();
    return s;
}

// These pictures hold data for the shader to look up, so they are marked as not colour and get no
// mipmaps, whose averaging would mix neighbouring values.
std::shared_ptr<ImageTexture> data_texture(Image img) { return ImageTexture::create(std::move(img), {.colour = false, .mipmaps = false}); }

using test_support::source_json;

class LevelShaders : public test::SharedWindowTest {
protected:
    void SetUp() override {
        test::SharedWindowTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // going on.
        if (IsSkipped()) return;
        ContentFs::init(OLG_BUILD_DIR "/content");
    }
};

// The town's ground, water, a swaying box, the sky and the grade, drawn through our own shaders.
TEST_F(LevelShaders, TownGroundWaterSkyAndGradeDrawWithoutErrors) {
    const auto log = std::make_shared<test::LogLines>();
    add_log_receiver(log);
    const nlohmann::json city = source_json("tools/standin/data/scenes/city.json");
    const nlohmann::json look = source_json("tools/standin/data/looks.json")["look"]["city"];
    GroundMaps maps(LevelMask{city["mask"]}, look, {.city = true, .shadows = false});
    // The first four numbers match the box added below: its centre at x 32, z 30 and half of its 3
    // by 3 base.
    maps.cast(32, 30, 1.5f, 1.5f, 0, 0, 3.2f, true);

    Node3D world("World");
    auto env = std::make_shared<Environment>();
    const AtmoLook::Look v = AtmoLook::of(look);
    env->background = Background::sky;
    env->sky = std::make_shared<ShaderMaterial>(shader("sky", ShaderKind::sky));
    env->sky->set("top", v.top);
    env->sky->set("hz", v.hz);
    env->sky->set("bot", v.bot);
    env->sky->set("sun_k", v.sun_k);
    env->grade = std::make_shared<ShaderMaterial>(shader("grade", ShaderKind::post));
    env->grade->set("vig", 0.6f);
    world.make_child<WorldEnvironment>()->environment = env;
    auto* sun = world.make_child<DirectionalLight3D>();
    sun->set_rotation_degrees(AtmoLook::SUN_ROT);
    sun->sky_sun = true;
    // A light shines along its own negative z axis. Turning that axis by the node's basis must
    // give the direction AtmoLook reports, or the two kinds of shadow would fall different ways.
    const glm::vec3 along = sun->basis() * glm::vec3(0, 0, -1);
    EXPECT_NEAR(glm::distance(along, AtmoLook::sun_dir()), 0, 1e-4f) << "painted and real shadows agree";

    // Both variants have to compile, though only the detailed one is drawn below.
    for (const bool hi : {false, true}) {
        const auto variant = Level::ground_shader(hi);
        EXPECT_TRUE(variant->ok()) << "ground, hi " << hi << ": " << variant->error();
    }
    auto ground = std::make_shared<ShaderMaterial>(Level::ground_shader(true));
    ground->set("mask_tex", data_texture(maps.mask_image()));
    ground->set("splat_tex", data_texture(maps.splat_image()));
    ground->set("info_tex", data_texture(maps.info_image()));
    ground->set("layers", true);
    ground->set("city", true);
    ground->set("hi", true);
    ground->set("stone", maps.tints().stone);
    ground->set("moss", maps.tints().moss);
    ground->set("rock", maps.tints().rock);
    // The index ties the two values together: the picture goes in as "t_" plus the key and its
    // reference from the maps as "m_" plus the same key.
    for (size_t i = 0; i < GroundMaps::GR_TEX.size(); ++i) {
        const std::string key = GroundMaps::GR_TEX[i].key;
        const auto bytes = ContentFs::read("game/world/tex/gr_" + key + ".png");
        ASSERT_TRUE(bytes) << key;
        ground->set("t_" + key, ImageTexture::decode(*bytes));
        ground->set("m_" + key, maps.reference(i));
    }
    auto* plane = world.make_child<MeshInstance3D>("Ground");
    plane->set_mesh(plane_mesh({64, 64}));
    plane->set_position({32, 0, 32});
    plane->set_material_override(ground);

    const auto bounds = maps.water_bounds();
    ASSERT_TRUE(bounds);
    auto water = std::make_shared<ShaderMaterial>(shader("water"));
    water->transparency = Transparency::alpha_blend;
    water->set("mask_tex", data_texture(maps.mask_image()));
    water->set("water", maps.tints().water);
    water->set("sky", maps.tints().sky);
    auto* wp = world.make_child<MeshInstance3D>("Water");
    // The sheet covers just the water's bounds and sits at their middle: x from 40 to 52 would
    // give a width of 12 centred on 46. It lies 0.04 above the ground at height 0, so the two
    // surfaces don't fight for the same depth.
    wp->set_mesh(plane_mesh({float(bounds->x1 - bounds->x0), float(bounds->z1 - bounds->z0)}));
    wp->set_position({(bounds->x0 + bounds->x1) / 2.0f, 0.04f, (bounds->z0 + bounds->z1) / 2.0f});
    wp->set_material_override(water);

    auto sway = std::make_shared<ShaderMaterial>(shader("sway"));
    sway->set("albedo", glm::vec4(0.8f, 0.3f, 0.2f, 1));
    sway->set("amp", 0.12f);
    sway->set("h", 4.0f);
    sway->set("facet", true);
    auto* box = world.make_child<MeshInstance3D>("Box");
    box->set_mesh(box_mesh({3, 3, 3}));
    box->set_position({32, 1.5f, 30});
    box->set_material_override(sway);

    auto* cam = world.make_child<Camera3D>();
    cam->set_fov(60);
    cam->look_at_from_position({32, 34, 62}, {32, 0, 30});
    cam->make_current();
    const Image shot = test::render_shot(world, {640, 400});
    test::save_shot(shot, "level_shaders_town");
    remove_log_receiver(log);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log->errors().empty()) << log->errors().front();

    auto px = [&](glm::vec3 p) {
        const glm::vec2 s = cam->world_to_screen(p);
        return pixel_at(shot, int(s.x), int(s.y));
    };
    // The river by the bridge is blue-dominant, open ground green-dominant, the box red.
    const glm::u8vec4 river = px({49, 0, 20});
    EXPECT_GT(river.b, river.r);
    const glm::u8vec4 grass = px({26, 0, 28});
    EXPECT_GT(grass.g, grass.b);
    // The point lies on the box's top front edge: 1.5 + 1.5 = 3 high and 30 + 1.5 = 31.5 along z.
    const glm::u8vec4 red = px({32, 3.0f, 31.5f});
    EXPECT_GT(red.r, red.g + 30);
    // The vignette darkens the corners against the middle of the sky band.
    const glm::u8vec4 corner = pixel_at(shot, 2, 2), top = pixel_at(shot, 320, 2);
    EXPECT_LT(int(corner.r) + corner.g + corner.b, int(top.r) + top.g + top.b);
}

}  // namespace
}  // namespace olg::game
