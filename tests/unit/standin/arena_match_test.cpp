// The stand-in's arena queue and matches over the world link: queue states and refusals, a
// ranked match between two heroes round by round, a hero against a queued bot, a team match
// with bots, one address, a match that runs too long and a side that leaves.
#include <regex>

#include "game_fixture.h"

namespace {

using nlohmann::json;
using olg::standin::ArenaMatches;
using olg::standin::LinkId;

class ArenaMatchTest : public TwoHeroesInTownTest {
protected:
    void rq(LinkId link, const json& m) {
        json msg = m;
        msg["t"] = "rq";
        send(link, msg);
    }
    // control() can return true for a known switch with a bad value and put the reason in error,
    // so both are checked. A failed ASSERT here ends ctl() and not the calling test.
    void ctl(const json& sw) {
        std::string error;
        ASSERT_TRUE(f.game->control(sw, error));
        ASSERT_EQ(error, "") << sw.dump();
    }
    // A one-against-one match of the two heroes, both on the arena, its first round counting down.
    std::string match_two_heroes() {
        // The order of the two requests fixes the sides: hero_a queues first and becomes side a,
        // which the expected "duel" and score rely on.
        rq(1, {{"on", 1}, {"k", 1}, {"duo", 0}});
        rq(2, {{"on", 1}, {"k", 1}, {"duo", 0}});
        play(100);
        // Both must arrive, since the countdown does not start while one side is still on its way.
        const std::string scene = arrive(1, hero_a);
        arrive(2, hero_b);
        play(100);
        return scene;
    }
    // The hero queued for a 2×2 behind three bots, on the arena with its first bout begun.
    void team_match_with_bots_fighting() {
        ctl({{"bots", 3}, {"scene", "city"}});
        // The bots queue before the hero, so b1 and b2 form side a, and b3 and the hero side b.
        // Second meets second, which makes b2 the hero's first foe. Changing this order changes
        // the opponents the tests expect.
        for (const char* b : {"b1", "b2", "b3"}) ctl({{"rq_bot", b}, {"k", 2}});
        rq(1, {{"on", 1}, {"k", 2}});
        play(100);
        arrive(1, hero_a);
        // An ASSERT in a helper returns from the helper alone, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop when no bout begins.
        ASSERT_TRUE(play_until(1, "duel", ArenaMatches::kCountMs + 300));
    }
};

TEST_F(ArenaMatchTest, TheQueueIsJoinedAndLeftAndTheVenueSaysSo) {
    // Reads the queue state a second way, over HTTP, so that the venue's note is held against what
    // the link was told. A group without a note reads as "".
    const auto arena_note = [&] {
        const json v = f.body(f.get("/api/venue/view?charId=" + hero_a + "&v=arena", cookie_a));
        return v["venue"]["groups"][0].value("note", "");
    };
    rq(1, {{"on", 1}, {"k", 1}, {"duo", 0}});
    // "n" counts the asker too: 1 for a lone hero here, 2 for the second hero to queue below.
    EXPECT_EQ(last(1, "rq"), json({{"t", "rq"}, {"st", "q"}, {"k", 1}, {"duo", 0}, {"n", 1}}));
    EXPECT_EQ(arena_note(), "вы в очереди");
    rq(1, {{"on", 1}, {"k", 1}});  // a second "rq" leaves
    EXPECT_EQ(last(1, "rq"), json({{"t", "rq"}, {"st", "off"}}));
    EXPECT_EQ(arena_note(), "вне очереди");

    // Two heroes cannot fill a 2×2, which takes four, so both stay queued and the states can be
    // read without a match starting.
    rq(1, {{"on", 1}, {"k", 2}, {"duo", 0}});
    rq(2, {{"on", 1}, {"k", 2}, {"duo", 0}});
    EXPECT_EQ(last(2, "rq"), json({{"t", "rq"}, {"st", "q"}, {"k", 2}, {"duo", 0}, {"n", 2}}));
    rq(1, {{"on", 0}});
    EXPECT_EQ(last(1, "rq"), json({{"t", "rq"}, {"st", "off"}}));
    play(500);
    EXPECT_EQ(count(2, "tp"), 0u);
}

TEST_F(ArenaMatchTest, AHeroWhoLeavesTownLeavesTheQueueAndIsToldSo) {
    rq(1, {{"on", 1}, {"k", 1}});
    f.join(1, cookie_a, hero_a, "land:les", 30, 30);
    play(100);
    EXPECT_EQ(last(1, "rq"), json({{"t", "rq"}, {"st", "off"}}));
    // hero_b asks for the same 1×1. Had hero_a kept a place, the two would be paired and "tp"
    // sent; no teleport and an "n" of 1 show the place was freed.
    rq(2, {{"on", 1}, {"k", 1}});
    play(200);
    EXPECT_EQ(count(2, "tp"), 0u);
    EXPECT_EQ(last(2, "rq").value("n", 0), 1);
}

TEST_F(ArenaMatchTest, APairInOnePartyQueuesTogether) {
    ctl({{"party", {hero_a, hero_b}}});
    // One request with "duo" queues both party members, so the mate's link hears the same state
    // without having asked.
    rq(1, {{"on", 1}, {"k", 2}, {"duo", 1}});
    for (LinkId link : {1, 2}) {
        EXPECT_EQ(last(link, "rq"), json({{"t", "rq"}, {"st", "q"}, {"k", 2}, {"duo", 1}, {"n", 2}})) << link;
    }
    // The mate who did not ask may also leave, and that takes the whole pair out: link 1 is told
    // "off" though link 2 sent the request.
    rq(2, {{"on", 0}});
    EXPECT_EQ(last(1, "rq"), json({{"t", "rq"}, {"st", "off"}}));
}

TEST_F(ArenaMatchTest, BadQueueRequestsAreRefusedAndQueueNobody) {
    // These cover a size outside 1 and 2, wrong types, a missing "on", and 1e300, a valid JSON
    // number that no integer type can hold and so must be refused before any conversion.
    const json cases[] = {
        {{"on", 1}, {"k", 3}},       {{"on", 1}, {"k", "1"}},   {{"on", 1}, {"k", nullptr}},
        {{"on", "1"}, {"k", 1}},     {{"k", 1}},                {{"on", 1}, {"k", 1e300}},
        {{"on", 1}, {"k", 1}, {"duo", "x"}},
    };
    for (const json& m : cases) {
        rq(1, m);
        EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "rq_no"}})) << m.dump();
    }
    // Joining the queue would have sent an "rq" state, so a count of zero covers all the cases
    // above at once.
    EXPECT_EQ(count(1, "rq"), 0u);
    // Duo without a party mate in town.
    rq(1, {{"on", 1}, {"k", 2}, {"duo", 1}});
    // A malformed request got the bare code; a well-formed one that cannot be met also carries a
    // "why" text, hence the check by field instead of by whole message.
    EXPECT_EQ(last(1, "err").value("e", ""), "rq_no");
    EXPECT_FALSE(last(1, "err").value("why", "").empty());
    EXPECT_EQ(count(1, "rq"), 0u);
}

