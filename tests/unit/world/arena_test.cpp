// The arena on the world's model: the queue, the countdown, rounds and results, teams and the
// knocked-out set, flags and their carrier, runes and haste, tomatoes and challenges.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "game/world/world_model.h"
#include "tests/support/scratch_dir.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;

// A frame of 20 ms. In whole milliseconds it is exactly 20, so the manual clock and the step's
// seconds stay together.
constexpr double kFrame = 0.02;
// The arena scene that enter() uses by default. Tests that need a place outside an arena pass
// "city" instead.
constexpr const char* kRist = "ristalishche:abc123";

// Records what the arena asks of the HUD and keeps the open question's callback, so a test can
// choose the answer and its moment.
class ArenaOut : public test::RecordingOut {
public:
    void ask(const std::string& title, const std::string& text, const std::string& btn,
             std::function<void(bool)> done) override {
        // The HUD answers an open question no when a newer one comes.
        if (open) open(false);
        // The older question has been answered by now, so its reply is sent before the new
        // callback takes its place in open.
        asked.push_back(title + " | " + text + " | " + btn);
        open = std::move(done);
    }
    // Answers the question that is open. The callback is moved out and open emptied before the
    // call, so a callback that asks again finds no old question to decline, and a second answer()
    // does nothing.
    void answer(bool yes) {
        auto done = std::move(open);
        open = nullptr;
        if (done) done(yes);
    }
    void refresh_wins() override { ++refreshed; }
    // Joins the kind and the dumped selection, so a section opened with an empty object reads
    // "book{}".
    void open_section(const std::string& kind, const json& sel) override { sections.push_back(kind + sel.dump()); }

    std::vector<std::string> asked, sections;
    std::function<void(bool)> open;
    int refreshed = 0;
};

// Compares each axis by itself with a tolerance of 1e-4, because spots beside a carrier are sums
// of floats.
bool near(glm::vec2 a, glm::vec2 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; }

// One entry of a room's "who" list, facing 0.
json hero(const std::string& id, float x, float y) {
    return {{"id", id}, {"name", "Герой " + id}, {"x", x}, {"y", y}, {"r", 0}};
}

// One side of a team bout as the messages carry it: a list of id and name. The cases write a
// member by hand where the name must be missing.
json team(std::initializer_list<const char*> ids) {
    json t = json::array();
    for (const char* id : ids) t.push_back({{"id", id}, {"name", std::string("Герой ") + id}});
    return t;
}

// One flag record. With "c" and a carrier in "by" the flag is drawn at the carrier; x and y are
// the record's own point, used when that carrier has no actor.
json flag(const std::string& st, float x, float y, const std::string& by = "") {
    return {{"st", st}, {"x", x}, {"y", y}, {"by", by}};
}

// Holds one player, h1, in a scene of the test's choice, with time that moves only through
// frames().
class ArenaTest : public ::testing::Test {
protected:
    // The player h1 at (10, 20) in scene, with others around.
    void enter(const std::string& scene = kRist, json who = json::array({hero("h2", 14, 20), hero("h3", 30, 30)})) {
        // A failed ASSERT here leaves only enter(), not the test that called it. The room message
        // must come after enter_scene, and it brings the heroes that names, tags, flags and
        // tomatoes are looked up by.
        model = std::make_unique<WorldModel>(out, test::catalogue(), "h1", WorldModel::Options{.save_path = dir.file("at.json")});
        ASSERT_NE(model->enter_scene(scene, {10, 20}, 0.0f), 0u);
        model->on_msg({{"t", "room"}, {"scene", scene}, {"me", "h1"}, {"who", std::move(who)}, {"mon", json::array()}});
        out.toasts.clear();
    }
    // Advances the clock before each step, so timers that read the clock and those fed by the
    // step's seconds see the same moment. The 1e-9 keeps rounding in the sum from adding a frame:
    // 0.1 s gives five steps.
    void frames(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            clock.advance_ms(int64_t(kFrame * 1000));
            model->step(kFrame, {0, 0});
        }
    }
    std::string last_toast() const { return out.toasts.empty() ? "" : out.toasts.back().text; }
    // Sends m and returns its only toast ("" when none, "<n toasts>" when more).
    std::string toast_of(const json& m) {
        // Old toasts are dropped first, so the count below belongs to m alone and a doubled toast
        // fails the comparison instead of hiding behind the last one.
        out.toasts.clear();
        model->on_msg(m);
        if (out.toasts.size() > 1) return "<" + std::to_string(out.toasts.size()) + " toasts>";
        return last_toast();
    }
    // Starts a team countdown with the player and h2 on the first side and h3 on the second, which
    // makes my_team 0.
    void teams_h1_h2_vs_h3() {
        model->on_msg({{"t", "rmatch"}, {"st", "count"}, {"ta", team({"h1", "h2"})}, {"tb", team({"h3"})}});
    }

    // The clock comes first and the model last. Members are destroyed in reverse, so the model
    // goes before the recorder, the scratch directory and the clock it works with.
    ManualClock clock;
    ClockScope scope{clock};
    ArenaOut out;
    olg::test::ScratchDir dir;
    std::unique_ptr<WorldModel> model;
};

