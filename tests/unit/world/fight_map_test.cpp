// The fight on the map, headless: foe positions (smoothing, chase, leash, separation), the ground
// marks and their colours, taps, log playback into strikes, hurts and defences, floating texts,
// signs, the dummy's board, rewards and the strike clips of a look.
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/scene3d/node3d.h"
#include "game/world/fight_map.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;
using Shape = FightMapShow::Shape;

// Compares by components, so two palette entries with equal values count as the same colour.
// TestShow::colour depends on this and names the first entry that matches.
bool same(Color a, Color b) { return a.to_vec4() == b.to_vec4(); }

// Queries read the public fields, so a test changes the world by assigning them between frames.
// Commands go to calls as text in call order, which lets a test compare the whole vector and catch
// an extra, missing or misplaced call. The nodes belong to this object, and the class under test
// gets raw pointers to them.
class TestWorld : public FightMapWorld {
public:
    std::string scene_id() const override { return scene; }
    // Follows the actor: after me.reset() there is neither a hero node nor a position.
    std::optional<glm::vec2> hero_pos() const override { return me ? std::optional(pos) : std::nullopt; }
    Node3D* hero() const override { return me.get(); }
    json hero_look() const override { return look; }
    // Erasing an entry from mons frees the node and makes this return null, which is how a test
    // makes an actor vanish in the middle of a fight.
    Node3D* mon_actor(int i) const override {
        const auto it = mons.find(i);
        return it == mons.end() ? nullptr : it->second.get();
    }
    // Separate from mons: after SetUp monsters 0 to 5 have actors, 6 to 9 are known but have none,
    // and from 10 on they are unknown. Foe 12 in the bad input test relies on this.
    bool mon_known(int i) const override { return i < 10; }
    std::optional<glm::vec2> mon_goal(int i) const override {
        const auto it = goals.find(i);
        return it == goals.end() ? std::nullopt : std::optional(it->second);
    }
    int64_t fight_now() const override { return now; }
    // The x of the tapped point is itself the monster index, so a tap at {4, 0} finds monster 4
    // wherever it stands, and x = -1 means nothing was hit.
    int mon_at(glm::vec2 sp) const override { return int(sp.x); }
    void target_clear(const std::string& why) override { calls.push_back("target_clear " + why); }
    void target_mon(int i) override { calls.push_back(fmt::format("target_mon {}", i)); }
    void fight_op(const std::string& op, const json& arg) override { calls.push_back("op " + op + " " + arg.dump()); }
    void toast(const std::string& text, bool err) override { calls.push_back(fmt::format("toast {} {}", text, err)); }
    void trees_open(glm::vec2 c) override { calls.push_back(fmt::format("trees {:.1f} {:.1f}", c.x, c.y)); }
    void trees_back() override { calls.push_back("trees back"); }
    void bar_idle(Node3D& a) override { calls.push_back("idle " + a.name()); }
    void log(const std::string& line) override { logs.push_back(line); }

    // Adding an index that already exists destroys the old node and puts a new one in its place.
    // The teleport test uses this to give the town its own monster 0.
    void add_mon(int i) { mons[i] = std::make_unique<Node3D>(fmt::format("M{}", i)); }

    // Must equal the scene that view() writes, or the fight counts as being elsewhere and nothing
    // of it is shown on the map.
    std::string scene = "land:les";
    glm::vec2 pos{0.0f};
    std::unique_ptr<Node3D> me = std::make_unique<Node3D>("Hero");
    json look = json::object();
    std::map<int, std::unique_ptr<Node3D>> mons;
    std::map<int, glm::vec2> goals;
    // The fight's time in milliseconds, apart from the ManualClock of the fixture: run() moves
    // that clock and leaves this value alone, so a test sets it by hand to place a strike before
    // or after the present.
    int64_t now = 0;
    std::vector<std::string> calls, logs;
};

// One-off effects become lines of text stamped with the time, so their order and delays can be
// checked. Continuous state (drives, hero_hp and the board) is overwritten by each call and holds
// the latest value.
class TestShow : public FightMapShow {
public:
    void one(Node3D& a, const std::string& clip, double sec, const std::string& fallback) override {
        ev(fmt::format("one {} {} {:g} {}", a.name(), clip, sec, fallback));
    }
    // Ids start at 1 and run on through the whole test. Clearing events does not reset them, so
    // after three notes the first error gets id 4.
    uint64_t float_over(Node3D& a, const Float& f) override {
        ev(fmt::format("float {} {} {} {:g} {}", a.name(), f.text, colour(f.colour), f.up, f.fs));
        return ++floats;
    }
    void float_drop(uint64_t id) override { ev(fmt::format("drop {}", id)); }
    void sparks(const std::string& kind, Node3D& from, Node3D& to) override {
        ev(fmt::format("sparks {} {} {}", kind, from.name(), to.name()));
    }
    void flash(const Flash& f) override {
        flashes.push_back(f);
        ev("flash " + f.k);
    }
    // A null actor means the board is hidden, kept here as an empty name.
    void board(Node3D* a, const std::string& text) override {
        board_on = a ? a->name() : "";
        board_text = text;
    }
    void drive_foe(Node3D& a, const Drive& d) override { drives[a.name()] = d; }
    void drive_hero(Node3D& a, float hp) override { hero_hp = hp; (void)a; }
    void tag_on(Node3D& a) override { ev("tag " + a.name()); }

    // The stamp is the current clock's milliseconds followed by a space. Tests that don't care
    // about time cut the text after the first space.
    void ev(const std::string& e) { events.push_back(fmt::format("{} {}", clock().ticks_ms(), e)); }
    static std::string colour(Color c) {
        if (same(c, T::DMG_HIT)) return "HIT";
        if (same(c, T::DMG_CRIT)) return "CRIT";
        if (same(c, T::DMG_HURT)) return "HURT";
        if (same(c, T::DMG_HEAL)) return "HEAL";
        if (same(c, T::GOLD_L)) return "GOLD";
        if (same(c, T::LOOT_FLOAT)) return "LOOT";
        if (same(c, T::ERR)) return "ERR";
        if (same(c, T::WARN)) return "WARN";
        if (same(c, T::DUMMY_SAY)) return "SAY";
        return "?";
    }

