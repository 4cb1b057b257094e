// Travel on the world's model: teleports by reason, arena masks, cave runs in and out, raids, the
// seal line and a mate's cave call, with travel overtaken by travel, on a manual clock.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "game/world/world_model.h"
#include "tests/support/scratch_dir.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;

// The id holds the scene's kind, the cave's catalogue key and the run's key: "kost" and "abc123"
// are what the "dngStartGo" action carries for it.
constexpr const char* kCave = "cave:kost_abc123";

// The callback is kept and not called, so a test can let other messages arrive between the
// question and its answer.
struct Asked {
    std::string title, text, btn;
    std::function<void(bool)> done;
};

// Assigning a fresh TravelOut clears every list, counter and flag at once while the object keeps
// its address, so the tests can reset it under a living model.
class TravelOut : public test::RecordingOut {
public:
    void ask(const std::string& title, const std::string& text, const std::string& btn,
             std::function<void(bool)> done) override {
        asks.push_back({title, text, btn, std::move(done)});
    }
    void refresh_wins() override { ++refreshed; }
    void set_scene(const std::string& name, const json&) override { scene_lines.push_back(name); }
    // Both names go into one string, and a side without a name leaves its half empty: a = Ждан
    // with a nameless b is recorded as "Ждан/".
    void watch_set(const json& a, const json& b) override { watched.push_back(a.value("name", "") + "/" + b.value("name", "")); }
    void watch_clear() override { ++unwatched; }
    void close_win() override { ++wins_closed; }

    std::vector<Asked> asks;
    std::vector<std::string> scene_lines, watched;
    int refreshed = 0, unwatched = 0, wins_closed = 0;
};

// Tests drive the model as the server and the level loader would: `enter` or a "tp" message begins
// an entry, `arrive` completes it, and `answer` settles a waiting action. The model is declared
// last and so is destroyed first, before the recorder, the directory and the clock scope.
class TravelTest : public ::testing::Test {
protected:
    void SetUp() override {
        json data = test::catalogue();
        // Two more doors for the ways out of caves and raids. The angle `r` turns a door's front:
        // 1.5708 faces +x, so 1.4 in front of (50, 20) is (51.4, 20), while 0 faces +y, so 1.4 in
        // front of (10, 30) is (10, 31.4). They go to the end of the list, which keeps the shop at
        // index 0.
        data["scenes"]["city"]["doors"].push_back({{"id", "dungeons"}, {"x", 50}, {"y", 20}, {"r", 1.5708}});
        data["scenes"]["city"]["doors"].push_back({{"id", "guild"}, {"x", 10}, {"y", 30}, {"r", 0}});
        model = std::make_unique<WorldModel>(out, std::move(data), "h1",
                                             WorldModel::Options{.save_path = dir.file("at.json")});
    }
    // Enters a scene, answers its "join" and builds its level.
    void enter(const std::string& scene, glm::vec2 at) {
        const uint64_t n = model->enter_scene(scene, at, 0.0f);
        // Zero means that no entry began. A failed ASSERT in a helper returns from the helper
        // alone, so the calling test runs on.
        ASSERT_NE(n, 0u);
        arrive(scene);
    }
    // Plays the two events that finish an entry: the server's "room" message, then the report that
    // the level for the current entry number is built. After a teleport it is called alone,
    // because the "tp" message has already begun the entry.
    void arrive(const std::string& scene) {
        model->on_msg({{"t", "room"}, {"scene", scene}, {"me", "h1"}, {"who", json::array()}, {"mon", json::array()}});
        model->entered(model->entry());
    }
    void answer(bool ok) {
        ASSERT_FALSE(out.acts.empty());
        // The oldest action is moved out and erased before its callback runs, because the callback
        // may queue another action and so change the vector.
        test::Acted a = std::move(out.acts.front());
        out.acts.erase(out.acts.begin());
        a.done(ok);
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> t;
        for (const auto& x : out.toasts) t.push_back(x.text);
        return t;
    }
    std::vector<json> joins() const { return out.of("join"); }

    ManualClock clock;
    ClockScope scope{clock};
    TravelOut out;
    olg::test::ScratchDir dir;
    std::unique_ptr<WorldModel> model;
};

// ---- teleports ----

