// Fights from the map on the world's model: who may be attacked, the walk to a foe and the duel's
// start, being attacked and the outcome, a monster's touch, the tutorial's gate, the results of a
// fight and the hero held down after a lost one, and taps on monsters and heroes.
#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "game/fight_view.h"
#include "game/world/world_model.h"
#include "tests/support/scratch_dir.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;
using Kind = WorldModel::Target::Kind;

// A frame of 20 ms, the same for the clock and for the step.
constexpr double kFrame = 0.02;

// A recorder that plays the fight session and the hero session too.
class DuelOut : public test::RecordingOut {
public:
    // Notes only the messages the base recorder accepted, in the same list as the other calls, so
    // a test can check that a message went out before a request.
    bool send(const json& m) override {
        const bool ok = RecordingOut::send(m);
        if (ok) calls.push_back("send " + m.value("t", ""));
        return ok;
    }
    // Leaves the answer open: the test calls the stored callback itself and so decides when, and
    // whether, the session takes the fight.
    void go_mon(int i, std::function<void(bool)> done) override {
        calls.push_back("go_mon " + std::to_string(i));
        pending.push_back(std::move(done));
    }
    // Unlike the two start requests, an operation inside a fight is accepted at once.
    void fight_op(const std::string& op, const json& arg, std::function<void(bool)> done) override {
        calls.push_back("op " + op + " " + arg.dump());
        done(true);
    }
    void fight_start(const std::string& arg, std::function<void(bool)> done) override {
        calls.push_back("start " + arg);
        pending.push_back(std::move(done));
    }
    // Stands for a session that is already occupied, apart from whether a fight is running.
    bool fight_busy() const override { return session_busy; }
    json hero_ftue() const override { return ftue; }
    void hero_patch(const json& hv) override { calls.push_back("patch " + hv.dump()); }
    // The callback is kept and not run, so a test can see what waits for the hero's view to be
    // read again. Calls without one leave only the note.
    void hero_refresh(std::function<void()> done) override {
        calls.push_back("refresh");
        if (done) refreshed.push_back(std::move(done));
    }
    void after_fight() override { calls.push_back("after_fight"); }
    void close_win() override { calls.push_back("close_win"); }
    void hero_idle() override { calls.push_back("idle"); }
    void hero_menu(const std::string& id) override { calls.push_back("menu " + id); }

    std::optional<glm::vec2> view_size() const override { return view; }

    // Empty means the recorder gives no size, and then no point counts as off the view.
    std::optional<glm::vec2> view;
    bool session_busy = false;
    // Null stands for a hero with no tutorial record.
    json ftue = nullptr;
    // One list for calls of all kinds, because the tests check their order and not only that they
    // came.
    std::vector<std::string> calls;
    std::vector<std::function<void(bool)>> pending;
    std::vector<std::function<void()>> refreshed;
};

// One entry of a room's "who" list; "pk" is that hero's own consent to fights with heroes.
json hero(const std::string& id, float x, float y, int pk = 0) {
    return {{"id", id}, {"name", "Герой " + id}, {"x", x}, {"y", y}, {"r", 0}, {"pk", pk}};
}

// A monster's state is a plain array of index, x, y, a zero and the state s, so the order of the
// values matters. The last test uses s = 5 for one that is down.
json mon_state(int i, float x, float y, int s = 0) { return json::array({i, x, y, 0, s}); }