    std::vector<std::string> events;
    std::vector<Flash> flashes;
    std::map<std::string, Drive> drives;
    // Starts at -1, which no health share equals, so a hero that was never driven differs from one
    // driven with an empty bar.
    float hero_hp = -1.0f;
    std::string board_on, board_text;
    uint64_t floats = 0;
};

// Distances are in world units, "root" is in milliseconds and "run" in units a second. With "run"
// at 4.5 a foe covers 0.45 in a step of 0.1 s.
const json kChase = {{"root", 600}, {"stop", 1.0}, {"run", 4.5}, {"lsh", 14}, {"slack", 0.5}, {"dodge", 0.3}};

// An ordinary foe at half health with no strike coming and no home point. Keys in more replace or
// extend these, so {"heavy", 1} with "at" makes one that roots before its strike.
json foe(int i, float x, float y, json more = json::object()) {
    json f = {{"i", i}, {"n", fmt::format("Волк{}", i)}, {"x", x}, {"y", y}, {"fr", 1.0}, {"hp", 50}, {"hpMax", 100}};
    f.update(more);
    return f;
}

// update() replaces top-level keys whole: passing "me" drops the default hpMax unless it is given
// again. The value of "t0" tells fights apart, so tests change it to start afresh and keep it to
// continue. With "now" at 5000, a strike shape with t = 4900 is 100 ms old.
json view(json foes, json more = json::object()) {
    json v = {{"t0", 1000}, {"res", ""}, {"scene", "land:les"}, {"now", 5000}, {"kind", "field"}, {"foes", foes},
              {"me", {{"hp", 80}, {"hpMax", 100}}}, {"mv", {{"hr", 2.0}}}, {"chase", kChase}};
    v.update(more);
    return v;
}

// The first element is the sequence number by which playback tells new lines from those already
// seen, so a later view may repeat old lines without replaying them.
json line(int seq, const std::string& cls, const std::string& text) { return json::array({seq, 1, cls, text}); }

class FightMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i) world.add_mon(i);
    }
    void show(const json& v) { fm.view(FightView(v)); }
    // Runs the clock on in 10 ms frames.
    void run(int ms, double step_s = 0.01) {
        for (int t = 0; t < ms; t += 10) {
            // The clock moves before the step, so an effect due at 180 ms plays in the 18th frame
            // and is stamped exactly 180. Delays that are multiples of 10 therefore come out
            // without rounding.
            clock.advance_ms(10);
            fm.step(step_s);
        }
    }
    // Matches any part of the line, stamp included, and keeps the order of play. The part must be
    // specific: "float" finds the texts over each actor, "float M0" just those over monster 0.
    std::vector<std::string> events_with(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& e : show_.events)
            if (e.find(part) != std::string::npos) out.push_back(e);
        return out;
    }
    int logs_with(const std::string& part) const {
        int n = 0;
        for (const auto& l : world.logs) n += l.find(part) != std::string::npos;
        return n;
    }

    // The order of these members matters. The scope refers to the clock, and the fight map holds
    // the world and the show it is given, so each is built after what it uses and destroyed before
    // it.
    ManualClock clock;
    ClockScope scope{clock};
    TestWorld world;
    TestShow show_;
    FightMap fm{world, show_};
};

// ---- positions ----

TEST_F(FightMapTest, AViewWithinJumpSmoothsThirtyPercentAndFartherJumps) {
    // to_x is an offset from x = 10, not a position. Up to 1.5 the foe moves 30% of the way: 10 +
    // 0.3 × 1.5 = 10.45. At 1.6 it is put straight at 11.6, and the limit holds for backward moves
    // too, as -3 gives 7.
    struct Case {
        float to_x;
        float want;
    } cases[] = {{1.5f, 10.45f}, {1.0f, 10.3f}, {1.6f, 11.6f}, {-3.0f, 7.0f}};
    for (const Case& c : cases) {
        world.now = 0;
        show(view({foe(0, 10, 0)}, {{"t0", int(c.to_x * 100)}}));  // a new fight each case
        show(view({foe(0, 10 + c.to_x, 0)}, {{"t0", int(c.to_x * 100)}}));
        ASSERT_TRUE(fm.foe_at(0));
        EXPECT_NEAR(fm.foe_at(0)->x, c.want, 1e-4) << c.to_x;
    }
}

TEST_F(FightMapTest, ANewFightForgetsThePositionsOfTheLastOne) {
    show(view({foe(0, 10, 0)}));
    // A move of 1 is short enough to be smoothed and would give 10.3 if the old position were
    // kept. The new "t0" makes the foe start exactly at 11.
    show(view({foe(0, 11, 0)}, {{"t0", 2000}}));
    EXPECT_FLOAT_EQ(fm.foe_at(0)->x, 11.0f);
}

TEST_F(FightMapTest, FoesChaseUntilTheirStopDistanceAndHeavyOnesRootBeforeTheirStrike) {
    world.pos = {0, 0};
    // Foe 1 stands from 10500 - 600 = 9900 on, and 10000 is past that.
    world.now = 10000;
    // Foe 0 runs 4.5 units a second; foe 1's strike at 10500 is within "root" (600): it stands.
    show(view({foe(0, 10, 0), foe(1, 0, 10, {{"heavy", 1}, {"at", 10500}})}));
    fm.step(1.0);
    EXPECT_NEAR(fm.foe_at(0)->x, 5.5f, 1e-4);
    EXPECT_NEAR(fm.foe_at(1)->y, 10.0f, 1e-4);
    // Ten seconds at 4.5 would cover 45 units, so this checks that a long step stops at the stop
    // distance instead of running through the hero.
    fm.step(10.0);
    EXPECT_NEAR(fm.foe_at(0)->x, 1.0f, 1e-4);  // fr 1 × stop 1
    ASSERT_EQ(fm.marks().tele.size(), 1u);
    EXPECT_FLOAT_EQ(fm.marks().tele[0].colour.a, 0.85f);
    // 9000 is before 9900, so the same foe is free to run again without a new view.
    world.now = 9000;  // before at − root: it chases and its telegraph pulses
    fm.step(0.5);
    EXPECT_LT(fm.foe_at(1)->y, 10.0f);
    EXPECT_LT(fm.marks().tele[0].colour.a, 0.66f);
}

