/*
 * Renders actors and effects on a lit stage and judges the pictures by counting pixels of given
 * colours, next to checks on the model names and the current animation kinds. The tests share one
 * path: build a registry, place actors, run frames until their bodies and clips are in, start a
 * strike or a movement, run a fixed number of frames, aim the camera, render, then count. Sample
 * areas are world points put through the camera's world_to_screen, so the camera must stand in its
 * final place before they are worked out. World, camera and leak exemption are set up anew for
 * each test by the fixture.
 */
#include <gtest/gtest.h>

#include "engine/io/content_fs.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"
#include "game/world/actor.h"
#include "game/world/map_fx.h"
#include "tests/support/lit_stage.h"
#include "tests/unit/actor/registry_fixture.h"
#include "tests/unit/scene3d/gl_fixture.h"

namespace olg::game {
namespace {

const std::vector<std::string> kKeys = {"kk_knight", "kk_skel_minion", "m3_body_human_m", "m3_anim_mx", "m3_mon_leshiy"};

// One figure of the row: "what" is both the node's name and the label in failure messages, "key"
// the model asked for, "height" the height it is fitted to.
struct Figure {
    const char* what;
    std::string key;
    float height;
};

// Needs a GL context. Placing an actor only starts its loading; settle must run before a test
// looks at the model or starts a clip.
class ActorScreenshot : public test_support::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        ContentFs::init(OLG_BUILD_DIR "/content");
        exempt_.emplace();
        // GTEST_SKIP returns from here, so world_ and camera_ stay null. The test body does not
        // run then, but TearDown still does, which is why it touches neither of them.
        if (!test::shared_test_window()) GTEST_SKIP() << "no GL context";
        world_ = tree_.root()->make_child<Node3D>("World");
        camera_ = test::add_lit_stage(*world_, 40.0f, 30.0f);
    }
    void TearDown() override {
        // Ended by hand, before the base class tears down; left to the destructor it would last
        // until after that.
        exempt_.reset();
        RegistryFixture::TearDown();
    }

    // Places an actor at x on the ground line, with following off so that the test alone moves and
    // animates it. The actor belongs to world_; the returned pointer is borrowed.
    Actor* place(Models* m, const Figure& f, float x) {
        auto* a = world_->make_child<Actor>(f.what);
        a->follow = false;
        a->set_position({x, 0, 0});
        // Monster keys get the kit skeleton as a fallback, except "m3_mon_none": with no listed
        // model and an empty fallback it ends as the placeholder, which the row test wants to see.
        spawn(a, a->setup(m, f.key, f.height, f.key.starts_with("m3_mon_") && f.key != "m3_mon_none" ? "kk_skel_minion" : ""));
        return a;
    }
    // Waits for the asynchronous loads. An actor with a Skeleton is ready once a clip kind is
    // current; one without is ready as soon as its body stands, because the placeholder never gets
    // a current kind and waiting for one would not end.
    void settle(const std::vector<Actor*>& actors) {
        run_until([&] {
            for (Actor* a : actors) {
                if (!a->model() || (a->model()->find_first<Skeleton>() && a->cur().empty())) return false;
            }
            return true;
        });
        // Another 0.4 s of frames, so that the idle pose is under way before a test goes on.
        frames(20, 0.02);
    }

    // Pixels in a screen column round x that are neither sky nor grass.
    static int figure_pixels(const Image& image, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < image.height; ++y) {
            // Clamped to the picture: a column partly outside it counts just the part inside.
            for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
                const glm::u8vec4 p = pixel_at(image, x, y);
                // Works by ruling out the background. (100, 150, 200) is sky, as blue leads red by
                // 100 and is over 150; (90, 120, 60) is grass; a brown (120, 80, 50) is neither
                // and counts as figure.
                const bool sky = p.b > p.r + 25 && p.b > 150;
                const bool grass = p.g > p.r && p.g > p.b + 20;
                if (!sky && !grass) ++n;
            }
        }
        return n;
    }

    Node3D* world_ = nullptr;
    Camera3D* camera_ = nullptr;
    std::optional<test::GlLeakExemption> exempt_;
};