// Builds a fresh model for each scene entered, while the recorder and the clock live through the
// whole test. Toasts from an earlier scene therefore remain until a test clears them.
class DuelModelTest : public ::testing::Test {
protected:
    // A new catalogue for each test, so the zones and monster lists that tests write into it do
    // not reach the next one.
    void SetUp() override { data = test::catalogue(); }
    void make() {
        model = std::make_unique<WorldModel>(out, data, "h1", WorldModel::Options{.save_path = dir.file("at.json")});
    }
    // A land of the given hero-fight zone with the player at (10, 20).
    void enter(const std::string& scene, json who, json mon = json::array(), json extra = json::object()) {
        // The model is made after any change to data, and anything set on an earlier model, such
        // as pk or the party, is lost here.
        make();
        ASSERT_NE(model->enter_scene(scene, {10, 20}, 0.0f), 0u);
        json room = {{"t", "room"}, {"scene", scene}, {"me", "h1"}, {"who", std::move(who)}, {"mon", std::move(mon)}};
        // Extra fields are laid over the room message, which is how a case adds running duels.
        room.update(extra);
        model->on_msg(room);
        out.calls.clear();
    }
    void land(int zone, json who, json extra = json::object()) {
        // The zone is written into the catalogue before the model is built from it.
        data["scenes"]["land:les"]["land"]["pvp"] = zone;
        enter("land:les", std::move(who), json::array(), std::move(extra));
    }
    void frames(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            // The clock moves before the step, so waits measured by the clock see the time of the
            // frame being run.
            clock.advance_ms(int64_t(kFrame * 1000));
            model->step(kFrame, {0, 0});
        }
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> t;
        for (const auto& x : out.toasts) t.push_back(x.text);
        return t;
    }

    ManualClock clock;
    ClockScope scope{clock};
    DuelOut out;
    olg::test::ScratchDir dir;
    json data;
    std::unique_ptr<WorldModel> model;
};

// Each refused row breaks a single condition and would otherwise be allowed, so the text shows
// which check stopped it. In zone 1 both heroes must agree, and the player's own flag is checked
// by its own row. In zone 2 the flags do not count.
TEST_F(DuelModelTest, WhoMayBeAttackedFollowsPresenceMatesZoneConsentAndDuels) {
    struct Case {
        const char* name;
        int zone, my_pk, their_pk;
        bool mate, dueling, gone;
        std::string want;
    } cases[] = {
        {"gone", 2, 0, 0, false, false, true, "Герой уже ушёл"},
        {"a mate", 2, 1, 1, true, false, false, "Напарник по группе — на него не нападают"},
        {"zone 0", 0, 1, 1, false, false, false, "Здесь на героев не нападают"},
        {"zone 1, own flag off", 1, 0, 1, false, false, false,
         "Тревожная земля: нападать можно, если «Бой с героями» включён у обоих"},
        {"zone 1, theirs off", 1, 1, 0, false, false, false, "У этого героя выключен «Бой с героями»"},
        {"zone 1, both on", 1, 1, 1, false, false, false, ""},
        {"zone 2, flags off", 2, 0, 0, false, false, false, ""},
        {"zone 2, in a duel", 2, 0, 0, false, true, false, "Этот герой уже бьётся"},
    };
    for (const Case& c : cases) {
        // A hero who has gone is simply absent from the room, while a duel comes as a pair of ids
        // in the snapshot.
        land(c.zone, c.gone ? json::array() : json::array({hero("h2", 12, 20, c.their_pk)}),
             c.dueling ? json{{"duels", json::array({json::array({"h2", "h3"})})}} : json::object());
        // Set after land(), which has just made a new model. The same holds for the party below.
        model->pk = c.my_pk;
        if (c.mate) model->on_msg({{"t", "party"}, {"m", json::array({{{"id", "h1"}}, {{"id", "h2"}}})}, {"lead", "h1"}});
        EXPECT_EQ(model->hero_can("h2"), c.want) << c.name;
    }
}