// The queue is used from the town, so these messages must work outside an arena. A missing count
// reads as 1, a missing "k" means the single bout, and a "msg" replaces the usual text for
// leaving.
TEST_F(ArenaTest, TheQueueToastsEachStateAndEveryMessageRefreshesTheWindows) {
    enter("city");
    struct Case {
        json m;
        std::string want;
        double sec;
    } cases[] = {
        {{{"st", "q"}, {"k", 2}, {"duo", 1}, {"n", 3}}, "Вы в очереди на «Стенку 2×2» вдвоём: ищем команду (в очереди 3)", 3.0},
        {{{"st", "q"}, {"k", 2}}, "Вы в очереди на «Стенку 2×2»: ищем команду (в очереди 1)", 3.0},
        {{{"st", "q"}, {"n", 4}}, "Вы в очереди на «Ровню»: ищем пару (в очереди 4)", 3.0},
        {{{"st", "off"}}, "Вы вышли из очереди", 3.5},
        {{{"st", "off"}, {"msg", "Соперник ушёл"}}, "Соперник ушёл", 3.5},
        {{{"st", "match"}, {"vs", {{"name", "Яга"}}}}, "Пара найдена: Яга", 3.0},
        {{{"st", "match"}, {"k", 2}}, "Команды найдены: на той стороне — герой", 3.0},
        {{{"st", "zzz"}}, "", 0.0},
    };
    // Counts the messages sent, to compare with the recorder's total. The unknown state "zzz"
    // gives no toast but must still refresh the windows.
    int n = 0;
    for (Case& c : cases) {
        // The type is the same for all cases, so it is added here and the table holds only what
        // differs.
        c.m["t"] = "rq";
        EXPECT_EQ(toast_of(c.m), c.want) << c.m.dump();
        // Without a toast there is no last element to read the duration from.
        if (!c.want.empty()) {
            EXPECT_DOUBLE_EQ(out.toasts.back().sec, c.sec);
        }
        EXPECT_EQ(out.refreshed, ++n) << c.m.dump();
    }
}

// The opponent is the side that does not hold h1, whichever of the two it is. Time is rounded up
// to whole seconds, 2500 ms to 3, and 3 also stands when "ms" is missing. The round is named for 2
// but not for 1. Without "count" the toast only waits for the opponent, with an empty name when no
// side holds the player, and a team member without a name becomes "герой".
TEST_F(ArenaTest, TheCountdownNamesTheOpponentAndTheRound) {
    enter();
    struct Case {
        json m;
        std::string want;
    } cases[] = {
        {{{"st", "count"}, {"rd", 2}, {"ms", 2500}, {"a", {{"id", "h1"}, {"name", "Я"}}}, {"b", {{"id", "h2"}, {"name", "Яга"}}}},
         "Раунд 2. Бой с Яга — через 3 с!"},
        {{{"st", "count"}, {"rd", 1}, {"a", {{"id", "h2"}, {"name", "Яга"}}}, {"b", {{"id", "h1"}, {"name", "Я"}}}},
         "Бой с Яга — через 3 с!"},
        {{{"a", {{"id", "h2"}, {"name", "Яга"}}}}, "Ждём соперника: "},
        {{{"st", "count"}, {"ta", team({"h2", "h3"})}, {"tb", json::array({{{"id", "h1"}}, {{"id", "h4"}}})}},
         "Бой с командой Герой h2 и Герой h3 — через 3 с!"},
        {{{"ta", team({"h1"})}, {"tb", json::array({{{"id", "h4"}}})}}, "Ждём соперника: командой герой"},
    };
    for (Case& c : cases) {
        c.m["t"] = "rmatch";
        EXPECT_EQ(toast_of(c.m), c.want) << c.m.dump();
    }
}

