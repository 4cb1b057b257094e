// Fights on the world's model: picking, cycling and keeping the target, the engagement walk and its
// hand-over, the approach inside a fight, the dash with its undo paths and the idle checks.
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "game/world/world_model.h"
#include "tests/support/scratch_dir.h"
#include "ui/t.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;
using Kind = WorldModel::Target::Kind;

// Exactly 20 ms, so the clock's whole milliseconds and the model's seconds advance together in
// frames().
constexpr double kFrame = 0.02;
constexpr float kPi = 3.14159265f;

// A recorder that also plays the fight session and the fight map.
class FightOut : public test::RecordingOut {
public:
    // A camera looking along the depth axis from the side: 10 px a metre, height upwards.
    std::optional<glm::vec2> project(glm::vec3 p) const override {
        // A point 0.95 above the ground at (10, 20) lands on (100, 200 - 9.5), which is (100,
        // 190.5). The pick test takes its pixel numbers from this.
        return glm::vec2(p.x * 10.0f, p.z * 10.0f - p.y * 10.0f);
    }
    // Only a message that the base recorder accepted enters the call list, so the list shows the
    // order of real sends among the other calls.
    bool send(const json& m) override {
        const bool ok = RecordingOut::send(m);
        if (ok) calls.push_back("send " + m.value("t", ""));
        return ok;
    }
    double hero_reach() const override { return reach; }
    // The answer is held back: a test calls the stored function with true or false to play the
    // fight being granted or refused, and can look at the model in between.
    void go_mon(int i, std::function<void(bool)> done) override {
        calls.push_back("go_mon " + std::to_string(i));
        pending.push_back(std::move(done));
    }
    // Unlike go_mon, this answers at once and always with success.
    void fight_op(const std::string& op, const json& arg, std::function<void(bool)> done) override {
        calls.push_back("op " + op + " " + arg.dump());
        done(true);
    }
    std::optional<glm::vec2> foe_pos() const override { return foe; }
    std::optional<glm::vec2> foe_home() const override { return home; }
    bool has_mon(int i) const override { return held == i; }
    bool fight_mv() const override { return mv; }
    std::optional<float> fight_hr() const override { return hr; }
    void say(const std::string& text) override { said.push_back(text); }
    void swing_first() override { calls.push_back("swing_first"); }
    void swing_free(bool big) override { calls.push_back(big ? "swing big" : "swing"); }
    // The hook runs inside the model's own call, which lets a test call back into the model before
    // press_op returns.
    void press_op(const json& then) override {
        calls.push_back("press " + then.dump());
        if (on_press) on_press(then);
    }

    double reach = 2.2;
    std::optional<glm::vec2> foe, home;
    std::optional<float> hr;
    // The index of the one monster the fight holds; -1 matches no monster.
    int held = -1;
    bool mv = true;
    std::vector<std::string> calls, said;
    std::vector<std::function<void(bool)>> pending;
    std::function<void(const json&)> on_press;
};

// One monster as the server lists it: index first, then its place, with the state last. The tests
// use state 5 for a dead one.
json mon_state(int i, float x, float y, int s = 0) { return json::array({i, x, y, 0, s}); }

class FightModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = test::catalogue();
        // Five entries, so the indexes 0 to 4 that the tests send all have a row in the catalogue.
        data["scenes"]["land:les"]["mon"] = json::parse(R"([{"n": "Волк"}, {"n": "Леший"}, {"n": "Великан", "h": 12},
                                                           {}, {}])");
        make();
    }
    // Builds the model from the present data. A test that changes the data must call this again,
    // as the dash test with a wall does; the recorder keeps what it has already logged.
    void make() {
        model = std::make_unique<WorldModel>(out, data, "h1", WorldModel::Options{.save_path = dir.file("at.json")});
    }
    // Enters the scene locally, then delivers the server's room message for it, which brings the
    // monsters. The scene name and the hero's id must match those the model was given.
    void enter(const std::string& scene, glm::vec2 at, json mon, float r = 0.0f) {
        ASSERT_NE(model->enter_scene(scene, at, r), 0u);
        model->on_msg({{"t", "room"}, {"scene", scene}, {"me", "h1"}, {"who", json::array()}, {"mon", std::move(mon)}});
    }
    // The clock moves before the model steps, so time read from the clock inside a step already
    // includes that step. The direction is held as input for the whole span.
    void frames(double seconds, glm::vec2 dir = {0, 0}) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            clock.advance_ms(int64_t(kFrame * 1000));
            model->step(kFrame, dir);
        }
    }
    void target_mon(int i) { model->target_set({Kind::mon, i, ""}); }

    // Members are destroyed in reverse order, so the model goes first, while the recorder, the
    // scratch directory and the clock it works with still exist.
    ManualClock clock;
    ClockScope scope{clock};
    FightOut out;
    olg::test::ScratchDir dir;
    json data;
    std::unique_ptr<WorldModel> model;
};