TEST_F(TravelTest, ATeleportShowsWhatItsReasonSaysOnceItsSceneIsBuilt) {
    // `m` lacks the type and the position, which the loop adds. `refreshed` counts window
    // refreshes, `watched` is the spectator row as "a/b", `row_cleared` expects one clearing of
    // that row, and `line` is a log line to look for, or empty for none.
    struct Case {
        json m;
        std::string toast;
        double sec;
        int refreshed;
        std::string watched;
        bool row_cleared;
        std::string line;
    };
    // Several rows leave a field out to pin its fallback: no opponent name gives "герой", no boss
    // gives "страж" at 100%, and no "why" reads like "gm". "land:topi" has no name in the
    // catalogue, so its id is shown.
    const Case cases[] = {
        {{{"why", "rist"}, {"s", "ristalishche:aaaaaa"}, {"arena", "Север"}, {"vs", {{"name", "Ждан"}}}},
         "Ристалище, площадка «Север»: соперник — Ждан. Бой через несколько секунд", 4.0, 0, "", true, ""},
        {{{"why", "rist"}, {"s", "ristalishche:aaaaaa"}, {"arena", "Север"}},
         "Ристалище, площадка «Север»: соперник — герой. Бой через несколько секунд", 4.0, 0, "", true, ""},
        {{{"why", "watch"}, {"s", "ristalishche:bbbbbb"}, {"arena", "Юг"}, {"a", {{"id", "h2"}, {"name", "Ждан"}}},
          {"b", {{"id", "h3"}}}},
         "Зрители Ристалища, площадка «Юг»: Ждан против герой", 4.0, 0, "Ждан/", false, ""},
        {{{"why", "rist_back"}, {"s", "city"}}, "Вы вернулись к Ристалищу", 3.5, 1, "", true, ""},
        {{{"why", "rist_back"}, {"s", "city"}, {"msg", "Победа"}}, "Победа", 3.5, 1, "", true, ""},
        {{{"why", "raid"}, {"s", "raid:aaaaaa_bbbbbb"}, {"boss", {{"n", "Волот"}, {"h", 40}}}},
         "Рейд гильдии: Волот — 40% здоровья", 3.0, 0, "", true, "G5 raid in raid:aaaaaa_bbbbbb"},
        {{{"why", "raid"}, {"s", "raid:aaaaaa_cccccc"}}, "Рейд гильдии: страж — 100% здоровья", 3.0, 0, "", true,
         "G5 raid in raid:aaaaaa_cccccc"},
        {{{"why", "raid_end"}, {"s", "city"}}, "Рейд окончен", 3.5, 1, "", true, ""},
        {{{"why", "gm"}, {"s", "land:les"}}, "Администрация перенесла вас: Лес", 3.5, 0, "", true, ""},
        {{{"s", "land:topi"}}, "Администрация перенесла вас: land:topi", 3.5, 0, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m.dump());
        // The recorder is cleared before `enter`, so the counts below also cover that plain entry:
        // had it closed windows or cleared the spectator row itself, the expected 1 would become
        // 2.
        out = TravelOut();
        enter("land:les", {20, 20});
        json m = c.m;
        m["t"] = "tp";
        m["x"] = 30;
        m["y"] = 31;
        model->on_msg(m);
        const std::string s = c.m["s"];
        EXPECT_EQ(model->scene_id, s);
        EXPECT_EQ(model->pos, glm::vec2(30, 31));
        EXPECT_TRUE(out.logged("TP " + s));
        EXPECT_TRUE(out.toasts.empty()) << "nothing shows before the level is built";
        // Up to here the model has moved to the scene but its reason is pending; `arrive` reports
        // the level built and releases the toast and the spectator row.
        arrive(s);
        ASSERT_EQ(out.toasts.size(), 1u);
        EXPECT_EQ(out.toasts[0].text, c.toast);
        EXPECT_EQ(out.toasts[0].sec, c.sec);
        EXPECT_EQ(out.refreshed, c.refreshed);
        EXPECT_EQ(out.watched.empty() ? "" : out.watched[0], c.watched);
        EXPECT_EQ(out.unwatched, c.row_cleared ? 1 : 0);
        EXPECT_EQ(out.wins_closed, 1);
        if (!c.line.empty()) {
            EXPECT_TRUE(out.logged(c.line));
        }
    }
}

