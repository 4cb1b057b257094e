// The map's effects decide headless what to make: the ambient row by look and hour, counts by the
// quality's particle factor, sparks that never go NaN, dust or splashes under running feet. No GL:
// the emitters are checked as nodes.
#include "game/world/map_fx.h"

#include <cmath>
#include <ctime>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/scene3d/particles3d.h"
#include "game/world/actor.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;

// The wall clock's milliseconds for today's local time h:m:s.
int64_t local_ms(const int h, const int m, const int s) {
    // Takes today's date and replaces only the time of day, because the effects choose day or
    // night by the local hour.
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    // A negative value lets mktime work out whether summer time holds at the new hour, instead of
    // keeping the present hour's setting.
    t.tm_isdst = -1;
    return int64_t(std::mktime(&t)) * 1000;
}

QualityParams q_at(const int lv) { return QualityParams::of(lv, false); }

// Hands the effects whatever the test has put in its fields. The actors are borrowed, so a test
// must take one out of the list before its node is freed.
class Host final : public MapFx::Host {
public:
    Actor* hero = nullptr;
    bool running = false;
    std::vector<Actor*> others;
    Actor* fx_hero() const override { return hero; }
    bool fx_running() const override { return running; }
    std::vector<Actor*> fx_others() const override { return others; }
};

class MapFxTest : public ::testing::Test {
protected:
    // Noon by default, so a test gets the day rows unless its fixture passes another start.
    explicit MapFxTest(const int64_t start = local_ms(12, 0, 0)) : clock(start) {}
    void SetUp() override {
        world = tree.root()->make_child<Node3D>("World");
        hero = world->make_child<Actor>("Hero");
        hero->follow = false;
        hero->set_position({32.0f, 0.0f, 32.0f});
        host.hero = hero;
        fx = world->make_child<MapFx>();
        fx->host = &host;
    }
    json scene(const std::string& look, const test::Mask& mask = {}) const {
        json sc = {{"id", "land:x"}, {"mask", mask.json()}};
        if (!look.empty()) sc["look"] = look;
        return sc;
    }
    // The clock moves first, then the effects decide what emits, and the tree frame advances the
    // nodes last. A test that looks at particles needs at least one such round.
    void frames(const double seconds, const double dt = 0.1) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            clock.advance_ms(int64_t(std::lround(dt * 1000)));
            fx->frame(dt);
            tree.frame(dt);
        }
    }

    ManualClock clock;
    ClockScope scope{clock};
    SceneTree tree;
    Host host;
    Node3D* world = nullptr;
    Actor* hero = nullptr;
    MapFx* fx = nullptr;
};

