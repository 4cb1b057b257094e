// The stand-in's arena messages between two heroes in town: tomatoes relayed, challenges sent,
// declined, left unanswered and refused; challenges to and from bots, the accepted challenge's
// match and its bet, and spectators of a running match.
#include <regex>

#include "game_fixture.h"
#include "tools/standin/arena_bet.h"
#include "tools/standin/arena_match.h"

namespace {

using nlohmann::json;

using ArenaLinkTest = TwoHeroesInTownTest;

TEST_F(ArenaLinkTest, ATomatoIsRelayedToEveryoneInTheScene) {
    send(1, {{"t", "tom"}, {"id", hero_b}});
    // The thrower hears the tomato as well, with the same message as the target.
    for (olg::standin::LinkId link : {1, 2}) {
        EXPECT_EQ(last(link, "tom"), json({{"t", "tom"}, {"from", hero_a}, {"to", hero_b}, {"name", "Герой ivan"}}))
            << link;
    }
    // A target that does not exist is dropped silently: link 2 still has the one message from
    // before.
    send(1, {{"t", "tom"}, {"id", "nobody"}});
    EXPECT_EQ(f.sink.of_type(2, "tom").size(), 1u);
}

TEST_F(ArenaLinkTest, AChallengeIsSentThenDeclinedOrLate) {
    send(1, {{"t", "chal"}, {"id", hero_b}, {"bet", 0}});
    EXPECT_EQ(last(1, "chal"), json({{"t", "chal"}, {"st", "sent"}, {"to", {{"name", "Герой petr"}}}}));
    const json got = last(2, "chal");
    EXPECT_EQ(got["from"]["id"], hero_a);
    EXPECT_EQ(got["from"]["name"], "Герой ivan");
    EXPECT_TRUE(got["from"]["gz"].is_number());
    EXPECT_EQ(got["bet"], 0);

    // The answer names the challenger, not the one who answers; that is how it finds the open
    // challenge.
    send(2, {{"t", "chalr"}, {"id", hero_a}, {"yes", 0}});
    EXPECT_EQ(last(1, "chal"), json({{"t", "chal"}, {"st", "no"}, {"to", {{"name", "Герой petr"}}}}));
    // An answer to no open challenge changes nothing.
    send(2, {{"t", "chalr"}, {"id", hero_a}, {"yes", 0}});
    // Link 1 has "sent" and "no" by now. The next challenge adds a third message at once, and the
    // fourth, "late", comes when its time runs out.
    EXPECT_EQ(f.sink.of_type(1, "chal").size(), 2u);

    // "bet" may be left out. The two waits then bracket the limit: 200 ms before it nothing has
    // come, 200 ms after it the challenge is late.
    send(1, {{"t", "chal"}, {"id", hero_b}});
    play(olg::standin::Game::kChalMs - 200);
    EXPECT_EQ(f.sink.of_type(1, "chal").size(), 3u);
    play(400);
    EXPECT_EQ(last(1, "chal"), json({{"t", "chal"}, {"st", "late"}, {"to", {{"name", "Герой petr"}}}}));
}

TEST_F(ArenaLinkTest, AChallengeToNobodyToOneselfOrWithAnOddBetIsRefused) {
    // Two bad targets, then two bets that are not among the stakes a challenge may carry.
    const json cases[] = {
        {{"t", "chal"}, {"id", "nobody"}},
        {{"t", "chal"}, {"id", hero_a}},
        {{"t", "chal"}, {"id", hero_b}, {"bet", 7}},
        {{"t", "chal"}, {"id", hero_b}, {"bet", 500000}},
    };
    for (const json& m : cases) {
        send(1, m);
        EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "chal_no"}})) << m.dump();
    }
    EXPECT_TRUE(f.sink.of_type(2, "chal").empty());
}