// Follows the knocked-out set through one bout: it fills with "rdown", shows in the name tags, and
// is emptied by the next countdown.
TEST_F(ArenaTest, ATeamCountdownEmptiesTheKnockedOutSetAndTeamMatesAreMates) {
    enter();
    teams_h1_h2_vs_h3();
    // The index of the player's side: 0 for "ta", 1 for "tb", and -1 when there are no teams.
    EXPECT_EQ(model->my_team, 0);
    EXPECT_TRUE(model->mate("h2"));   // no party at all
    EXPECT_FALSE(model->mate("h3"));
    // The player is no mate of their own, though on the same side.
    EXPECT_FALSE(model->mate("h1"));
    model->on_msg({{"t", "rdown"}, {"id", "h3"}});
    EXPECT_EQ(last_toast(), "Герой h3 выбыл из раунда");
    // The mark is part of the tag's text, so the tag has to follow the set both ways; it is
    // checked again without the mark after the new countdown.
    EXPECT_EQ(model->tag_of(model->room().at("h3").p).text, "Герой h3 ☠");
    model->on_msg({{"t", "rdown"}, {"id", "h1"}});
    EXPECT_EQ(last_toast(), "Вы выбыли из раунда — смотрите бой, напарник ещё дерётся");
    // h9 is neither in the room nor on a side, so there is no name to show and the general word is
    // used.
    model->on_msg({{"t", "rdown"}, {"id", "h9"}});
    EXPECT_EQ(last_toast(), "Боец выбыл из раунда");
    // The same teams again, as for a next round. The sides do not change, so only the emptying of
    // the set can alter what follows.
    teams_h1_h2_vs_h3();
    EXPECT_TRUE(model->rist_dead.empty());
    EXPECT_EQ(model->tag_of(model->room().at("h3").p).text, "Герой h3");
    // Leaving the arena ends the teams.
    model->enter_scene("city", {32, 50}, 0.0f);
    EXPECT_EQ(model->my_team, -1);
    EXPECT_TRUE(model->rist_team.empty());
}

// The score in "sc" is in side order and has to be turned round when the player is on the second
// side: {2, 1} with h1 in "tb" reads 1:2, and with h1 in "ta" 2:1. A single bout turns it the same
// way when "a" is another hero.
TEST_F(ArenaTest, RoundsCountThePlayersScoreFirstOpenTheBookAndLog) {
    enter();
    struct Case {
        json m;
        // The toast and the log line expected for the same message. "wt" is the index of the side
        // that took the round, so 1 is the player's win in the first case and a loss in the
        // second. 4100 ms rounds up to 5 s, which is also the value without "ms"; a missing score
        // is 0:0 and a missing round number 0.
        std::string want, line;
    } cases[] = {
        {{{"sc", {2, 1}}, {"ta", team({"h3"})}, {"tb", team({"h1", "h2"})}, {"wt", 1}, {"why", "flag"}, {"n", 3}},
         "Раунд взят: ваша команда (знамя донесено) · счёт 1:2 · 5 с — можно сменить один приём или черту", "G4 round 3 1 2"},
        {{{"sc", {2, 1}}, {"ta", team({"h1"})}, {"tb", team({"h3"})}, {"wt", 1}, {"ms", 4100}, {"n", 1}},
         "Раунд взят: соперников (соперники выбиты) · счёт 2:1 · 5 с — можно сменить один приём или черту", "G4 round 1 2 1"},
        {{{"sc", {0, 1}}, {"a", {{"id", "h2"}}}, {"win", "h1"}, {"n", 1}},
         "Раунд взят: ваш · счёт 1:0 · 5 с — можно сменить один приём или черту", "G4 round 1 1 0"},
        {{{"a", {{"id", "h1"}}}, {"win", "h2"}}, "Раунд взят: соперника · счёт 0:0 · 5 с — можно сменить один приём или черту",
         "G4 round 0 0 0"},
    };
    for (Case& c : cases) {
        c.m["t"] = "round";
        // A section is opened by each round, so the list is emptied to check for exactly one per
        // message.
        out.sections.clear();
        EXPECT_EQ(toast_of(c.m), c.want) << c.m.dump();
        // The log gives the round's number, then the player's score, then the other side's, in the
        // same turned order as the toast.
        EXPECT_EQ(out.lines.back(), c.line);
        EXPECT_EQ(out.sections, std::vector<std::string>{"book{}"});
    }
}

