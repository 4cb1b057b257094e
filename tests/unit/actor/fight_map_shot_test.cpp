// A fight on the map drawn by GL: the hero's reach ring, the target ring, a heavy foe's telegraph
// and a damage number rising over the struck monster, judged by pixel classes where the camera
// puts them.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/io/content_fs.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/skeleton.h"
#include "game/world/actor.h"
#include "game/world/fight_map.h"
#include "game/world/fight_map_view.h"
#include "tests/support/lit_stage.h"
#include "tests/unit/actor/registry_fixture.h"
#include "tests/unit/scene3d/gl_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;

// Answers the map from plain fields that the test fills in. hero_pos() is fixed at the ground
// origin and doesn't follow me, so the hero's actor has to stand at {0, 0} for the two to agree.
class ShotWorld : public FightMapWorld {
public:
    std::string scene_id() const override { return "land:les"; }
    std::optional<glm::vec2> hero_pos() const override { return glm::vec2(0.0f); }
    Node3D* hero() const override { return me; }
    // An index with no entry gives null, not an exception.
    Node3D* mon_actor(int i) const override {
        const auto it = mons.find(i);
        return it == mons.end() ? nullptr : it->second;
    }
    Node3D* me = nullptr;
    std::map<int, Node3D*> mons;
};

class FightMapShot : public test_support::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        ContentFs::init(OLG_BUILD_DIR "/content");
        // Set before the shared window is first asked for and dropped only in TearDown, so it
        // spans all the GL work of a test.
        exempt_.emplace();
        if (!test::shared_test_window()) GTEST_SKIP() << "no GL context";
        auto font = ContentFs::read("fonts/PTS55F.ttf");
        if (!font) GTEST_SKIP() << "no label font in the content";
        Label3D::set_default_font(LabelFont::create(std::move(*font)));
        world_ = tree_.root()->make_child<Node3D>("World");
        camera_ = test::add_lit_stage(*world_, 40.0f, 30.0f);
    }
    // Runs after a skipped SetUp too, when world_ and camera_ may still be null, so it touches
    // neither. The default font is static state and has to be cleared by hand.
    void TearDown() override {
        Label3D::set_default_font(nullptr);
        exempt_.reset();
        RegistryFixture::TearDown();
    }

    Actor* actor(Models* m, const char* key, float h, glm::vec2 at) {
        auto* a = world_->make_child<Actor>(key);
        // setup() runs as a spawned task, so model() may still be null when the actor is returned;
        // callers wait for it.
        spawn(a, a->setup(m, key, h));
        a->pos_to(at.x, at.y, 0.0f);
        a->snap();
        return a;
    }
    // Share of the points round a ground circle whose pixel passes the test.
    double circle_share(const Image& im, glm::vec2 c, float r, float y, const std::function<bool(glm::u8vec4)>& is) const {
        // Steps 7.5 degrees at a time, from the +z side (k = 0) through +x (k = 12). Points
        // outside the image count neither as hits nor as misses. With no point in view the share
        // is 0.
        int n = 0, hit = 0;
        for (int k = 0; k < 48; ++k) {
            const float a = float(k) / 48.0f * 6.2831853f;
            const glm::vec2 s = camera_->world_to_screen({c.x + r * std::sin(a), y, c.y + r * std::cos(a)});
            // The one-pixel margin keeps the 3x3 look-up below inside the image: the smallest
            // column read is 0, the largest is width - 1.
            if (s.x < 1 || s.y < 1 || s.x >= float(im.width - 1) || s.y >= float(im.height - 1)) continue;
            ++n;
            bool any = false;  // the mark is a few pixels wide: look one pixel round the point
            for (int dy = -1; dy <= 1 && !any; ++dy)
                for (int dx = -1; dx <= 1 && !any; ++dx) any = is(pixel_at(im, int(s.x) + dx, int(s.y) + dy));
            hit += any;
        }
        return n ? double(hit) / double(n) : 0.0;
    }

    Node3D* world_ = nullptr;
    Camera3D* camera_ = nullptr;
    std::optional<test::GlLeakExemption> exempt_;
};