TEST_F(FightModelTest, APickAtAWindowPointFindsTheMonsterAndKeepsTheCurrentTarget) {
    // Mid points on screen: 0 at (100, 190.5), 1 at (120, 190.5), 2 (12 tall) at (200, 140).
    enter("land:les", {10, 25},
          {mon_state(0, 10, 20), mon_state(1, 12, 20), mon_state(2, 20, 20), mon_state(3, 60, 60),
           mon_state(4, 14, 25, 5)});
    // Half of 12 m at 10 px a metre gives the 60 px radius that the cases at 58 and 62 px bracket.
    model->mons.at(2).height = 12.0f;
    struct Case {
        glm::vec2 sp;
        int current;
        int want;
    } cases[] = {
        {{111, 190.5f}, -1, 1},  // nearer to 1
        {{111, 190.5f}, 0, 0},   // the current target wins while inside its radius
        {{100, 190.5f + 43}, -1, 0},  // a small one up to 44 px
        {{100, 190.5f + 45}, -1, -1},
        {{200, 140 + 58}, -1, 2},     // a tall one up to its projected half height (60 px)
        {{200, 140 + 62}, -1, -1},
        {{600, 600 - 9.5f}, -1, -1},  // farther than 30 from the hero
        {{140, 250 - 9.5f}, -1, -1},  // dead
    };
    // The target is cleared for each case, because one left over would win any point inside its
    // radius. At x = 111 monster 1 is 9 px away and monster 0 is 11, so only a current target 0
    // can beat 1.
    for (const Case& c : cases) {
        model->target_clear();
        if (c.current >= 0) target_mon(c.current);
        EXPECT_EQ(model->mon_at(c.sp), c.want) << c.sp.x << "," << c.sp.y << " current " << c.current;
    }
    model->mons.at(2).shown = false;
    EXPECT_EQ(model->mon_at({200, 140}), -1) << "hidden";
}

TEST_F(FightModelTest, NextTargetPrefersAheadThenWrapsAndSaysWhenNobodyIsNear) {
    // Facing +y: 0 is 5 ahead (score 5), 1 is 3 behind (score 6), 2 is beyond 30, 3 dead.
    enter("land:les", {10, 20}, {mon_state(0, 10, 25), mon_state(1, 10, 17), mon_state(2, 10, 55), mon_state(3, 11, 20, 5)});
    // Each call goes on from the target the last one left: 0 has the best score, 1 follows, and
    // the third call wraps round to 0 because 2 and 3 do not qualify.
    const int want[] = {0, 1, 0};
    for (int w : want) {
        model->target_next();
        ASSERT_EQ(model->target.k, Kind::mon);
        EXPECT_EQ(model->target.i, w);
    }
    EXPECT_TRUE(out.logged("G3 target mon 0"));

    enter("land:les", {10, 20}, {mon_state(0, 10, 55)});
    // Read after entering, since entering a scene with a target held already counts as one clear.
    const uint64_t n = model->target_n;
    model->target_next();
    EXPECT_EQ(model->target.k, Kind::none);
    EXPECT_EQ(model->target_n, n);
    EXPECT_EQ(out.said, std::vector<std::string>{"Рядом никого"});
}

