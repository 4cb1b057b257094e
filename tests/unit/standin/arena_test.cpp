// The stand-in's arena messages between two heroes in town: tomatoes relayed, challenges sent,
// declined, left unanswered and refused; challenges to and from bots, and the bet's settlement.
#include "game_fixture.h"
#include "tools/standin/arena_bet.h"

namespace {

using nlohmann::json;

class ArenaLinkTest : public TwoHeroesTest {
protected:
    void SetUp() override {
        TwoHeroesTest::SetUp();
        f.join(1, cookie_a, hero_a, "city", 30, 50);
        f.join(2, cookie_b, hero_b, "city", 33, 50);
    }
};

TEST_F(ArenaLinkTest, ATomatoIsRelayedToEveryoneInTheScene) {
    send(1, {{"t", "tom"}, {"id", hero_b}});
    for (olg::standin::LinkId link : {1, 2}) {
        EXPECT_EQ(last(link, "tom"), json({{"t", "tom"}, {"from", hero_a}, {"to", hero_b}, {"name", "Герой ivan"}}))
            << link;
    }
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

    send(2, {{"t", "chalr"}, {"id", hero_a}, {"yes", 0}});
    EXPECT_EQ(last(1, "chal"), json({{"t", "chal"}, {"st", "no"}, {"to", {{"name", "Герой petr"}}}}));
    // An answer to no open challenge changes nothing.
    send(2, {{"t", "chalr"}, {"id", hero_a}, {"yes", 0}});
    EXPECT_EQ(f.sink.of_type(1, "chal").size(), 2u);

    send(1, {{"t", "chal"}, {"id", hero_b}});
    play(olg::standin::Game::kChalMs - 200);
    EXPECT_EQ(f.sink.of_type(1, "chal").size(), 3u);
    play(400);
    EXPECT_EQ(last(1, "chal"), json({{"t", "chal"}, {"st", "late"}, {"to", {{"name", "Герой petr"}}}}));
}

TEST_F(ArenaLinkTest, AChallengeToNobodyToOneselfOrWithAnOddBetIsRefused) {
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
    const json cases[] = {
        {{"t", "chal"}},
        {{"t", "chal"}, {"id", hero_b}, {"bet", "50"}},
        {{"t", "chal"}, {"id", hero_b}, {"bet", 4294967346LL}},  // 50 once cut to 32 bits
        {{"t", "chal"}, {"id", hero_b}, {"bet", 100}},           // more than the challenger has
    };
    for (const json& m : cases) {
        f.sink.sent.clear();
        send(1, m);
        EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "chal_no"}})) << m.dump();
        EXPECT_TRUE(f.sink.of_type(2, "chal").empty()) << m.dump();
    }
    f.join(1, cookie_a, hero_a, "land:les", 30, 30);
    f.join(2, cookie_b, hero_b, "land:les", 31, 30);
    f.sink.sent.clear();
    send(1, {{"t", "chal"}, {"id", hero_b}});
    EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "chal_no"}}));
    EXPECT_TRUE(f.sink.of_type(2, "chal").empty());
}

class BotChallengeTest : public ArenaLinkTest {
protected:
    void SetUp() override {
        ArenaLinkTest::SetUp();
        ctl({{"bots", 2}, {"scene", "city"}});
    }
    std::string ctl(const json& sw) {
        std::string error;
        EXPECT_TRUE(f.game->control(sw, error)) << sw.dump();
        return error;
    }
};

TEST_F(BotChallengeTest, ABotChallengesAHeroWithItsBetAndHearsTheAnswer) {
    EXPECT_EQ(ctl({{"bot_chal", "b1"}, {"hero", hero_a}, {"bet", 500}}), "");
    const json got = last(1, "chal");
    EXPECT_EQ(got["from"]["id"], "b1");
    EXPECT_EQ(got["from"]["name"], "Бажен");
    EXPECT_EQ(got["bet"], 500);
    send(1, {{"t", "chalr"}, {"id", "b1"}, {"yes", 0}});
    play(olg::standin::Game::kChalMs + 200);
    EXPECT_EQ(f.sink.of_type(1, "chal").size(), 1u) << "a declined challenge is never late";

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
    EXPECT_EQ(ctl({{"bot_answer", "b1"}, {"chal", "maybe"}}), "\"chal\" must be \"yes\", \"no\" or \"none\"");
    EXPECT_EQ(ctl({{"bot_answer", "b9"}, {"chal", "no"}}), "\"bot_answer\" names no bot");

    // Unset, a bot declines after a moment.
    send(1, {{"t", "chal"}, {"id", "b1"}, {"bet", 0}});
    EXPECT_EQ(last(1, "chal"), json({{"t", "chal"}, {"st", "sent"}, {"to", {{"name", "Бажен"}}}}));
    play(olg::standin::Game::kBotAnswerMs + 200);
    EXPECT_EQ(last(1, "chal"), json({{"t", "chal"}, {"st", "no"}, {"to", {{"name", "Бажен"}}}}));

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