// The home point is (0, 0) and "lsh" is 14. Twenty seconds at 4.5 would cover 90 units, far more
// than the way to the hero at 40, so the end at x = 14 comes from the leash and not from lack of
// time.
TEST_F(FightMapTest, ALeashHoldsTheFoeOnItsCircleWhileTheHeroStandsFarther) {
    world.pos = {40, 0};
    show(view({foe(0, 10, 0, {{"hx", 0}, {"hy", 0}})}));
    for (int k = 0; k < 20; ++k) fm.step(1.0);
    EXPECT_NEAR(fm.foe_at(0)->x, 14.0f, 1e-3);
    EXPECT_NEAR(fm.foe_at(0)->y, 0.0f, 1e-3);
}

TEST_F(FightMapTest, SeparationPushesFoesApartAlongAFixedVectorWhenTheyShareAPoint) {
    world.pos = {50, 50};
    // Rooted by their coming strikes, so only separation moves them.
    const json heavy = {{"heavy", 1}, {"at", 0}};
    show(view({foe(0, 5, 5, heavy), foe(1, 5, 5, heavy), foe(2, 20, 20, heavy)}));
    // A zero step leaves no time for running, so the shift seen here does not depend on the frame
    // length.
    fm.step(0.0);
    // Two foes on one point have no direction between them, so the push goes along (0.5, 0.3)
    // scaled by 0.45. Foe 0 goes against it to x = 4.775 and foe 1 along it to 5.225. Foe 2, about
    // 21 units away, stays put.
    const float h = 0.45f;
    EXPECT_NEAR(fm.foe_at(0)->x, 5.0f - 0.5f * h, 1e-4);
    EXPECT_NEAR(fm.foe_at(0)->y, 5.0f - 0.3f * h, 1e-4);
    EXPECT_NEAR(fm.foe_at(1)->x, 5.0f + 0.5f * h, 1e-4);
    EXPECT_NEAR(fm.foe_at(2)->x, 20.0f, 1e-4);
}

TEST_F(FightMapTest, AFoeTheClientDoesNotChaseStandsAtItsRoomGoal) {
    world.goals[0] = {3, 4};
    show(view({foe(0, 10, 0, {{"off", 1}})}));
    // In 0.1 s a chase would cover 0.45 and leave the foe near x = 9.55. It stands at 3 because
    // the world's goal replaces the position in the view.
    fm.step(0.1);
    EXPECT_FLOAT_EQ(fm.foe_at(0)->x, 3.0f);
    EXPECT_FALSE(show_.drives["M0"].move);
}

// ---- questions, rings and aim ----

TEST_F(FightMapTest, TheReachRingIsGreenInReachGreyBeyondAndFarOnlyPastTheSlack) {
    // The hero's reach is 2.0 and the slack 0.5, which gives three bands: 2.0 is in reach, 2.3 is
    // out of reach but not yet far, and 2.6 is beyond 2.5 and far.
    struct Case {
        float d;
        bool ok, far;
    } cases[] = {{2.0f, true, false}, {2.3f, false, false}, {2.6f, false, true}};
    for (const Case& c : cases) {
        show(view({foe(0, c.d, 0)}, {{"t0", int(c.d * 10)}}));
        // A zero step keeps the foe at the distance under test, as any real time would let it run
        // closer.
        fm.step(0.0);
        EXPECT_EQ(fm.far(), c.far) << c.d;
        ASSERT_TRUE(fm.marks().reach.on);
        EXPECT_EQ(same(fm.marks().reach.colour, T::REACH_OK), c.ok) << c.d;
        EXPECT_FLOAT_EQ(fm.marks().reach.r, 2.0f);
        EXPECT_TRUE(fm.marks().target.on);
        EXPECT_FLOAT_EQ(fm.marks().target.r, 0.75f);
    }
}

TEST_F(FightMapTest, AFightOfAnotherSceneShowsNothingButStillPlaysItsLog) {
    show(view({foe(0, 5, 0)}, {{"scene", "city"}, {"log", {line(1, "me", "Удар: 5")}}}));
    show(view({foe(0, 5, 0)}, {{"scene", "city"}, {"log", {line(1, "me", "Удар: 5"), line(2, "me", "Удар: 7")}}}));
    fm.step(0.0);
    EXPECT_FALSE(fm.live());
    EXPECT_FALSE(fm.has_mon(0));
    EXPECT_FALSE(fm.target_pos());
    EXPECT_FALSE(fm.marks().reach.on);
    EXPECT_EQ(events_with("one Hero").size(), 1u);
}

TEST_F(FightMapTest, AFightRunningOnAfterATeleportTouchesNoMonsterOfTheNewSceneAndDrawsNoShape) {
    const json sg = {{"sg", {{"t", "Замах!"}}}, {"at", 100}};
    show(view({foe(0, 1, 0)}, {{"log", {line(1, "sys", "")}}}));
    // The server moved the hero to town; the forest's fight goes on, and town has a monster 0 too.
    world.scene = "city";
    // The index is the same but the node belongs to the town. An effect looked up by index alone
    // would land on this innocent monster.
    world.add_mon(0);
    show_.events.clear();
    // One view carries a sign, two log lines, a strike shape and the dummy's board, so each route
    // to a monster or to the ground is tried in the wrong scene at once.
    show(view({foe(0, 1, 0, sg)}, {{"log", {line(1, "sys", ""), line(2, "me", "Удар: 5"), line(3, "bad", "Волк0 кусает: 8")}},
                                   {"sf", {{"t", 4900}, {"k", "arc"}, {"dx", 1}, {"dy", 0}}},
                                   {"dm", {{"dps", 3}, {"sn", 1}, {"say", "ой"}}}}));
    run(2000);
    EXPECT_FALSE(fm.live());
    EXPECT_TRUE(events_with("M0").empty()) << events_with("M0").front();
    EXPECT_TRUE(show_.flashes.empty());
    EXPECT_EQ(show_.board_on, "");
    EXPECT_EQ(logs_with("FX sign"), 0);
    EXPECT_EQ(logs_with("FX shape"), 0);
    EXPECT_FALSE(fm.marks().reach.on || fm.marks().target.on || fm.marks().zone.on);
    // The hero's own side of it still plays where the hero stands.
    EXPECT_EQ(events_with("one Hero 1H_Melee_Attack_Chop").size(), 1u);
    EXPECT_EQ(events_with("float Hero 8 HURT").size(), 1u);

    // Back in the fight's own scene the same fight shows again.
    world.scene = "land:les";
    show(view({foe(0, 1, 0)}, {{"log", {line(1, "sys", ""), line(2, "me", "Удар: 5"), line(3, "bad", "Волк0 кусает: 8"),
                                        line(4, "me", "Удар: 6")}}}));
    run(1000);
    EXPECT_TRUE(fm.live());
    EXPECT_EQ(events_with("float M0 6 HIT").size(), 1u);
}