TEST_F(FightModelTest, ClearingCountsOnlyAnEffectiveClearAndDeathScenesAndDistanceDropTheTarget) {
    enter("land:les", {10, 20}, {mon_state(0, 10, 25), mon_state(1, 10, 50.1f)});
    uint64_t n = model->target_n;
    model->target_clear("x");
    EXPECT_EQ(model->target_n, n);

    target_mon(0);
    // A state message alone is enough to drop a dead target; no frame has to run.
    model->on_msg({{"t", "mon"}, {"m", json::array({mon_state(0, 10, 25, 5)})}});
    EXPECT_EQ(model->target.k, Kind::none);
    EXPECT_EQ(out.starting("G3 target off dead").size(), 1u);

    // 30.1 away: kept during a fight, dropped outside one.
    target_mon(1);
    // The hero stands at y = 20 and monster 1 at 50.1, just over the limit of 30. The distance
    // check is passed over while the fight is on and takes effect on the first step after it.
    out.fight = true;
    frames(0.04);
    EXPECT_EQ(model->target.k, Kind::mon);
    out.fight = false;
    frames(0.02);
    EXPECT_EQ(model->target.k, Kind::none);
    EXPECT_TRUE(out.logged("G3 target off far true 30.1"));

    target_mon(0);
    // Read after the target is set, so the rise by one below can come only from the scene change.
    n = model->target_n;
    enter("land:les", {10, 20}, json::array());
    EXPECT_EQ(model->target_n, n + 1);
    EXPECT_TRUE(out.logged("G3 target off scene"));
}

TEST_F(FightModelTest, TheTargetRingLiesUnderAVisibleTargetOutsideTheFight) {
    enter("land:les", {10, 20}, {mon_state(0, 10, 25)});
    target_mon(0);
    // The ring is worked out in the model's step, so one frame has to pass after the target or the
    // fight changes.
    frames(0.02);
    ASSERT_TRUE(model->ring_at);
    EXPECT_FLOAT_EQ(model->ring_at->y, 0.055f);
    out.fight = true;
    out.held = 0;  // the fight map draws its own foes' rings
    frames(0.02);
    EXPECT_FALSE(model->ring_at);
}

TEST_F(FightModelTest, AttackGoChecksInOrderAndTheFirstFailingOneAnswers) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::string want;
    } cases[] = {
        {"down after a loss", [&] { enter("land:les", {10, 20}, {mon_state(0, 10, 22)}); target_mon(0); model->fight_end = true; },
         "Сейчас не до боя"},
        {"no target", [&] { enter("land:les", {10, 20}, {mon_state(0, 10, 22)}); }, "Выберите цель — нажмите на монстра"},
        {"actor gone", [&] { enter("land:les", {10, 20}, json::array()); target_mon(0); }, "Цель ушла"},
        {"no fights here", [&] { enter("rist", {10, 20}, {mon_state(0, 10, 22)}); target_mon(0); }, "Здесь не с кем драться"},
        {"the town's dummy", [&] { enter("city", {26.5f, 36}, {mon_state(0, 26.5f, 34.5f)}); target_mon(0); }, ""},
        {"a land", [&] { enter("land:les", {10, 20}, {mon_state(0, 10, 22)}); target_mon(0); }, ""},
    };
    for (const Case& c : cases) {
        // The first case sets this flag, and it would otherwise answer for all the cases after it.
        model->fight_end = false;
        c.set();
        // Entering a scene may send messages of its own. They are removed here so that any call
        // seen below comes from the attack.
        out.calls.clear();
        EXPECT_EQ(model->attack_go(json::array({"hit", 1})), c.want) << c.name;
        // An accepted attack either leaves a walk pending or, with the monster already in reach,
        // makes its calls at once. A refused one must do neither.
        EXPECT_EQ(model->atk_pending() || !out.calls.empty(), c.want.empty()) << c.name;
        out.calls.clear();
    }
    EXPECT_TRUE(out.logged("G3 target off gone"));
}