TEST(MapFxRules, AmbientRowsFollowTheLookAndTheHourWithForestForAnyOtherLook) {
    struct Case {
        const char* look;
        bool night;
        MapFx::Kind kind;
        int count;
        uint32_t rgb;
    };
    const Case cases[] = {
        {"city", false, MapFx::Kind::pollen, 90, 0xFFE8A0},   {"city", true, MapFx::Kind::fireflies, 50, 0xD8FF70},
        {"caves", false, MapFx::Kind::dust, 70, 0xD8C8B0},    {"caves", true, MapFx::Kind::dust, 70, 0xD8C8B0},
        {"swamp", false, MapFx::Kind::fireflies, 40, 0xB8FF60}, {"desert", true, MapFx::Kind::fireflies, 20, 0xFFD080},
        {"cave", true, MapFx::Kind::dust, 90, 0xFFC890},       {"volcano", false, MapFx::Kind::pollen, 140, 0xFFF0B0},
        {"", true, MapFx::Kind::fireflies, 70, 0xC8FF60},
    };
    // The volcano look has no row of its own and takes the forest's 140 grains of pollen. Caves
    // give the same dust by day and by night.
    for (const Case& c : cases) {
        const MapFx::AmbientRow row = MapFx::ambient_of(c.look, c.night);
        EXPECT_EQ(row.kind, c.kind) << c.look << " " << c.night;
        EXPECT_EQ(row.count, c.count) << c.look << " " << c.night;
        EXPECT_EQ(row.rgb, c.rgb) << c.look << " " << c.night;
    }
    // Brightness depends on the look as well as the kind: the same dust is brighter in a cave than
    // in the desert.
    EXPECT_FLOAT_EQ(MapFx::kind_of(MapFx::Kind::dust, "cave").bright, 1.6f);
    EXPECT_FLOAT_EQ(MapFx::kind_of(MapFx::Kind::dust, "desert").bright, 0.9f);
    // Night runs from 21 through 5. Both edges are tested from each side: 20 and 6 are day, 21 and
    // 5 are night.
    for (const auto& [hour, night] : {std::pair{5, true}, {6, false}, {12, false}, {20, false}, {21, true}, {0, true}})
        EXPECT_EQ(MapFx::night_at(hour), night) << hour;
    // Halves round up: 35 × 0.5 = 17.5 gives 18 and 25 × 0.5 = 12.5 gives 13. A factor of 0 gives
    // none at all, with no minimum of one.
    for (const auto& [count, k, want] : {std::tuple{90, 0.5f, 45}, {35, 0.5f, 18}, {25, 0.5f, 13}, {16, 0.0f, 0}, {140, 1.0f, 140}})
        EXPECT_EQ(MapFx::scaled(count, k), want) << count << " × " << k;
}

TEST(MapFxRules, TheDustColourIsTheRoadMixedTowardPaleWithADefault) {
    const glm::vec4 plain = MapFx::dust_of(json::object());
    // The mix is 60% road and 40% pale. For the default road's red, 138 / 255 × 0.6 + 0.4 is about
    // 0.72.
    EXPECT_NEAR(plain.r, (138.0f / 255.0f) * 0.6f + 0.4f, 1e-4f);
    EXPECT_NEAR(plain.b, (72.0f / 255.0f) * 0.6f + 0.34f, 1e-4f);
    // A black road leaves just the pale share. Here the colour comes as a number; the test of
    // running feet passes it as a string and expects the same red.
    const glm::vec4 number = MapFx::dust_of({{"d", 0x000000}});
    EXPECT_NEAR(number.r, 0.4f, 1e-4f);
    EXPECT_NEAR(number.g, 0.38f, 1e-4f);
}

TEST(MapFxRules, ASparkDirectionIsHorizontalAndFallsBackToTheFacingWhenTheEndsMeet) {
    struct Case {
        const char* what;
        glm::vec3 to, from;
        float yaw;
        glm::vec3 want;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"along x, height ignored", {5, 3, 0}, {1, 0, 0}, 0.0f, {1, 0, 0}},
        {"the same point takes the facing", {2, 0, 2}, {2, 0, 2}, float(M_PI) / 2, {1, 0, 0}},
        {"only a height apart", {2, 1, 2}, {2, 0, 2}, 0.0f, {0, 0, 1}},
        {"closer than 0.01", {2.005f, 0, 2}, {2, 0, 2}, float(M_PI), {0, 0, -1}},
        {"a point that is not finite", {nan, 0, 0}, {0, 0, 0}, 0.0f, {0, 0, 1}},
        {"no facing either", {0, 0, 0}, {0, 0, 0}, nan, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // The direction runs from the second point to the first with height dropped. Under 0.01
        // apart, the yaw takes over as (sin, 0, cos), so a yaw of π gives -z. If the yaw is not
        // finite either, the answer is +z.
        const glm::vec3 d = MapFx::spark_dir(c.to, c.from, c.yaw);
        EXPECT_NEAR(d.x, c.want.x, 1e-5f) << c.what;
        EXPECT_NEAR(d.y, 0.0f, 1e-6f) << c.what;
        EXPECT_NEAR(d.z, c.want.z, 1e-5f) << c.what;
    }
}