TEST_F(FightMapTest, TelegraphsTakeTheirShapeAndOnlyTheFirstFourHeavyFoesGetOne) {
    // Far past each strike time less the root time, so the foes stand still and the shapes can be
    // checked against fixed positions.
    world.now = 100000;
    const auto heavy = [](json more) {
        json h = {{"heavy", 1}, {"at", 0}, {"fr", 2.0}};
        h.update(more);
        return h;
    };
    // Sizes grow with "fr" = 2: the bar is 1.6 × 2 = 3.2 long and 0.9 × 2 = 1.8 wide. A bar is
    // placed by its centre, so along (1, 0) from x = 0 that centre lies at 3.2 / 2 = 1.6. Foe 4 is
    // heavy as well but comes fifth and gets no telegraph.
    show(view({foe(0, 0, 10, heavy({{"hs", "line"}, {"hd", {1, 0}}})), foe(1, 10, 0, heavy({{"hs", "arc"}, {"hd", {0, 1}}})),
               foe(2, 20, 0, heavy({{"hs", "line"}})), foe(3, 30, 0, heavy(json::object())), foe(4, 40, 0, heavy(json::object()))},
              {{"shp", {{"hline", {{"len", 1.6}, {"w", 0.9}}}, {"harc", {{"r", 1.25}}}}}}));
    fm.step(0.0);
    const auto& t = fm.marks().tele;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].f.shape, Shape::bar);
    EXPECT_FLOAT_EQ(t[0].f.len, 3.2f);
    EXPECT_FLOAT_EQ(t[0].f.w, 1.8f);
    EXPECT_FLOAT_EQ(t[0].f.at.x, 1.6f);
    EXPECT_EQ(t[1].f.shape, Shape::sector);
    EXPECT_FLOAT_EQ(t[1].f.r, 2.8f);
    EXPECT_EQ(t[2].f.shape, Shape::ring);  // a line without a direction
    EXPECT_FLOAT_EQ(t[2].f.r, 2.3f);
    EXPECT_EQ(t[3].f.at.x, 30.0f);
}

TEST_F(FightMapTest, TheZoneShowsOnlyOnceItHasClosedIn) {
    // The radius still equals the starting radius "r0", so there is no border worth drawing yet.
    show(view({foe(0, 5, 0)}, {{"zone", {{"cx", 1}, {"cy", 2}, {"r", 20}, {"r0", 20}}}}));
    fm.step(0.0);
    EXPECT_FALSE(fm.marks().zone.on);
    show(view({foe(0, 5, 0)}, {{"zone", {{"cx", 1}, {"cy", 2}, {"r", 15}, {"r0", 20}}}}));
    fm.step(0.0);
    EXPECT_TRUE(fm.marks().zone.on);
    EXPECT_FLOAT_EQ(fm.marks().zone.r, 15.0f);
}

TEST_F(FightMapTest, TheAimIsABarForLinesAndProjectilesAndADiscOtherwiseOnlyWhileLive) {
    world.pos = {0, 0};
    show(view({foe(0, 5, 0)}, {{"shp", {{"area", {{"r", 2.5}}}}}}));
    // The bar runs from the hero to the aimed point: 4 long, with its centre halfway at y = 2.
    fm.aim_show({0, 4}, "line", false);
    fm.step(0.0);
    ASSERT_TRUE(fm.marks().aim.on);
    EXPECT_EQ(fm.marks().aim.f.shape, Shape::bar);
    EXPECT_FLOAT_EQ(fm.marks().aim.f.len, 4.0f);
    EXPECT_FLOAT_EQ(fm.marks().aim.f.at.y, 2.0f);
    fm.aim_show({0, 4}, "area", false);
    fm.step(0.0);
    EXPECT_EQ(fm.marks().aim.f.shape, Shape::disc);
    EXPECT_FLOAT_EQ(fm.marks().aim.f.r, 2.5f);
    // The aim is not withdrawn by a call. The result alone ends the live fight and takes the mark
    // away.
    show(view({foe(0, 5, 0)}, {{"res", "win"}}));
    fm.step(0.0);
    EXPECT_FALSE(fm.marks().aim.on);
}

TEST_F(FightMapTest, TapsClearRetargetJoinOrRefuseByWhatWasTapped) {
    // Index 0 is the current target, so a tap on it just clears the world's own target. Index 1 is
    // another foe of this fight and is also sent as the new target, in quotes because the argument
    // is dumped as a JSON string. Index 4 is outside the fight: a field fight passes it on as a
    // new target, a duel refuses with an error toast.
    struct Case {
        const char* kind;
        float x;  // the monster index the world finds there
        bool took;
        std::vector<std::string> calls;
    } cases[] = {
        {"field", -1, false, {}},
        {"field", 0, true, {"target_clear fight"}},
        {"field", 1, true, {"target_clear fight", "op tgt \"@1\""}},
        {"duel", 4, true, {"toast В этот бой никто не вступит true"}},
        {"field", 4, true, {"target_mon 4"}},
    };
    for (const Case& c : cases) {
        world.calls.clear();
        show(view({foe(0, 5, 0), foe(1, 6, 0)}, {{"kind", c.kind}}));
        EXPECT_EQ(fm.tap({c.x, 0}), c.took) << c.x;
        std::vector<std::string> calls;
        // Showing and tapping may also touch the trees, which have their own test, so those calls
        // are left out of the comparison.
        for (const auto& s : world.calls)
            if (s.rfind("trees", 0) != 0) calls.push_back(s);
        EXPECT_EQ(calls, c.calls) << c.x;
    }
    show(view({foe(0, 5, 0)}, {{"res", "lose"}}));
    EXPECT_FALSE(fm.tap({0, 0}));
}

// ---- actors, bars and bad input ----

