// The stand-in's arena messages between two heroes in town: tomatoes relayed, challenges sent,
// declined, left unanswered and refused.
#include "game_fixture.h"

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

}  // namespace