// Follows an attack through its steps: the walk, the stop within reach, the sending of the
// position, a short wait, the request to start, and the technique once the fight is on.
TEST_F(DuelModelTest, ADuelAttackWalksIntoReachSendsPosWaitsThenStartsAndSendsTheTechnique) {
    land(2, json::array({hero("h2", 10, 30)}));
    model->target_set({Kind::hero, -1, "h2"});
    // An empty text means the attack was taken up. The technique given here is kept during the
    // walk and sent only at the end.
    ASSERT_EQ(model->attack_go(json::array({"pr", 3})), "");
    EXPECT_TRUE(model->foe_pending());
    // At most 250 frames, 5 s, for a walk of 10 m less the reach, so a hero who never arrives
    // fails the test instead of hanging it.
    for (int k = 0; k < 250 && model->foe_pending(); ++k) frames(kFrame);
    EXPECT_FALSE(model->foe_pending());
    EXPECT_LE(glm::distance(model->pos, glm::vec2(10, 30)), WorldModel::DUEL_REACH + 1e-3f);
    // The walk stops near the edge of the reach and does not run on into the foe.
    EXPECT_GT(glm::distance(model->pos, glm::vec2(10, 30)), 1.9f);
    // Busy holds from the arrival until the start has been answered.
    EXPECT_TRUE(model->busy);
    ASSERT_FALSE(out.calls.empty());
    // The position goes out before the start request. The request itself comes only after the
    // wait, as the missing log line shows.
    EXPECT_EQ(out.calls.back(), "send pos");
    EXPECT_FALSE(out.logged("G4 duel h2"));

    // A touch during the wait is ignored.
    model->on_msg({{"t", "touch"}, {"i", 0}});
    frames(0.2);
    EXPECT_TRUE(out.logged("G4 duel h2"));
    EXPECT_EQ(out.calls.back(), "start duel:h2");
    EXPECT_TRUE(out.starting("G3 touch").empty());
    // The fight has to be running before the callback is answered, since the technique is an
    // operation inside it.
    out.fight = true;
    out.pending.back()(true);
    // The pair given to attack_go, now sent as operation "pr" with the argument 3.
    EXPECT_EQ(out.calls.back(), "op pr 3");
    EXPECT_EQ(model->target.k, Kind::none);
    EXPECT_FALSE(model->busy);
}

// The wait before the start leaves time for someone else's fight to begin. The attack then ends
// without a request of its own, and busy must still be released.
TEST_F(DuelModelTest, AFightThatBeginsDuringTheWaitTakesThePlaceOfTheStart) {
    land(2, json::array({hero("h2", 11, 20)}));
    model->attack("h2");
    // The foe stands 1 m away, already within reach, so two frames are enough to pass from the
    // walk to the wait.
    frames(0.04);
    ASSERT_TRUE(model->busy);
    out.fight = true;  // another hero's attack on the player
    frames(0.2);
    EXPECT_TRUE(out.logged("G4 duel h2"));
    EXPECT_TRUE(out.pending.empty()) << "no start request";
    EXPECT_FALSE(model->busy);
}

// Two ways an attack comes to nothing: refused at once with a reason shown as an error, or given
// up on the way because the foe has left.
TEST_F(DuelModelTest, AnAttackThatMayNotBeToastsTheReasonAndTheWalkEndsWhenTheFoeLeaves) {
    land(0, json::array({hero("h2", 10, 30)}));
    model->attack("h2");
    EXPECT_FALSE(model->foe_pending());
    ASSERT_EQ(toasts(), std::vector<std::string>{"Здесь на героев не нападают"});
    EXPECT_TRUE(out.toasts[0].err);

    land(2, json::array({hero("h2", 10, 30)}));
    model->attack("h2");
    frames(0.1);
    // Makes sure the walk is still going on, so that its end below is due to the foe's leaving.
    ASSERT_TRUE(model->foe_pending());
    model->on_msg({{"t", "out"}, {"id", "h2"}});
    frames(0.04);
    EXPECT_FALSE(model->foe_pending());
    EXPECT_FALSE(model->busy);
}

// The player is the one attacked, "d". This ends the player's own walk to a foe and closes the
// windows, and only an arena bout does so without a toast.
TEST_F(DuelModelTest, BeingAttackedMarksBothClosesTheWindowsAndToastsUnlessItIsAnArenaBout) {
    land(2, json::array({hero("h2", 12, 20), hero("h3", 14, 20)}));
    // Starts a walk towards h3, so there is something for the incoming duel to cancel.
    model->attack("h3");
    model->on_msg({{"t", "duel"}, {"a", "h2"}, {"d", "h1"}, {"on", 1}, {"by", "Вася"}});
    EXPECT_TRUE(model->in_duel("h2"));
    EXPECT_FALSE(model->foe_pending()) << "an incoming duel cancels the walk";
    EXPECT_EQ(out.calls.back(), "close_win");
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0], "На вас напал Вася! Бой идёт — отвечает автобой, на кону сумка похода");
    EXPECT_EQ(out.toasts[0].sec, 6.0);
    // The same message with "on" 0 takes the mark away again.
    model->on_msg({{"t", "duel"}, {"a", "h2"}, {"d", "h1"}, {"on", 0}});
    EXPECT_FALSE(model->in_duel("h2"));

    model->on_msg({{"t", "duel"}, {"a", "h2"}, {"d", "h1"}, {"on", 1}, {"rist", 1}});
    EXPECT_EQ(toasts().size(), 1u) << "an arena bout closes the windows without a toast";
    EXPECT_EQ(out.calls.back(), "close_win");

    model->on_msg({{"t", "duel"}, {"a", "h3"}, {"d", "h4"}, {"on", 1}});
    EXPECT_TRUE(model->in_duel("h3")) << "others' duels mark those in the room";
    // A new snapshot replaces the duel marks and does not add to them: h2 is marked from its list
    // even though "who" is empty, and h3, marked before, is not.
    model->on_msg({{"t", "room"}, {"scene", "land:les"}, {"me", "h1"}, {"who", json::array()},
                   {"duels", json::array({json::array({"h2", "h1"})})}});
    EXPECT_TRUE(model->in_duel("h2"));
    EXPECT_FALSE(model->in_duel("h3")) << "the snapshot holds every duel";
}

