#include <gtest/gtest.h>

#include "tests/unit/level/source_json.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/io/content_fs.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/renderer3d.h"
#include "game/world/atmo.h"
#include "tests/unit/scene3d/gl_fixture.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/multimesh.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/standard_material.h"
#include "game/launch_options.h"
#include "game/world/decor.h"
#include "game/world/gr.h"
#include "game/world/grass.h"
#include "game/world/level.h"
#include "game/world/quality_params.h"
#include "tests/unit/actor/registry_fixture.h"

namespace olg::game {
namespace {

using test_support::source_json;

// Each test loads its own copy of the looks, so changes to them don't carry over. The levels hang
// under the fixture's tree.
class LevelTest : public test_support::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        ContentFs::init(OLG_BUILD_DIR "/content");
        looks_ = source_json("tools/standin/data/looks.json");
    }
    // Builds a level of the stand-in's scene under the root and waits until it is done.
    Level* build(const std::string& file, Models* models) {
        const nlohmann::json sc = source_json("tools/standin/data/scenes/" + file + ".json");
        auto* level = tree_.root()->make_child<Level>();
        spawn(level, level->build(models, sc, looks_["look"][str(sc, "look")], looks_["nat"]));
        run_until([&] { return level->built(); });
        return level;
    }
    // Looks at direct children only, not at deeper ones. The pointers stay owned by the tree and
    // are good only while those children live.
    template <typename T>
    std::vector<T*> all(Node& under) {
        std::vector<T*> out;
        for (const auto& c : under.children())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    nlohmann::json looks_;
};

TEST_F(LevelTest, TownBuildsItsGroundWaterAndScenery) {
    Level* level = build("city", registry({"m3_city2"}));
    ASSERT_TRUE(level->built());
    EXPECT_TRUE(level->get_node("Ground"));
    EXPECT_TRUE(level->get_node("Water")) << "the river";
    EXPECT_TRUE(level->get_node("Outer"));
    EXPECT_TRUE(level->get_node("Bridge"));
    EXPECT_TRUE(level->get_node("house_forge"));
    EXPECT_EQ(level->tree_sets().size(), 2u) << "one set per tree kind with one mesh each";
    size_t trees = 0;
    // The sets are summed because the trees are split by kind: 73 + 75 makes 148 instances.
    for (const auto& s : level->tree_sets()) trees += s->instance_count();
    EXPECT_EQ(trees, 73u + 75u);
    // The painted shadows reached the ground's info picture.
    int shadowed = 0;
    for (int py = 0; py < 256; ++py)
        for (int px = 0; px < 256; ++px) shadowed += level->maps()->shadow_at(px, py);
    // The 256 by 256 loop reads 65,536 places, so the bound is low: it tells painted shadows from
    // none and leaves room for changes in the scenery.
    EXPECT_GT(shadowed, 500);
}

TEST_F(LevelTest, PropsComeOnlyOnTheFullerGraphicsPathAndFollowTheLevel) {
    Level* level = build("land_les", nullptr);
    ASSERT_TRUE(level->decor()) << "--gr=1";
    for (const int lv : {0, 1, 2}) {
        level->set_q(lv);
        for (const Decor::Set& s : level->decor()->sets()) {
            const size_t full = s.mm->instance_count();
            // Level 0 draws nothing, level 1 half rounded down and level 2 the full set: of 7
            // props, 0, 3 and 7. The instance count itself stays the same, only the drawn count
            // moves.
            EXPECT_EQ(s.mm->drawn_count(), lv == 0 ? 0 : lv == 1 ? full / 2 : full);
        }
    }
    set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima", "--gr=0"}));
    // The reset follows the new options and comes before the next build, so that the second level
    // is made with the switch off.
    Gr::reset_for_tests();
    Level* plain = build("land_les", nullptr);
    EXPECT_FALSE(plain->decor()) << "--gr=0: no props";
    EXPECT_FALSE(plain->get_node("Decor"));
    const nlohmann::json sc = source_json("tools/standin/data/scenes/land_les.json");
    const Grass* grass = Grass::regrow(nullptr, *plain, sc, looks_["look"]["forest"], QualityParams::of(2, false).grass);
    ASSERT_TRUE(grass) << "the graphics switch does not touch the grass";
    // The exact count depends on the forest look and on the grass setting of level 2, so changing
    // either may call for a new number here.
    EXPECT_EQ(grass->placed(), 55000u);
}

TEST_F(LevelTest, WithoutTheModelsTheGroundStillComesUp) {
    // With no registry the build still has to finish; it only leaves out what needs models, here
    // the forge and the trees.
    Level* level = build("city", nullptr);
    ASSERT_TRUE(level->built());
    EXPECT_TRUE(level->get_node("Ground"));
    EXPECT_FALSE(level->get_node("house_forge"));
    EXPECT_TRUE(level->tree_sets().empty());
}

TEST_F(LevelTest, SetQSwitchesGroundDetailAndTheSwayAmplitudes) {
    Level* level = build("land_les", registry({"m3_nature"}));
    ASSERT_FALSE(level->tree_sets().empty());
    auto* ground = dynamic_cast<MeshInstance3D*>(level->get_node("Ground"));
    auto* look = dynamic_cast<ShaderMaterial*>(ground->material_override().get());
    ASSERT_TRUE(look);
    std::vector<ShaderMaterial*> swaying;
    // Gathers the shader materials from the surfaces of the level's multimeshes; surfaces with
    // another kind of material drop out at the cast. The raw pointers are used across both set_q
    // calls below, so set_q has to change these materials in place rather than replace them.
    for (auto* set : all<MultiMeshInstance3D>(*level)) {
        for (size_t s = 0; s < set->multimesh()->mesh()->surface_count(); ++s) {
            if (auto* m = dynamic_cast<ShaderMaterial*>(set->active_material(s).get())) swaying.push_back(m);
        }
    }
    ASSERT_FALSE(swaying.empty());
    level->set_q(0);
    // The fallback is the opposite of the wanted value, so a parameter that was never set fails
    // the check too. The -1 for "amp" below does the same.
    EXPECT_FALSE(look->get_as<bool>("hi", true));
    // This compares pointers, so ground_shader has to hand out the same shader object for a
    // variant each time.
    EXPECT_EQ(look->shader(), Level::ground_shader(false)) << "no pictures to look up below level 1";
    for (ShaderMaterial* m : swaying) EXPECT_FLOAT_EQ(m->get_as<float>("amp", -1), 0.0f);
    level->set_q(2);
    EXPECT_TRUE(look->get_as<bool>("hi", false));
    EXPECT_EQ(look->shader(), Level::ground_shader(true));
    for (ShaderMaterial* m : swaying) {
        const float amp = m->get_as<float>("amp", -1);
        EXPECT_TRUE(amp == 0.12f || amp == 0.05f || amp == 0.0f) << amp;  // trees, details, faceted parts
    }
}

TEST_F(LevelTest, TreesOpenTwiceShowsTheFirstStripAgain) {
    Level* level = build("land_les", registry({"m3_nature"}));
    ASSERT_FALSE(level->tree_sets().empty());
    // The origins are noted before any tree is hidden, since hiding changes the instance
    // transforms and the placed positions are needed for every later check.
    std::vector<std::vector<glm::vec3>> origins;
    for (const auto& s : level->tree_sets()) {
        origins.emplace_back();
        for (size_t i = 0; i < s->instance_count(); ++i) origins.back().push_back(s->instance_transform(i).origin);
    }
    // The centre's second number is a world z, not a height. The strip reaches OPEN_BEHIND towards
    // lower z and OPEN_AHEAD towards higher z, with its borders left out.
    auto in_strip = [](const glm::vec3 o, const glm::vec2 c) {
        return std::abs(o.x - c.x) < Level::OPEN_HALF && o.z > c.y - Level::OPEN_BEHIND && o.z < c.y + Level::OPEN_AHEAD;
    };
    // Every tree is hidden exactly when its placed origin lies in the strip of the last call.
    auto check = [&](const glm::vec2 c) {
        size_t hidden = 0;
        for (size_t k = 0; k < level->tree_sets().size(); ++k) {
            const auto& s = level->tree_sets()[k];
            for (size_t i = 0; i < s->instance_count(); ++i) {
                // A hidden tree has an all-zero basis, which shrinks its mesh to a point. The
                // instance stays in its set, so the indices keep matching the noted origins.
                const bool gone = s->instance_transform(i).basis == glm::mat3(0.0f);
                EXPECT_EQ(gone, in_strip(origins[k][i], c));
                hidden += gone;
            }
        }
        return hidden;
    };
    level->trees_open({20, 20});
    EXPECT_GT(check({20, 20}), 0u);
    // Called with no trees_back in between: check then fails if trees of the first strip stay
    // hidden. The count above 0 makes sure that the strip holds trees at all.
    level->trees_open({45, 45});
    EXPECT_GT(check({45, 45}), 0u);
    level->trees_back();
    // No tree stands in this far-off strip, so each one is expected to be visible.
    EXPECT_EQ(check({-100, -100}), 0u);
}

TEST_F(LevelTest, ALevelFreedMidBuildPlacesNothingMore) {
    Models* models = registry({"m3_nature"});
    const nlohmann::json sc = source_json("tools/standin/data/scenes/land_les.json");
    auto* level = tree_.root()->make_child<Level>();
    // Spawned by hand because the build helper would wait for the end. The ground is there as soon
    // as spawn returns, so the level can be freed while the rest is still to come.
    spawn(level, level->build(models, sc, looks_["look"]["forest"], looks_["nat"]));
    EXPECT_TRUE(level->get_node("Ground")) << "the ground comes at once";
    level->queue_free();
    frames(2);
    // The condition is never true, so this runs until run_until gives up, giving a task that
    // outlived its level the time to show itself. The level's pointer is dead by now, hence the
    // look-up by name.
    run_until([] { return false; });
    EXPECT_EQ(tree_.root()->get_node("Level"), nullptr) << "the build's task died with its level";
}

}  // namespace
}  // namespace olg::game