TEST_F(FightModelTest, TheEngagementWalksIntoReachSendsPosThenAsksForTheFightAndSendsTheTechnique) {
    enter("land:les", {10, 20}, {mon_state(0, 10, 22)});
    target_mon(0);
    out.calls.clear();
    ASSERT_EQ(model->attack_go(json::array({"hit", 2})), "");
    EXPECT_TRUE(out.calls.empty()) << "2.0 is beyond the default reach of 1.8";
    // Only 0.2 m has to be walked, from 2.0 down to 1.8. The bounds below check that the hero
    // stops soon after coming into reach and does not run up to the monster.
    frames(0.5);
    EXPECT_FALSE(model->atk_pending());
    EXPECT_LE(glm::distance(model->pos, glm::vec2(10, 22)), 1.8f + 1e-3f);
    EXPECT_GT(glm::distance(model->pos, glm::vec2(10, 22)), 1.6f);
    const std::vector<std::string> want = {"send pos", "swing_first", "go_mon 0"};
    ASSERT_GE(out.calls.size(), 3u);
    // Only the last three calls are compared, as the walk may send positions of its own before
    // them. The order matters: the final position goes out ahead of the request for the fight.
    EXPECT_EQ(std::vector<std::string>(out.calls.end() - 3, out.calls.end()), want);
    EXPECT_EQ(out.starting("G3 attack 0 ").size(), 1u);
    EXPECT_EQ(model->target.k, Kind::mon) << "kept until the fight is on";
    // The grant arrives here. Only now is the target let go and the waiting technique sent, its
    // array split into the operation "hit" and the argument 2.
    out.pending.back()(true);
    EXPECT_EQ(model->target.k, Kind::none);
    EXPECT_EQ(out.calls.back(), "op hit 2");
}

TEST_F(FightModelTest, ARefusedEngagementKeepsTheTargetAndAFarOneGivesUp) {
    enter("land:les", {10, 20}, {mon_state(0, 10, 21), mon_state(1, 10, 46)});
    target_mon(0);
    ASSERT_EQ(model->attack_go(json::array()), "");
    // At 1 m the monster is already in reach, so the request goes out inside attack_go, with no
    // frame run.
    ASSERT_EQ(out.pending.size(), 1u);
    out.pending[0](false);
    EXPECT_EQ(model->target.k, Kind::mon);
    EXPECT_EQ(out.calls.back(), "go_mon 0");

    target_mon(1);  // 26 away
    // A target may be held up to 30 away, but 26 is too far to walk to. The call still returns an
    // empty answer; the refusal is spoken, and no path is left behind.
    ASSERT_EQ(model->attack_go(json::array()), "");
    EXPECT_FALSE(model->atk_pending());
    EXPECT_EQ(out.said, std::vector<std::string>{"Цель далеко"});
    EXPECT_TRUE(model->path.empty());
}

TEST_F(FightModelTest, WithTheLinkDownTheEngagementWaitsBeforeItsRequest) {
    enter("land:les", {10, 20}, {mon_state(0, 10, 21)});
    model->link_state(false);
    target_mon(0);
    model->attack_go(json::array());
    // The link stays down for the whole test. The request is only delayed: it is absent after 0.12
    // s and made by 0.18 s.
    frames(0.12);
    EXPECT_TRUE(out.pending.empty());
    frames(0.06);
    EXPECT_EQ(out.pending.size(), 1u);
}

TEST_F(FightModelTest, TheApproachWalksIntoTheFightReachAndAnArrivalPressesOnce) {
    enter("land:les", {10, 20}, json::array());
    out.fight = true;
    out.foe = glm::vec2(10, 23);
    out.hr = 1.0f;  // smaller than the idle reach 1.8
    int presses = 0;
    // The fight interface presses again and, finding the foe "far" by its own slack, asks again.
    out.on_press = [&](const json& then) {
        ++presses;
        // Asking again from inside the press must not lead to another press, or the two would call
        // each other without end.
        model->approach(then);
    };
    model->approach(json::array({"hit", 1}));
    frames(1.0);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(model->near_pending());
    EXPECT_LE(glm::distance(model->pos, *out.foe), 1.0f + 1e-3f);

    model->approach(json::array({"hit", 1}));
    // The approach reads the foe's point on each step, so losing the point cancels the walk at the
    // next one.
    out.foe.reset();
    frames(0.02);
    EXPECT_FALSE(model->near_pending()) << "a fight without its first foe's point drops the approach";
}