TEST_F(FightMapTest, HealthBelowZeroIsAnEmptyBarAndDroppedFoesGetTheirIdleBarBack) {
    // Health is clamped at zero before it becomes a share: -30 of 100 gives 0 instead of -0.3,
    // while foe 1 has 50 of 100 and shows 0.5.
    show(view({foe(0, 5, 0, {{"hp", -30}, {"tgt", 1}}), foe(1, 8, 0)}, {{"me", {{"hp", -5}, {"hpMax", 100}}}}));
    fm.step(0.0);
    EXPECT_FLOAT_EQ(show_.drives["M0"].hp, 0.0f);
    EXPECT_TRUE(show_.drives["M0"].tag);
    EXPECT_FLOAT_EQ(show_.drives["M1"].hp, 0.5f);
    EXPECT_FLOAT_EQ(show_.hero_hp, 0.0f);
    world.calls.clear();
    // Foe 1 is missing from this view although the fight goes on, so its actor must get its idle
    // bar back now and not at the end of the fight.
    show(view({foe(0, 5, 0)}));
    fm.step(0.0);
    EXPECT_EQ(world.calls, std::vector<std::string>{"idle M1"});
    world.calls.clear();
    show(view({foe(0, 5, 0)}, {{"res", "win"}}));
    fm.step(0.0);
    EXPECT_EQ(world.calls, (std::vector<std::string>{"idle M0", "idle Hero", "trees back"}));
    EXPECT_EQ(events_with("tag").size(), 1u);  // the hero's own tag stays hidden
}

TEST_F(FightMapTest, BadInputGivesDefaultsAndOneLogLinePerFight) {
    // Foe 0 has no "fr" and no health, foe 12 is unknown to the world and has a huge coordinate,
    // and the strike shape has no direction. Showing the view twice and stepping five times checks
    // that each complaint is logged once and not per view or frame.
    json v = view({{{"i", 0}, {"x", 3}, {"y", 0}}, foe(12, 1e30f, 0)}, {{"sf", {{"t", 4900}, {"k", "line"}}}});
    v.erase("chase");
    show(v);
    show(v);
    for (int k = 0; k < 5; ++k) fm.step(0.1);
    EXPECT_EQ(world.logs, (std::vector<std::string>{"G3 fight foe 0 no fr", "G3 fight foe 12 not in scene",
                                                    "G3 fight no chase", "G3 fight sf no direction", "FX shape line 0"}));
    EXPECT_DOUBLE_EQ(fm.chase().run, 4.5);
    // Positions that are not finite would spread through later movement, so each shown foe is
    // checked after the steps.
    for (const auto& s : fm.shown()) {
        EXPECT_TRUE(std::isfinite(s.p.x) && std::isfinite(s.p.y));
    }
    ASSERT_EQ(show_.flashes.size(), 1u);
    // Without a direction the shape points along +y, so it is still drawn instead of being
    // dropped.
    EXPECT_FLOAT_EQ(show_.flashes[0].f.dir.y, 1.0f);
}

// ---- log playback ----

TEST_F(FightMapTest, TheFirstViewPlaysNothingAndLaterViewsOnlyTheirNewLines) {
    show(view({foe(0, 1, 0)}, {{"log", {line(1, "me", "Удар: 5"), line(2, "me", "Удар: 6")}}}));
    run(1000);
    EXPECT_TRUE(show_.events.empty());
    show(view({foe(0, 1, 0)}, {{"log", {line(2, "me", "Удар: 6"), line(3, "me", "Удар: 7")}}}));
    run(1000);
    EXPECT_EQ(events_with("float").size(), 1u);
    EXPECT_EQ(events_with("float")[0], "1180 float M0 7 HIT 0 34");
}

TEST_F(FightMapTest, FiveNewStrikesPlayThreeAQuarterSecondApartAndAHealFloatsAtOnce) {
    show(view({foe(0, 1, 0)}, {{"log", {line(1, "sys", "Бой")}}}));
    json log = {line(1, "sys", "Бой")};
    // Strikes numbered 10 to 14. The first three swing at 0, 260 and 520 and land 180 ms after
    // each swing, at 180, 440 and 700; 13 and 14 never play. The cap keeps a long backlog from
    // running behind the fight.
    for (int k = 0; k < 5; ++k) log.push_back(line(2 + k, "me", fmt::format("Удар: {}", 10 + k)));
    log.push_back(line(7, "heal", "Лечение: 30"));
    show(view({foe(0, 1, 0)}, {{"log", log}}));
    run(1000);
    EXPECT_EQ(events_with("one Hero"), (std::vector<std::string>{"0 one Hero 1H_Melee_Attack_Chop 0.7 attack",
                                                               "260 one Hero 1H_Melee_Attack_Chop 0.7 attack",
                                                               "520 one Hero 1H_Melee_Attack_Chop 0.7 attack"}));
    EXPECT_EQ(events_with("float"), (std::vector<std::string>{"0 float Hero +30 HEAL 0 34", "180 float M0 10 HIT 0 34",
                                                            "440 float M0 11 HIT 0 34", "700 float M0 12 HIT 0 34"}));
    EXPECT_EQ(events_with("sparks").size(), 3u);
}

TEST_F(FightMapTest, LinesMakeTheirEventsByClassAndText) {
    // The class picks the side that acts, and the text refines it. A quoted name in guillemets
    // makes an ordinary strike a big one, with the spin clip and the critical colour. A foe named
    // in the line acts itself, and an unknown name falls back to the target, monster 0. A heal
    // without a number shows nothing.
    struct Case {
        const char* cls;
        const char* text;
        std::vector<std::string> want;
    } cases[] = {
        {"me", "Яд: 4", {}},
        {"miss", "Промах", {"one Hero 1H_Melee_Attack_Chop 0.7 attack"}},
        {"crit", "Удар: 40", {"one Hero 2H_Melee_Attack_Spin 0.7 attack", "one M0 hit 0.5 hit", "sparks crit Hero M0",
                              "float M0 40 CRIT 0 34"}},
        {"me", "«Вихрь»: 9", {"one Hero 2H_Melee_Attack_Spin 0.7 attack", "one M0 hit 0.5 hit", "sparks crit Hero M0",
                              "float M0 9 CRIT 0 34"}},
        {"bad", "Волк1 кусает: 8", {"one M1 attack 0.7 attack", "one Hero Hit_A 0.5 hit", "sparks hit M1 Hero",
                                    "float Hero 8 HURT 0 34"}},
        {"bad", "Кто-то бьёт: 3", {"one M0 attack 0.7 attack", "one Hero Hit_A 0.5 hit", "sparks hit M0 Hero",
                                   "float Hero 3 HURT 0 34"}},
        {"good", "Волк1: уклон", {"one M1 attack 0.7 attack", "one Hero Dodge_Forward 0.5 block"}},
        {"good", "Волк1 отбит", {"one M1 attack 0.7 attack", "one Hero Block 0.5 block", "sparks block M1 Hero"}},
        {"sys", "Боевая стойка", {"one Hero block 0.6 attack"}},
        {"heal", "Лечение", {}},
    };
    int t0 = 0;
    for (const Case& c : cases) {
        show_.events.clear();
        show(view({foe(0, 1, 0), foe(1, 2, 0)}, {{"t0", ++t0}, {"log", {line(1, "sys", "")}}}));
        show(view({foe(0, 1, 0), foe(1, 2, 0)}, {{"t0", t0}, {"log", {line(1, "sys", ""), line(2, c.cls, c.text)}}}));
        run(2000);
        std::vector<std::string> got;
        // The clock runs on from case to case, so the stamps differ and are cut off before
        // comparing.
        for (const auto& e : show_.events) got.push_back(e.substr(e.find(' ') + 1));
        EXPECT_EQ(got, c.want) << c.cls << " " << c.text;
    }
}