// Covers the three kinds of result: a team bout, a single bout, and a challenge marked "asis",
// which names the bet where the others name the rating. An empty or missing "win" is a draw, even
// when "wt" names a side.
TEST_F(ArenaTest, ResultsShowTheScoreRatingSameAddressAndChallengeBet) {
    enter();
    // The player stands on the second side, so {1, 3} must be shown as 3:1. Two names on a side
    // give the "2×2" in the title.
    const json ta = team({"h3", "h4"}), tb = team({"h1", "h2"});
    // The rating changes of a team bout, keyed by hero id; a single bout carries them inside "a"
    // or "b". A change of 0 is shown as "+0". With "same" the rating is left out even though this
    // record is present.
    const json hs = {{"h1", {{"d", 0}, {"rating", 1200}}}};
    struct Case {
        json m;
        // A missing score shows as 0:0 for teams, but is left out of the text for a single bout or
        // a challenge.
        std::string want;
    } cases[] = {
        {{{"team", 1}, {"ta", ta}, {"tb", tb}, {"win", ""}, {"wt", 1}}, "Стенка 2×2: ничья — бой слишком затянулся, рейтинг не меняется"},
        {{{"team", 1}, {"ta", ta}, {"tb", tb}, {"win", "h1"}, {"wt", 1}, {"sc", {1, 3}}, {"hs", hs}},
         "Стенка 2×2: победа! 3:1 · рейтинг +0 → 1200"},
        {{{"team", 1}, {"ta", ta}, {"tb", tb}, {"win", "h3"}, {"wt", 0}, {"sc", {3, 1}}, {"hs", {{"h1", {{"d", -7}, {"rating", 993}}}}}},
         "Стенка 2×2: поражение 1:3 · рейтинг -7 → 993"},
        {{{"team", 1}, {"ta", ta}, {"tb", tb}, {"win", "h1"}, {"wt", 1}, {"same", 1}, {"hs", hs}},
         "Стенка 2×2: победа! 0:0 (один адрес — рейтинг не меняется)"},
        {{{"win", "h1"}, {"sc", {1, 2}}, {"a", {{"id", "h2"}}}, {"b", {{"id", "h1"}, {"d", 0}, {"rating", 1000}}}},
         "Ристалище: победа! 2:1 · рейтинг +0 → 1000"},
        {{{"win", "h2"}, {"sc", {2, 0}}, {"a", {{"id", "h2"}}}, {"b", {{"id", "h1"}, {"d", -7}, {"rating", 993}}}},
         "Ристалище: поражение 0:2 · рейтинг -7 → 993"},
        {{{"win", "h1"}, {"same", 1}, {"a", {{"id", "h1"}}}}, "Ристалище: победа! (один адрес — рейтинг не меняется)"},
        {{{"a", {{"id", "h1"}}}, {"sc", {1, 1}}}, "Ристалище: ничья — бой слишком затянулся, рейтинг не меняется"},
        {{{"asis", 1}, {"win", "h1"}, {"bet", 100}, {"sc", {2, 1}}, {"a", {{"id", "h1"}}}}, "Вызов: победа! 2:1 · ставка 100 золота"},
        {{{"asis", 1}, {"win", "h2"}, {"a", {{"id", "h1"}}}}, "Вызов: поражение · без ставки"},
    };
    for (Case& c : cases) {
        c.m["t"] = "rres";
        EXPECT_EQ(toast_of(c.m), c.want) << c.m.dump();
        // A defeat is news and not an error, so no result is marked as one, and all of them stay
        // for the same five seconds.
        EXPECT_FALSE(out.toasts.back().err);
        EXPECT_DOUBLE_EQ(out.toasts.back().sec, 5.0);
    }
}

// Uses a message that has both "draw" and a winner, so the flags must go whatever the outcome
// says.
TEST_F(ArenaTest, EveryTeamResultEndsTheFlagsAndTheCarrying) {
    enter();
    teams_h1_h2_vs_h3();
    model->on_msg({{"t", "flag"}, {"f", {flag("c", 0, 0, "h1"), flag("h", 50, 50)}}, {"ev", "take"}, {"by", "h1"}});
    // Without this the checks after the result could pass on a player who had never carried
    // anything.
    ASSERT_TRUE(model->carrying);
    model->on_msg({{"t", "rres"}, {"team", 1}, {"ta", team({"h1", "h2"})}, {"tb", team({"h3"})}, {"draw", 1}, {"win", "h1"}});
    EXPECT_FALSE(model->carrying);
    EXPECT_EQ(model->flag_count(), 0u);
}