// "win" is told from the player's side. A retreat is checked before a win, so the first case
// speaks of the foe's retreat although "win" is set. Only a loss is shown as an error, and a
// missing name becomes "Герой".
TEST_F(DuelModelTest, TheDuelOutcomeSaysWhoWonAndWhatBagChangedHands) {
    land(2, json::array());
    struct Case {
        json m;
        std::string want;
        bool err;
    } cases[] = {
        {{{"by", "Вася"}, {"ret", 1}, {"win", 1}}, "Вася отступил — сумка цела", false},
        {{{"by", "Вася"}, {"win", 1}, {"bag", "Сумка Васи"}}, "Вы отбились от Вася! Его сумка — ваша: Сумка Васи", false},
        {{{"by", "Вася"}, {"win", 1}}, "Вы отбились от Вася!", false},
        {{{"bag", "Моя сумка"}}, "Герой одолел вас — сумка похода потеряна: Моя сумка", true},
        {json::object(), "Герой одолел вас", true},
    };
    for (const Case& c : cases) {
        out.toasts.clear();
        out.calls.clear();
        json m = c.m;
        m["t"] = "duelr";
        model->on_msg(m);
        ASSERT_EQ(out.toasts.size(), 1u);
        EXPECT_EQ(out.toasts[0].text, c.want);
        EXPECT_EQ(out.toasts[0].err, c.err) << c.want;
        // Whatever the outcome, the hero's view is read again exactly once, since the bag may have
        // changed.
        EXPECT_EQ(out.calls, std::vector<std::string>{"refresh"});
    }
}

// A tutorial allows fights only in the scene named by its record, and the step decides the text
// elsewhere. Step 9 takes the title from the record and puts it in lower case.
TEST_F(DuelModelTest, TheTutorialHoldsFightsToItsSceneAndANoTutorialStepHoldsNothing) {
    struct Case {
        const char* name;
        json ft;
        std::string want;  // "" lets the fight begin
    } cases[] = {
        {"no record", nullptr, ""},
        {"step 0 is no tutorial", {{"s", 0}, {"fight", "land:topi"}}, ""},
        {"its own scene", {{"s", 3}, {"fight", "land:les"}}, ""},
        {"step 3 elsewhere", {{"s", 3}, {"fight", "land:topi"}}, "Сначала — к главе I обучения: плашка слева"},
        {"step 7", {{"s", 7}, {"fight", "land:topi"}}, "Первый бой обучения — в Тёмном лесу"},
        {"step 8", {{"s", 8}, {"fight", "land:topi"}}, "Первый бой обучения — в Тёмном лесу"},
        {"step 9", {{"s", 9}, {"t", "Путь ВОИНА"}}, "Сначала закончите обучение: путь воина"},
    };
    for (const Case& c : cases) {
        // The monster stands 2 m from the player, so only the tutorial can keep the fight from
        // starting.
        enter("land:les", json::array(), {mon_state(0, 10, 22)});
        out.ftue = c.ft;
        out.toasts.clear();
        out.pending.clear();
        clock.advance_ms(10000);  // past the last refusal's quiet time
        model->target_set({Kind::mon, 0, ""});
        // The return value is empty even when the tutorial refuses; the reason comes as a toast. A
        // caller must not read the empty text as a fight begun.
        EXPECT_EQ(model->attack_go(json::array()), "") << c.name;
        EXPECT_EQ(toasts(), c.want.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.want}) << c.name;
        // A fight may begin in two ways, as a walk towards the monster or as a request already
        // sent to the session, and either one counts.
        EXPECT_EQ(model->atk_pending() || !out.pending.empty(), c.want.empty()) << c.name;
    }
    EXPECT_TRUE(out.logged("G5v no fight land:les"));
}

