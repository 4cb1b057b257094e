// The stand-in's crowd: bot heroes, parties and loot bags, over the world link without sockets.
#include <gtest/gtest.h>

#include <set>

#include "tests/unit/standin/game_fixture.h"

using nlohmann::json;

namespace {

class CrowdTest : public TwoHeroesTest {
protected:
    // The returned text is the switch's error, empty when it was carried out. The game's own
    // return value is a separate matter: it must be true even where a test expects an error, as
    // with the unknown bot "b9".
    std::string control(const json& sw) {
        std::string error;
        EXPECT_TRUE(f.game->control(sw, error)) << sw.dump();
        return error;
    }
    // The hero's record in the newest "room" the link got.
    json listed(olg::standin::LinkId link, const std::string& id) {
        const json room = last(link, "room");
        for (const json& p : room["who"]) {
            if (p["id"] == id) return p;
        }
        // A null value means the hero is not listed, and callers test for it with is_null.
        return json();
    }
};

TEST_F(CrowdTest, BotsAreListedWithVariedLooksAndWalkInPsBatchesByShortNumber) {
    EXPECT_EQ(control({{"bots", 6}}), "");
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    std::set<std::string> bodies;
    int ranked = 0, lined = 0;
    // Bot ids count from "b1" and their short numbers from 1001, so "b6" has n 1006.
    for (int i = 1; i <= 6; ++i) {
        const json p = listed(1, "b" + std::to_string(i));
        ASSERT_TRUE(p.is_object()) << i;
        EXPECT_EQ(p["n"], 1000 + i);
        bodies.insert(p["w"].value("bd", ""));
        ranked += p["nc"].get<int>() > 0;
        lined += !p["nk"].get<std::string>().empty();
    }
    // Looks are checked by lower bounds: six bots must show at least five different bodies, and at
    // least two each must have a positive "nc" and a non-empty "nk".
    EXPECT_GE(bodies.size(), 5u);
    EXPECT_GE(ranked, 2);
    EXPECT_GE(lined, 2);
    play(1000);
    const auto batches = f.sink.of_type(1, "ps");
    ASSERT_GE(batches.size(), 5u);
    // One batch carries all six bots, four values for each, instead of one message per bot.
    EXPECT_EQ(batches.back()["p"].size(), 6u);
    EXPECT_EQ(batches.back()["p"][0].size(), 4u);
    EXPECT_TRUE(f.sink.of_type(1, "pos").empty());  // bots never send "pos"
}

TEST_F(CrowdTest, AStaleBotStaysListedStillALeavingOneSaysOutAndADroppedOneJustGoes) {
    control({{"bots", 3}});
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    EXPECT_EQ(control({{"bot", "b1"}, {"do", "stale"}}), "");
    EXPECT_EQ(control({{"bot", "b2"}, {"do", "leave"}}), "");
    EXPECT_EQ(control({{"bot", "b3"}, {"do", "drop"}}), "");
    EXPECT_EQ(last(1, "out")["id"], "b2");
    // Exactly one "out" for three actions: "b2" left with a message, while "b3" was dropped and
    // "b1" went stale without one.
    EXPECT_EQ(f.sink.of_type(1, "out").size(), 1u);
    // Forgets the batches sent while the bots still walked, so the loop below sees only those that
    // follow the three actions.
    f.sink.sent.clear();
    play(500);
    for (const json& ps : f.sink.of_type(1, "ps")) EXPECT_TRUE(ps["p"].empty()) << ps.dump();
    // Joining again on a new link brings a fresh "room", made after the bots changed. It shows who
    // is still listed, which the batches cannot tell for a bot that stands still.
    f.game->link_closed(1);
    f.join(3, cookie_a, hero_a, "city", 32, 50);
    EXPECT_TRUE(listed(3, "b1").is_object());
    EXPECT_TRUE(listed(3, "b2").is_null());
    EXPECT_TRUE(listed(3, "b3").is_null());
    EXPECT_NE(control({{"bot", "b9"}, {"do", "say"}}), "");
}

TEST_F(CrowdTest, BotsOnALandFightTheMonstersNearThemToDeath) {
    // The bot is put on the same land the hero joins below, since the hero's link is where the
    // "mon" messages are read.
    control({{"bots", 1}, {"scene", "land:les"}});
    f.join(1, cookie_a, hero_a, "land:les", 32, 6);
    play(60000);
    bool fought = false, killed = false;
    for (const json& m : f.sink.of_type(1, "mon")) {
        for (const json& s : m["m"]) {
            // Index 4 of a monster's record is its state. State 4 with "b1" at index 5 and a value
            // below 100 at index 6 counts as fighting the bot, state 5 as killed. The two may come
            // from different messages.
            if (s[4] == 4 && s[5] == "b1" && s[6].get<int>() < 100) fought = true;
            if (s[4] == 5) killed = true;
        }
    }
    EXPECT_TRUE(fought);
    EXPECT_TRUE(killed);
}

TEST_F(CrowdTest, AnInvitationAnsweredYesMakesAPartyEveryMemberHears) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    f.join(2, cookie_b, hero_b, "land:les", 32, 6);
    send(1, {{"t", "pinv"}, {"id", hero_b}});
    EXPECT_EQ(last(2, "pinv")["from"], hero_a);
    EXPECT_EQ(last(1, "pinvd")["name"], "Герой petr");
    // Repeating the invitation with no time in between is refused as too soon, even though the
    // first is still unanswered.
    send(1, {{"t", "pinv"}, {"id", hero_b}});
    EXPECT_EQ(last(1, "err")["e"], "p_slow");
    send(2, {{"t", "pyes"}, {"id", hero_a}});
    const json party = last(1, "party");
    ASSERT_EQ(party["m"].size(), 2u);
    EXPECT_EQ(party["lead"], hero_a);
    // "gz" is copied from the message under test, so its value is not checked, while all other
    // fields must match exactly. The two members stand in different scenes, which does not keep
    // them from sharing a party.
    EXPECT_EQ(party["m"][1], json({{"id", hero_b}, {"name", "Герой petr"}, {"gz", party["m"][1]["gz"]}, {"on", 1}, {"s", "land:les"}}));
    EXPECT_EQ(last(2, "party"), party);
    // Lets time pass so that the next invitation is refused for membership, "p_in", and not for
    // haste, "p_slow".
    play(1100);
    send(1, {{"t", "pinv"}, {"id", hero_b}});
    EXPECT_EQ(last(1, "err")["e"], "p_in");
    // The first yes used the invitation up, so a second one finds nothing to accept.
    send(2, {{"t", "pyes"}, {"id", hero_a}});
    EXPECT_EQ(last(2, "err")["e"], "p_late");
    send(1, {{"t", "pinv"}, {"id", "h404"}});
    EXPECT_EQ(last(1, "err")["e"], "p_gone");
    send(1, {{"t", "pkick"}, {"id", hero_b}});
    EXPECT_EQ(last(2, "party"), json({{"t", "party"}, {"why", "kick"}}));
    // Removing one of two members leaves a party of one, which is dissolved: the kicked hero hears
    // "kick" and the remaining one "end".
    EXPECT_EQ(last(1, "party"), json({{"t", "party"}, {"why", "end"}}));
}