TEST_F(ArenaTest, FlagsFollowTheirCarrierAndSlowThePlayer) {
    enter();
    // Read before any flag is taken, as the carrier's speed below is compared with it by ratio.
    const float base = model->walk_k();
    // A single record: no change on the map, only the event's toast.
    EXPECT_EQ(toast_of({{"t", "flag"}, {"f", {flag("c", 1, 1, "h1")}}, {"ev", "take"}, {"by", "h1"}}), "Знамя подобрано: вы");
    EXPECT_EQ(model->flag_count(), 0u);
    EXPECT_FALSE(model->carrying);

    // The flag's own record says (0, 0), but its carrier h2 stands at (14, 20), and the carrier
    // decides the place.
    EXPECT_EQ(toast_of({{"t", "flag"}, {"f", {flag("c", 0, 0, "h2"), flag("d", 40, 41)}}, {"ev", "take"}, {"by", "h2"}}),
              "Знамя подобрано: Герой h2");
    ASSERT_EQ(model->flag_count(), 2u);
    EXPECT_FALSE(model->carrying);
    // A carried flag stands 0.3 m to the side of its carrier, 14 - 0.3 = 13.7, and is drawn at 0.6
    // of its size. The other flag has no carrier and keeps its record's point and full size.
    EXPECT_TRUE(near(model->flag_spot(0).at, {13.7f, 20.0f}));
    EXPECT_FLOAT_EQ(model->flag_spot(0).scale, 0.6f);
    EXPECT_TRUE(near(model->flag_spot(1).at, {40.0f, 41.0f}));
    EXPECT_FLOAT_EQ(model->flag_spot(1).scale, 1.0f);
    model->on_msg({{"t", "pos"}, {"id", "h2"}, {"x", 20}, {"y", 25}, {"r", 0}});
    // The place is worked out from the carrier's actor when asked, so it has moved with h2 to 20 -
    // 0.3 = 19.7 without a new flag message or a frame.
    EXPECT_TRUE(near(model->flag_spot(0).at, {19.7f, 25.0f}));
    // The carrier leaves: the flag stays at its record's point.
    model->on_msg({{"t", "out"}, {"id", "h2"}});
    EXPECT_TRUE(near(model->flag_spot(0).at, {0.0f, 0.0f}));

    model->on_msg({{"t", "flag"}, {"f", {flag("c", 0, 0, "h1"), flag("h", 50, 50)}}, {"ev", "take"}, {"by", "h1"}});
    // True only when the carrier is the player: h2 with the flag left it false above.
    EXPECT_TRUE(model->carrying);
    // Carrying costs a fifth of the walking speed.
    EXPECT_FLOAT_EQ(model->walk_k(), base * 0.8f);
    model->dash_free(3.0f);
    EXPECT_EQ(last_toast(), "Со знаменем Рывка нет");
    // The dash is refused for as long as the flag is carried, and the caller learns it from the
    // return value.
    EXPECT_FALSE(model->dash());

    // The events that name no hero. An unknown one gives no toast, while its records are still
    // taken.
    struct Ev {
        const char* ev;
        std::string want;
    } events[] = {{"drop", "Знамя упало!"}, {"ret", "Знамя вернулось домой"}, {"cap", "Знамя донесено!"}, {"zzz", ""}};
    for (const Ev& e : events) {
        // Two records without a carrier replace the earlier pair, and that is what ends the
        // carrying checked after the loop.
        EXPECT_EQ(toast_of({{"t", "flag"}, {"f", {flag("h", 0, 0), flag("h", 50, 50)}}, {"ev", e.ev}}), e.want) << e.ev;
    }
    EXPECT_FALSE(model->carrying);
}