TEST_F(ArenaLinkTest, AChallengeWithoutATargetABetThatIsNoNumberOrOutsideTownIsRefused) {
    // The large bet is 4294967296 + 50, so a 32-bit cut would turn it into the valid stake of 50.
    // It has to be judged at full width.
    const json cases[] = {
        {{"t", "chal"}},
        {{"t", "chal"}, {"id", hero_b}, {"bet", "50"}},
        {{"t", "chal"}, {"id", hero_b}, {"bet", 4294967346LL}},  // 50 once cut to 32 bits
        {{"t", "chal"}, {"id", hero_b}, {"bet", 100}},           // more than the challenger has
    };
    for (const json& m : cases) {
        // Emptying the sink for each case makes sure the "err" read next answers this message and
        // not the one before.
        f.sink.sent.clear();
        send(1, m);
        EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "chal_no"}})) << m.dump();
        EXPECT_TRUE(f.sink.of_type(2, "chal").empty()) << m.dump();
    }
    // Both heroes move to the same scene, one step apart, which leaves being out of town as the
    // reason for the refusal.
    f.join(1, cookie_a, hero_a, "land:les", 30, 30);
    f.join(2, cookie_b, hero_b, "land:les", 31, 30);
    f.sink.sent.clear();
    send(1, {{"t", "chal"}, {"id", hero_b}});
    EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "chal_no"}}));
    EXPECT_TRUE(f.sink.of_type(2, "chal").empty());
}

// Adds two bots in town to the two heroes, for tests where a bot challenges, answers or fights.
// Its helpers follow link 1, so the hero under test must be on that link.
class BotChallengeTest : public ArenaLinkTest {
protected:
    void SetUp() override {
        ArenaLinkTest::SetUp();
        ctl({{"bots", 2}, {"scene", "city"}});
    }
    // Returns the error text instead of asserting that it is empty, so that tests can compare
    // refusals. The caller must check the result to notice a switch that was refused.
    std::string ctl(const json& sw) {
        std::string error;
        EXPECT_TRUE(f.game->control(sw, error)) << sw.dump();
        return error;
    }
    // The hero's two bouts, each ended by the switch with res; true when both were fought.
    bool fight_two_rounds(const std::string& hero, const std::string& res) {
        using olg::standin::ArenaMatches;
        for (int round = 0; round < 2; ++round) {
            if (!play_until(1, "duel", ArenaMatches::kCountMs + ArenaMatches::kPauseMs + 400)) return false;
            if (!ctl({{"fight_end", hero}, {"res", res}}).empty()) return false;
            if (!play_until(1, "round", 300)) return false;
        }
        return play_until(1, "rres", olg::standin::ArenaMatches::kPauseMs + 200);
    }
    // Reads the purse as the hero's owner sees it, so the cookie must belong to that hero. -1
    // stands for a reply without gold and cannot be mistaken for an empty purse.
    int64_t gold(const std::string& cookie, const std::string& hero) {
        return GameFixture::body(f.get("/api/hero/view?charId=" + hero, cookie))["hero"].value("gold", int64_t(-1));
    }
};

// The seed's hero "h1" with 250 gold on link 3, in place of hero_a on link 1.
class BetTest : public BotChallengeTest {
protected:
    void SetUp() override {
        BotChallengeTest::SetUp();
        // Link 1 is freed and then taken by h1, because play_until() and fight_two_rounds() are
        // used on link 1.
        f.game->link_closed(1);
        cookie = GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
        f.join(1, cookie, "h1", "city", 31, 50);
    }
    std::string cookie;
};

TEST_F(BetTest, AnAcceptedChallengeIsAnUnrankedMatchWhoseLoserPaysTheBet) {
    struct Case {
        const char* res;
        int64_t gold;
    };
    // Both cases run in the same world, so the second starts from the first one's purse: 250 + 95
    // = 345 after the win, then 345 - 100 = 245 after the loss. The winner gets the stake less a
    // fee of 5, the loser pays all of it.
    for (const Case c : {Case{"win", 250 + 95}, Case{"lose", 250 + 95 - 100}}) {
        SCOPED_TRACE(c.res);
        ASSERT_EQ(ctl({{"bot_chal", "b2"}, {"hero", "h1"}, {"bet", 100}}), "");
        const int64_t before = gold(cookie, "h1");
        // The yes starts the match at once, so "tp" is read with no time played in between.
        send(1, {{"t", "chalr"}, {"id", "b2"}, {"yes", 1}});
        const json tp = last(1, "tp");
        EXPECT_TRUE(std::regex_match(tp.value("s", ""), std::regex("^ristalishche:[a-z0-9]{6}$"))) << tp.dump();
        EXPECT_EQ(tp["why"], "rist");
        EXPECT_EQ(gold(cookie, "h1"), before) << "nothing is paid before the end";
        arrive(1, "h1");
        ASSERT_TRUE(fight_two_rounds("h1", c.res));
        const json res = last(1, "rres");
        EXPECT_EQ(res["asis"], 1);
        EXPECT_EQ(res["bet"], 100);
        // Wrapping "win" in std::string compares the text; two plain char pointers would compare
        // addresses.
        EXPECT_EQ(res["win"], c.res == std::string("win") ? "h1" : "b2");
        EXPECT_EQ(gold(cookie, "h1"), c.gold);
        ASSERT_TRUE(play_until(1, "tp", olg::standin::ArenaMatches::kBackMs + 200));
        EXPECT_EQ(last(1, "tp")["why"], "rist_back");
        // h1 has to be back in town before the next case, or the bot's second challenge would be
        // refused.
        f.join(1, cookie, "h1", "city", 36, 17);
    }
}