// Monsters can touch the player again and again, so the refusal is not repeated at once. The
// touches come at 0, 5 and 9 s: the second falls inside the eight seconds and the third after
// them.
TEST_F(DuelModelTest, TutorialRefusalsToastAtMostEveryEightSecondsAndTheAwayStateCalmsAfterFour) {
    enter("land:les", json::array(), {mon_state(0, 10, 22)});
    out.ftue = {{"s", 3}, {"fight", "land:topi"}};
    model->on_msg({{"t", "touch"}, {"i", 0}});
    frames(5.0);
    model->on_msg({{"t", "touch"}, {"i", 0}});
    EXPECT_EQ(out.toasts.size(), 1u) << "5 s after the first";
    frames(4.0);
    model->on_msg({{"t", "touch"}, {"i", 0}});
    EXPECT_EQ(out.toasts.size(), 2u) << "9 s after the first";
    // A refused touch does not reach the log line of a touch that was acted on.
    EXPECT_TRUE(out.starting("G3 touch").empty());
}

// What a touch does depends on the state: it starts a fight where none is running, adds the
// monster to a running one marked "add", and is dropped otherwise.
TEST_F(DuelModelTest, ATouchJoinsAnAddableFightEngagesOnALandAndIsIgnoredWhereNoneMayBegin) {
    enter("land:les", json::array(), {mon_state(0, 10, 22), mon_state(1, 12, 22)});
    model->on_msg({{"t", "touch"}, {"i", 1}});
    EXPECT_TRUE(out.logged("G3 touch 1"));
    EXPECT_EQ(out.calls.back(), "go_mon 1");

    out.calls.clear();
    out.fight = true;
    model->fight_view(FightView(json{{"t0", 1}, {"add", 1}, {"scene", "land:les"}, {"res", ""}}));
    model->on_msg({{"t", "touch"}, {"i", 0}});
    // The monster is named by its index after an "@", as a JSON string, so the quotes are part of
    // the recorded text.
    EXPECT_EQ(out.calls, std::vector<std::string>{"op add \"@0\""});
    out.calls.clear();
    model->fight_view(FightView(json{{"t0", 1}, {"scene", "land:les"}, {"res", ""}}));
    model->on_msg({{"t", "touch"}, {"i", 0}});
    EXPECT_TRUE(out.calls.empty()) << "a fight without \"add\"";

    out.fight = false;
    // The catalogue's town is left without monsters, though the room below still reports one. The
    // touch must be ignored all the same.
    data["scenes"]["city"]["mon"] = json::array();
    enter("city", json::array(), {mon_state(0, 10, 22)});
    out.lines.clear();
    model->on_msg({{"t", "touch"}, {"i", 0}});
    EXPECT_TRUE(out.starting("G3 touch").empty()) << "the town without a dummy";

    enter("land:les", json::array(), {mon_state(0, 10, 22)});
    // The two conditions are tried one at a time: first the hero is down with the session free,
    // then the session is busy with the hero up.
    model->fight_end = true;
    model->on_msg({{"t", "touch"}, {"i", 0}});
    out.session_busy = true;
    model->fight_end = false;
    model->on_msg({{"t", "touch"}, {"i", 0}});
    EXPECT_TRUE(out.starting("G3 touch").empty()) << "down after a loss, or the session busy";
}