// Messages may arrive after the player has left the arena. Leaving drops the flags, the carrying
// and the rune, and a late message must not bring them back in the town.
TEST_F(ArenaTest, LateFlagsAndRunesOutsideAnArenaChangeNothing) {
    enter();
    model->on_msg({{"t", "flag"}, {"f", {flag("c", 0, 0, "h1"), flag("h", 50, 50)}}, {"ev", "take"}, {"by", "h1"}});
    model->on_msg({{"t", "rune"}, {"id", 4}, {"k", "speed"}, {"x", 32}, {"y", 32}});
    model->enter_scene("city", {32, 50}, 0.0f);
    EXPECT_FALSE(model->carrying);
    EXPECT_EQ(model->flag_count(), 0u);
    EXPECT_FALSE(model->rune);
    out.toasts.clear();
    model->on_msg({{"t", "flag"}, {"f", {flag("c", 0, 0, "h1"), flag("h", 50, 50)}}, {"ev", "take"}, {"by", "h1"}});
    model->on_msg({{"t", "rune"}, {"id", 5}, {"k", "speed"}});
    // Names the player and a haste of 5000 ms, which inside an arena would speed the player up.
    model->on_msg({{"t", "rune"}, {"off", 1}, {"id", 5}, {"by", "h1"}, {"k", "speed"}, {"haste", 5000}});
    EXPECT_FALSE(model->carrying);
    EXPECT_EQ(model->flag_count(), 0u);
    EXPECT_FALSE(model->rune);
    EXPECT_FALSE(model->hasted());
    EXPECT_TRUE(out.toasts.empty());
}

// Only one rune lies on the field. Its time counts from its own message, and an "off" works only
// for the id it names.
TEST_F(ArenaTest, ANewerRuneReplacesTheOldAndKeepsItsOwnLifetime) {
    enter();
    EXPECT_EQ(toast_of({{"t", "rune"}, {"id", 1}, {"k", "zeal"}, {"x", 32}, {"y", 32}}), "На поле — Руна Задора! Бегите к середине");
    EXPECT_TRUE(out.logged("RUNE on zeal"));
    // Puts the second rune at 5 s, so the two lifetimes overlap and can be told apart.
    frames(5.0);
    // An unknown kind still appears, with a toast that does not name it.
    model->on_msg({{"t", "rune"}, {"id", 2}, {"k", "odd"}, {"x", 30}, {"y", 30}});
    EXPECT_EQ(last_toast(), "На поле — руна! Бегите к середине");
    ASSERT_TRUE(model->rune);
    EXPECT_EQ(model->rune->id, 2);
    // The first one's "off" and its nine seconds touch the newer rune not.
    model->on_msg({{"t", "rune"}, {"off", 1}, {"id", 1}});
    // Now at 10 s: the first rune's nine seconds are over, while the second is only 5 s old and
    // must still lie there.
    frames(5.0);
    ASSERT_TRUE(model->rune);
    EXPECT_EQ(model->rune->id, 2);
    // Brings the second rune to 9.1 s, just past its lifetime.
    frames(4.1);
    EXPECT_FALSE(model->rune);
}

// The speed-up is checked on both sides of its end: 4.9 s is still within the 5000 ms, and 5.1 s
// is past them.
TEST_F(ArenaTest, ATakenSpeedRuneHastesThePlayerForItsTime) {
    enter();
    const float base = model->walk_k();
    model->on_msg({{"t", "rune"}, {"id", 3}, {"k", "speed"}, {"x", 10}, {"y", 20}});
    EXPECT_EQ(toast_of({{"t", "rune"}, {"off", 1}, {"id", 3}, {"by", "h1"}, {"k", "speed"}, {"haste", 5000}}),
              "Руна скорости: ваша!");
    EXPECT_TRUE(out.logged("RUNE off h1 speed"));
    EXPECT_FALSE(model->rune);
    // A hasted player walks at 1.3 times the usual speed.
    EXPECT_FLOAT_EQ(model->walk_k(), base * 1.3f);
    frames(4.9);
    EXPECT_FLOAT_EQ(model->walk_k(), base * 1.3f);
    frames(0.2);
    EXPECT_FLOAT_EQ(model->walk_k(), base);
    // Rune 7 was never announced here, yet its taking is still told. It went to h2, so its haste
    // must not reach the player.
    EXPECT_EQ(toast_of({{"t", "rune"}, {"off", 1}, {"id", 7}, {"by", "h2"}, {"k", "shield"}, {"haste", 5000}}),
              "Руна щита: у соперника");
    EXPECT_FALSE(model->hasted());
}