TEST_F(BotChallengeTest, AYesToAChallengerWhoIsFightingNowTellsBothItFailed) {
    send(1, {{"t", "chal"}, {"id", hero_b}});
    // The fight starts after the challenge was sent, so what was checked then no longer holds. The
    // yes has to check the challenger again, and its failure is told to both links.
    ctl({{"fight", hero_a}});
    send(2, {{"t", "chalr"}, {"id", hero_a}, {"yes", 1}});
    EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "chal_no"}}));
    EXPECT_EQ(last(2, "err"), json({{"t", "err"}, {"e", "chal_no"}}));
    EXPECT_TRUE(f.sink.of_type(2, "tp").empty());
    // The challenge is gone: a second answer does nothing.
    f.sink.sent.clear();
    send(2, {{"t", "chalr"}, {"id", hero_a}, {"yes", 1}});
    EXPECT_TRUE(f.sink.sent.empty());
}

TEST_F(BotChallengeTest, ABotThatSaysYesStartsTheMatchWithoutABet) {
    ctl({{"bot_answer", "b1"}, {"chal", "yes"}});
    send(1, {{"t", "chal"}, {"id", "b1"}, {"bet", 0}});
    // The bot answers after a delay, not within the challenger's own request, so the teleport has
    // to be waited for.
    ASSERT_TRUE(play_until(1, "tp", olg::standin::Game::kBotAnswerMs + 200));
    EXPECT_EQ(last(1, "tp")["why"], "rist");
    arrive(1, hero_a);
    ASSERT_TRUE(fight_two_rounds(hero_a, "win"));
    EXPECT_EQ(last(1, "rres")["asis"], 1);
    EXPECT_EQ(last(1, "rres")["bet"], 0);
    EXPECT_TRUE(f.sink.of_type(1, "chal").size() == 1u) << "only \"sent\": a yes starts the match";
}

class WatchTest : public BotChallengeTest {
protected:
    // Two bots matched in the queue; the scene their "tp" named to a spectator on link 1.
    std::string watch_bots() {
        // Two bots fill a 1×1 by themselves, which leaves both heroes free to watch. Without a
        // "tp" the helper returns an empty scene.
        ctl({{"rq_bot", "b1"}, {"k", 1}});
        ctl({{"rq_bot", "b2"}, {"k", 1}});
        play(200);
        send(1, {{"t", "watch"}, {"on", 1}});
        return last(1, "tp").value("s", "");
    }
};

TEST_F(WatchTest, ASpectatorIsTakenToARunningMatchThrowsATomatoAndLeavesWhenItAsks) {
    send(1, {{"t", "watch"}, {"on", 1}});
    EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "watch_no"}})) << "no match runs";
    const std::string scene = watch_bots();
    const json tp = last(1, "tp");
    EXPECT_TRUE(std::regex_match(scene, std::regex("^ristalishche:[a-z0-9]{6}$"))) << tp.dump();
    EXPECT_EQ(tp["why"], "watch");
    EXPECT_TRUE(tp["arena"].is_string() && !tp["arena"].get<std::string>().empty());
    // The two ids are compared as a set, so the test does not depend on which bot got which side.
    const std::set<std::string> sides{tp["a"].value("id", ""), tp["b"].value("id", "")};
    EXPECT_EQ(sides, (std::set<std::string>{"b1", "b2"}));
    EXPECT_EQ(tp["a"]["name"], tp["a"]["id"] == "b1" ? "Бажен" : "Велислава");
    EXPECT_FALSE(tp.contains("ta"));

    arrive(1, hero_a);
    send(1, {{"t", "tom"}, {"id", "b1"}});
    EXPECT_EQ(last(1, "tom"), json({{"t", "tom"}, {"from", hero_a}, {"to", "b1"}, {"name", "Герой ivan"}}));
    // hero_a already stands on an arena, so the refusal comes from the place and not from a lack
    // of running matches.
    send(1, {{"t", "watch"}, {"on", 1}});
    EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "watch_no"}})) << "not from the arena";

    // Leaving uses the same way back as a fighter's: in front of the arena door, with the same
    // "why".
    send(1, {{"t", "watch"}, {"on", 0}});
    const json back = last(1, "tp");
    EXPECT_EQ(back["s"], "city");
    EXPECT_EQ(back["why"], "rist_back");
    EXPECT_NEAR(back.value("x", 0.0), 36.0, 0.01);  // 1.4 in front of the arena door at (36, 15.6)
    EXPECT_NEAR(back.value("y", 0.0), 17.0, 0.01);
    f.sink.sent.clear();
    send(1, {{"t", "watch"}, {"on", 0}});
    EXPECT_TRUE(f.sink.sent.empty()) << "leaving twice does nothing";
}