TEST_F(FightMapTest, AStrikePressedHalfASecondBeforeItsLineIsNotSwungAgainButOneASecondBeforeIs) {
    for (const int before : {500, 1000}) {
        show_.events.clear();
        show(view({foe(0, 1, 0)}, {{"t0", before}, {"log", {line(1, "sys", "")}}}));
        // The press plays its clip at once. The log line that arrives 500 ms later is taken as the
        // same strike and adds no swing, while after 1000 ms it counts as another one, giving two.
        fm.swing_now(false);
        run(before);
        show(view({foe(0, 1, 0)}, {{"t0", before}, {"log", {line(1, "sys", ""), line(2, "me", "Удар: 3")}}}));
        EXPECT_EQ(events_with("one Hero").size(), before == 500 ? 1u : 2u) << before;
        // Lets the delayed hit land before the next pass clears the events, so it cannot spill
        // into that count.
        run(500);
    }
}

TEST_F(FightMapTest, ALineNamesTheFoeWithTheLongestMatchingName) {
    // One name is the beginning of the other, so the line matches both foes. Taking the first
    // match would make the wrong one attack.
    show(view({foe(0, 1, 0, {{"n", "Волк"}}), foe(1, 2, 0, {{"n", "Волк-вожак"}})}, {{"log", {line(1, "sys", "")}}}));
    show(view({foe(0, 1, 0, {{"n", "Волк"}}), foe(1, 2, 0, {{"n", "Волк-вожак"}})},
              {{"log", {line(1, "sys", ""), line(2, "bad", "Волк-вожак рвёт: 5")}}}));
    EXPECT_EQ(events_with("attack 0.7")[0], "0 one M1 attack 0.7 attack");
}

TEST_F(FightMapTest, DelayedFeedbackKeepsTheActorsItWasQueuedWithAndSkipsFreedOnes) {
    show(view({foe(0, 1, 0), foe(1, 2, 0)}, {{"log", {line(1, "sys", "")}}}));
    // Two strikes are queued: swings at 0 and 260, hits at 180 and 440. The foe listed first is
    // the target, so both hits belong to foe 0.
    show(view({foe(0, 1, 0), foe(1, 2, 0)}, {{"log", {line(1, "sys", ""), line(2, "me", "Удар: 5"), line(3, "me", "Удар: 6")}}}));
    // The target changes to foe 1 before the hits land: they still land on foe 0.
    show(view({foe(1, 2, 0), foe(0, 1, 0)}, {{"log", {line(3, "me", "Удар: 6")}}}));
    // Stops between the two hits, so just the first has landed when the actor is freed.
    run(200);
    EXPECT_EQ(events_with("float"), std::vector<std::string>{"180 float M0 5 HIT 0 34"});
    world.mons.erase(0);  // a scene change frees it before the second hit
    run(500);
    EXPECT_EQ(events_with("float").size(), 1u);
    // The second swing still plays at 260, as it concerns the hero. What is dropped is the part
    // that needed the freed foe.
    EXPECT_EQ(events_with("one Hero").size(), 2u);
}

TEST_F(FightMapTest, TheNumberAfterAColonIsItsLeadingDigitsAndSaturates) {
    // Digits before the colon don't count, and reading ends at the first character that is not a
    // digit, so "1 234" gives 1. The minus sign here is not a digit either and gives 0. A result
    // of 0 thus means either no number or a real zero. A value too large for int stops at INT_MAX
    // instead of wrapping.
    struct Case {
        const char* text;
        int n;
    } cases[] = {{"Удар: 12", 12},   {"Удар:12", 12},    {"Удар:   7 ед.", 7}, {"Урон: 1 234", 1},
                 {"Нет числа", 0},   {"Удар: −12", 0},   {"а: б: 5", 5},      {"Удар: 99999999999999999999999", INT_MAX},
                 {"Удар: 0", 0},     {"Счёт 5: x", 0},   {":", 0}};
    for (const Case& c : cases) EXPECT_EQ(FightMap::number_in(c.text), c.n) << c.text;
}

// ---- texts over the hero ----

TEST_F(FightMapTest, NotesFollowEachOtherAndASecondErrorReplacesTheFirst) {
    // Three notes in one instant would cover each other, so they are spaced 450 ms apart: 0, 450
    // and 900.
    fm.say("а", false);
    fm.say("б", false);
    fm.say("в", false);
    run(1000);
    EXPECT_EQ(events_with("float"), (std::vector<std::string>{"0 float Hero а GOLD 0.9 13", "450 float Hero б GOLD 0.9 13",
                                                            "900 float Hero в GOLD 0.9 13"}));
    show_.events.clear();
    // Errors don't queue. The second one drops the first, which has id 4 after the three notes,
    // and both carry the same stamp.
    fm.say("Нельзя");
    fm.say("Далеко");
    EXPECT_EQ(show_.events, (std::vector<std::string>{"1000 float Hero Нельзя ERR 0.55 14", "1000 drop 4",
                                                      "1000 float Hero Далеко ERR 0.55 14"}));
    EXPECT_EQ(logs_with("FX say"), 5);
    // With no hero there is nothing to float over, and the note is not logged either, so the count
    // stays at five.
    world.me.reset();
    fm.say("никому");
    EXPECT_EQ(logs_with("FX say"), 5);
}