TEST_F(FightMapShot, RingsTelegraphAndADamageNumberShowOnTheGround) {
    Models* m = registry({"kk_knight", "kk_skel_minion"});
    ShotWorld w;
    Actor* hero = actor(m, "kk_knight", 1.9f, {0.0f, 0.0f});
    Actor* target = actor(m, "kk_skel_minion", 1.7f, {0.0f, -1.8f});
    Actor* heavy = actor(m, "kk_skel_minion", 1.7f, {3.2f, -3.5f});
    w.me = hero;
    w.mons = {{0, target}, {1, heavy}};
    run_until([&] { return hero->model() && target->model() && heavy->model(); });
    frames(10, 0.02);

    // From here the clock moves only by advance_ms, so how long the models took to load has no
    // bearing on the picture.
    ManualClock clock;
    ClockScope scope(clock);
    auto* view = world_->make_child<FightMapView>();
    FightMap fm(w, *view);
    const json chase = {{"root", 600}, {"stop", 1.0}, {"run", 4.5}, {"lsh", 14}, {"slack", 0.5}, {"dodge", 0.3}};
    // The foes' x and y repeat the ground positions of their actors. With hr 2.0 the target, 1.8
    // away, is within reach, while the heavy foe at about 4.7 is not.
    json v = {{"t0", 1}, {"res", ""}, {"scene", "land:les"}, {"now", 5000}, {"kind", "field"}, {"chase", chase},
              {"me", {{"hp", 70}, {"hpMax", 100}}}, {"mv", {{"hr", 2.0}}},
              {"foes", {{{"i", 0}, {"n", "Скелет"}, {"x", 0.0}, {"y", -1.8}, {"fr", 1.0}, {"hp", 40}, {"hpMax", 100}},
                        {{"i", 1}, {"n", "Костолом"}, {"x", 3.2}, {"y", -3.5}, {"fr", 1.0}, {"hp", 90}, {"hpMax", 100},
                         {"heavy", 1}, {"at", 0}}}},
              {"log", {{1, 0, "sys", "Бой начался"}}}};
    fm.view(FightView(v));
    // The second view differs from the first by this log line alone.
    v["log"].push_back({2, 1, "me", "Удар: 27"});
    fm.view(FightView(v));
    // 25 rounds of 10 ms make 250 ms on the clock and 0.25 s for the view and the tree. The clock
    // goes first so that each step sees the new time.
    for (int k = 0; k < 25; ++k) {
        clock.advance_ms(10);
        fm.step(0.0);
        view->step(0.01);
        tree_.frame(0.01);
    }
    // Has to stop the test on failure, since the label is dereferenced further down.
    ASSERT_EQ(view->floats(), 1u);

    // circle_share() projects through this same camera, so it must not move between the shot and
    // the checks.
    camera_->look_at_from_position({0.0f, 6.5f, 6.5f}, {0.5f, 0.6f, -1.8f});
    const glm::ivec2 size{960, 600};
    const Image image = test::render_shot(*world_, size, {.msaa = 4});
    test::save_shot(image, "fight_map");

    // The classes are loose bounds on colour, not exact values, and can overlap. A lawn pixel such
    // as (90, 120, 60) is grass but not greenish, as its green is below 170.
    const auto greenish = [](glm::u8vec4 p) { return p.g > 170 && p.g > p.r + 25 && p.g > p.b + 40; };
    const auto golden = [](glm::u8vec4 p) { return p.r > 200 && p.g > 160 && p.b < 170 && p.r > p.b + 60; };
    const auto red = [](glm::u8vec4 p) { return p.r > 170 && p.r > p.g + 70 && p.r > p.b + 70; };
    const auto grass = [](glm::u8vec4 p) { return p.g > p.r && p.g > p.b + 20; };
    // The reach ring (REACH_OK: the target is within reach) stands out from the grass round the hero.
    EXPECT_GT(circle_share(image, {0.0f, 0.0f}, 2.0f, 0.05f, greenish), 0.5);
    // Half a unit outside the ring the same colour has to be rare, or the check above could be met
    // by the lawn itself.
    EXPECT_LT(circle_share(image, {0.0f, 0.0f}, 2.5f, 0.0f, greenish), 0.15);
    // The target ring, golden, round the struck monster's feet; the heavy foe's telegraph, red.
    EXPECT_GT(circle_share(image, {0.0f, -1.8f}, 0.75f, 0.055f, golden), 0.3);
    EXPECT_GT(circle_share(image, {3.2f, -3.5f}, 1.3f, 0.06f, red), 0.5);
    // Same control for the telegraph: red at radius 1.3, hardly any at 1.8.
    EXPECT_LT(circle_share(image, {3.2f, -3.5f}, 1.8f, 0.0f, red), 0.1);
    // Shows that the 2.5 circle is really in view; a circle wholly off the image would also give a
    // low greenish share.
    EXPECT_GT(circle_share(image, {0.0f, 0.0f}, 2.5f, 0.0f, grass), 0.5);

    // "27" in DMG_HIT over the target's head, rising.
    const glm::vec3 at = view->find_first<Label3D>()->global_position();
    const glm::vec2 s = camera_->world_to_screen(at);
    // Counts golden pixels in an 80 by 60 box centred on the label, leaving out whatever part of
    // the box falls off the image.
    int gold = 0;
    for (int y = int(s.y) - 30; y < int(s.y) + 30; ++y)
        for (int x = int(s.x) - 40; x < int(s.x) + 40; ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height) gold += golden(pixel_at(image, x, y));
    EXPECT_GT(gold, 40);
    // With a height of 1.7 the number has to be above 3.15.
    EXPECT_GT(at.y, target->height + 1.45f);
}

}  // namespace
}  // namespace olg::game