// A tomato is an entry with its own flight time, and its place is worked out from the target's
// actor, so a target that leaves makes it vanish.
TEST_F(ArenaTest, ATomatoFliesToItsTargetAndGoesWhenTheTargetLeaves) {
    enter();
    // The toast comes because the target is the player.
    EXPECT_EQ(toast_of({{"t", "tom"}, {"from", "h2"}, {"to", "h1"}, {"name", "Яга"}}), "Яга бросил в вас помидор — Задор +2");
    ASSERT_EQ(model->tomatoes.size(), 1u);
    const auto start = model->tomato_at(model->tomatoes[0]);
    ASSERT_TRUE(start);
    // No time has passed, so the tomato is still at h2, who stands at x 14, and 1.2 m above the
    // ground.
    EXPECT_NEAR(start->x, 14.0f, 1e-4);
    EXPECT_NEAR(start->y, 1.2f, 1e-4);
    frames(0.5);
    EXPECT_TRUE(model->tomatoes.empty());

    // A thrower without an actor: two to the side of the target.
    model->on_msg({{"t", "tom"}, {"from", "h9"}, {"to", "h3"}});
    ASSERT_EQ(model->tomatoes.size(), 1u);
    // The target h3 stands at (30, 30), so the start is 30 + 2 = 32 along x. The middle value is
    // the height, and the map's y becomes the third coordinate.
    EXPECT_EQ(model->tomatoes[0].from, glm::vec3(32.0f, 1.2f, 30.0f));
    // Less than the whole flight, which is over within 0.5 s as shown above.
    frames(0.2);
    const auto mid = model->tomato_at(model->tomatoes[0]);
    ASSERT_TRUE(mid);
    EXPECT_GT(mid->y, 1.3f);  // the arc
    model->on_msg({{"t", "out"}, {"id", "h3"}});
    // The place is gone at once, but the entry stays in the list until the next step removes it.
    // Code that draws tomatoes must therefore accept an empty place.
    EXPECT_FALSE(model->tomato_at(model->tomatoes[0]));
    frames(kFrame);
    EXPECT_TRUE(model->tomatoes.empty());
    // Without a target actor nothing flies.
    model->on_msg({{"t", "tom"}, {"from", "h2"}, {"to", "h3"}});
    EXPECT_TRUE(model->tomatoes.empty());
}

// Shows that each challenge gets its own answer. The first is declined when the second arrives,
// through the callback kept in ArenaOut, and the player's yes goes to the second alone.
TEST_F(ArenaTest, AChallengeAsksAndAnswersAndANewerOneDeclinesTheFirst) {
    enter("city");
    model->on_msg({{"t", "chal"}, {"from", {{"id", "b1"}, {"name", "Яга"}, {"gz", 120}}}, {"bet", 50}});
    ASSERT_EQ(out.asked.size(), 1u);
    EXPECT_EQ(out.asked[0],
              "Вызов на бой | Яга (Мощь 120) вызывает вас на бой «как есть» — с настоящими вещами, без рейтинга. "
              "Ставка: 50 золота. | Принять");
    // Only the id is given: the name, the strength and the bet fall back to "Герой", 0 and no bet.
    model->on_msg({{"t", "chal"}, {"from", {{"id", "b2"}}}});
    EXPECT_EQ(out.asked[1], "Вызов на бой | Герой (Мощь 0) вызывает вас на бой «как есть» — с настоящими вещами, без "
                            "рейтинга. Без ставки. | Принять");
    out.answer(true);
    // Both replies in the order sent: first the no to b1, forced by the newer question, then the
    // yes to b2.
    const auto sent = out.of("chalr");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], json({{"t", "chalr"}, {"id", "b1"}, {"yes", 0}}));
    EXPECT_EQ(sent[1], json({{"t", "chalr"}, {"id", "b2"}, {"yes", 1}}));

    // The states that come back to the one who sent a challenge. An unknown state is passed over
    // without a toast.
    struct Case {
        const char* st;
        std::string want;
        double sec;
    } cases[] = {{"sent", "Вызов отправлен: Яга", 3.0}, {"no", "Яга отказался от боя", 3.5}, {"late", "Яга не ответил на вызов", 3.5},
                 {"zzz", "", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(toast_of({{"t", "chal"}, {"st", c.st}, {"to", {{"name", "Яга"}}}}), c.want) << c.st;
        if (!c.want.empty()) {
            EXPECT_DOUBLE_EQ(out.toasts.back().sec, c.sec);
        }
    }
    // In this text the name that stands in for a missing one is written in lower case, unlike in
    // the question above.
    EXPECT_EQ(toast_of({{"t", "chal"}, {"st", "no"}}), "герой отказался от боя");
}