TEST_F(ArenaMatchTest, OutOfTownOrInAFightTheQueueRefuses) {
    // The wrong place has a code of its own, "rq_scene", while a fight gives the general "rq_no"
    // with its reason in "why".
    f.join(1, cookie_a, hero_a, "land:les", 30, 30);
    rq(1, {{"on", 1}, {"k", 1}});
    EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "rq_scene"}}));
    ctl({{"fight", hero_b}});
    rq(2, {{"on", 1}, {"k", 1}});
    EXPECT_EQ(last(2, "err").value("e", ""), "rq_no");
    EXPECT_EQ(last(2, "err").value("why", ""), "Сначала закончите бой");
    EXPECT_EQ(count(2, "rq"), 0u);
}

TEST_F(ArenaMatchTest, TwoHeroesPlayARankedMatchRoundByRoundAndGoBackToTown) {
    rq(1, {{"on", 1}, {"k", 1}, {"duo", 0}});
    rq(2, {{"on", 1}, {"k", 1}, {"duo", 0}});
    play(100);
    EXPECT_EQ(last(1, "rq"), json({{"t", "rq"}, {"st", "match"}, {"k", 1}, {"vs", {{"name", "Герой petr"}}}}));
    const json tp = last(1, "tp");
    // The scene's suffix differs from match to match, so its shape is checked here, and below that
    // both heroes are sent to the same one.
    EXPECT_TRUE(std::regex_match(tp.value("s", ""), std::regex("^ristalishche:[a-z0-9]{6}$"))) << tp.dump();
    EXPECT_EQ(tp["why"], "rist");
    EXPECT_EQ(tp["vs"]["name"], "Герой petr");
    EXPECT_FALSE(tp.contains("ta"));
    EXPECT_EQ(last(2, "tp")["s"], tp["s"]);
    // This first "rmatch" only introduces the sides. The one with "st", "rd" and "ms" follows when
    // both have arrived.
    EXPECT_EQ(last(1, "rmatch"), json({{"t", "rmatch"}, {"a", {{"id", hero_a}, {"name", "Герой ivan"}}},
                                       {"b", {{"id", hero_b}, {"name", "Герой petr"}}}}));
    // In the queue again while in the match: refused.
    rq(1, {{"on", 1}, {"k", 1}});
    // Joining and leaving are refused with different codes during a match: "rq_busy" for on 1,
    // "rist_busy" for on 0.
    EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "rq_busy"}}));
    rq(1, {{"on", 0}});
    EXPECT_EQ(last(1, "err"), json({{"t", "err"}, {"e", "rist_busy"}}));

    arrive(1, hero_a);
    play(200);
    EXPECT_EQ(count(1, "rmatch"), 1u) << "the count waits for both sides";
    arrive(2, hero_b);
    play(100);
    json c = last(1, "rmatch");
    EXPECT_EQ(c.value("st", ""), "count");
    EXPECT_EQ(c.value("rd", 0), 1);
    EXPECT_EQ(c.value("ms", 0), ArenaMatches::kCountMs);

    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(play_until(1, "duel", ArenaMatches::kCountMs + 200)) << round;
        EXPECT_EQ(last(2, "duel"), json({{"t", "duel"}, {"a", hero_a}, {"d", hero_b}, {"on", 1}, {"rist", 1},
                                         {"by", "Герой ivan"}}));
        EXPECT_EQ(last(2, "fv")["view"]["kind"], "duel");
        EXPECT_EQ(last(1, "fv")["view"]["kind"], "duel");
        // "res" is the result for the hero named in "fight_end", so "win" gives the round to
        // hero_b, and the score goes {0, 1}, then {0, 2}.
        ctl({{"fight_end", hero_b}, {"res", "win"}});
        ASSERT_TRUE(play_until(1, "round", 300)) << round;
        EXPECT_EQ(last(1, "round"), json({{"t", "round"}, {"sc", {0, round}}, {"ms", ArenaMatches::kPauseMs},
                                          {"n", round}, {"a", {{"id", hero_a}}}, {"win", hero_b}}));
        EXPECT_TRUE(f.sink.of_type(1, "duelr").empty()) << "a bout is no duel on the road";
        // A countdown follows the first round only. The second win decides the match, and after
        // the pause comes "rres" instead.
        if (round == 1) {
            ASSERT_TRUE(play_until(1, "rmatch", ArenaMatches::kPauseMs + 200));
            EXPECT_EQ(last(1, "rmatch").value("rd", 0), 2);
        }
    }
    ASSERT_TRUE(play_until(2, "rres", ArenaMatches::kPauseMs + 200));
    const json res = last(2, "rres");
    EXPECT_EQ(res["win"], hero_b);
    EXPECT_EQ(res["sc"], json({0, 2}));
    // Both start at 1000 and the same 16 points change hands: 1000 - 16 = 984 and 1000 + 16 =
    // 1016.
    EXPECT_EQ(res["a"], json({{"id", hero_a}, {"d", -16}, {"rating", 984}}));
    EXPECT_EQ(res["b"], json({{"id", hero_b}, {"d", 16}, {"rating", 1016}}));
    EXPECT_FALSE(res.contains("same"));
    EXPECT_EQ(last(1, "rres"), res);

    ASSERT_TRUE(play_until(1, "tp", ArenaMatches::kBackMs + 200));
    const json back = last(1, "tp");
    EXPECT_EQ(back["s"], "city");
    EXPECT_EQ(back["why"], "rist_back");
    EXPECT_NEAR(back.value("x", 0.0), 36.0, 0.01);  // 1.4 in front of the arena door at (36, 15.6)
    EXPECT_NEAR(back.value("y", 0.0), 17.0, 0.01);
    // Ratings are kept with the hero.
    const json saved = f.game->save();
    bool found = false;
    for (const json& h : saved["heroes"]["heroes"]) {
        // Comparing the whole object also shows that this match stored no rating under a second
        // key.
        if (h["id"] == hero_b) found = h["arena"] == json({{"1", 1016}});
    }
    EXPECT_TRUE(found);
    // Back in town the queue is open again.
    f.join(1, cookie_a, hero_a, "city", 36, 17);
    rq(1, {{"on", 1}, {"k", 1}});
    EXPECT_EQ(last(1, "rq").value("st", ""), "q");
}