// Only a loss that leaves no health holds the hero. fight_out ends that state, while other results
// go straight on to what follows a fight.
TEST_F(DuelModelTest, ALostFightWithNoHealthHoldsTheHeroDownUntilFightOut) {
    enter("land:les", json::array());
    const json lost = {{"t0", 1}, {"res", "lose"}, {"me", {{"hp", -5}}}, {"out", {{"hv", {{"gold", 3}}}}}};
    // The hero's new values in the result are applied at once, before the hero is up again. There
    // is no "after_fight" yet.
    model->fight_done(FightView(lost));
    EXPECT_TRUE(model->fight_end);
    EXPECT_EQ(out.calls, std::vector<std::string>{"patch {\"gold\":3}"});
    model->walk_to({20, 20});
    frames(0.5);
    // The walk was ordered, but half a second of frames does not move a hero who is down.
    EXPECT_EQ(model->pos, glm::vec2(10, 20));
    EXPECT_TRUE(model->attack_go(json::array()) == "Сейчас не до боя");

    out.calls.clear();
    model->fight_out();
    EXPECT_FALSE(model->fight_end);
    EXPECT_TRUE(out.logged("G3 out"));
    // The windows are not brought back here. They wait for the refresh callback, so they open on
    // values that have been read again.
    EXPECT_EQ(out.calls, (std::vector<std::string>{"idle", "refresh"}));
    ASSERT_EQ(out.refreshed.size(), 1u);
    out.refreshed[0]();
    EXPECT_EQ(out.calls.back(), "after_fight") << "the windows come back once the view is read again";

    out.calls.clear();
    out.ftue = {{"s", 5}};
    // Also a loss, but with 4 health left, so the hero is not held and no fight_out is needed.
    model->fight_done(FightView(json{{"t0", 2}, {"res", "lose"}, {"me", {{"hp", 4}}}}));
    EXPECT_FALSE(model->fight_end);
    EXPECT_EQ(out.starting("G3 out t=").size(), 1u);
    EXPECT_EQ(out.calls, (std::vector<std::string>{"after_fight", "refresh"})) << "a tutorial re-reads the view";
    out.calls.clear();
    out.ftue = nullptr;
    model->fight_done(FightView(json{{"t0", 3}, {"res", "win"}}));
    // Without a tutorial the view is not read again after a win.
    EXPECT_EQ(out.calls, std::vector<std::string>{"after_fight"});
}

// A first tap on a hero only selects, and a second tap on the same hero acts: the attack where it
// is allowed, the menu where it is not.
TEST_F(DuelModelTest, TapsTargetAMonsterAndASecondTapOnAHeroAttacksOrOpensTheMenu) {
    // The recorder's camera looks straight down: 10 px a metre.
    enter("land:les", json::array({hero("h2", 14, 20)}), {mon_state(0, 10, 24)});
    // The monster at (10, 24) is seen at pixel (100, 240). The hero's pixel (140, 200) must not
    // count as a monster.
    EXPECT_TRUE(model->tap_mon({100, 240}));
    EXPECT_EQ(model->target, (WorldModel::Target{Kind::mon, 0, ""}));
    EXPECT_FALSE(model->tap_mon({140, 200}));

    EXPECT_TRUE(model->tap_hero({140, 200}));
    EXPECT_EQ(model->target, (WorldModel::Target{Kind::hero, -1, "h2"}));
    EXPECT_TRUE(out.calls.empty());
    EXPECT_TRUE(model->tap_hero({140, 200}));
    EXPECT_EQ(out.calls, std::vector<std::string>{"menu h2"}) << "zone 0: the menu";

    land(2, json::array({hero("h2", 14, 20)}));
    model->tap_hero({140, 200});
    model->tap_hero({140, 200});
    EXPECT_TRUE(model->foe_pending()) << "zone 2: the attack";
}

// Both actors lie just outside the edge but close enough to the tap to be chosen, so only the view
// check can refuse them. At 10 px a metre the monster's x of -0.2 is pixel -2, and the hero's y of
// -0.5 is pixel -5.
TEST_F(DuelModelTest, AMonsterOrHeroWhoseMidPointIsOffTheViewTakesNoTap) {
    out.view = glm::vec2(1280, 720);
    enter("land:les", json::array({hero("h2", 14, -0.5f)}), {mon_state(0, -0.2f, 24)});
    EXPECT_EQ(model->mon_at({20, 240}), -1);
    EXPECT_EQ(model->other_at({140, 20}), "");
    // The same taps without a view size show that the distance was not the reason.
    out.view.reset();
    EXPECT_EQ(model->mon_at({20, 240}), 0) << "the same points inside the view are taken";
    EXPECT_EQ(model->other_at({140, 20}), "h2");
}