TEST_F(FightModelTest, TargetNearTakesTheNearestLiveMonsterWithinTheRadius) {
    enter("land:les", {10, 20}, {mon_state(0, 10, 26), mon_state(1, 14, 20), mon_state(2, 10, 24), mon_state(3, 11, 20, 5)});
    // Monster 3 is the nearest, 1 away, but it is dead and does not count.
    EXPECT_TRUE(model->target_near(10));
    EXPECT_EQ(model->target.i, 2) << "4 against 4 and 6: the later one at the same distance";
    model->target_clear();
    // Both nearest live monsters are 4 away, outside 3.5, so the call fails and leaves no target.
    EXPECT_FALSE(model->target_near(3.5f));
    EXPECT_EQ(model->target.k, Kind::none);
}

class DashTest : public FightModelTest {};

TEST_F(DashTest, TheDashEndsAtTheLastWalkableStep) {
    // A wall one cell wide at x = 12 over the full height of the map. The model has to be built
    // again to see it.
    data["scenes"]["land:les"]["mask"] = test::Mask().box(12, 0, 12, 63).json();
    make();
    struct Case {
        float x, len, want;
    } cases[] = {
        {10.9f, 4.0f, 11.9f},  // a wall 1.1 away ends it at 1.0
        {11.9f, 4.0f, 11.9f},  // the first step blocked: in place
        {8.0f, 1.0f, 9.0f},    // the length is the limit
        {8.0f, 0.0f, 8.0f},
    };
    for (const Case& c : cases) {
        enter("land:les", {c.x, 20.5f}, json::array());
        // The angle π/2 points along +x. From 10.9 the dash can reach 11.9, but 1.1 would put it
        // at 12.0, inside the wall's cell.
        EXPECT_NEAR(model->dash_end(kPi / 2, c.len).x, c.want, 1e-3f) << c.x << " " << c.len;
    }
}

TEST_F(DashTest, AFreeDashMovesAtOnceSendsItsAngleAndTheServerCanUndoIt) {
    enter("land:les", {10, 20}, json::array(), kPi / 2);
    model->dash_free(2.0f);
    // The angle is sent rounded to three decimals, π/2 becoming 1.571.
    EXPECT_EQ(out.of("dash").back()["a"].get<double>(), 1.571);
    EXPECT_EQ(out.clips, std::vector<std::string>{"Dodge_Forward"});
    EXPECT_EQ(out.starting("3D30e2 dash 1.57 2.0 12.0 20.0").size(), 1u);
    frames(0.1);
    EXPECT_NEAR(model->pos.x, 11.0f, 0.25f) << "halfway after 90–100 ms";
    // The dash reports itself with its own message, so the count of position messages must not
    // change when the dash is undone.
    const size_t pos_sent = out.of("pos").size();
    // The refusal puts the hero back where the dash began. The 1500 ms still to wait are rounded
    // up to 2 s in the spoken text.
    model->on_msg({{"t", "err"}, {"e", "dash_cd"}, {"ms", 1500}});
    EXPECT_EQ(model->pos, glm::vec2(10, 20));
    EXPECT_EQ(out.said, std::vector<std::string>{"Рывок: ещё 2 с"});
    EXPECT_EQ(out.of("pos").size(), pos_sent) << "no pos while the dash owned the hero";

    model->dash_free(2.0f);
    model->on_msg({{"t", "err"}, {"e", "dash_fight"}});
    EXPECT_EQ(model->pos, glm::vec2(10, 20));

    model->dash_free(2.0f);
    // Long enough for the dash to end and for the time in which it can be undone to pass, so the
    // late refusal below leaves the hero at 10 + 2 = 12.
    frames(0.8);
    EXPECT_FALSE(model->dash());
    model->on_msg({{"t", "err"}, {"e", "dash_cd"}});
    EXPECT_NEAR(model->pos.x, 12.0f, 1e-3f) << "kept after 700 ms";

    model->dash_free(2.0f);
    // A correction marked as a dash ends the dash and puts the hero on the server's point, not
    // back at the start.
    model->on_msg({{"t", "fix"}, {"x", 13}, {"y", 21}, {"dash", true}});
    EXPECT_FALSE(model->dash());
    EXPECT_EQ(model->pos, glm::vec2(13, 21));
}