// A teleport out of a shop has to leave the venue on the hero's behalf exactly once, and its
// pending reason belongs to its own entry number, so a later entry drops it.
TEST_F(TravelTest, ATeleportFromAVenueSendsOneHubAndANewerEntrySkipsItsReason) {
    enter("city", {18, 26});
    model->door_go(model->scene_of("city")["doors"][0]);
    ASSERT_EQ(model->in_door, "shop");
    // Settles the action sent on going in, so that the list holds just what the teleport adds.
    answer(true);
    model->on_msg({{"t", "tp"}, {"s", "ristalishche:aaaaaa"}, {"why", "watch"}, {"arena", "Юг"}});
    EXPECT_EQ(model->in_door, "");
    model->venue_out("shop");  // the closing window's own leave does nothing now
    ASSERT_EQ(out.acts.size(), 1u);
    EXPECT_EQ(out.acts[0].a, json::parse(R"(["venueDoorGo", ["hub"]])"));
    // Another entry begins before the arena is built: the spectator row never shows.
    model->enter_scene("city", {32, 50}, 0);
    // Reports the level of the previous entry as built, as a late loader would. The number no
    // longer matches the current entry, so the "watch" reason must not show, neither now nor when
    // the city is ready.
    model->entered(model->entry() - 1);
    arrive("city");
    EXPECT_TRUE(out.watched.empty());
    EXPECT_TRUE(out.toasts.empty());
}

TEST_F(TravelTest, AMaskMakesAnArenaInstanceAndBadInputChangesNothing) {
    enter("land:les", {20, 20});
    // Rows 0 to 10 are solid across the whole width, so (5, 5) is blocked and (5, 20) is open.
    // Both results show that walking uses the mask from the message.
    json mask = test::Mask().box(0, 0, 63, 10).json();
    model->on_msg({{"t", "tp"}, {"s", "ristalishche:abcdef"}, {"why", "rist"}, {"mask", mask}});
    EXPECT_EQ(model->scene_id, "ristalishche:abcdef");
    EXPECT_EQ(model->scene_of("ristalishche:abcdef")["mask"], mask);
    EXPECT_FALSE(model->walk(5, 5));
    EXPECT_TRUE(model->walk(5, 20));

    // The hero is in the first list, "ta", which makes his team 0.
    model->on_msg({{"t", "tp"}, {"s", "ristalishche:abcdef"}, {"why", "rist"},
                   {"ta", {{{"id", "h1"}}}}, {"tb", {{{"id", "h2"}}}}});
    EXPECT_EQ(model->my_team, 0);

    // In turn: a team that is text, mask rows that are numbers, a mask that is text, and a cave
    // kind the catalogue lacks. Each must be refused before anything changes, leaving the entry
    // number and scene as they were and logging one error.
    const json bad[] = {{{"t", "tp"}, {"s", "ristalishche:zzzzzz"}, {"ta", "h1"}},
                        {{"t", "tp"}, {"s", "ristalishche:zzzzzz"}, {"mask", json::array({1, 2})}},
                        {{"t", "tp"}, {"s", "ristalishche:zzzzzz"}, {"mask", "rows"}},
                        {{"t", "tp"}, {"s", "cave:nosuch_abc123"}}};
    for (const json& m : bad) {
        SCOPED_TRACE(m.dump());
        out.errors.clear();
        const uint64_t n = model->entry();
        model->on_msg(m);
        EXPECT_EQ(model->entry(), n);
        EXPECT_EQ(model->scene_id, "ristalishche:abcdef");
        EXPECT_EQ(out.errors.size(), 1u);
    }
    EXPECT_EQ(out.errors.back(), "TP no scene cave:nosuch_abc123");
}

TEST_F(TravelTest, ATeleportDuringAFightFollowsTheServer) {
    enter("land:les", {20, 20});
    // The fight flag makes `cave_in` and `raid_in` refuse, but a teleport is the server's decision
    // and goes ahead without the toast about finishing the fight.
    out.fight = true;
    model->on_msg({{"t", "tp"}, {"s", "city"}, {"x", 32}, {"y", 50}});
    EXPECT_EQ(model->scene_id, "city");
    for (const auto& t : toasts()) EXPECT_NE(t, "Сначала закончите бой");
}