TEST_F(ArenaMatchTest, HeroesOnOneAddressKeepTheirRatings) {
    // The addresses are set before the match is made. The win still counts, but the result is
    // marked "same" and both changes stay out: "d" is 0 and the rating 1000.
    f.sink.addresses[1] = "10.0.0.7";
    f.sink.addresses[2] = "10.0.0.7";
    match_two_heroes();
    for (int round = 0; round < 2; ++round) {
        // The limit covers a pause and a countdown, so one wait serves the first bout and the one
        // after a finished round.
        ASSERT_TRUE(play_until(1, "duel", ArenaMatches::kCountMs + ArenaMatches::kPauseMs + 400));
        ctl({{"fight_end", hero_a}, {"res", "win"}});
        ASSERT_TRUE(play_until(1, "round", 300));
    }
    ASSERT_TRUE(play_until(1, "rres", ArenaMatches::kPauseMs + 200));
    const json res = last(1, "rres");
    EXPECT_EQ(res["win"], hero_a);
    EXPECT_EQ(res["same"], 1);
    EXPECT_EQ(res["a"], json({{"id", hero_a}, {"d", 0}, {"rating", 1000}}));
}

TEST_F(ArenaMatchTest, AQueuedBotIsMatchedLikeAHeroAndComesBackToTown) {
    ctl({{"bots", 1}, {"scene", "city"}});
    // With an address on the hero's side alone, a missing "same" in the result shows that having
    // no address is not taken for a match.
    f.sink.addresses[1] = "10.0.0.7";
    ctl({{"rq_bot", "b1"}, {"k", 1}});
    rq(1, {{"on", 1}, {"k", 1}});
    play(100);
    EXPECT_EQ(last(1, "rq")["vs"]["name"], "Бажен");
    const std::string scene = arrive(1, hero_a);
    // The bot stands on the arena already.
    const json arena_room = last(1, "room");
    bool bot_there = false;
    for (const json& p : arena_room["who"]) bot_there = bot_there || p.value("id", "") == "b1";
    EXPECT_TRUE(bot_there);
    ASSERT_TRUE(play_until(1, "duel", ArenaMatches::kCountMs + 300));
    // The bot queued first and holds side a, as the hero's place under "b" in "rres" shows, yet
    // the bout names the hero as "a" and the bot as "d".
    EXPECT_EQ(last(1, "duel"), json({{"t", "duel"}, {"a", hero_a}, {"d", "b1"}, {"on", 1}, {"rist", 1},
                                     {"by", "Герой ivan"}}));
    ASSERT_TRUE(last(1, "fv")["view"].is_object());
    EXPECT_EQ(last(1, "fv")["view"]["kind"], "duel");
    for (int round = 0; round < 2; ++round) {
        // The first bout has already been waited for above, so only the second round waits for a
        // new one.
        if (round > 0) {
            ASSERT_TRUE(play_until(1, "duel", ArenaMatches::kCountMs + ArenaMatches::kPauseMs + 400));
        }
        ctl({{"fight_end", hero_a}, {"res", "win"}});
        ASSERT_TRUE(play_until(1, "round", 300));
        EXPECT_EQ(last(1, "round")["win"], hero_a);
        EXPECT_EQ(last(1, "duel").value("on", -1), 0) << "the room hears the bout against the bot end";
    }
    ASSERT_TRUE(play_until(1, "rres", ArenaMatches::kPauseMs + 200));
    EXPECT_FALSE(last(1, "rres").contains("same")) << "a bot has no address";
    EXPECT_EQ(last(1, "rres")["b"], json({{"id", hero_a}, {"d", 16}, {"rating", 1016}}));
    ASSERT_TRUE(play_until(1, "tp", ArenaMatches::kBackMs + 200));
    f.join(1, cookie_a, hero_a, "city", 36, 17);
    const json town_room = last(1, "room");
    bool bot_home = false;
    for (const json& p : town_room["who"]) bot_home = bot_home || p.value("id", "") == "b1";
    EXPECT_TRUE(bot_home);
    EXPECT_NE(town_room["scene"], scene);
}

