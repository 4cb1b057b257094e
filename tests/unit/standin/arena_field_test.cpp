// The field of a 2×2 match on its own: flags taken, carried, dropped, returned and captured, and
// the runes coming, taken and going, from positions alone; then in a match with bots, played by
// a hero's "pos" messages.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game_fixture.h"
#include "tools/standin/arena_field.h"

namespace {

using olg::standin::ArenaField;
using olg::standin::Json;

class ArenaFieldTest : public ::testing::Test {
protected:
    ArenaField field{{"a1", "a2"}, {"b1", "b2"}, 0, [this](const Json& m) { told.push_back(m); }};
    std::vector<Json> told;

    void SetUp() override { field.round(); }

    static Json home(int team) {
        return Json{{"st", "h"}, {"x", ArenaField::kHome[team].x}, {"y", ArenaField::kHome[team].y}, {"by", ""}};
    }
    // Walks onto the flag home of the team.
    int to_home(const std::string& id, int team, int64_t now = 0) {
        return field.moved(id, ArenaField::kHome[team].x + 0.5, ArenaField::kHome[team].y, now);
    }
    Json last() const { return told.empty() ? Json() : told.back(); }
};

TEST_F(ArenaFieldTest, BothFlagsStartAtTheirHomes) {
    EXPECT_EQ(field.flags(), Json::array({home(0), home(1)}));
    // A hero on their own flag at home and a stranger change nothing.
    to_home("a1", 0);
    field.moved("x9", ArenaField::kHome[1].x, ArenaField::kHome[1].y, 0);
    EXPECT_TRUE(told.empty());
}

TEST_F(ArenaFieldTest, AHeroTakesTheOtherFlagAndCarriesIt) {
    to_home("a1", 1);
    const Json carried{{"st", "c"}, {"x", ArenaField::kHome[1].x + 0.5}, {"y", ArenaField::kHome[1].y}, {"by", "a1"}};
    EXPECT_EQ(last(), Json({{"t", "flag"}, {"f", {home(0), carried}}, {"by", "a1"}, {"ev", "take"}}));
    EXPECT_TRUE(field.carrying("a1"));

    // Walking with it tells nobody; the records follow the carrier.
    field.moved("a1", 32, 30, 0);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(field.flags()[1]["x"], 32.0);
    EXPECT_EQ(field.flags()[1]["y"], 30.0);
    // A mate of the carrier cannot take it from them.
    field.moved("a2", 32, 30, 0);
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(ArenaFieldTest, AKnockedOutCarrierDropsTheFlagWhereTheyStood) {
    to_home("a1", 1);
    field.moved("a1", 30, 33, 0);
    field.down("a1");
    const Json ground{{"st", "g"}, {"x", 30.0}, {"y", 33.0}, {"by", ""}};
    EXPECT_EQ(last(), Json({{"t", "flag"}, {"f", {home(0), ground}}, {"by", "a1"}, {"ev", "drop"}}));
    EXPECT_FALSE(field.carrying("a1"));

    // Out of the round, the dropper touches nothing any more.
    field.moved("a1", 30, 33, 0);
    EXPECT_EQ(told.size(), 2u);
    // A mate of the dropper takes it up again.
    field.moved("a2", 30.5, 33, 0);
    EXPECT_EQ(last()["ev"], "take");
    EXPECT_TRUE(field.carrying("a2"));
}

TEST_F(ArenaFieldTest, ADroppedFlagGoesHomeWhenItsOwnTeamTouchesIt) {
    to_home("a1", 1);
    field.moved("a1", 30, 33, 0);
    field.left("a1");
    EXPECT_EQ(last()["ev"], "drop");
    field.moved("b1", 31, 33.5, 0);
    EXPECT_EQ(last(), Json({{"t", "flag"}, {"f", {home(0), home(1)}}, {"by", "b1"}, {"ev", "ret"}}));
    // Gone from the match, the leaver no longer plays.
    EXPECT_EQ(field.team_of("a1"), -1);
    EXPECT_EQ(to_home("a1", 1), -1);
    EXPECT_EQ(told.size(), 3u);
}

TEST_F(ArenaFieldTest, ACarrierAtTheirOwnHomeCapturesOnlyWhileTheirFlagIsThere) {
    to_home("a1", 1);
    to_home("b1", 0);  // team 1 takes team 0's flag too
    EXPECT_EQ(to_home("a1", 0), -1);
    EXPECT_EQ(field.flags()[0]["st"], "c");

    // Its carrier falls at team 0's home: the carrier there returns it and captures in one step.
    field.down("b1");
    EXPECT_EQ(to_home("a1", 0), 0);
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[told.size() - 2]["ev"], "ret");
    EXPECT_EQ(last(), Json({{"t", "flag"}, {"f", {home(0), home(1)}}, {"by", "a1"}, {"ev", "cap"}}));

    // The round is over: nothing is taken until the next one.
    const size_t n = told.size();
    to_home("a2", 1);
    EXPECT_EQ(told.size(), n);
    field.round();
    to_home("b2", 0);
    EXPECT_EQ(last()["ev"], "take");
}

TEST_F(ArenaFieldTest, ARoundEndingWithAFlagAwaySendsBothHome) {
    to_home("a1", 1);
    field.down("a1");
    field.pause();
    EXPECT_EQ(last(), Json({{"t", "flag"}, {"f", {home(0), home(1)}}}));
    // With both at home already, the end of a round tells nothing.
    const size_t n = told.size();
    field.round();
    field.pause();
    EXPECT_EQ(told.size(), n);
}

TEST_F(ArenaFieldTest, TeamOneCapturesAtItsOwnHome) {
    to_home("b2", 0);
    EXPECT_EQ(to_home("b2", 1), 1);
}

TEST_F(ArenaFieldTest, BadPositionsAndUnknownHeroesChangeNothing) {
    EXPECT_EQ(field.moved("a1", NAN, ArenaField::kHome[1].y, 0), -1);
    EXPECT_EQ(field.moved("a1", ArenaField::kHome[1].x, INFINITY, 0), -1);
    field.down("nobody");
    field.left("nobody");
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(field.flags(), Json::array({home(0), home(1)}));
}

class ArenaFieldRuneTest : public ArenaFieldTest {
protected:
    void at_middle(const std::string& id, int64_t now) {
        field.moved(id, ArenaField::kMiddle.x + 1.0, ArenaField::kMiddle.y, now);
    }
};

TEST_F(ArenaFieldRuneTest, ARuneAppearsInTheMiddleAndTheFirstHeroThereTakesIt) {
    field.tick(ArenaField::kFirstRuneMs - 1);
    EXPECT_TRUE(told.empty());
    field.tick(ArenaField::kFirstRuneMs);
    EXPECT_EQ(last(), Json({{"t", "rune"}, {"id", 1}, {"k", "speed"}, {"x", 32.0}, {"y", 32.0}}));

    // 1.3 m away is not close enough; a knocked-out hero cannot take it.
    field.moved("a1", ArenaField::kMiddle.x, ArenaField::kMiddle.y + 1.3, ArenaField::kFirstRuneMs);
    field.down("b1");
    at_middle("b1", ArenaField::kFirstRuneMs);
    EXPECT_EQ(told.size(), 1u);

    at_middle("b2", ArenaField::kFirstRuneMs + 100);
    EXPECT_EQ(last(), Json({{"t", "rune"}, {"off", 1}, {"id", 1}, {"by", "b2"}, {"k", "speed"}, {"haste", 5000}}));
    at_middle("a2", ArenaField::kFirstRuneMs + 200);
    EXPECT_EQ(told.size(), 2u);
    EXPECT_FALSE(field.rune_up());
}

TEST_F(ArenaFieldRuneTest, AnUntakenRuneGoesAfterItsTimeAndTheNextIsAnotherKind) {
    const int64_t on = ArenaField::kFirstRuneMs;
    field.tick(on);
    field.tick(on + ArenaField::kRuneLifeMs - 1);
    EXPECT_TRUE(field.rune_up());
    field.tick(on + ArenaField::kRuneLifeMs);
    EXPECT_EQ(last(), Json({{"t", "rune"}, {"off", 1}, {"id", 1}, {"by", ""}, {"k", "speed"}}));

    const int64_t next = on + ArenaField::kRuneLifeMs + ArenaField::kRuneEveryMs;
    field.tick(next - 1);
    EXPECT_EQ(told.size(), 2u);
    // A hero waiting in the middle takes it as it comes; only speed gives haste.
    at_middle("a1", next - 1);
    field.tick(next);
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[2], Json({{"t", "rune"}, {"id", 2}, {"k", "shield"}, {"x", 32.0}, {"y", 32.0}}));
    EXPECT_EQ(told[3], Json({{"t", "rune"}, {"off", 1}, {"id", 2}, {"by", "a1"}, {"k", "shield"}}));
}