TEST(MapFxRules, FeetAreWetWithWaterUnderThemOrWithinReachAlongAnAxis) {
    test::Mask mask;
    mask.cell(40, 32, '~');
    const LevelMask m(mask.json());
    struct Case {
        glm::vec2 p;
        bool wet;
    };
    const Case cases[] = {{{40.5f, 32.5f}, true}, {{39.5f, 32.5f}, true}, {{39.05f, 32.5f}, false},
                          {{40.5f, 31.2f}, true}, {{39.2f, 31.2f}, false}, {{-5.0f, -5.0f}, false}};
    // The water cell covers x 40 to 41 and y 32 to 33. A point 0.8 below it is wet and one 0.95 to
    // its left is dry. At 0.8 off on both axes the point is dry too, because only straight steps
    // along an axis are tried, not diagonals.
    for (const Case& c : cases) EXPECT_EQ(MapFx::wet(m, c.p), c.wet) << c.p.x << "," << c.p.y;
}

TEST_F(MapFxTest, AtTheLowestQualityNothingIsMadeAndGoingUpBuildsTheAmbientAtOnce) {
    // Level 0 makes nothing even with everything asking for it: a scene with a look, a running
    // hero and a strike.
    fx->set_scene(scene("city"), json::object(), q_at(0));
    host.running = true;
    frames(0.5);
    fx->hit({34, 0, 32}, {32, 0, 32}, "crit");
    EXPECT_EQ(fx->ambient(), nullptr);
    EXPECT_TRUE(fx->sparks().empty());
    EXPECT_TRUE(fx->feet().empty());

    // The ambient is checked with no frame run in between, so set_scene itself has to build it.
    fx->set_scene(scene("city"), json::object(), q_at(2));
    ASSERT_NE(fx->ambient(), nullptr);
    EXPECT_EQ(fx->ambient()->amount, 90);
    EXPECT_NEAR(fx->ambient()->position().y, 2.7f, 1e-5f);
    EXPECT_NEAR(fx->ambient()->emission_box_extents.x, 13.0f, 1e-5f);
    EXPECT_NEAR(fx->ambient()->emission_box_extents.z, 11.0f, 1e-5f);
    EXPECT_FLOAT_EQ(fx->ambient()->preprocess, 7.0f);

    fx->set_scene(scene("city"), json::object(), q_at(1));
    ASSERT_NE(fx->ambient(), nullptr);
    // Level 1 halves the counts: the town's 90 becomes 45, and the graze below throws 8 where a
    // strike of no named kind throws 16 at level 2.
    EXPECT_EQ(fx->ambient()->amount, 45);
    fx->hit({34, 0, 32}, {32, 0, 32}, "crit");
    fx->hit({34, 0, 32}, {32, 0, 32}, "block");
    fx->hit({34, 0, 32}, {32, 0, 32}, "graze");
    ASSERT_EQ(fx->sparks().size(), 3u);
    EXPECT_EQ(fx->sparks()[0]->amount, 13);
    EXPECT_EQ(fx->sparks()[1]->amount, 6);
    EXPECT_EQ(fx->sparks()[2]->amount, 8);
    // Above 1 on purpose: colours are multiplied by a brightness and are not held within 0 to 1.
    EXPECT_FLOAT_EQ(fx->sparks()[0]->colour.r, 3.0f);
}