TEST_F(ActorScreenshot, EveryKindOfFigureStandsAndMoves) {
    Models* m = registry(kKeys);
    const std::vector<Figure> figures = {
        {"idle", "kk_knight", 1.9f},         {"walking", "kk_knight", 1.9f}, {"striking", "kk_knight", 1.9f},
        {"knight", "kk_knight", 1.9f},       {"skeleton", "kk_skel_minion", 1.7f},
        {"leshiy", "m3_mon_leshiy", 2.6f},   {"dummy", "dummy", 2.0f},       {"placeholder", "m3_mon_none", 1.9f},
    };
    // With an own body listed "kk_knight" stands for it; the kit knight needs a catalogue without one.
    Models* kit_only = registry({"kk_knight"});
    std::vector<Actor*> actors;
    // Eight figures 1.6 apart and centred on 0: index 0 stands at -5.6, index 7 at 5.6. The label
    // is compared as a std::string because == on two char pointers would compare addresses.
    for (size_t i = 0; i < figures.size(); ++i)
        actors.push_back(place(figures[i].what == std::string("knight") ? kit_only : m, figures[i], (float(i) - 3.5f) * 1.6f));
    settle(actors);
    // 1.95 is a walking speed. With the 12 frames below, the picture is taken about 0.4 s into the
    // walk and the strike.
    actors[1]->move_anim(1.95f);
    actors[2]->one("1H_Melee_Attack_Chop");
    frames(12, 0.033);
    camera_->look_at_from_position({0, 2.6f, 13.5f}, {0, 1.1f, 0});
    const glm::ivec2 size{960, 360};
    const Image image = test::render_shot(*world_, size, {.msaa = 4});
    test::save_shot(image, "actors_row");


    for (size_t i = 0; i < actors.size(); ++i) {
        // The column is centred on a point 1 m up the figure and is 60 pixels wide over the full
        // height of the picture; more than 300 figure pixels in it mean that something stands
        // there.
        const glm::vec2 at = camera_->world_to_screen({actors[i]->position().x, 1.0f, 0});
        const int cx = int(at.x);
        EXPECT_GT(figure_pixels(image, cx - 30, cx + 30), 300) << figures[i].what;
    }
    EXPECT_EQ(actors[3]->model()->name(), "kk_knight");
    EXPECT_EQ(actors[0]->model()->name(), "m3_body_human_m");
    EXPECT_EQ(actors[7]->model()->name(), "Placeholder");
    // The placeholder shows its own brown.
    const glm::vec2 ph = camera_->world_to_screen({actors[7]->position().x, 0.8f, 0});
    const glm::u8vec4 p = pixel_at(image, int(ph.x), int(ph.y));
    EXPECT_GT(p.r, p.b + 20);
    EXPECT_GT(p.r, p.g);
    EXPECT_EQ(actors[5]->anims().at("walk"), "Leshiy_Walk_Heavy");
    EXPECT_EQ(actors[1]->cur(), "walk");
    EXPECT_EQ(actors[2]->cur(), "one");
}