namespace olg::game {
namespace {

// The town with its scenery under the atmosphere, from about where the world's camera stands.
TEST_F(LevelTest, TownScreenshotsAtEachQualityLevel) {
    std::optional<test::GlLeakExemption> exempt;
    // Taken before the window is asked for, and as the first local it is also the last to go when
    // the test ends.
    exempt.emplace();
    if (!test::shared_test_window()) GTEST_SKIP() << "no GL context";
    auto* atmo = tree_.root()->make_child<Atmo>();
    atmo->set_look(looks_["look"]["city"]);
    Level* level = build("city", registry({"m3_city2"}));
    ASSERT_TRUE(level->built());
    auto* cam = tree_.root()->make_child<Camera3D>();
    cam->set_fov(40);
    cam->set_far(220);
    cam->look_at_from_position({32, 11, 57}, {32, 1, 45});
    cam->make_current();
    // The second number is the camera's distance to its target: 10 down and 12 along z give
    // sqrt(244), about 15.6.
    atmo->frame(0.016, 15.6f);
    const glm::ivec2 size(480, 300);
    // Samples every third pixel of the lower half, 160 by 50 or 8000 in all. Ground has more green
    // than blue and at most 8 more red than green: (100, 95, 60) counts, (120, 100, 60) is too
    // red.
    auto ground_share = [&](const Image& shot) {
        int green = 0, n = 0;
        for (int y = size.y / 2; y < size.y; y += 3)
            for (int x = 0; x < size.x; x += 3, ++n) {
                const glm::u8vec4 p = pixel_at(shot, x, y);
                green += p.g > p.b && p.g + 8 >= p.r;
            }
        return double(green) / n;
    };
    Image shots[3];
    for (int lv = 0; lv < 3; ++lv) {
        atmo->set_q(QualityParams::of(lv, false));
        level->set_q(lv);
        // The settings are read anew for each shot, after both set_q calls, so that they belong to
        // the level being drawn.
        shots[lv] = test::render_shot(*tree_.root(), size, atmo->render_settings());
        test::save_shot(shots[lv], "level_town_q" + std::to_string(lv));
        EXPECT_GT(ground_share(shots[lv]), 0.35) << "level " << lv << ": the lower half is mostly ground";
    }
    // The grade's vignette darkens the corners at level 2, not at 0.
    auto corner = [](const Image& s) {
        const glm::u8vec4 p = pixel_at(s, 2, s.height - 3);
        return int(p.r) + p.g + p.b;
    };
    EXPECT_LT(corner(shots[2]), corner(shots[0]));
}

// The same town with the graphics switch off: plain cell colours without the ground pictures, so
// neighbouring pixels of the ground differ far less; still mostly ground-coloured.
TEST_F(LevelTest, TownWithTheGraphicsSwitchOffShowsPlainGround) {
    std::optional<test::GlLeakExemption> exempt;
    exempt.emplace();
    if (!test::shared_test_window()) GTEST_SKIP() << "no GL context";
    Models* models = registry({"m3_city2"});
    const glm::ivec2 size(480, 300);
    // Makes one shot of a town built from nothing under the given switch. The switch has to be set
    // before the Atmo and the level are made. Everything else, including quality level 1 and the
    // camera, is the same for both calls, so differences between the shots come from the switch.
    auto shot_with = [&](const char* gr) {
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima", gr}));
        Gr::reset_for_tests();
        auto* stage = tree_.root()->make_child<Node3D>("Stage");
        auto* atmo = stage->make_child<Atmo>();
        atmo->set_look(looks_["look"]["city"]);
        atmo->set_q(QualityParams::of(1, false));
        const nlohmann::json sc = source_json("tools/standin/data/scenes/city.json");
        auto* level = stage->make_child<Level>();
        spawn(level, level->build(models, sc, looks_["look"]["city"], looks_["nat"]));
        run_until([&] { return level->built(); });
        EXPECT_TRUE(level->built());
        level->set_q(1);
        auto* cam = stage->make_child<Camera3D>();
        cam->set_fov(40);
        cam->set_far(220);
        cam->look_at_from_position({32, 11, 57}, {32, 1, 45});
        cam->make_current();
        atmo->frame(0.016, 15.6f);
        EXPECT_EQ(atmo->env()->tonemap, Gr::on() ? ToneMap::aces : ToneMap::linear);
        const Image shot = test::render_shot(*stage, size, atmo->render_settings());
        // Freeing the stage takes the atmosphere, level and camera with it. The frame after it
        // carries out the queued free, so the second town isn't drawn together with the first.
        stage->queue_free();
        frames(1);
        return shot;
    };
    const Image on = shot_with("--gr=1");
    const Image off = shot_with("--gr=0");
    test::save_shot(off, "level_town_gr_off");
    struct Measure {
        double ground = 0, detail = 0;
    };
    // Returns two means over the lower half: the share of ground-coloured pixels and the step in
    // green from a pixel to its right neighbour. The loop stops one column early so that the
    // neighbour is inside the picture.
    auto measure = [&](const Image& shot) {
        Measure m;
        int n = 0;
        for (int y = size.y / 2; y < size.y; y += 3)
            for (int x = 0; x + 1 < size.x; x += 3, ++n) {
                const glm::u8vec4 p = pixel_at(shot, x, y), q = pixel_at(shot, x + 1, y);
                m.ground += p.g > p.b && p.g + 8 >= p.r;
                m.detail += std::abs(int(p.g) - int(q.g));
            }
        m.ground /= n;
        m.detail /= n;
        return m;
    };
    const Measure m_on = measure(on), m_off = measure(off);
    EXPECT_GT(m_off.ground, 0.35) << "the lower half is mostly ground";
    // The plain ground must have at least 30 percent less detail: if the pictures give a mean step
    // of 10, plain ground has to stay below 7.
    EXPECT_LT(m_off.detail, m_on.detail * 0.7) << "no ground pictures: " << m_off.detail << " against " << m_on.detail;
}

// A sky-less cave look (fogged in the default "sky" colour): the torch on the hero lights the
// ground round him warm and bright; without it the same spot is dark.
TEST_F(LevelTest, SkyLessLookShowsTheTorchRoundTheHero) {
    std::optional<test::GlLeakExemption> exempt;
    exempt.emplace();
    if (!test::shared_test_window()) GTEST_SKIP() << "no GL context";
    auto* atmo = tree_.root()->make_child<Atmo>();
    atmo->set_q(QualityParams::of(1, false));
    Level* level = build("cave", nullptr);
    ASSERT_TRUE(level->built());
    // The hero is a bare node without a mesh, so it gives the torch a place and hides none of the
    // ground pixels read below.
    auto* hero = tree_.root()->make_child<Node3D>("Hero");
    const glm::vec3 at(32.5f, 0.0f, 50.5f);
    hero->set_position(at);
    atmo->attach(hero);
    auto* cam = tree_.root()->make_child<Camera3D>();
    cam->set_fov(40);
    cam->set_far(220);
    const glm::vec3 eye = at + glm::vec3(0, 13, 10.5f);
    cam->look_at_from_position(eye, at + glm::vec3(0, 1, 0));
    cam->make_current();
    const glm::ivec2 size(480, 300);
    // Points are projected to pixels of this size, so it has to match the size of the shots.
    cam->set_viewport_size(size);
    // The look is set before frame, and the settings are read after both. The atmosphere keeps the
    // last look, which is why the torch is checked straight after each shot.
    auto shot_of = [&](const nlohmann::json& look) {
        atmo->set_look(look);
        atmo->frame(0.016, glm::distance(eye, at + glm::vec3(0, 1, 0)));
        return test::render_shot(*tree_.root(), size, atmo->render_settings());
    };
    nlohmann::json dark = looks_["look"]["caves"];
    dark["torch"] = 0;
    const Image lit = shot_of(looks_["look"]["caves"]);
    EXPECT_TRUE(atmo->torch()->visible());
    const Image unlit = shot_of(dark);
    EXPECT_FALSE(atmo->torch()->visible());
    test::save_shot(lit, "level_cave_torch");
    const glm::vec2 foot = cam->world_to_screen(at + glm::vec3(0.8f, 0, 0.8f));
    // The far point lies 14 units behind the hero as the camera sees him.
    const glm::vec2 far = cam->world_to_screen(at + glm::vec3(0, 0, -14));
    const glm::u8vec4 near_lit = pixel_at(lit, int(foot.x), int(foot.y));
    const glm::u8vec4 near_dark = pixel_at(unlit, int(foot.x), int(foot.y));
    const glm::u8vec4 far_lit = pixel_at(lit, int(far.x), int(far.y));
    EXPECT_GT(int(near_lit.r), int(near_dark.r) + 25) << "the torch's light at the hero's feet";
    // Compares how much each channel gains from the torch. Going from (20, 18, 16) to (80, 60, 40)
    // adds 60 red and 24 blue, and 60 is more than 24 + 10.
    EXPECT_GT(int(near_lit.r) - near_dark.r, int(near_lit.b) - near_dark.b + 10) << "it adds warm light";
    EXPECT_GT(int(near_lit.r) + near_lit.g, int(far_lit.r) + far_lit.g + 30) << "brighter than beyond its reach";
}

}  // namespace
}  // namespace olg::game