TEST_F(WatchTest, TheMatchsEndBringsItsSpectatorsBack) {
    const std::string scene = watch_bots();
    arrive(1, hero_a);
    // The count is taken after the teleport to the arena. A minute lets the bots finish the match,
    // and exactly one more "tp" must then have come.
    const size_t tps = count(1, "tp");
    play(60000);
    ASSERT_EQ(count(1, "tp"), tps + 1);
    EXPECT_EQ(last(1, "tp")["why"], "rist_back");
    EXPECT_TRUE(f.sink.of_type(1, "rres").empty()) << "the result is the fighters'";
}

TEST_F(WatchTest, ATeamMatchsSpectatorGetsBothTeamsAndTheFlagsAsTheyStand) {
    // "bots" adds to the bots already there: two from the set-up and two now give b1 to b4, enough
    // for a 2×2.
    ctl({{"bots", 2}, {"scene", "city"}});
    for (const char* b : {"b1", "b2", "b3", "b4"}) ctl({{"rq_bot", b}, {"k", 2}});
    play(200);
    send(1, {{"t", "watch"}, {"on", 1}});
    const json tp = last(1, "tp");
    ASSERT_EQ(tp.value("why", ""), "watch") << tp.dump();
    ASSERT_TRUE(tp["ta"].is_array() && tp["tb"].is_array()) << tp.dump();
    EXPECT_EQ(tp["ta"].size() + tp["tb"].size(), 4u);
    // In a team match "a" and "b" are still sent and hold the first member of each team.
    EXPECT_EQ(tp["a"], tp["ta"][0]);
    EXPECT_EQ(tp["b"], tp["tb"][0]);
    ASSERT_TRUE(tp["fl"].is_array()) << tp.dump();
    EXPECT_EQ(tp["fl"].size(), 2u);
}

TEST_F(WatchTest, OutOfTownInAFightOrInTheQueueNoOneWatches) {
    // A match is running throughout, so each refusal below must come from the hero's own state.
    ctl({{"rq_bot", "b1"}, {"k", 1}});
    ctl({{"rq_bot", "b2"}, {"k", 1}});
    play(200);
    // Queued for a 2×2, hero_b finds no partners and stays in the queue while asking to watch.
    send(2, {{"t", "rq"}, {"on", 1}, {"k", 2}});
    send(2, {{"t", "watch"}, {"on", 1}});
    EXPECT_EQ(last(2, "err"), json({{"t", "err"}, {"e", "watch_no"}}));
    ctl({{"fight", hero_a}});
    send(1, {{"t", "watch"}, {"on", 1}});
    EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "watch_no"}}));
    // The fight is ended before hero_a leaves town, so that the third refusal rests on the place
    // alone.
    ctl({{"fight_end", hero_a}, {"res", "win"}});
    f.join(1, cookie_a, hero_a, "land:les", 30, 30);
    send(1, {{"t", "watch"}, {"on", 1}});
    EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "watch_no"}}));
    EXPECT_TRUE(f.sink.of_type(1, "tp").empty());
    EXPECT_TRUE(f.sink.of_type(2, "tp").empty());
}