TEST_F(DashTest, TheDirectionFollowsInputThenSidestepsTheFoeElseTheFacing) {
    enter("land:les", {10, 20}, json::array(), 0.3f);
    EXPECT_FLOAT_EQ(model->dash_dir(2), 0.3f) << "no input and no fight: the facing";
    frames(0.02, {1, 0});
    EXPECT_NEAR(model->dash_dir(2), kPi / 2, 1e-5f);
    // One frame without input, so that the next calls fall through to the sidestep rule instead of
    // following the last key.
    frames(0.02);

    out.fight = true;
    out.foe = model->pos + glm::vec2(0, 3);  // b, from the foe towards the hero, is π
    const float b = kPi;
    // Each call flips the side it will take next, so merely asking for the direction changes the
    // model's state.
    EXPECT_NEAR(model->dash_dir(2), b + kPi / 2, 1e-5f) << "alternating: the first to b + π/2";
    EXPECT_NEAR(model->dash_dir(2), b - kPi / 2, 1e-5f);
    EXPECT_NEAR(model->dash_dir(2), b + kPi / 2, 1e-5f);
    out.home = model->pos + glm::vec2(4, 0);  // towards +x, which is b − π/2 (sin(π/2) = 1)
    EXPECT_NEAR(model->dash_dir(2), b - kPi / 2, 1e-5f);
    // The foe's home is now towards -x. The side b + π/2 is 3π/2, whose sine is -1, so the
    // sidestep again goes towards the home.
    out.home = model->pos - glm::vec2(4, 0);
    EXPECT_NEAR(model->dash_dir(2), b + kPi / 2, 1e-5f);
}

TEST_F(DashTest, NoMoveWithoutTheFightsMoveRecordOrWithAFlagAndRefusalsPathsHold) {
    enter("land:les", {10, 20}, json::array(), kPi / 2);
    // Without the fight's move record the dash only plays its clip; the hero's position must not
    // change.
    out.mv = false;
    model->dash_go(kPi / 2, 2.0f);
    frames(0.3);
    EXPECT_EQ(model->pos, glm::vec2(10, 20));
    EXPECT_EQ(out.clips.size(), 1u) << "still plays the dodge";

    // Lets the dodge finish, so that the refusals below come from the banner and not from a dash
    // still running.
    frames(0.5);
    model->carrying = true;
    model->dash_free(2.0f);
    // Both ways into a dash must check the flag: neither may start one, and nothing may be sent to
    // the server.
    model->dash_go(kPi / 2, 2.0f, true);
    EXPECT_FALSE(model->dash());
    EXPECT_TRUE(out.of("dash").empty());
    ASSERT_FALSE(out.toasts.empty());
    EXPECT_EQ(out.toasts.back().text, "Со знаменем Рывка нет");
}

TEST_F(DashTest, ADashOrASwingCancelsTheEngagementAndTheIdleChecksDismount) {
    enter("land:les", {10, 20}, {mon_state(0, 10, 24)});
    target_mon(0);
    model->attack_go(json::array());
    ASSERT_TRUE(model->atk_pending());
    model->dash_free(1.0f);
    EXPECT_FALSE(model->atk_pending());
    // The first dash has to be over before a new engagement can be started and cancelled by the
    // swing.
    frames(0.8);
    model->attack_go(json::array());
    ASSERT_TRUE(model->atk_pending());
    model->swing_free(true);
    EXPECT_FALSE(model->atk_pending());
    EXPECT_EQ(out.calls.back(), "swing big");

    model->riding = true;
    // This check also acts: a riding hero is taken off the mount and the answer is empty, meaning
    // allowed. Being busy is a real refusal and returns a text.
    EXPECT_EQ(model->free_can(), "");
    EXPECT_FALSE(model->riding);
    model->busy = true;
    EXPECT_EQ(model->free_can(), "Сейчас нельзя");
}

}  // namespace
}  // namespace olg::game