TEST_F(CrowdTest, TheSwitchesFormAPartyWithBotsAndABotInvitesOrDeclines) {
    control({{"bots", 2}});
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    EXPECT_EQ(control({{"bot", "b1"}, {"do", "invite"}, {"hero", hero_a}}), "");
    EXPECT_EQ(last(1, "pinv"), json({{"t", "pinv"}, {"from", "b1"}, {"name", "Бажен"}, {"gz", last(1, "pinv")["gz"]}}));
    // Gives "b2" an invitation to decline before the switch makes it say no.
    send(1, {{"t", "pinv"}, {"id", "b2"}});
    EXPECT_EQ(control({{"bot", "b2"}, {"do", "no"}, {"hero", hero_a}}), "");
    EXPECT_EQ(last(1, "pno")["name"], "Велислава");
    // The switch forms the party at once, with no invitations, and the lead need not be the first
    // id listed.
    EXPECT_EQ(control({{"party", {hero_a, "b1", "b2"}}, {"lead", "b1"}}), "");
    EXPECT_EQ(last(1, "party")["m"].size(), 3u);
    EXPECT_EQ(last(1, "party")["lead"], "b1");
    EXPECT_EQ(control({{"kick", hero_a}}), "");
    EXPECT_EQ(last(1, "party"), json({{"t", "party"}, {"why", "kick"}}));
    // A single hero is too few for a party.
    EXPECT_NE(control({{"party", {hero_a}}}), "");
}