TEST_F(MapFxTest, TheAmbientFollowsTheHeroAndLeavesItsParticlesWhereTheyWereBorn) {
    fx->set_scene(scene("forest"), json::object(), q_at(2));
    // Particles have to be born around the first place before the hero moves, or there would be
    // nothing left behind to check.
    frames(0.2);
    hero->set_position({10.0f, 0.0f, 50.0f});
    frames(0.1);
    ASSERT_NE(fx->ambient(), nullptr);
    EXPECT_NEAR(fx->ambient()->position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(fx->ambient()->position().z, 50.0f, 1e-5f);
    // The hero has moved about 28 m. A particle carried along with the emitter would be near the
    // new point, so a distance over 5 shows that it stayed in the world.
    const glm::vec3 first = fx->ambient()->particles()[0].position;
    EXPECT_GT(glm::distance(glm::vec2(first.x, first.z), glm::vec2(10.0f, 50.0f)), 5.0f) << "born around the old point";
}

class MapFxEvening : public MapFxTest {
protected:
    // Ten seconds before nine, so the hour changes early in the first 30 s wait.
    MapFxEvening() : MapFxTest(local_ms(20, 59, 50)) {}
};

TEST_F(MapFxEvening, AtNineThePollenOfTheTownTurnsIntoFirefliesWithinThirtySecondsAndBackAtSix) {
    fx->set_scene(scene("city"), json::object(), q_at(2));
    ASSERT_NE(fx->ambient(), nullptr);
    EXPECT_FALSE(fx->ambient_night());
    EXPECT_FLOAT_EQ(fx->ambient()->quad_size, 0.1f);
    // The clock now reads 21:00:19. It is already night by the hour, but the next look is still a
    // second away.
    frames(29.0, 0.5);
    EXPECT_FALSE(fx->ambient_night()) << "the hour is looked at every 30 s only";
    frames(1.5, 0.5);
    ASSERT_NE(fx->ambient(), nullptr);
    EXPECT_TRUE(fx->ambient_night());
    EXPECT_EQ(fx->ambient()->amount, 50);
    EXPECT_FLOAT_EQ(fx->ambient()->quad_size, 0.16f);
    EXPECT_FLOAT_EQ(fx->ambient()->spread, 180.0f);
    EXPECT_NEAR(fx->ambient()->position().y, 1.65f, 1e-5f);
    // Fireflies multiply their row's colour by 2.6, so red is 216 / 255 × 2.6, about 2.2.
    EXPECT_NEAR(fx->ambient()->colour.r, (0xD8 / 255.0f) * 2.6f, 1e-4f);

    // Jumps to 06:00:10 on the next day. The frames after it last over 30 s, so at least one look
    // at the hour falls within them.
    const int64_t to_six = local_ms(6, 0, 10) + 24 * 3600 * 1000 - clock.unix_ms();
    clock.advance_ms(to_six);
    frames(31.0, 0.5);
    EXPECT_FALSE(fx->ambient_night());
    EXPECT_EQ(fx->ambient()->amount, 90);
}

TEST_F(MapFxTest, RunningFeetRaiseDustOnDryGroundSplashesNearWaterAndNothingStanding) {
    test::Mask mask;
    // Water from x = 36 to 40 over the full height, so only the hero's x decides between dust and
    // splash.
    mask.box(36, 0, 40, 63, '~');
    fx->set_scene(scene("city", mask), {{"d", "#000000"}}, q_at(2));
    frames(0.2);
    EXPECT_TRUE(fx->feet().empty()) << "no emitters before the first run";

    host.running = true;
    hero->set_rotation({0.0f, 0.0f, 0.0f});
    frames(0.2);
    ASSERT_EQ(fx->feet().size(), 1u);
    // The reference is kept across frames, which holds because the entry is made once and then
    // only switched. It must not be used after set_scene below, which empties the list.
    const MapFx::Feet& feet = fx->feet()[0];
    EXPECT_TRUE(feet.dust.get()->emitting());
    EXPECT_FALSE(feet.splash.get()->emitting());
    EXPECT_EQ(feet.dust.get()->amount, 22);
    EXPECT_EQ(feet.splash.get()->amount, 36);
    // A yaw of 0 faces +z, so 0.25 behind the hero at 32 is 31.75.
    EXPECT_NEAR(feet.dust.get()->position().z, 31.75f, 1e-5f) << "behind the hero";
    EXPECT_NEAR(feet.dust.get()->position().y, 0.08f, 1e-5f);
    EXPECT_NEAR(feet.dust.get()->colour.r, 0.4f, 1e-4f);

    hero->set_position({35.3f, 0.0f, 20.0f});  // the shore: water 0.7 to the east
    frames(0.2);
    // Both emitters exist from the first run on and exactly one of them emits while the hero runs;
    // standing still stops both without freeing them.
    EXPECT_FALSE(feet.dust.get()->emitting());
    EXPECT_TRUE(feet.splash.get()->emitting());

    host.running = false;
    frames(0.2);
    EXPECT_FALSE(feet.dust.get()->emitting());
    EXPECT_FALSE(feet.splash.get()->emitting());
    EXPECT_EQ(fx->feet().size(), 1u) << "made once, then switched";

    fx->set_scene(scene("city", mask), json::object(), q_at(2));
    EXPECT_TRUE(fx->feet().empty()) << "a new scene frees them";
}

TEST_F(MapFxTest, OtherHeroesRaiseDustOnlyWhenRunningFastAndNearAndLoseItWhenTheyLeave) {
    fx->set_scene(scene("forest"), json::object(), q_at(2));
    struct Case {
        const char* what;
        glm::vec3 at;
        float speed;
        bool dust;
    };
    const Case cases[] = {
        {"running 15 away", {47.0f, 0.0f, 32.0f}, 5.0f, false},
        {"walking close by", {33.0f, 0.0f, 32.0f}, 3.5f, false},
        {"running close by", {33.0f, 0.0f, 34.0f}, 5.0f, true},
    };
    // The first two cases each fail one condition, distance or speed, and the last meets both. A
    // new actor for each case keeps the cases apart.
    for (const Case& c : cases) {
        auto* other = world->make_child<Actor>("Other");
        other->follow = false;
        other->set_position(c.at);
        other->speed = c.speed;
        host.others = {other};
        frames(0.1);
        bool dust = false;
        for (const MapFx::Feet& f : fx->feet()) {
            if (f.actor.get() == other) dust = f.dust.get() && f.dust.get()->emitting();
        }
        EXPECT_EQ(dust, c.dust) << c.what;
        // The host's list holds plain pointers, so the actor leaves it before its node is freed.
        // The entry for its feet must then disappear without being asked to.
        host.others.clear();
        other->speed = 0.0f;
        frames(0.1);
        other->queue_free();
        frames(0.2);
        EXPECT_TRUE(fx->feet().empty()) << c.what << ": gone with its actor";
    }
}

TEST_F(MapFxTest, AStrikeOnTheHerosOwnPointThrowsFiniteSparksAlongItsFacing) {
    fx->set_scene(scene("forest"), json::object(), q_at(2));
    hero->set_rotation({0.0f, float(M_PI) / 2, 0.0f});
    // Both points are the same, so the sparks take the hero's facing, which is +x at a yaw of π/2.
    fx->hit({32, 0, 32}, {32, 0, 32});
    ASSERT_EQ(fx->sparks().size(), 1u);
    Particles3D* burst = fx->sparks()[0];
    // The burst starts 0.3 back from the struck point, against the direction of the sparks.
    EXPECT_NEAR(burst->position().x, 32.0f - 0.3f, 1e-5f);
    EXPECT_NEAR(burst->position().y, 1.1f, 1e-5f);
    // The horizontal direction gets a vertical part of 0.5 and is then brought to length 1: the
    // length of (1, 0.5) is the root of 1.25.
    EXPECT_NEAR(burst->direction.x, 1.0f / std::sqrt(1.25f), 1e-5f);
    EXPECT_EQ(burst->amount, 16);
    frames(0.1);
    for (const Particle& p : burst->particles()) {
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z));
        EXPECT_TRUE(std::isfinite(p.velocity.x) && std::isfinite(p.velocity.y) && std::isfinite(p.velocity.z));
    }
    // The burst has freed itself by now, so the pointer to it must not be used after this call.
    frames(1.0);
    EXPECT_TRUE(fx->sparks().empty()) << "the burst frees itself";
    fx->hit({std::nanf(""), 0, 0}, {32, 0, 32});
    EXPECT_TRUE(fx->sparks().empty()) << "no burst at a point that is not finite";
}

}  // namespace
}  // namespace olg::game