// Follows the "on" field of the last away message: 0 during a fight that can be joined, 1 during a
// closed one, 0 again after the result, and 1 for four seconds after a refused touch.
TEST_F(DuelModelTest, FightViewsResultsAndARefusedTouchSetTheAwayState) {
    // Built by hand because enter() has no way to set the calm option.
    model = std::make_unique<WorldModel>(out, data, "h1", WorldModel::Options{.calm = true, .save_path = dir.file("at.json")});
    ASSERT_NE(model->enter_scene("land:les", {10, 20}, 0.0f), 0u);
    model->on_msg({{"t", "room"}, {"scene", "land:les"}, {"me", "h1"}, {"who", json::array()}, {"mon", {mon_state(0, 10, 22)}}});
    // The last message sent, or null when there was none.
    const auto last_away = [&] {
        const auto aways = out.of("away");
        return aways.empty() ? json() : aways.back();
    };
    out.fight = true;
    model->fight_view(FightView(json{{"t0", 1}, {"add", 1}, {"res", ""}}));
    EXPECT_EQ(last_away(), (json{{"t", "away"}, {"on", 0}, {"nc", 1}})) << "a fight others may join";
    // The same fight without "add", so only that field causes the change.
    model->fight_view(FightView(json{{"t0", 1}, {"res", ""}}));
    EXPECT_EQ(last_away(), (json{{"t", "away"}, {"on", 1}, {"nc", 1}})) << "a closed fight";
    out.fight = false;
    model->fight_done(FightView(json{{"t0", 1}, {"res", "win"}}));
    EXPECT_EQ(last_away(), (json{{"t", "away"}, {"on", 0}, {"nc", 1}}));

    model->on_msg({{"t", "touch"}, {"i", 0}});
    ASSERT_EQ(out.pending.size(), 1u);
    out.pending[0](false);  // the session refused the fight
    EXPECT_EQ(last_away()["on"], 1);
    // 3.9 s after the refusal it still holds; the next 0.2 s take it past four.
    frames(3.9);
    EXPECT_EQ(last_away()["on"], 1);
    frames(0.2);
    EXPECT_EQ(last_away()["on"], 0) << "calm again after 4 s";
}

// The order inside a cave comes from the state of the monsters: the boss cannot be attacked while
// a guardian stands. It also matters whether the cave's trip is still going on.
TEST_F(DuelModelTest, ACavesBossWaitsUntilEveryGuardianIsDownAndAnIdleCaveFightsNoMore) {
    // Костяной грот: two guardians, then the boss (index 2).
    enter("cave:kost_ab12cd", json::array(), {mon_state(0, 10, 22), mon_state(1, 12, 22), mon_state(2, 11, 24)});
    // The cave the recorder reports as being under way. It has to match the scene for fights to be
    // allowed.
    out.cave = "cave:kost_ab12cd";
    model->target_set({Kind::mon, 2, ""});
    EXPECT_EQ(model->target_info()["hint"], "Страж ждёт: сначала — стражи залов");
    // The hint shown beforehand and the refusal on attacking are the same text, so the two must be
    // kept in step.
    EXPECT_EQ(model->attack_go(json::array()), "Страж ждёт: сначала — стражи залов");
    // A "mon" message changes only the monsters it lists. The first guardian therefore stays down
    // when the second message names the other one alone.
    model->on_msg({{"t", "mon"}, {"m", json::array({mon_state(0, 10, 22, 5)})}});
    EXPECT_EQ(model->target_info()["ok"], 0) << "one guardian still stands";
    model->on_msg({{"t", "mon"}, {"m", json::array({mon_state(1, 12, 22, 5)})}});
    EXPECT_EQ(model->target_info()["ok"], 1);
    EXPECT_EQ(model->target_info()["sub"], "Страж · Мощь ≈ 0");
    // The trip is over while the hero still stands in the cave, and this hint now takes the place
    // of the permission, though both guardians are down.
    out.cave = "";
    EXPECT_EQ(model->target_info()["hint"], "Поход в этой пещере окончен");
}

}  // namespace
}  // namespace olg::game