TEST_F(ArenaMatchTest, ABotThatLeavesTheWorldMidMatchLosesIt) {
    ASSERT_NO_FATAL_FAILURE(team_match_with_bots_fighting());
    // b1 and b2 are the whole of side a. With both gone, team 1 wins without finishing a round,
    // and "win" names the first of the winners, b3, not the hero.
    ctl({{"bot", "b1"}, {"do", "leave"}});
    ctl({{"bot", "b2"}, {"do", "leave"}});
    play(200);
    const json res = last(1, "rres");
    EXPECT_EQ(res["wt"], 1);
    EXPECT_EQ(res["win"], "b3");
    ASSERT_TRUE(play_until(1, "tp", ArenaMatches::kBackMs + 200));
    EXPECT_EQ(last(1, "tp")["why"], "rist_back");
}

TEST_F(ArenaMatchTest, ATeamMatchWithBotsTellsTheKnockedOutAndTheTeamsRatings) {
    ctl({{"bots", 3}, {"scene", "city"}});
    for (const char* b : {"b1", "b2", "b3"}) ctl({{"rq_bot", b}, {"k", 2}});
    rq(1, {{"on", 1}, {"k", 2}, {"duo", 0}});
    play(100);
    const json tp = last(1, "tp");
    ASSERT_EQ(tp.value("why", ""), "rist");
    ASSERT_TRUE(tp["ta"].is_array() && tp["tb"].is_array());
    // Queue order: b1 and b2 on side a, b3 and the hero on side b.
    EXPECT_EQ(tp["ta"], json({{{"id", "b1"}, {"name", "Бажен"}}, {{"id", "b2"}, {"name", "Велислава"}}}));
    EXPECT_EQ(tp["tb"][1]["id"], hero_a);
    EXPECT_EQ(tp["vs"]["name"], "Бажен и Велислава");
    EXPECT_EQ(last(1, "rq"), json({{"t", "rq"}, {"st", "match"}, {"k", 2}, {"vs", {{"name", "Бажен и Велислава"}}}}));
    arrive(1, hero_a);
    play(100);
    EXPECT_TRUE(last(1, "rmatch").contains("ta"));
    // The hero meets b2 (second against second), the bots b1 and b3 settle theirs by power.
    ASSERT_TRUE(play_until(1, "duel", ArenaMatches::kCountMs + 300));
    EXPECT_EQ(last(1, "duel")["d"], "b2");
    ctl({{"fight_end", hero_a}, {"res", "lose"}});
    play(200);
    EXPECT_EQ(last(1, "rdown"), json({{"t", "rdown"}, {"id", hero_a}}));
    // The hero is out, but b3 still stands, so the round lasts until the bots' own bout ends. b1
    // wins it and side a takes the round.
    ASSERT_TRUE(play_until(1, "round", ArenaMatches::kBotBoutMs + 300));
    const json r = last(1, "round");
    EXPECT_EQ(r["wt"], 0);
    EXPECT_EQ(r["sc"], json({1, 0}));
    // "why" is sent for a round won by a flag; a round won by knock-outs has none.
    EXPECT_FALSE(r.contains("why"));
    EXPECT_TRUE(r.contains("ta"));
    EXPECT_EQ(f.sink.of_type(1, "rdown").size(), 2u);  // the hero and b3

    ASSERT_TRUE(play_until(1, "duel", ArenaMatches::kPauseMs + ArenaMatches::kCountMs + 300));
    ctl({{"fight_end", hero_a}, {"res", "lose"}});
    // The wait spans the bots' bout, the pause after the round and a margin, as the hero's loss
    // alone does not end the round.
    ASSERT_TRUE(play_until(1, "rres", ArenaMatches::kBotBoutMs + ArenaMatches::kPauseMs + 600));
    const json res = last(1, "rres");
    EXPECT_EQ(res["team"], 1);
    EXPECT_EQ(res["wt"], 0);
    EXPECT_EQ(res["win"], "b1");
    EXPECT_EQ(res["sc"], json({2, 0}));
    // Ratings of a team match are listed by hero id, and each member moves by the full 16, not by
    // a share of it.
    EXPECT_EQ(res["hs"][hero_a], json({{"d", -16}, {"rating", 984}}));
    EXPECT_EQ(res["hs"]["b1"], json({{"d", 16}, {"rating", 1016}}));
    ASSERT_TRUE(play_until(1, "tp", ArenaMatches::kBackMs + 200));
    EXPECT_EQ(last(1, "tp")["why"], "rist_back");
}