TEST_F(ActorScreenshot, MidStrikeTheTwoHandedChopRaisesTheArmsOverTheHeadAndTheSpellThrustsThemForward) {
    Models* m = registry(kKeys);
    std::vector<Actor*> actors;
    for (int i = 0; i < 3; ++i) {
        // The three stand at -2.4, 0 and 2.4: the first stays idle as the baseline, the second
        // chops, the third casts.
        Actor* a = place(m, {"hero", "kk_knight", 1.9f}, float(i - 1) * 2.4f);
        a->set_rotation({0.0f, 1.5708f, 0.0f});  // facing +x: seen side-on, the front to the right
        actors.push_back(a);
    }
    settle(actors);
    // Started five frames before the chop, so that one picture catches both movements at their
    // telling moment.
    actors[2]->one("Spellcast_Shoot");
    frames(5, 0.03);
    actors[1]->one("2H_Melee_Attack_Chop");
    frames(15, 0.03);  // the chop 0.45 s in, its haft high; the spell 0.6 s in, the hands out
    camera_->look_at_from_position({0, 1.4f, 9.0f}, {0, 1.3f, 0});
    const glm::ivec2 size{720, 360};
    const Image image = test::render_shot(*world_, size, {.msaa = 4});
    test::save_shot(image, "actors_strikes");

    // Figure pixels in the box from (x0, y0) to (x1, y1) metres beside and above an actor's feet.
    const auto box = [&](const Actor* a, float x0, float y0, float x1, float y1) {
        const glm::vec3 at = a->position();
        // Screen y grows downwards, so the upper edge y1 gives the smaller row and goes into lo,
        // the lower edge y0 into hi.
        const glm::vec2 lo = camera_->world_to_screen({at.x + x0, at.y + y1, 0.0f});
        const glm::vec2 hi = camera_->world_to_screen({at.x + x1, at.y + y0, 0.0f});
        int n = 0;
        for (int y = std::max(0, int(lo.y)); y < std::min(image.height, int(hi.y)); ++y) {
            for (int x = std::max(0, int(lo.x)); x < std::min(image.width, int(hi.x)); ++x) {
                const glm::u8vec4 p = pixel_at(image, x, y);
                const bool sky = p.b > p.r + 25 && p.b > 150;
                const bool grass = p.g > p.r && p.g > p.b + 20;
                if (!sky && !grass) ++n;
            }
        }
        return n;
    };
    // The box starts 2.0 m up, just above a 1.9 m figure, so an idle one leaves it nearly empty
    // and raised arms or haft fill it.
    const int idle_over = box(actors[0], -0.6f, 2.0f, 0.6f, 2.7f), chop_over = box(actors[1], -0.6f, 2.0f, 0.6f, 2.7f);
    // The actors face +x, so 0.4 to 0.9 m beside the feet lies in front of them, at chest and head
    // height.
    const int idle_ahead = box(actors[0], 0.4f, 1.0f, 0.9f, 1.6f), spell_ahead = box(actors[2], 0.4f, 1.0f, 0.9f, 1.6f);
    EXPECT_EQ(actors[1]->cur(), "one");
    EXPECT_EQ(actors[2]->cur(), "one");
    EXPECT_LT(idle_over, 10);
    EXPECT_GT(chop_over, idle_over + 60) << "the arms stand over the head";
    EXPECT_LT(idle_ahead, 10);
    EXPECT_GT(spell_ahead, idle_ahead + 60) << "the hands reach out in front";
    EXPECT_LT(box(actors[1], 0.4f, 1.0f, 0.9f, 1.6f), spell_ahead) << "the chop does not thrust";
}

// Lets the test decide what MapFx learns about the player. The hero is borrowed from the tree, not
// owned.
class FxHost final : public MapFx::Host {
public:
    Actor* hero = nullptr;
    bool running = false;
    Actor* fx_hero() const override { return hero; }
    bool fx_running() const override { return running; }
};