TEST_F(ArenaFieldRuneTest, NoRuneComesBetweenRoundsAndTheSwitchBringsOneSooner) {
    field.pause();
    field.rune_at(100);
    field.tick(ArenaField::kFirstRuneMs);
    EXPECT_TRUE(told.empty());
    field.round();
    field.tick(ArenaField::kFirstRuneMs);
    EXPECT_EQ(last()["id"], 1);
}

class ArenaFieldMatchTest : public TwoHeroesTest {
protected:
    void SetUp() override {
        TwoHeroesTest::SetUp();
        f.join(1, cookie_a, hero_a, "city", 30, 50);
        ctl({{"bots", 3}, {"scene", "city"}});
    }
    void ctl(const Json& sw) {
        std::string error;
        ASSERT_TRUE(f.game->control(sw, error));
        ASSERT_EQ(error, "") << sw.dump();
    }
    // Queues the hero with three bots for a 2×2 and plays until its first round runs; the hero
    // plays on side b, team 1.
    std::string match() {
        for (const char* b : {"b1", "b2", "b3"}) ctl({{"rq_bot", b}, {"k", 2}});
        send(1, {{"t", "rq"}, {"on", 1}, {"k", 2}, {"duo", 0}});
        play(100);
        const Json tp = last(1, "tp");
        const std::string scene = tp.value("s", "");
        send(1, {{"t", "join"}, {"charId", hero_a}, {"scene", scene}, {"x", tp.value("x", 0.0)},
                 {"y", tp.value("y", 0.0)}, {"r", 0}, {"pk", 0}, {"rd", 0}});
        play(olg::standin::ArenaMatches::kCountMs + 300);
        return scene;
    }
    void walk(double x, double y) {
        send(1, {{"t", "pos"}, {"x", x}, {"y", y}, {"r", 0}});
        play(200);
    }
    size_t count(const std::string& t) { return f.sink.of_type(1, t).size(); }
    // Plays until the hero's link was sent one more message of type t, at most ms.
    bool eventually_sent(const std::string& t, int64_t ms) {
        const size_t had = count(t);
        for (int64_t spent = 0; spent < ms && count(t) == had; spent += 100) play(100);
        return count(t) > had;
    }
    static Json home_flags() {
        return Json::array({Json{{"st", "h"}, {"x", 25.0}, {"y", 32.0}, {"by", ""}},
                            Json{{"st", "h"}, {"x", 39.0}, {"y", 32.0}, {"by", ""}}});
    }
};