TEST_F(ArenaMatchTest, InATeamMatchAWinnerMeetsTheNextStandingFoeAndTheLastStandingTakesTheRound) {
    ASSERT_NO_FATAL_FAILURE(team_match_with_bots_fighting());
    EXPECT_EQ(last(1, "duel")["d"], "b2");
    ctl({{"fight_end", hero_a}, {"res", "win"}});
    play(200);
    EXPECT_EQ(last(1, "rdown"), json({{"t", "rdown"}, {"id", "b2"}}));
    // b1 beats b3 (equal power: side a) and then meets the hero, who is still standing.
    ASSERT_TRUE(play_until(1, "rdown", ArenaMatches::kBotBoutMs + 300));
    EXPECT_EQ(last(1, "rdown")["id"], "b3");
    play(100);
    const json next = last(1, "duel");
    EXPECT_EQ(next.value("d", ""), "b1");
    EXPECT_EQ(next.value("on", 0), 1);
    // One fighter stands on each side, b1 and the hero, so the round must still be open.
    EXPECT_EQ(count(1, "round"), 0u);
    ctl({{"fight_end", hero_a}, {"res", "win"}});
    ASSERT_TRUE(play_until(1, "round", 300));
    EXPECT_EQ(last(1, "round")["wt"], 1);
    EXPECT_EQ(last(1, "round")["sc"], json({0, 1}));
}