TEST_F(BotChallengeTest, ABotChallengesAHeroWithItsBetAndHearsTheAnswer) {
    // A bot may offer 500 to a hero who could not stake even 100: the bet is not measured against
    // the purse of the one challenged.
    EXPECT_EQ(ctl({{"bot_chal", "b1"}, {"hero", hero_a}, {"bet", 500}}), "");
    const json got = last(1, "chal");
    EXPECT_EQ(got["from"]["id"], "b1");
    EXPECT_EQ(got["from"]["name"], "Бажен");
    EXPECT_EQ(got["bet"], 500);
    send(1, {{"t", "chalr"}, {"id", "b1"}, {"yes", 0}});
    play(olg::standin::Game::kChalMs + 200);
    EXPECT_EQ(f.sink.of_type(1, "chal").size(), 1u) << "a declined challenge is never late";

    // An unknown bot is an error of the switch itself. The other three reach the rules for
    // challenges and come back with their code: no such hero, a stake of 75, and a bot challenging
    // itself.
    const std::pair<json, std::string> refused[] = {
        {{{"bot_chal", "b9"}, {"hero", hero_a}}, "\"bot_chal\" names no bot"},
        {{{"bot_chal", "b1"}, {"hero", "nobody"}}, "refused: chal_no"},
        {{{"bot_chal", "b1"}, {"hero", hero_a}, {"bet", 75}}, "refused: chal_no"},
        {{{"bot_chal", "b1"}, {"hero", "b1"}}, "refused: chal_no"},
    };
    for (const auto& [sw, error] : refused) EXPECT_EQ(ctl(sw), error) << sw.dump();
    EXPECT_EQ(f.sink.of_type(1, "chal").size(), 1u);
}

TEST_F(BotChallengeTest, ABotAnswersAHerosChallengeAsItIsSet) {
    // The refused value leaves b1 without a set answer, which the default "no" below depends on.
    EXPECT_EQ(ctl({{"bot_answer", "b1"}, {"chal", "maybe"}}), "\"chal\" must be \"yes\", \"no\" or \"none\"");
    EXPECT_EQ(ctl({{"bot_answer", "b9"}, {"chal", "no"}}), "\"bot_answer\" names no bot");

    // Unset, a bot declines after a moment.
    send(1, {{"t", "chal"}, {"id", "b1"}, {"bet", 0}});
    EXPECT_EQ(last(1, "chal"), json({{"t", "chal"}, {"st", "sent"}, {"to", {{"name", "Бажен"}}}}));
    play(olg::standin::Game::kBotAnswerMs + 200);
    EXPECT_EQ(last(1, "chal"), json({{"t", "chal"}, {"st", "no"}, {"to", {{"name", "Бажен"}}}}));

    // "none" keeps the bot silent, so the challenge runs its full time: still "sent" 500 ms before
    // the limit, "late" 500 ms after it.
    EXPECT_EQ(ctl({{"bot_answer", "b2"}, {"chal", "none"}}), "");
    send(1, {{"t", "chal"}, {"id", "b2"}});
    play(olg::standin::Game::kChalMs - 500);
    EXPECT_EQ(last(1, "chal")["st"], "sent");
    play(1000);
    EXPECT_EQ(last(1, "chal"), json({{"t", "chal"}, {"st", "late"}, {"to", {{"name", "Велислава"}}}}));
}

TEST(ArenaBetTest, TheLoserPaysWhatItCanAndTheWinnerGetsItLessTheFee) {
    struct Case {
        int64_t loser_gold, bet, paid, won;
    };
    // The loser pays the smaller of purse and bet, and the fee is a twentieth of that, cut to
    // whole gold. A paid 50 gives a fee of 2 and wins 48; a purse of 30 against a bet of 100 pays
    // 30, gives a fee of 1 and wins 29.
    const Case cases[] = {
        {250, 100, 100, 95}, {1000, 500, 500, 475}, {250, 50, 50, 48},  // the house takes whole gold
        {30, 100, 30, 29},   {0, 500, 0, 0},        {250, 0, 0, 0},
        {-1, 500, 500, 475},  // a bot's purse never runs dry
    };
    for (const Case& c : cases) {
        const olg::standin::BetMove m = olg::standin::settle_bet(c.loser_gold, c.bet);
        EXPECT_EQ(m.paid, c.paid) << c.loser_gold << " " << c.bet;
        EXPECT_EQ(m.won, c.won) << c.loser_gold << " " << c.bet;
    }
}

}  // namespace