// ---- caves ----

TEST_F(TravelTest, CaveEntryStartsARunOnlyWhenItMayAndStopsWhenOvertaken) {
    // `run` is the cave the hero already holds and `key` the run he asks to join. `answer` drives
    // the action's callback, and `entered` tells whether the model ends up in the cave.
    struct Case {
        const char* what;
        bool fight;
        std::string run;        // the hero view's "cave" before
        std::string key;
        int answer;             // -1 no action expected, 0 refused, 1 taken
        bool tp_meanwhile;
        json sent;              // the "dngStartGo" expected, null for none
        std::string entered;    // the scene after, "" for no entry
    };
    // An empty key is sent as "new", and a given key as itself. Holding a run of another kind
    // blocks the request without an action, while holding this very run enters at once, also
    // without an action.
    const Case cases[] = {
        {"a fight runs", true, "", "", -1, false, nullptr, ""},
        {"no run, a new one", false, "", "", 1, false, json::parse(R"(["dngStartGo", ["kost", 2, "new"]])"), kCave},
        {"no run, a key", false, "", "abc123", 1, false, json::parse(R"(["dngStartGo", ["kost", 2, "abc123"]])"), kCave},
        {"refused", false, "", "", 0, false, json::parse(R"(["dngStartGo", ["kost", 2, "new"]])"), ""},
        {"another kind's run", false, "cave:zmei_abc123", "", -1, false, nullptr, ""},
        {"its own run", false, kCave, "", -1, false, nullptr, kCave},
        {"a teleport meanwhile", false, "", "", 1, true, json::parse(R"(["dngStartGo", ["kost", 2, "new"]])"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        out = TravelOut();
        enter("city", {32, 50});
        out.fight = c.fight;
        out.cave = c.run;
        model->cave_in("kost", c.key, 2);
        if (c.sent.is_null()) {
            EXPECT_TRUE(out.acts.empty());
        } else {
            ASSERT_EQ(out.acts.size(), 1u);
            EXPECT_EQ(out.acts[0].a, c.sent);
            if (c.tp_meanwhile) model->on_msg({{"t", "tp"}, {"s", "land:les"}});
            // The hero's run is set before the callback, since the model reads it when the answer
            // comes. The teleport row sets it too, which shows that the changed scene stops the
            // entry there, not a missing run.
            if (c.answer == 1) out.cave = kCave;
            answer(c.answer == 1);
        }
        if (c.entered.empty()) {
            EXPECT_NE(model->scene_id, kCave);
            EXPECT_TRUE(out.starting("G4 cave in").empty());
        } else {
            EXPECT_EQ(model->scene_id, c.entered);
            EXPECT_TRUE(out.logged(std::string("G4 cave in ") + kCave));
            // The spawn point of the "cave" template in the catalogue.
            EXPECT_EQ(model->pos, glm::vec2(32, 60));
        }
        if (c.fight) {
            EXPECT_EQ(toasts(), std::vector<std::string>{"Сначала закончите бой"});
        }
    }
}

TEST_F(TravelTest, LeavingAnActiveRunAsksAndAnIdleCaveOrARaidDoesNot) {
    // The cave's exit is at (32, 63); the hero walks into it.
    const auto walk_out = [&] {
        // The start is 2 from the exit, outside the catalogue's exit radius of 1.6. At speed 5 a
        // step of 0.02 s covers 0.1, so twenty steps are enough, and the loop ends as soon as a
        // question appears or the city is reached. The clock moves by the same 20 ms as the step.
        model->pos = {32, 61};
        for (int i = 0; i < 20 && out.asks.empty() && model->scene_id != "city"; ++i) {
            clock.advance_ms(20);
            model->step(0.02, {0, 1});
        }
    };
    out.cave = kCave;
    enter(kCave, {32, 60});
    walk_out();
    ASSERT_EQ(out.asks.size(), 1u);
    EXPECT_EQ(out.asks[0].title, "Покинуть пещеру?");
    EXPECT_EQ(out.asks[0].btn, "Выйти");
    out.asks[0].done(false);
    EXPECT_TRUE(out.acts.empty());
    EXPECT_EQ(model->scene_id, kCave);

    // The lock left by the first visit to the exit is cleared, so that the second walk can raise
    // the question again.
    model->exit_lock.clear();
    out.asks.clear();
    walk_out();
    ASSERT_EQ(out.asks.size(), 1u);
    out.asks[0].done(true);
    ASSERT_EQ(out.acts.size(), 1u);
    EXPECT_EQ(out.acts[0].a, json::parse(R"(["dngActGo", ["exit"]])"));
    // The run must be over before the answer arrives: the model goes to the city only if the hero
    // no longer holds it. The next test leaves it set and the hero stays.
    out.cave = "";
    answer(true);
    EXPECT_EQ(model->scene_id, "city");
    EXPECT_TRUE(out.logged("G4 cave out"));
    EXPECT_NEAR(model->pos.x, 51.4f, 1e-3f);  // 1.4 in front of "dungeons" facing east
    EXPECT_NEAR(model->pos.y, 20.0f, 1e-3f);
    EXPECT_EQ(model->door_lock, "dungeons");

    // An idle cave (another run) and a raid go straight out.
    struct Case {
        const char* scene;
        glm::vec2 front;
    };
    // The two scenes lead to different doors: the cave's exit names "dungeons", and the
    // catalogue's raid entry names "guild".
    for (const Case& c : {Case{"cave:kost_zzz999", {51.4f, 20.0f}}, Case{"raid:aaaaaa_bbbbbb", {10.0f, 31.4f}}}) {
        SCOPED_TRACE(c.scene);
        out.asks.clear();
        out.acts.clear();
        // The hero's run has the same cave kind but another key than "zzz999", so the whole id has
        // to be compared, not just the kind.
        out.cave = kCave;
        enter(c.scene, {32, 60});
        walk_out();
        EXPECT_TRUE(out.asks.empty());
        EXPECT_TRUE(out.acts.empty());
        EXPECT_EQ(model->scene_id, "city");
        EXPECT_NEAR(model->pos.x, c.front.x, 1e-3f);
        EXPECT_NEAR(model->pos.y, c.front.y, 1e-3f);
    }
}

TEST_F(TravelTest, ARunThatStaysActiveAfterItsExitOrATeleportDuringTheQuestionKeepsTheHero) {
    out.cave = kCave;
    // The hero starts right on the exit, so one step with no input is enough to raise the
    // question.
    enter(kCave, {32, 63});
    clock.advance_ms(20);
    model->step(0.02, {0, 0});
    ASSERT_EQ(out.asks.size(), 1u);
    out.asks[0].done(true);
    answer(true);  // the run is still the hero's: not idle
    EXPECT_EQ(model->scene_id, kCave);

    out.asks.clear();
    model->exit_lock.clear();
    clock.advance_ms(20);
    model->step(0.02, {0, 0});
    ASSERT_EQ(out.asks.size(), 1u);
    // The teleport comes while the question is open. Saying yes afterwards must send no "exit"
    // action, because the question belonged to the scene the hero has left.
    model->on_msg({{"t", "tp"}, {"s", "land:les"}});
    out.asks[0].done(true);
    EXPECT_TRUE(out.acts.empty());
    EXPECT_EQ(model->scene_id, "land:les");
}

// The catalogue gives "kost" three monsters, of which the one marked "b" is the boss, so the line
// counts to two. A guardian counts as down when the last number of its row is 5.
TEST_F(TravelTest, TheSealLineCountsTheGuardiansDown) {
    out.cave = kCave;
    enter(kCave, {32, 60});
    ASSERT_FALSE(out.scene_lines.empty());
    EXPECT_EQ(out.scene_lines.back(), "Костяной грот · стражи 0/2");
    const size_t shown = out.scene_lines.size();
    model->on_msg({{"t", "mon"}, {"m", {{0, 10, 10, 0, 5}}}});
    EXPECT_EQ(out.scene_lines.back(), "Костяной грот · стражи 1/2");
    // The same row again: the count goes by monster and not by message, so it stays at 1/2 and
    // `set_scene` is not called.
    model->on_msg({{"t", "mon"}, {"m", {{0, 10, 10, 0, 5}}}});
    EXPECT_EQ(out.scene_lines.size(), shown + 1) << "an unchanged line is not shown again";
    // With both guardians down the seal is off, although the boss still stands.
    model->on_msg({{"t", "mon"}, {"m", {{1, 20, 10, 0, 5}}}});
    EXPECT_EQ(model->seal_line(), "Костяной грот · печать снята");

    // A cave of only the boss is unsealed from the start; outside caves there is no line.
    json data = test::catalogue();
    data["caves"]["solo"] = {{"name", "Логово"}, {"mon", {{{"n", "Змей"}, {"b", 1}}}}};
    TravelOut other;
    // The catalogue is handed over at construction, so the changed one needs a model and a
    // recorder of its own.
    WorldModel solo(other, data, "h1", {});
    solo.enter_scene("cave:solo_abc123", {32, 60}, 0);
    // The "room" message alone puts the line up; the level is not reported as built here.
    solo.on_msg({{"t", "room"}, {"scene", "cave:solo_abc123"}, {"me", "h1"}, {"who", json::array()}});
    EXPECT_EQ(other.scene_lines, std::vector<std::string>{"Логово · печать снята"});
    solo.enter_scene("city", {32, 50}, 0);
    solo.on_msg({{"t", "room"}, {"scene", "city"}, {"me", "h1"}, {"who", json::array()}});
    EXPECT_EQ(solo.seal_line(), "");
    EXPECT_EQ(other.scene_lines.size(), 1u);
}

TEST_F(TravelTest, AMatesCaveCallAsksOrOnlyToasts) {
    enter("city", {32, 50});
    const json call = {{"t", "pcave"}, {"s", kCave}, {"by", "Ждан"}};
    // This id has no run key, so there is nothing to join. It gives neither a question nor a
    // toast, as the single toast expected below confirms.
    model->on_msg({{"t", "pcave"}, {"s", "cave:kost"}, {"by", "Ждан"}});
    EXPECT_TRUE(out.asks.empty());

    out.fight = true;
    model->on_msg(call);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Ждан вошёл в пещеру «Костяной грот»"});
    out.fight = false;
    // Holding a run in another cave has the same effect as a fight: the call is shown as a toast
    // and no question is asked.
    out.cave = "cave:zmei_zzz999";
    model->on_msg(call);
    EXPECT_EQ(out.toasts.size(), 2u);
    EXPECT_TRUE(out.asks.empty());

    out.cave = "";
    model->on_msg(call);
    ASSERT_EQ(out.asks.size(), 1u);
    EXPECT_EQ(out.asks[0].title, "Ждан в пещере");
    EXPECT_EQ(out.asks[0].btn, "В пещеру");
    EXPECT_NE(out.asks[0].text.find("«Костяной грот»"), std::string::npos);
    out.asks[0].done(true);
    ASSERT_EQ(out.acts.size(), 1u);
    // The run's key is taken from the id in the call, and the number that `cave_in` received as 2
    // in the earlier test is 0 here.
    EXPECT_EQ(out.acts[0].a, json::parse(R"(["dngStartGo", ["kost", 0, "abc123"]])"));
    out.cave = kCave;
    answer(true);
    EXPECT_EQ(model->scene_id, kCave);

    out.asks.clear();
    model->on_msg(call);  // the scene the hero is in already
    EXPECT_TRUE(out.asks.empty());
}

// ---- raids ----

TEST_F(TravelTest, RaidRequestAndItsEnd) {
    enter("city", {32, 50});
    out.fight = true;
    // A request sends just a "raid" message and leaves the hero where he is; during a fight
    // nothing is sent at all.
    model->raid_in();
    EXPECT_TRUE(out.of("raid").empty());
    out.fight = false;
    model->raid_in();
    EXPECT_EQ(out.of("raid").size(), 1u);

    out.toasts.clear();
    // The seconds are rounded up, so 9500 ms reads as 10. A message without "ms" also reads as 10,
    // and one without "by" drops the part about the last blow.
    model->on_msg({{"t", "raidend"}, {"by", "Ждан"}, {"ms", 9500}});
    model->on_msg({{"t", "raidend"}});
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Страж гильдии повержен — удар за Ждан! В город — через 10 с",
                                                  "Страж гильдии повержен! В город — через 10 с"}));
    EXPECT_EQ(out.toasts[0].sec, 4.0);
    EXPECT_EQ(out.starting("G5 raid end").size(), 2u);
}

}  // namespace
}  // namespace olg::game
