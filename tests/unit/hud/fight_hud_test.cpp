// The fight interface's press core on the HUD: presses in a fight against a loopback server that
// scripts the fight answers (refusals, predictions, optimistic cool-downs and their undo), idle
// presses outside fights on the world's model, the fight keys, and the results of ended fights.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/key_names.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/io/json_read.h"
#include "game/prefs.h"
#include "game/ui/fight_hud.h"
#include "game/ui/fight_side.h"
#include "game/world/world_model.h"
#include "fight_hud_fixture.h"
#include "tests/support/gate.h"
#include "tests/unit/world/world_fixture.h"
#include "ui/parts/toast.h"

namespace olg::game {
namespace {

using nlohmann::json;
using Kind = WorldModel::Target::Kind;
using test::btn;
using test::view;
using test::FightHudTest;

// Each row starts a fight with one record, presses, and compares two kinds of feedback: the shakes
// in refusals and the spoken text in side->said. Both are cleared after fight_with, so nothing
// from the start of the fight counts.
TEST_F(FightHudTest, APressThatCannotGoRefusesAsTheFailureTableSays) {
    begin();
    // In the cooling-down row the end lies so far ahead that it cannot run out while the test
    // runs.
    struct Case {
        const char* name;
        // The fight's single record. Its "s" is also the slot that gets pressed, except in the
        // first row, which presses p4 while the fight holds p3.
        json b;
        bool carrying;
        // With nothing after the colon the orb shakes but no text is said.
        std::string want;  // "slot:reason", "" for nothing at all
    } cases[] = {
        {"no record", btn("p3", "pr"), false, ""},
        {"not ready, a reason", btn("p1", "pr", {{"ok", 0}, {"why", "Мало энергии"}}), false, "p1:Мало энергии"},
        {"not ready, cooling down", btn("p1", "pr", {{"ok", 0}, {"cd", {1'000'000'000'000'000, 4000}}}), false, "p1:"},
        {"not ready, no reason", btn("p1", "pr", {{"ok", 0}}), false, "p1:Не сейчас"},
        {"dash with a flag", btn("dash", "dash", {{"len", 3}}), true, "dash:Со знаменем Рывка нет"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fight_with({c.b});
        refusals.clear();
        side->said.clear();
        model->carrying = c.carrying;
        fh->press(std::string(c.name) == "no record" ? "p4" : str(c.b, "s"));
        settle();
        EXPECT_EQ(refusals, c.want.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.want});
        // For an empty want, find returns npos and npos + 1 wraps to 0, so substr gives the empty
        // string; for "p1:" it starts at 3, the string's end, which is valid and empty too.
        const std::string why = c.want.substr(c.want.find(':') + 1);
        EXPECT_EQ(side->said, why.empty() ? std::vector<std::string>{} : std::vector<std::string>{why});
        // These presses are stopped on the client and cost no request.
        EXPECT_TRUE(ops().empty());
    }
}

// The same slot goes three ways by its target: a monster outside the fight is engaged through the
// model, a foe out of reach is walked to first, and a foe in reach is struck. The last of them
// alone sends an operation.
TEST_F(FightHudTest, AStrikeEngagesAnotherFightsMonsterWalksToAFarTargetAndElseStops) {
    begin();
    fight_with({btn("p1", "pr", {{"cd", {0, 3000}}})});
    model->target_set({Kind::mon, 1, ""});
    fh->press("p1");
    settle();
    EXPECT_TRUE(model->atk_pending()) << "monster 1 is no foe of this fight";
    EXPECT_TRUE(ops().empty());

    model->target_set({Kind::mon, 0, ""});
    side->is_far = true;
    side->m->stand();
    fh->press("p1");
    settle();
    EXPECT_TRUE(ops().empty()) << "walked there first";

    side->is_far = false;
    // The scripted view shows p1 cooling down until 3000 ms from now, as after a strike that was
    // taken.
    answer_view(view({btn("p1", "pr", {{"cd", {fight->now() + 3000, 3000}}})}));
    // This entry takes the operation as an array, its name first and then its argument.
    fh->press_op(json::array({"pr", "p1"}));
    settle();
    EXPECT_EQ(ops(), std::vector<std::string>{"pr \"p1\""}) << "the arrival's press";
    // The list is not cleared in this test, so it also shows that the two earlier presses recorded
    // nothing. The hero stops before he swings.
    EXPECT_EQ(side->calls, (std::vector<std::string>{"stand", "swing_now"}));
    EXPECT_TRUE(refusals.empty());
}

TEST_F(FightHudTest, AnOptimisticCoolDownShowsWhileThePressWaitsAndARefusalRestoresTheRecord) {
    begin();
    fight_with({btn("p2", "pr", {{"cd", {0, 3000}}})});
    // The gate must be in place before the press; otherwise the answer could arrive within the
    // first frames and end the waiting state before look() sees it.
    const auto gate = hold();
    answer([](const json&) { return json{{"error", "too_many"}}; });
    // Read right before the press with no frame between, so the predicted end is exactly t0 +
    // 3000. The 20 ms that run afterwards must not move it.
    const int64_t t0 = fight->now();
    fh->press("p2");
    run(0.02);
    FightHud::SlotLook l = fh->look("p2");
    EXPECT_TRUE(l.waiting);
    EXPECT_FALSE(l.ready);
    EXPECT_EQ(l.cd, (std::array<int64_t, 2>{t0 + 3000, 3000})) << "now + length";

    // The same slot again while the first waits: refused at once, no text, nothing sent.
    fh->press("p2");
    run(0.02);
    EXPECT_EQ(refusals, std::vector<std::string>{"p2:"});
    gate->open();
    settle();
    // One operation for two presses: the second was turned away on the client.
    EXPECT_EQ(ops(), std::vector<std::string>{"pr \"p2\""});
    l = fh->look("p2");
    EXPECT_FALSE(l.waiting);
    EXPECT_TRUE(l.ready) << "the record's own state again";
    EXPECT_EQ(l.cd, (std::array<int64_t, 2>{0, 3000}));
    // The first entry comes from the repeated press, the second from the server's error.
    EXPECT_EQ(refusals, (std::vector<std::string>{"p2:", "p2:"})) << "shaken once more, without text";
    EXPECT_TRUE(side->said.empty()) << "the session says the error itself";
    EXPECT_EQ(toasts(), std::vector<std::string>{"Слишком часто — подождите секунду"});
}

// Waiting is the sign that a prediction was made. It follows the record's op and not the slot,
// since every row sits in p1. The ult row with 2 ms and the pr row with 1 ms mark the limit: the
// length must be strictly more than 1.
TEST_F(FightHudTest, OnlyTimedTechniquesLongerThanAMillisecondGetAnOptimisticCoolDown) {
    begin();
    struct Case {
        const char* op;
        int64_t len;
        bool want;
    } cases[] = {{"pr", 3000, true}, {"ult", 2, true}, {"pot", 500, true}, {"dash", 800, true},
                 {"hit", 3000, false}, {"food", 3000, false}, {"pr", 1, false}, {"pr", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.len));
        // The end of 0 keeps the slot ready in every row, so the op and the length alone decide.
        const json b = btn("p1", c.op, {{"cd", {0, c.len}}, {"len", 2}});
        fight_with({b});
        const auto gate = hold();
        fh->press("p1");
        run(0.02);
        EXPECT_EQ(fh->look("p1").waiting, c.want);
        gate->open();
        settle();
        {
            // The gate is changed under the fixture's mutex. Dropping it here lets the next row
            // start its fight without one before it calls hold() again.
            const std::lock_guard lock(mutex_);
            gate_.reset();
        }
    }
}

// The dash is predicted at the press, so it has to be taken back when it did not happen. An error
// shows that, and so does a good answer without a running cool-down: in the second row the answer
// says ok but its cool-down end is 0, and the dash is undone; in the third the end is 5000 ms
// ahead and the dash stays.
TEST_F(FightHudTest, ADashThatTheServerRefusesOrDoesNotTakeIsUndone) {
    begin();
    struct Case {
        const char* name;
        bool refused;
        bool taken;
        bool back;
    } cases[] = {{"refused", true, false, true}, {"not taken", false, false, true}, {"taken", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the hero back on the same spot, whatever the row before left behind.
        model->on_msg({{"t", "fix"}, {"x", 10}, {"y", 20}});
        fight_with({btn("dash", "dash", {{"cd", {0, 2000}}, {"len", 2}})});
        forget_ops();
        refusals.clear();
        const bool refused = c.refused, taken = c.taken;
        const int64_t later = fight->now() + 5000;
        // The handler runs later, when the request arrives, so it captures copies.
        answer([=](const json&) {
            if (refused) return json{{"error", "x"}};
            return json{{"ok", true}, {"view", view({btn("dash", "dash", {{"cd", {taken ? later : 0, 2000}}, {"len", 2}})})}};
        });
        const glm::vec2 from = model->pos;
        fh->press("dash");
        settle();
        const auto seen = ops();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].starts_with("dash ")) << seen[0];
        EXPECT_NE(seen[0], "dash \"dash\"") << "the angle goes out, not the record's argument";
        EXPECT_EQ(model->pos, from) << "the model is not stepped here";
        if (c.back) {
            EXPECT_FALSE(model->dash()) << "undone";
            EXPECT_EQ(refusals, std::vector<std::string>{"dash:"});
        } else {
            EXPECT_TRUE(model->dash()) << "the dash stands";
            EXPECT_TRUE(refusals.empty());
        }
        // However the dash ended, the slot must be free again, or the next press would be refused
        // as a repeat.
        EXPECT_FALSE(fh->look("dash").waiting);
    }
}

// The first answer ends the fight and lists no p1 at all; such a view must not be read as a
// refusal. The aim given to press() goes out for a record with "am": p1 drops the point (3, 4) and
// p2 sends it.
TEST_F(FightHudTest, AFightThatEndsWhileAPressWaitsGivesNoFeedbackAndAnAimNeedsAm) {
    begin();
    fight_with({btn("p1", "pr", {{"cd", {0, 3000}}}), btn("p2", "pr", {{"cd", {0, 3000}}, {"am", 1}})});
    answer_view(view({}, "win"));
    fh->press("p1", glm::vec2(3, 4));
    settle();
    EXPECT_TRUE(refusals.empty());
    std::vector<json> seen;
    {
        // Copied under the lock and checked after its release, so the assertions do not hold up
        // the server's side.
        const std::lock_guard lock(mutex_);
        seen = ops_;
    }
    ASSERT_GE(seen.size(), 1u);
    // On a non-const json object, operator[] adds a missing key as null, so this passes whether
    // the aim was left out or sent as null.
    EXPECT_TRUE(seen[0]["aim"].is_null()) << "no \"am\": no aim";

    fight_with({btn("p2", "pr", {{"cd", {0, 3000}}, {"am", 1}})});
    answer_view(view({btn("p2", "pr", {{"cd", {fight->now() + 9000, 3000}}, {"am", 1}})}));
    fh->press("p2", glm::vec2(3, 4));
    settle();
    const std::lock_guard lock(mutex_);
    ASSERT_GE(ops_.size(), 2u);
    EXPECT_EQ(ops_.back()["aim"], json::array({3.0, 4.0}));
}

// Outside a fight the records come from the hero view's "ring", and the press is settled on the
// client's model: a refusal with text, a pending attack on a monster, or a swing in the air.
TEST_F(FightHudTest, IdlePressesOutsideFights) {
    begin();
    struct Case {
        const char* name;
        json b;
        // Runs after the row's resets and before its press, so it alone sets the row's world
        // apart.
        std::function<void()> set;
        std::vector<std::string> refusals;
        std::vector<std::string> said;
        std::vector<std::string> swings;
        bool engaged;
    } cases[] = {
        {"another op, its reason", btn("pot", "pot", {{"why", "Пусто"}}), [] {}, {"pot:Пусто"}, {"Пусто"}, {}, false},
        {"another op, no reason", btn("food", "food"), [] {}, {"food:Удар food — в бою"}, {"Удар food — в бою"}, {}, false},
        {"the world refuses", btn("p1", "hit"), [&] { model->in_door = "shop"; }, {"p1:Сейчас нельзя"}, {"Сейчас нельзя"}, {}, false},
        {"a monster near is engaged", btn("p1", "hit"), [] {}, {}, {}, {}, true},
        {"a hero who may not be fought: a swing in the air", btn("p1", "hit"),
         [&] { model->target_set({Kind::hero, -1, "h9"}); }, {}, {}, {"swing"}, false},
        {"the crown swings big", btn("crown", "ult", {{"crown", 1}}), [&] { model->target_set({Kind::hero, -1, "h9"}); },
         {}, {}, {"big"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one model: a door, a target or a pending attack left from one row would
        // change the outcome of the next.
        model->in_door.clear();
        model->target_clear();
        model->stand();
        refusals.clear();
        side->said.clear();
        out.swings.clear();
        // "pull" is the reach within which a press without a target picks a monster by itself; the
        // engaging row rests on it.
        view_["ring"] = {{"b", json::array({c.b})}, {"pull", 10}};
        hero->v = HeroView(view_);
        c.set();
        fh->press(str(c.b, "s"));
        run(0.02);
        EXPECT_EQ(refusals, c.refusals);
        EXPECT_EQ(side->said, c.said);
        EXPECT_EQ(out.swings, c.swings);
        EXPECT_EQ(model->atk_pending(), c.engaged);
        if (c.engaged) {
            // The log is not cleared between rows; a count of 1 holds because a single row
            // engages.
            EXPECT_EQ(log.lines().count("G3 attack go mon 0  t="), 1);
            EXPECT_TRUE(model->target.k == Kind::mon && model->target.i == 0) << "the nearest within the pull";
        }
    }
    EXPECT_TRUE(ops().empty());
}

// The cool-down takes the record's length but at least 400 ms: 100 becomes 400, while the dash
// keeps its 1500. The presses of p1 come at 0, 20 and 420 ms, and the last one goes through
// because the refused one did not start the count again.
TEST_F(FightHudTest, AnIdleCoolDownLastsAtLeast400MsAndRefusesWithoutTextMeanwhile) {
    begin();
    model->target_set({Kind::hero, -1, "h9"});
    view_["ring"] = {{"b", {btn("p1", "hit", {{"cd", {0, 100}}}), btn("dash", "dash", {{"cd", {0, 1500}}, {"len", 2}})}}};
    hero->v = HeroView(view_);
    fh->press("p1");
    run(0.02);
    FightHud::SlotLook l = fh->look("p1");
    EXPECT_TRUE(l.idle);
    EXPECT_EQ(l.cd[1], 400);
    fh->press("p1");
    run(0.3);
    EXPECT_EQ(refusals, std::vector<std::string>{"p1:"});
    // Still one swing after 320 ms: a refused press is not queued for later.
    EXPECT_EQ(out.swings.size(), 1u);
    run(0.1);
    fh->press("p1");
    run(0.02);
    EXPECT_EQ(out.swings.size(), 2) << "after 400 ms";
    EXPECT_EQ(log.lines().count("IDLE hit p1"), 2);

    // The idle dash goes to the room; the server's cool-down undoes it.
    const glm::vec2 from = model->pos;
    fh->press("dash");
    run(0.05);
    ASSERT_EQ(out.of("dash").size(), 1u);
    EXPECT_EQ(fh->look("dash").cd[1], 1500);
    // The room's error carries the time left. The model goes back to where the dash began, and
    // 1500 ms is told as 2 whole seconds.
    model->on_msg({{"t", "err"}, {"e", "dash_cd"}, {"ms", 1500}});
    EXPECT_EQ(model->pos, from);
    EXPECT_EQ(out.said, std::vector<std::string>{"Рывок: ещё 2 с"});
}

TEST_F(FightHudTest, TheFightKeysFollowTheBindingsAndLeaveTypedTextAlone) {
    begin();
    // With this hero as the target, an idle hit is a swing that can be counted instead of an
    // attack on a monster.
    model->target_set({Kind::hero, -1, "h9"});
    view_["ring"] = {{"b", {btn("p1", "hit"), btn("p2", "hit")}}};
    hero->v = HeroView(view_);

    EXPECT_TRUE(key("1"));
    run(0.02);
    EXPECT_EQ(out.swings.size(), 1u);
    // Bindings are stored as scancodes. Now p1 and p2 are both on the 1 key, and the log line for
    // p2 shows which of them got the press.
    Prefs::key_set("p2", key_event_from_name("1").scancode);
    EXPECT_TRUE(key("1")) << "a shared key: the later action";
    run(0.02);
    EXPECT_EQ(log.lines().count("IDLE hit p2"), 1);
    EXPECT_FALSE(key("F7"));

    // Escape outside a fight drops the target; without one it passes on.
    EXPECT_TRUE(key("Escape"));
    EXPECT_EQ(model->target.k, Kind::none);
    EXPECT_FALSE(key("Escape"));

    // A focused text field keeps every key.
    auto* edit = hud->make_child<LineEdit>();
    edit->grab_focus();
    const size_t swings = out.swings.size();
    EXPECT_FALSE(key("2"));
    EXPECT_FALSE(key("Space"));
    run(0.02);
    EXPECT_EQ(out.swings.size(), swings);
    edit->release_focus();

    // Inside a building outside fights, the keys pass on.
    model->in_door = "shop";
    EXPECT_FALSE(key("2"));
}

// The auto-fight preference lives on the client and is sent when a running view does not match it.
// The first fight's view already has "auto" 1 and needs no operation; the later one lacks it and
// gets "auto 1".
TEST_F(FightHudTest, TabSwitchesToTheSecondFoeOnlyWithMoreThanOneAndXOutsideFightsOnlySaves) {
    begin();
    EXPECT_TRUE(key("X"));
    EXPECT_TRUE(FightHud::auto_on());
    EXPECT_EQ(log.lines().count("G3 fight auto pref true"), 1);
    run(0.05);
    EXPECT_TRUE(ops().empty());

    json one = view({btn("p1", "pr")});
    one["foes"] = {{{"i", 4}, {"n", "Волк"}}};
    one["auto"] = 1;
    start_fight(one);
    settle();
    EXPECT_EQ(ops(), std::vector<std::string>{"start \"x\""}) << "the view's auto matches the preference";
    EXPECT_TRUE(key("Tab"));
    settle();
    EXPECT_EQ(ops().size(), 1u) << "one foe: Tab does nothing";
    answer_view(view({}, "win"));
    // The lambda captures nothing and takes the fight as a parameter: parameters are copied into
    // the coroutine's frame, while captures would stay in the closure, which may be gone when the
    // coroutine resumes.
    spawn(main, [](Fight* f) -> Task<void> {
        Task<bool> t = f->op("leave");
        co_await t;
    }(fight));
    settle();
    ASSERT_FALSE(fight->on());
    forget_ops();

    // 501 is the "t0" that marks this as another fight than the one just left.
    fight_with({btn("p1", "pr")}, 501);
    settle();
    EXPECT_EQ(ops(), std::vector<std::string>{"auto 1"}) << "the first running view takes the preference";
    forget_ops();
    EXPECT_TRUE(key("Tab"));
    settle();
    EXPECT_EQ(ops(), std::vector<std::string>{"tgt \"@1\""});
}

// A summary is left pending, said at once or absent; a row without "sum" expects neither flag.
struct ResultCase {
    const char* name;
    // The final view that answers the hit; the loop fills in its "t0" to match the running fight.
    json v;
    std::vector<std::string> toasts;
    bool pending;   // a summary waits for its time
    bool sum_now;   // the summary line is said at once
    bool out;       // the hero gets up 2.4 s later
};

TEST_F(FightHudTest, ResultsByScenekindAndResult) {
    begin();
    // "u" is the time the summary is due, here too far ahead to come during the test. "hl" 0 and
    // "k" 1 are left out of the text, so the line ends after the damage taken.
    const json sum{{"t", "Волк"}, {"dd", 40}, {"dt", 12}, {"hl", 0}, {"k", 1}, {"u", 1'000'000'000'000'000}};
    // Of "lines", the last one is toasted and the first is not, as the duel row shows.
    const json out_all{{"exp", 30}, {"gold", 5}, {"lines", {"первая", "последняя"}}, {"sum", sum}};
    const ResultCase cases[] = {
        {"a won fight on the map: only the summary waits", view({}, "win", {{"out", out_all}}), {}, true, false, false},
        {"a duel always toasts", view({}, "win", {{"kind", "duel"}, {"out", out_all}}),
         {"Победа: опыт +30, золото +5", "последняя"}, false, true, false},
        {"off the map, no rewards", view({}, "retreat", {{"scene", ""}, {"out", {{"exp", 0}, {"gold", 0}}}}),
         {"Бой окончен"}, false, false, false},
        {"a lost fight", view({}, "lose", {{"out", {{"gold", 3}}}}), {"Поражение: золото +3"}, false, false, true},
    };
    int64_t t0 = 600;
    // The first row leaves a summary pending. The duel row then expects none pending and exactly
    // one chat line, so an old summary must not outlive the next fight.
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        fight_with({btn("p1", "pr")}, ++t0);
        run(ui::T::TOAST_SEC + 1.0);  // the toasts before have gone
        const size_t chat_before = hud->chat().size();
        side->calls.clear();
        model->fight_end = true;
        json v = c.v;
        v["t0"] = t0;
        // Taken as a difference, because the log runs through all rows and two of them end in a
        // win.
        const int results = log.lines().count("G3 result " + str(v, "res") + " t=");
        answer_view(v);
        spawn(main, [](Fight* f) -> Task<void> {
            Task<bool> t = f->op("hit", "p1");
            co_await t;
        }(fight));
        settle();
        EXPECT_EQ(log.lines().count("G3 result " + str(v, "res") + " t=") - results, 1);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(fh->sum_pending().has_value(), c.pending);
        EXPECT_EQ(hud->chat().size() - chat_before, c.sum_now ? 1u : 0u);
        if (c.sum_now) {
            EXPECT_EQ(hud->chat().back().t, "«Волк» — урон 40, получено 12");
        }
        // Two steps around the delay: nothing may happen by 2.0 s, and by 2.6 s the lost row has
        // its fight_out.
        run(2.0);
        EXPECT_TRUE(side->calls.empty());
        run(0.6);
        EXPECT_EQ(side->calls, c.out ? std::vector<std::string>{"fight_out"} : std::vector<std::string>{});
    }
}

// Three operations bring the same final view with the same "t0". Handling it twice would show as
// another result line or a second fight_out.
TEST_F(FightHudTest, AFinalViewAsPushAnswerAndTickEndsTheFightOnce) {
    begin();
    fight_with({btn("p1", "pr")});
    const json fin = view({}, "lose", {{"t0", 500}});
    answer_view(fin);
    model->fight_end = true;
    // The same final view answers a press, a poll and a leave.
    for (const char* op : {"hit", "tick", "leave"}) {
        // The name goes in as a std::string by value, so the coroutine owns it and can move it
        // into op().
        spawn(main, [](Fight* f, std::string o) -> Task<void> {
            Task<bool> t = f->op(std::move(o), "p1");
            co_await t;
        }(fight, op));
        settle();
    }
    // Longer than the 2.4 s delay, so a timer started by the last copy of the view would have
    // fired too.
    run(2.5);
    EXPECT_EQ(log.lines().count("G3 result lose"), 1);
    EXPECT_EQ(side->calls, std::vector<std::string>{"fight_out"});
}

TEST_F(FightHudTest, TheSummaryIsSaidOnceTheFightClockReachesItsTimeAndNotDuringAFight) {
    begin();
    fight_with({btn("p1", "pr")});
    // The summary is due 3000 ms ahead on the fight clock: the chat is unchanged after 1 s and has
    // the line after 3.5 s. With "hl" 5 and "k" 2 the text gains its healing and kill parts.
    const json sum{{"t", "Леший"}, {"dd", 7}, {"dt", 3}, {"hl", 5}, {"k", 2}, {"u", fight->now() + 3000}};
    answer_view(view({}, "win", {{"out", {{"sum", sum}}}}));
    spawn(main, [](Fight* f) -> Task<void> {
        Task<bool> t = f->op("hit", "p1");
        co_await t;
    }(fight));
    settle();
    ASSERT_TRUE(fh->sum_pending());
    const size_t chat_before = hud->chat().size();
    run(1.0);
    EXPECT_EQ(hud->chat().size(), chat_before);
    run(2.5);
    ASSERT_EQ(hud->chat().size(), chat_before + 1);
    EXPECT_EQ(hud->chat().back().n, "Итог боя");
    EXPECT_EQ(hud->chat().back().t, "«Леший» — урон 7, получено 3, лечение 5, повержено 2");
    EXPECT_EQ(log.lines().count("G3 sum Леший dd=7 dt=3 k=2"), 1);
    EXPECT_FALSE(fh->sum_pending());
}

// Both functions are called without a HUD, so this is a plain TEST. log_text puts the second field
// in front as seconds and leaves the first out; log_color gives an empty class the same colour as
// a miss.
TEST(FightHudLog, LinesAndColoursByClass) {
    EXPECT_EQ(FightHud::log_text({1, 12, "bad", "Волк кусает: −5"}), "12 с · Волк кусает: −5");
    struct Case {
        const char* cls;
        Color want;
    } cases[] = {{"bad", Color::hex("#a8321c")}, {"good", Color::hex("#3f7d1f")}, {"heal", Color::hex("#3f7d1f")},
                 {"warn", Color::hex("#b4561a")}, {"me", ui::T::GOLD},           {"crit", ui::T::GOLD},
                 {"miss", ui::T::MU},             {"", ui::T::MU}};
    for (const Case& c : cases) EXPECT_EQ(FightHud::log_color({0, 0, c.cls, ""}), c.want) << c.cls;
}

}  // namespace
}  // namespace olg::game