TEST_F(ArenaFieldMatchTest, TheFlagsComeWithTheTeleportAndACaptureWinsTheRound) {
    match();
    const Json fl = home_flags();
    EXPECT_EQ(last(1, "tp")["fl"], fl);
    EXPECT_EQ(last(1, "rmatch")["fl"], fl);
    ASSERT_EQ(last(1, "tp")["tb"][1]["id"], hero_a);

    walk(25.5, 32.5);
    EXPECT_EQ(last(1, "flag")["ev"], "take");
    EXPECT_EQ(last(1, "flag")["by"], hero_a);
    EXPECT_EQ(last(1, "flag")["f"][0]["st"], "c");
    EXPECT_EQ(count("round"), 0u);
    walk(38.5, 32);
    EXPECT_EQ(last(1, "flag")["ev"], "cap");
    const Json r = last(1, "round");
    EXPECT_EQ(r["wt"], 1);
    EXPECT_EQ(r["why"], "flag");
    EXPECT_EQ(r["sc"], Json({0, 1}));

    // The next round's countdown brings the flags home again.
    play(olg::standin::ArenaMatches::kPauseMs + 200);
    EXPECT_EQ(last(1, "rmatch")["fl"], fl);
}

TEST_F(ArenaFieldMatchTest, AKnockedOutCarrierDropsTheFlag) {
    match();
    walk(25.5, 32.5);
    ASSERT_EQ(last(1, "flag")["ev"], "take");
    walk(30, 33);
    ctl({{"fight_end", hero_a}, {"res", "lose"}});
    play(200);
    ASSERT_EQ(last(1, "rdown")["id"], hero_a);
    const Json drop = last(1, "flag");
    EXPECT_EQ(drop["ev"], "drop");
    EXPECT_EQ(drop["f"][0], Json({{"st", "g"}, {"x", 30.0}, {"y", 33.0}, {"by", ""}}));
    // Out of the round, walking home captures nothing.
    walk(38.5, 32);
    EXPECT_EQ(last(1, "flag")["ev"], "drop");

    // The round goes to the bots by knock-outs; the next countdown shows the flags at home.
    ASSERT_TRUE(eventually_sent("round", olg::standin::ArenaMatches::kBotBoutMs + 500));
    EXPECT_EQ(last(1, "flag"), Json({{"t", "flag"}, {"f", home_flags()}}));
    ASSERT_TRUE(eventually_sent("rmatch", olg::standin::ArenaMatches::kPauseMs + 500));
    EXPECT_EQ(last(1, "rmatch")["fl"], home_flags());
}