TEST_F(FightMapTest, ASignFloatsOncePerAttackItWarnsOf) {
    const json sg = {{"sg", {{"t", "Замах!"}}}};
    auto with = [&](int at) {
        json m = sg;
        m["at"] = at;
        return m;
    };
    // A sign is recognised by the strike time it warns of. The repeat with 100 is silent and 900
    // is a new attack. The view without a sign forgets it, so 900 floats once more, three in all.
    show(view({foe(0, 1, 0, with(100))}));
    show(view({foe(0, 1, 0, with(100))}));
    show(view({foe(0, 1, 0, with(900))}));
    show(view({foe(0, 1, 0)}));
    show(view({foe(0, 1, 0, with(900))}));
    EXPECT_EQ(events_with("WARN").size(), 3u);
    EXPECT_EQ(events_with("WARN")[0], "0 float M0 Замах! WARN 0.5 14");
    EXPECT_EQ(logs_with("FX sign Замах!"), 3);
}

// ---- the dummy and the end of a fight ----

TEST_F(FightMapTest, TheBoardShowsOverTheDummyAndFloatsOnlyItsLaterRemarks) {
    // "sn" numbers the remark in "say". The board is redrawn from the other figures, while a
    // remark floats when a later number arrives.
    const auto dm = [](int dps, int sn) {
        return json{{"dm", {{"dps", dps}, {"en", 2}, {"crn", 1}, {"pr", 3}, {"lnk", 0}, {"ft", 4}, {"win", 10}, {"sn", sn},
                            {"say", fmt::format("реплика {}", sn)}}}};
    };
    show(view({foe(0, 1, 0)}, dm(1234567, 0)));
    EXPECT_EQ(show_.board_on, "M0");
    EXPECT_EQ(show_.board_text, "Урон в секунду: 1 234 567\nЗадор +2 · Коронных 1\nПриёмов 3 · Сцепок 0\nЧерт 4 · за 10 с");
    // An identical view adds neither a float nor a log line, so three views leave two board lines
    // in the log.
    show(view({foe(0, 1, 0)}, dm(1234567, 0)));
    show(view({foe(0, 1, 0)}, dm(-1500, 1)));
    EXPECT_EQ(events_with("SAY"), std::vector<std::string>{"0 float M0 реплика 1 SAY 0.3 13"});
    EXPECT_EQ(logs_with("L30 board"), 2);
    EXPECT_EQ(logs_with("L30 board dps=-1500 en=2 crn=1 pr=3"), 1);
    show(view({foe(0, 1, 0)}, {{"res", "win"}}));
    EXPECT_EQ(show_.board_on, "");
    // The same "t0" without a result brings the board back, so the end of a fight does not block
    // it for good.
    show(view({foe(0, 1, 0)}, dm(10, 2)));
    EXPECT_EQ(show_.board_on, "M0");
    show(json::object());  // no fight at all
    EXPECT_EQ(show_.board_on, "");
}

TEST_F(FightMapTest, DigitsAreGroupedByThreesFromTheRight) {
    // The smallest int64_t is here because its magnitude does not fit the type: simply negating it
    // before grouping would overflow.
    const std::pair<int64_t, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {-1234567, "-1 234 567"},
                                                     {INT64_MIN, "-9 223 372 036 854 775 808"}};
    for (const auto& [v, s] : cases) EXPECT_EQ(FightMap::grouped(v), s);
}

TEST_F(FightMapTest, AWonFightFloatsOneRewardSetOverTheFallenAfterSixTenths) {
    // "kl" is empty, so the totals float as one set over the target: experience, gold, then each
    // item, 350 ms apart from 600 on.
    const json out = {{"exp", 12}, {"gold", 3}, {"kl", json::array()}, {"got", {"Шкура", "Клык"}}};
    const FightView fin(view({foe(0, 1, 0)}, {{"res", "win"}, {"out", out}}));
    fm.view(fin);
    fm.done(fin);
    // One fight pays out once however often its final view is handed in; a second payout would
    // double the floats and the log line.
    fm.done(fin);  // a push, an answer and a tick of one final view
    run(2000);
    EXPECT_EQ(events_with("float"), (std::vector<std::string>{"600 float M0 +12 опыта HEAL 0.3 13",
                                                            "950 float M0 +3 золота GOLD 0.3 13",
                                                            "1300 float M0 Шкура LOOT 0.3 13",
                                                            "1650 float M0 Клык LOOT 0.3 13"}));
    EXPECT_EQ(world.logs, std::vector<std::string>{"FX reward 12 3"});
}

TEST_F(FightMapTest, AWonFightWithKillsFloatsEachPairAtOnceAndALossLaysTheHeroDown) {
    // Each entry of "kl" is a monster index, its experience and its gold. Monster 7 has no actor,
    // so its reward floats over monster 0, which therefore shows two. All three sets start
    // together at 600 instead of queueing.
    const json out = {{"exp", 30}, {"gold", 6}, {"kl", {{0, 10, 2}, {1, 10, 2}, {7, 10, 2}}}};
    const FightView win(view({foe(0, 1, 0), foe(1, 2, 0)}, {{"t0", 1}, {"res", "win"}, {"out", out}}));
    fm.done(win);
    run(1000);
    EXPECT_EQ(events_with("опыта"), (std::vector<std::string>{"600 float M0 +10 опыта HEAL 0.3 13",
                                                            "600 float M1 +10 опыта HEAL 0.3 13",
                                                            "600 float M0 +10 опыта HEAL 0.3 13"}));
    EXPECT_EQ(logs_with("FX reward 10 2"), 3);
    show_.events.clear();
    fm.done(FightView(view({foe(0, 1, 0)}, {{"t0", 2}, {"res", "lose"}, {"me", {{"hp", 0}}}})));
    fm.done(FightView(view({foe(0, 1, 0)}, {{"t0", 3}, {"res", "lose"}, {"me", {{"hp", 5}}}})));
    // A win in another scene floats nothing, although it carries the same rewards as the first
    // one.
    fm.done(FightView(view({foe(0, 1, 0)}, {{"t0", 4}, {"res", "win"}, {"scene", "city"}, {"out", out}})));
    run(1000);
    EXPECT_EQ(show_.events, (std::vector<std::string>{"1600 one Hero death 999 death", "1600 one M0 cheer 2 cheer"}));
}