// Each message has one broken part and must be refused whole, before any of its good parts takes
// effect.
TEST_F(ArenaTest, BadArenaInputLogsAnErrorAndChangesNothing) {
    enter();
    teams_h1_h2_vs_h3();
    // Teams and two flags are set up first, so that a message applied by half would show as a
    // change.
    model->on_msg({{"t", "flag"}, {"f", {flag("h", 1, 1), flag("h", 50, 50)}}});
    // The good parts would be visible if used: the countdown and the result put h1 on the second
    // side, which would turn my_team to 1, and a team result would also take away the flags.
    const json cases[] = {
        {{"t", "chal"}, {"from", {{"name", "Яга"}}}},
        {{"t", "chal"}, {"from", "b1"}},
        {{"t", "rmatch"}, {"st", "count"}, {"ta", "h3"}, {"tb", team({"h1"})}},
        {{"t", "round"}, {"ta", team({"h3"})}, {"tb", {{"id", "h1"}}}},
        {{"t", "rres"}, {"team", 1}, {"ta", team({"h3"})}, {"tb", team({"h1"})}, {"fl", 7}, {"win", "h3"}},
        {{"t", "flag"}, {"f", "lots"}, {"ev", "take"}},
        {{"t", "rdown"}},
    };
    for (const json& m : cases) {
        out.errors.clear();
        out.toasts.clear();
        out.sections.clear();
        model->on_msg(m);
        // Exactly one error for each message: not silence, and not one for each field.
        EXPECT_EQ(out.errors.size(), 1u) << m.dump();
        EXPECT_TRUE(out.toasts.empty()) << m.dump();
        // The questions are not cleared in the loop, so the list has to stay empty through all the
        // cases.
        EXPECT_TRUE(out.asked.empty()) << m.dump();
        EXPECT_TRUE(out.sections.empty()) << m.dump();
        EXPECT_EQ(model->my_team, 0) << m.dump();
        EXPECT_EQ(model->flag_count(), 2u) << m.dump();
        EXPECT_TRUE(model->rist_dead.empty()) << m.dump();
    }
}

// A teleport can bring teams and flags with it, so the bout is set up on arrival without a
// countdown message.
TEST_F(ArenaTest, ATeleportCarriesTheTeamsAndFlagsInAndTheWayBackEndsThem) {
    enter("city");
    // "ta" is a string where a list belongs. The whole teleport is refused, so the player stays in
    // the town rather than arriving without teams.
    model->on_msg({{"t", "tp"}, {"s", "ristalishche:zz9zz9"}, {"x", 20}, {"y", 20}, {"ta", "h1"}, {"why", "rist"}});
    EXPECT_EQ(out.errors.size(), 1u);
    EXPECT_EQ(model->scene_id, "city");
    model->on_msg({{"t", "tp"}, {"s", "ristalishche:zz9zz9"}, {"x", 20}, {"y", 20}, {"why", "rist"},
                   {"ta", team({"h1", "h2"})}, {"tb", team({"h3", "h4"})},
                   {"fl", {flag("h", 8, 32), flag("h", 56, 32)}}});
    EXPECT_EQ(model->scene_id, "ristalishche:zz9zz9");
    // The sides come from the teleport itself, since no "rmatch" was sent in this test.
    EXPECT_EQ(model->my_team, 0);
    EXPECT_TRUE(model->mate("h2"));
    EXPECT_EQ(model->flag_count(), 2u);
    // The way back carries no teams or flags; the change of scene alone ends them.
    model->on_msg({{"t", "tp"}, {"s", "city"}, {"x", 32}, {"y", 50}, {"why", "rist_back"}});
    EXPECT_EQ(model->my_team, -1);
    EXPECT_FALSE(model->mate("h2"));
    EXPECT_EQ(model->flag_count(), 0u);
    // Teams and a carried flag sent along to a scene that is no arena change nothing there.
    model->on_msg({{"t", "tp"}, {"s", "land:les"}, {"x", 30}, {"y", 30},
                   {"ta", team({"h1", "h2"})}, {"tb", team({"h3", "h4"})},
                   {"fl", {flag("c", 8, 32, "h1"), flag("h", 56, 32)}}});
    EXPECT_EQ(model->scene_id, "land:les");
    EXPECT_EQ(model->flag_count(), 0u);
    // A carrying state kept here would slow the player and take away the dash on a land with no
    // flag to drop.
    EXPECT_FALSE(model->carrying);
}

}  // namespace
}  // namespace olg::game