TEST_F(ArenaFieldMatchTest, ARuneComesSoonWithTheSwitchAndTheHeroTakesItsHaste) {
    ctl({{"rune_in", 0}});
    match();
    const Json on = last(1, "rune");
    EXPECT_EQ(on, Json({{"t", "rune"}, {"id", 1}, {"k", "speed"}, {"x", 32.0}, {"y", 32.0}}));
    walk(32.5, 31.5);
    EXPECT_EQ(last(1, "rune"),
              Json({{"t", "rune"}, {"off", 1}, {"id", 1}, {"by", hero_a}, {"k", "speed"}, {"haste", 5000}}));

    std::string error;
    for (const Json& bad : {Json{{"rune_in", -1}}, Json{{"rune_in", "soon"}}, Json{{"rune_in", 1e12}}}) {
        error.clear();
        EXPECT_TRUE(f.game->control(bad, error));
        EXPECT_NE(error, "") << bad.dump();
    }
}

TEST_F(ArenaFieldMatchTest, ASpectatorOfATeamMatchIsShownItsFlags) {
    ctl({{"bots", 1}, {"scene", "city"}});
    for (const char* b : {"b1", "b2", "b3", "b4"}) ctl({{"rq_bot", b}, {"k", 2}});
    play(200);
    send(1, {{"t", "watch"}, {"on", 1}});
    const Json tp = last(1, "tp");
    ASSERT_EQ(tp.value("why", ""), "watch");
    EXPECT_EQ(tp["fl"], home_flags());
}

TEST_F(ArenaFieldMatchTest, AOneAgainstOneMatchHasNoField) {
    ctl({{"rq_bot", "b1"}, {"k", 1}});
    send(1, {{"t", "rq"}, {"on", 1}, {"k", 1}, {"duo", 0}});
    play(100);
    ASSERT_EQ(last(1, "tp").value("why", ""), "rist");
    EXPECT_FALSE(last(1, "tp").contains("fl"));
}

}  // namespace