TEST_F(ArenaMatchTest, AMatchThatRunsTooLongIsADrawAndASideThatLeavesLosesIt) {
    match_two_heroes();
    ASSERT_TRUE(play_until(1, "duel", ArenaMatches::kCountMs + 300));
    // Jumps over the limit in one step, in the middle of a bout, so a single pulse has to end the
    // match.
    f.clock.advance_ms(ArenaMatches::kMatchMaxMs + 1000);
    f.game->pulse();
    const json draw = last(1, "rres");
    EXPECT_EQ(draw.value("draw", 0), 1);
    // The fallback "?" tells a missing "win" from the empty one that a draw sends.
    EXPECT_EQ(draw.value("win", "?"), "");
    EXPECT_EQ(draw["a"]["d"], 0);

    ASSERT_TRUE(play_until(1, "tp", ArenaMatches::kBackMs + 200));
    // The teleport alone does not put the heroes in town; each client must join the scene before
    // it may queue again.
    f.join(1, cookie_a, hero_a, "city", 36, 17);
    f.join(2, cookie_b, hero_b, "city", 36, 18);
    rq(1, {{"on", 1}, {"k", 1}});
    rq(2, {{"on", 1}, {"k", 1}});
    play(100);
    arrive(1, hero_a);
    arrive(2, hero_b);
    play(100);
    // Closing the link during the countdown counts as leaving: hero_a wins with the score still
    // {0, 0}.
    f.game->link_closed(2);
    play(100);
    const json res = last(1, "rres");
    EXPECT_EQ(res["win"], hero_a);
    EXPECT_EQ(res["sc"], json({0, 0}));
}

}  // namespace