TEST_F(CrowdTest, ABagForAHeroIsTakenItemByItemInReachAndTheRoomCarriesIt) {
    f.join(1, cookie_a, hero_a, "land:les", 30, 30);
    EXPECT_EQ(control({{"loot", hero_a}, {"x", 31}, {"y", 30}, {"items", {{{"tpl", "mech"}}, {{"tpl", "mech"}}}}}), "");
    const json bag = last(1, "loot")["b"];
    EXPECT_EQ(bag["who"], 1);
    ASSERT_EQ(bag["it"].size(), 2u);
    EXPECT_EQ(bag["it"][0]["can"], 1);
    EXPECT_EQ(bag["it"][0]["nm"], "Ратный меч");
    const int64_t id = bag["id"];
    // The arguments are a JSON array of the bag's id and the item's index, so {id, 1} asks for the
    // second item.
    const auto take = [&](json args) {
        return f.post("/api/act", {{"charId", hero_a}, {"action", "lootTakeGo"}, {"args", std::move(args)}}, cookie_a);
    };
    EXPECT_EQ(GameFixture::body(take({id + 7, 0})).value("error", ""), "no_bag");
    EXPECT_EQ(take({id, 0}).status, 200);
    EXPECT_EQ(GameFixture::body(take({id, 0})).value("error", ""), "taken");
    // Moves the hero to x 40, nine away from the bag at x 31. Item 1 is still untaken, so the
    // refusal can only be about distance.
    send(1, {{"t", "pos"}, {"x", 40}, {"y", 30}, {"r", 0}});
    EXPECT_EQ(GameFixture::body(take({id, 1})).value("error", ""), "far");
    // The second hero joins right on the bag's spot, so its refusal is about ownership and not
    // reach. Its room still lists the bag, with "who" and "can" at 0.
    f.join(2, cookie_b, hero_b, "land:les", 31, 30);
    EXPECT_EQ(GameFixture::body(f.post("/api/act", {{"charId", hero_b}, {"action", "lootTakeGo"}, {"args", {id, 1}}}, cookie_b))
                  .value("error", ""),
              "not_yours");
    const json b_room = last(2, "room")["loot"];
    ASSERT_EQ(b_room.size(), 1u);
    EXPECT_EQ(b_room[0]["who"], 0);
    EXPECT_EQ(b_room[0]["it"][1]["can"], 0);
    send(1, {{"t", "pos"}, {"x", 31}, {"y", 30}, {"r", 0}});
    EXPECT_EQ(take({id, 1}).status, 200);
    // Taking the last item empties the bag, and the link is told with "gone".
    EXPECT_EQ(last(1, "loot")["b"]["gone"], 1);
    const json view = GameFixture::body(f.get("/api/hero/view?charId=" + hero_a, cookie_a))["hero"];
    int swords = 0;
    for (const json& it : view["bag"]) swords += it["n"] == "Ратный меч";
    EXPECT_GE(swords, 2);
}

TEST_F(CrowdTest, ARollEndsWhenAllVotedOrTheTimeRunsOutAndSaysWhoWon) {
    f.join(1, cookie_a, hero_a, "land:les", 30, 30);
    f.join(2, cookie_b, hero_b, "land:les", 31, 30);
    // Both items are rolled for, each ending its own way: item 0 once both voters have answered,
    // item 1 when its 20000 ms run out with no votes.
    control({{"loot", hero_a}, {"items", {{{"tpl", "mech"}, {"roll", 1}}, {{"tpl", "mech"}, {"roll", 1}}}},
             {"voters", {hero_a, hero_b}}, {"roll_ms", 20000}});
    const json bag = last(2, "loot")["b"];
    EXPECT_EQ(bag["who"], 1);
    EXPECT_EQ(bag["it"][0]["my"], -1);
    EXPECT_GT(bag["it"][0]["left"].get<int>(), 19000);
    const int64_t id = bag["id"];
    send(1, {{"t", "lroll"}, {"b", id}, {"j", 0}, {"v", 1}});
    EXPECT_EQ(last(1, "loot")["b"]["it"][0]["my"], 1);
    // The second vote completes item 0, so "lwin" comes without any time passing. Here vote 2
    // beats vote 1, and only the winner may then take the item.
    send(2, {{"t", "lroll"}, {"b", id}, {"j", 0}, {"v", 2}});
    const json win = last(1, "lwin");
    EXPECT_EQ(win["id"], hero_b);
    EXPECT_EQ(win["wv"], 2);
    EXPECT_EQ(last(2, "loot")["b"]["it"][0]["can"], 1);
    EXPECT_EQ(last(1, "loot")["b"]["it"][0]["can"], 0);
    // 21000 ms is past the 20000 ms limit. With no votes there is no winner, so "lwin" carries an
    // empty id and name.
    play(21000);
    const json nobody = last(2, "lwin");
    EXPECT_EQ(nobody["id"], "");
    EXPECT_EQ(nobody["name"], "");
    EXPECT_EQ(last(1, "loot")["b"]["it"][1]["can"], 1);  // unwon: any who fought
}

}  // namespace