TEST_F(ActorScreenshot, SparksGlowOrangeAtTheStrikeAndRunningFeetLeaveADustTrail) {
    Models* m = registry({"kk_knight"});
    Actor* hero = place(m, {"hero", "kk_knight", 1.9f}, -1.2f);
    hero->set_rotation({0.0f, 1.5708f, 0.0f});
    settle({hero});
    FxHost host;
    host.hero = hero;
    auto* fx = world_->make_child<MapFx>();
    fx->host = &host;
    fx->set_scene({{"look", "caves"}}, {{"d", "#a08060"}}, QualityParams::of(2, false));
    host.running = true;
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 0.05 m take the hero from -1.2 to -0.6. He is moved before fx->frame, so
        // the effect sees the new position in the same step.
        hero->set_position(hero->position() + glm::vec3(0.05f, 0.0f, 0.0f));
        fx->frame(0.03);
        frames(1, 0.03);
    }
    host.running = false;
    fx->hit({1.6f, 0.0f, 0.0f}, hero->position());
    // Just 0.09 s pass between the hit and the picture, which keeps the sparks close to the burst.
    for (int i = 0; i < 3; ++i) {
        fx->frame(0.03);
        frames(1, 0.03);
    }
    camera_->look_at_from_position({0, 1.2f, 5.0f}, {0, 0.9f, 0});
    const Image image = test::render_shot(*world_, {480, 320}, {.msaa = 4});
    test::save_shot(image, "map_fx_sparks_dust");

    // Sparks: hot orange-yellow, far brighter in red than in blue, round the burst 1.1 up.
    const glm::vec2 burst = camera_->world_to_screen({1.6f - 0.3f, 1.1f, 0.0f});
    int hot = 0;
    for (int y = std::max(0, int(burst.y) - 60); y < std::min(image.height, int(burst.y) + 60); ++y) {
        for (int x = std::max(0, int(burst.x) - 60); x < std::min(image.width, int(burst.x) + 80); ++x) {
            const glm::u8vec4 p = pixel_at(image, x, y);
            // (255, 180, 80) counts; white does not, because its blue is as high as its red.
            if (p.r > 220 && p.g > 120 && p.b + 60 < p.r) ++hot;
        }
    }
    EXPECT_GT(hot, 40) << "sparks at " << burst.x << "," << burst.y;
    // Dust: pale brown puffs over the grass behind the run, low over the ground.
    const glm::vec2 trail = camera_->world_to_screen({hero->position().x - 0.5f, 0.15f, 0.0f});
    int dust = 0;
    for (int y = std::max(0, int(trail.y) - 25); y < std::min(image.height, int(trail.y) + 15); ++y) {
        for (int x = std::max(0, int(trail.x) - 50); x < std::min(image.width, int(trail.x) + 20); ++x) {
            const glm::u8vec4 p = pixel_at(image, x, y);
            if (p.r > p.g && p.g > p.b && p.r > 110) ++dust;
        }
    }
    EXPECT_GT(dust, 30) << "dust at " << trail.x << "," << trail.y;
    EXPECT_NE(fx->ambient(), nullptr);
}

TEST_F(ActorScreenshot, TheGraphicsSwitchLightsKitModelsRims) {
    std::vector<Image> shots;
    for (const char* gr : {"--gr=1", "--gr=0"}) {
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima", gr}));
        // The options are set first, then Gr is reset, and the models are loaded last, so each
        // round is built under its own switch.
        Gr::reset_for_tests();
        Models* m = registry({"kk_knight"});
        Actor* a = place(m, {"knight", "kk_knight", 1.9f}, 0.0f);
        settle({a});
        camera_->look_at_from_position({0, 1.5f, 4.5f}, {0, 1.0f, 0});
        shots.push_back(test::render_shot(*world_, {240, 320}, {.msaa = 4}));
        // gr[5] is the character after "--gr=", so the shots end in gr1 and gr0.
        test::save_shot(shots.back(), std::string("actor_knight_gr") + gr[5]);
        a->queue_free();
        m->queue_free();
        // One frame lets the queued frees happen, so the second picture shows one knight and not
        // two.
        frames(1);
    }
    // Rim light and the faint own glow brighten the styled knight.
    const auto brightness = [](const Image& img) {
        // Sums the middle half of the 240 columns. The largest possible sum, 120 * 320 * 765 =
        // 29376000, fits a 32-bit long.
        long sum = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 60; x < 180; ++x) {
                const glm::u8vec4 p = pixel_at(img, x, y);
                sum += p.r + p.g + p.b;
            }
        return sum;
    };
    EXPECT_GT(brightness(shots[0]), brightness(shots[1]));
}

}  // namespace
}  // namespace olg::game