// ---- strike shapes and clips ----

TEST_F(FightMapTest, StrikeShapesFlashByKindOnceAndNotWhenOld) {
    // Values of 1 fill the sizes a shape does not use. The arc sits at the hero, discs at the
    // struck point y = 5, and bars are placed by their centre: 12 / 2 = 6 and 8.5 / 2 = 4.25.
    struct Case {
        const char* k;
        Shape shape;
        float r, len, w, at_y;
    } cases[] = {{"arc", Shape::sector, 3.2f, 1, 1, 0},  {"ring", Shape::disc, 3.0f, 1, 1, 5},
                 {"area", Shape::disc, 2.0f, 1, 1, 5},   {"line", Shape::bar, 1, 12.0f, 1.6f, 6.0f},
                 {"one", Shape::bar, 1, 8.5f, 0.4f, 4.25f}};
    for (const Case& c : cases) {
        const json sf = {{"t", 4900}, {"k", c.k}, {"hx", 0}, {"hy", 0}, {"x", 0}, {"y", 5}, {"dx", 0}, {"dy", 1}, {"pj", 1}};
        const auto f = FightMap::flash_of(sf, {.area_r = 2.0f}, std::nullopt);
        EXPECT_EQ(f.f.shape, c.shape) << c.k;
        EXPECT_FLOAT_EQ(f.f.at.y, c.at_y) << c.k;
        if (c.shape == Shape::bar) {
            EXPECT_FLOAT_EQ(f.f.len, c.len) << c.k;
            EXPECT_FLOAT_EQ(f.f.w, c.w) << c.k;
        } else {
            EXPECT_FLOAT_EQ(f.f.r, c.r) << c.k;
        }
        EXPECT_TRUE(f.pj);
        EXPECT_FLOAT_EQ(f.ball_b.y, 8.0f);
    }
    // An unknown kind comes back with an empty k, which means there is nothing to draw.
    EXPECT_TRUE(FightMap::flash_of({{"k", "chain"}}, {}, 2.0f).k.empty());
    // Of these four views one flashes: the second repeats the same strike, the third is 5000 -
    // 4100 = 900 ms old, and the fourth is fresh but of a kind without a shape.
    show(view({foe(0, 1, 0)}, {{"sf", {{"t", 4900}, {"k", "arc"}, {"dx", 1}, {"dy", 0}}}}));
    show(view({foe(0, 1, 0)}, {{"sf", {{"t", 4900}, {"k", "arc"}, {"dx", 1}, {"dy", 0}}}}));
    show(view({foe(0, 1, 0)}, {{"sf", {{"t", 4100}, {"k", "arc"}, {"dx", 1}, {"dy", 0}}}}));
    show(view({foe(0, 1, 0)}, {{"sf", {{"t", 4950}, {"k", "chain"}, {"dx", 1}, {"dy", 0}}}}));
    EXPECT_EQ(show_.flashes.size(), 1u);
    EXPECT_EQ(logs_with("FX shape arc 0"), 1);
}

TEST_F(FightMapTest, TheStrikeClipFollowsTheRightHandItem) {
    // The clip is chosen from parts of the item's name. An empty or unlisted name gets the
    // one-handed chop, so there is always a clip to play.
    const std::pair<const char*, const char*> cases[] = {
        {"2H_Sword", "2H_Melee_Attack_Chop"}, {"2H_Axe", "2H_Melee_Attack_Chop"},   {"2H_Crossbow", "2H_Ranged_Shoot"},
        {"Crossbow_Light", "1H_Ranged_Shoot"}, {"Oak_Staff", "Spellcast_Shoot"},     {"Birch_Wand", "Spellcast_Shoot"},
        {"Throwable", "Throw"},               {"Guard_Sword", "1H_Melee_Attack_Chop"}, {"", "1H_Melee_Attack_Chop"}};
    for (const auto& [rh, clip] : cases) EXPECT_EQ(FightMap::atk_anim({{"rh", rh}}), clip) << rh;
    // A staff casts for big strikes as well, while a two-handed axe changes from the chop to the
    // spin.
    EXPECT_EQ(FightMap::big_anim({{"rh", "Oak_Staff"}}), "Spellcast_Shoot");
    EXPECT_EQ(FightMap::big_anim({{"rh", "2H_Axe"}}), "2H_Melee_Attack_Spin");
    EXPECT_EQ(FightMap::atk_anim(json()), "1H_Melee_Attack_Chop");
}

TEST_F(FightMapTest, SwingsPlayOnlyInALiveFightUnlessFreeOrFirst) {
    world.look = {{"rh", "2H_Axe"}};
    // No view has been shown, so no fight is live and this plain swing does nothing. The next call
    // plays because its second argument frees it from that condition, and its first asks for the
    // big clip. swing_first needs no live fight either.
    fm.swing_now(false);
    fm.swing_now(true, true);
    fm.swing_first();
    EXPECT_EQ(show_.events, (std::vector<std::string>{"0 one Hero 2H_Melee_Attack_Spin 0.7 attack",
                                                      "0 one Hero 2H_Melee_Attack_Chop 0.7 attack"}));
}

TEST_F(FightMapTest, TreesOpenBetweenHeroAndTargetAndComeBackAfterTheFight) {
    world.pos = {0, 0};
    // Roots the target at x = 4, so the midpoint changes with the hero alone.
    const json rooted = {{"heavy", 1}, {"at", 0}};
    show(view({foe(0, 4, 0, rooted)}));
    // The midpoint of 0 and 4 is 2. The second step finds it unchanged and must not ask for the
    // trees again.
    fm.step(0.0);
    fm.step(0.0);
    world.pos = {-1, 0};  // the midpoint moves 0.5: the trees stay as they are
    fm.step(0.0);
    world.pos = {-6, 0};  // the target is beyond 8: the trees open round the hero
    fm.step(0.0);
    show(view({foe(0, 4, 0)}, {{"res", "win"}}));
    fm.step(0.0);
    std::vector<std::string> trees;
    for (const auto& s : world.calls)
        if (s.rfind("trees", 0) == 0) trees.push_back(s);
    EXPECT_EQ(trees, (std::vector<std::string>{"trees 2.0 0.0", "trees -6.0 0.0", "trees back"}));
}

}  // namespace
}  // namespace olg::game
