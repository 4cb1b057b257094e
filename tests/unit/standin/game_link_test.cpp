// The world link's messages and the fights over it, without sockets.
#include <gtest/gtest.h>

#include "tests/unit/standin/game_fixture.h"

using nlohmann::json;

namespace {

// Both accounts and heroes exist, but no link is open yet, so each test picks its own link
// numbers, scenes and points.
class LinkTest : public TwoHeroesTest {};

}  // namespace

TEST_F(LinkTest, ALinkNeedsAValidSession) {
    EXPECT_FALSE(f.game->link_open(1, ""));
    EXPECT_FALSE(f.game->link_open(1, std::string(64, '0')));
    // The same link number can be opened after being refused, so a failed attempt leaves nothing
    // behind that blocks it.
    EXPECT_TRUE(f.game->link_open(1, cookie_a));
}

TEST_F(LinkTest, JoiningAnotherAccountsHeroIsRefused) {
    // The session is valid, so the link itself opens; it is the join message that is refused, with
    // an "err" and no "room".
    f.join(1, cookie_a, hero_b, "city", 32, 50);
    EXPECT_EQ(last(1, "err")["e"], "char");
    EXPECT_TRUE(f.sink.of_type(1, "room").empty());
    f.join(2, cookie_a, hero_a, "land:nowhere", 32, 50);
    EXPECT_EQ(last(2, "err")["e"], "scene");
}

TEST_F(LinkTest, TwoHeroesInOneSceneSeeEachOtherAndTheirSteps) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    const json room_a = last(1, "room");
    EXPECT_EQ(room_a["scene"], "city");
    EXPECT_EQ(room_a["me"], hero_a);
    // "who" includes the hero who is joining: one entry when alone, two once the second hero
    // arrives.
    ASSERT_EQ(room_a["who"].size(), 1u);
    EXPECT_FALSE(room_a["mon"].empty());

    f.join(2, cookie_b, hero_b, "city", 30, 48);
    const json room_b = last(2, "room");
    EXPECT_EQ(room_b["who"].size(), 2u);
    const json in = last(1, "in");
    EXPECT_EQ(in["p"]["id"], hero_b);
    EXPECT_EQ(in["p"]["x"], 30);
    EXPECT_TRUE(in["p"]["w"].is_object());

    send(1, {{"t", "pos"}, {"x", 33.5}, {"y", 49.25}, {"r", 1.5}});
    const json pos = last(2, "pos");
    // Comparing the whole message also shows that the sender's fields are passed on with only the
    // hero's id added.
    EXPECT_EQ(pos, json({{"t", "pos"}, {"id", hero_a}, {"x", 33.5}, {"y", 49.25}, {"r", 1.5}}));
    EXPECT_TRUE(f.sink.of_type(1, "pos").empty());  // not echoed to the sender

    f.game->link_closed(2);
    // Closing a link counts as leaving the scene, with no message needed from the client.
    EXPECT_EQ(last(1, "out")["id"], hero_b);
}

TEST_F(LinkTest, HeroesInOtherScenesAreNotTold) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    f.join(2, cookie_b, hero_b, "land:les", 32, 6);
    send(1, {{"t", "pos"}, {"x", 33}, {"y", 49}, {"r", 0}});
    // Positions and arrivals stay within a scene, even though both links belong to the same game.
    EXPECT_TRUE(f.sink.of_type(2, "pos").empty());
    EXPECT_TRUE(f.sink.of_type(1, "in").empty());
}

TEST_F(LinkTest, PingIsAnsweredWithTheMeasuredRoundTrip) {
    ASSERT_TRUE(f.game->link_open(1, cookie_a));
    send(1, {{"t", "ping"}, {"at", 5000}});
    // "at" comes back unchanged so the client can match it with its ping, and 12 is the round trip
    // RecordingSink reports.
    EXPECT_EQ(last(1, "pong"), json({{"t", "pong"}, {"at", 5000}, {"rtt", 12}}));
}

TEST_F(LinkTest, ASecondWindowOfTheSameHeroClosesTheFirstWithDup) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    // A second login gives the same account another session, so the duplicate is recognised by the
    // hero and not by the cookie. The newer link stays and the older one is closed.
    const std::string again = GameFixture::token(f.post("/api/auth/login", {{"login", "ivan"}, {"password", "secret1"}}));
    f.join(2, again, hero_a, "city", 32, 50);
    EXPECT_EQ(f.sink.closed.at(1), 4001);
    EXPECT_FALSE(f.sink.closed.count(2));
}

TEST_F(LinkTest, LoggingOutElsewhereClosesThoseLinksWithAuth) {
    const std::string here = GameFixture::token(f.post("/api/auth/login", {{"login", "ivan"}, {"password", "secret1"}}));
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    // This link is opened but never joined, so being closed on logout does not depend on having a
    // hero in a scene.
    ASSERT_TRUE(f.game->link_open(2, here));
    f.post("/api/auth/logoutall", json::object(), here);
    EXPECT_EQ(f.sink.closed.at(1), 4003);
    // Logging out everywhere spares the session that asked for it; its own link closes only with
    // the plain logout that follows.
    EXPECT_FALSE(f.sink.closed.count(2));
    f.post("/api/auth/logout", json::object(), here);
    EXPECT_EQ(f.sink.closed.at(2), 4003);
}

TEST_F(LinkTest, BadPositionsAreCorrectedAndBadMessagesAnswered) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    send(1, {{"t", "pos"}, {"x", 1e9}, {"y", 3}, {"r", 0}});
    // The answer carries the last accepted point, here the one the hero joined at, so the client
    // can step back to it.
    EXPECT_EQ(last(1, "fix"), json({{"t", "fix"}, {"x", 32}, {"y", 50}}));
    send(1, {{"t", "pos"}, {"x", "left"}, {"y", 3}});
    // A position that isn't a number is handled like one out of reach, with another "fix" and not
    // an "err".
    EXPECT_EQ(f.sink.of_type(1, "fix").size(), 2u);
    f.game->link_text(1, "{broken");
    EXPECT_EQ(last(1, "err")["e"], "bad_msg");
    send(1, {{"t", "teleportMe"}});
    EXPECT_EQ(last(1, "err")["e"], "unknown");
    send(1, {{"t", "say"}, {"text", "   "}});
    EXPECT_EQ(last(1, "err")["e"], "empty");
    // Counted beforehand because the messages above already left errors; the three that follow
    // must add none.
    const size_t errs = f.sink.of_type(1, "err").size();
    for (const json& m : {json{{"t", "chal"}, {"id", hero_b}, {"bet", 50}}, json{{"t", "tom"}, {"id", hero_b}},
                          json{{"t", "watch"}, {"on", 0}}})
        send(1, m);
    EXPECT_EQ(f.sink.of_type(1, "err").size(), errs) << "challenges, tomatoes and watching are taken";
}

TEST_F(LinkTest, ChatGoesToTheWholeRoomCleanedAndCut) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    f.join(2, cookie_b, hero_b, "city", 30, 48);
    send(1, {{"t", "say"}, {"text", " Привет\a " + std::string(300, 'a')}});
    const json said = last(2, "say");
    EXPECT_EQ(said["id"], hero_a);
    EXPECT_EQ(said["text"].get<std::string>().rfind("Привет  a", 0), 0u);
    // The leading space is trimmed and the control character becomes a space, giving two spaces
    // after the word. That is 6 letters, 2 spaces and 192 of the 300 "a", so 200 characters in 206
    // bytes: the cut counts characters, not bytes.
    EXPECT_EQ(said["text"].get<std::string>().size(), 200u + 6);  // 200 characters, six of them two bytes long
    // Unlike a position, chat is also sent back to the one who said it.
    EXPECT_EQ(last(1, "say"), said);
}

TEST_F(LinkTest, AFightOpCarryingAnAnsweredNumberIsNotAppliedTwice) {
    // This point is near enough to the training dummy for "on" to start a fight, while the joins
    // at (32, 50) are too far away.
    f.join(1, cookie_a, hero_a, "city", 27, 35);
    send(1, {{"t", "fo"}, {"n", 1}, {"op", "on"}, {"arg", "@0"}, {"aim", nullptr}});
    const json started = last(1, "fv");
    ASSERT_EQ(started["ok"], true) << started;
    EXPECT_EQ(started["n"], 1);
    EXPECT_EQ(started["view"]["kind"], "train");
    send(1, {{"t", "fo"}, {"n", 2}, {"op", "hit"}, {"arg", nullptr}, {"aim", nullptr}});
    const json hit = last(1, "fv");
    const int64_t hp = hit["view"]["foes"][0]["hp"];
    // With the clock moved on, a newly made answer would carry a different time, so the equality
    // below can only come from the stored one.
    f.clock.advance_ms(1000);
    send(1, {{"t", "fo"}, {"n", 2}, {"op", "hit"}, {"arg", nullptr}, {"aim", nullptr}});
    EXPECT_EQ(last(1, "fv"), hit);
    // A new number gets a fresh view, which confirms that the repeated hit took no more hp.
    send(1, {{"t", "fo"}, {"n", 3}, {"op", "tick"}, {"arg", nullptr}, {"aim", nullptr}});
    EXPECT_EQ(last(1, "fv")["view"]["foes"][0]["hp"], hp);
}

TEST_F(LinkTest, AFightWithoutAJoinedHeroIsRefused) {
    ASSERT_TRUE(f.game->link_open(1, cookie_a));
    send(1, {{"t", "fo"}, {"n", 1}, {"op", "on"}, {"arg", "@0"}});
    // The link is open but has no hero, so the refusal comes as a numbered "fv" and not as an
    // "err".
    EXPECT_EQ(last(1, "fv")["ok"], false);
    EXPECT_EQ(last(1, "fv")["error"], "forbidden");
    // Number 0 marks views the game pushes by itself, so an op may not use it and is rejected as a
    // malformed message.
    send(1, {{"t", "fo"}, {"n", 0}, {"op", "tick"}});
    EXPECT_EQ(last(1, "err")["e"], "bad_msg");
}

TEST_F(LinkTest, ATrainingFightRunsToItsResultWithPushedViews) {
    f.join(1, cookie_a, hero_a, "city", 27, 35);
    send(1, {{"t", "fo"}, {"n", 1}, {"op", "on"}, {"arg", "@0"}});
    send(1, {{"t", "fo"}, {"n", 2}, {"op", "auto"}, {"arg", 2}});
    // The view reports auto as 1 although the op's argument was 2.
    ASSERT_EQ(last(1, "fv")["view"]["auto"], 1);
    play(90000);
    const auto pushes = f.sink.of_type(1, "fv");
    json final_view;
    int running_pushes = 0;
    for (const json& m : pushes) {
        // Answers to the two ops carry their own numbers and are skipped, which leaves the pushed
        // views. The last of these ends up in final_view.
        if (m["n"] != 0) continue;
        if (m["view"]["res"] == "") ++running_pushes;
        final_view = m["view"];
    }
    EXPECT_GT(running_pushes, 3);
    // Must stop the test on failure, because the outcome read next exists only in a finished
    // fight's view.
    ASSERT_EQ(final_view["res"], "win");
    const json out = final_view["out"];
    EXPECT_GT(out["exp"].get<int>(), 0);
    EXPECT_TRUE(out["hv"].contains("hp"));
    EXPECT_FALSE(out["lines"].empty());
    EXPECT_GT(out["sum"]["dd"].get<int>(), 0);
}

TEST_F(LinkTest, AMonsterFightShowsTheMonsterBusyThenDeadThenBack) {
    // Logs in to an account that comes from the seeded data, whose hero "h1" is the one who has to
    // win this fight.
    const std::string tester = GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
    f.join(1, tester, "h1", "land:les", 26, 24);
    f.join(2, cookie_b, hero_b, "land:les", 30, 30);
    send(1, {{"t", "fo"}, {"n", 1}, {"op", "on"}, {"arg", "@0"}});
    ASSERT_EQ(last(1, "fv")["ok"], true) << last(1, "fv");
    // Read from the second link, so this is what a bystander in the scene is told. Index 0 of the
    // entry is the monster's number, index 4 its state and index 5 the hero fighting it. The state
    // goes from 4 while busy to 5 when dead and 0 once it is back.
    const json busy = last(2, "mon")["m"][0];
    EXPECT_EQ(busy[0], 0);
    EXPECT_EQ(busy[4], 4);
    EXPECT_EQ(busy[5], "h1");
    // Another hero cannot take that monster meanwhile.
    send(2, {{"t", "fo"}, {"n", 1}, {"op", "on"}, {"arg", "@0"}});
    EXPECT_EQ(last(2, "fv")["error"], "busy");

    send(1, {{"t", "fo"}, {"n", 2}, {"op", "auto"}, {"arg", 1}});
    // Plays at most 600 steps of 100 ms, one minute, and stops as soon as the bystander is told of
    // the death.
    for (int i = 0; i < 600 && last(2, "mon")["m"][0][4] != 5; ++i) play(100);
    ASSERT_EQ(last(2, "mon")["m"][0][4], 5);
    EXPECT_EQ(last(1, "fv")["view"]["res"], "win");
    // The extra 200 ms is two more pulses, so the return is played and sent even if it falls
    // between steps.
    play(f.game->catalogue().monster_kind("upyr")->respawn_ms + 200);
    EXPECT_EQ(last(2, "mon")["m"][0][4], 0);
}

TEST_F(LinkTest, FightsAreRefusedWhereThereIsNothingToFight) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    send(1, {{"t", "fo"}, {"n", 1}, {"op", "on"}, {"arg", "@7"}});
    EXPECT_EQ(last(1, "fv")["error"], "no_target");
    send(1, {{"t", "fo"}, {"n", 2}, {"op", "hit"}});
    EXPECT_EQ(last(1, "fv")["error"], "no_fight");
    send(1, {{"t", "fo"}, {"n", 3}, {"op", "start"}, {"arg", "duel:h1"}});
    EXPECT_EQ(last(1, "fv")["error"], "no_pvp");
    // Asking for the state without a fight is not an error; the answer is simply ok with no view.
    send(1, {{"t", "fo"}, {"n", 4}, {"op", "tick"}});
    EXPECT_EQ(last(1, "fv")["ok"], true);
    EXPECT_FALSE(last(1, "fv").contains("view"));
    // The dummy stands across the square from where the hero joined.
    send(1, {{"t", "fo"}, {"n", 5}, {"op", "on"}, {"arg", "@0"}});
    EXPECT_EQ(last(1, "fv")["error"], "far");
}

TEST_F(LinkTest, TheTutorialsFightStepKeepsFightsInTown) {
    for (const char* action : {"ftueGo", "equipBestGo", "venueDoorGo"}) {
        // nlohmann turns these braces into a one-element array, so each action gets its arguments
        // as a list.
        const json args = std::string(action) == "venueDoorGo" ? json{"forge"} : json{"next"};
        f.post("/api/act", {{"charId", hero_a}, {"action", action}, {"args", args}}, cookie_a);
    }
    // The refusal below means something only if these three actions really brought the tutorial to
    // its fight step.
    ASSERT_EQ(GameFixture::body(f.get("/api/hero/view?charId=" + hero_a, cookie_a))["hero"]["ftue"]["fight"], "city");
    // The same scene and point from which the monster fight test starts its fight, so distance is
    // not what refuses this one.
    f.join(1, cookie_a, hero_a, "land:les", 26, 24);
    send(1, {{"t", "fo"}, {"n", 1}, {"op", "on"}, {"arg", "@0"}});
    EXPECT_EQ(last(1, "fv")["error"], "ftue");
}

TEST_F(LinkTest, GatheringTakesTheBushAndTellsTheRoom) {
    f.join(1, cookie_a, hero_a, "land:les", 24, 12);
    f.join(2, cookie_b, hero_b, "land:les", 30, 30);
    // A string and a number in braces make an array and not an object: the scene, then the number
    // of the bush.
    const json args = {"land:les", 0};
    EXPECT_EQ(GameFixture::body(f.post("/api/act", {{"charId", hero_a}, {"action", "plantGatherGo"}, {"args", args}}, cookie_a))["ok"],
              true);
    // The other hero's link is told through an array with one entry per bush, where 0 means taken
    // and 1 means grown.
    EXPECT_EQ(last(2, "plant")["p"][0], 0);
    EXPECT_EQ(GameFixture::body(f.post("/api/act", {{"charId", hero_a}, {"action", "plantGatherGo"}, {"args", args}}, cookie_a))["error"],
              "plant_gone");
    // The second hero stands at (30, 30), too far from bush 1, and is refused although nobody has
    // gathered it.
    EXPECT_EQ(GameFixture::body(f.post("/api/act", {{"charId", hero_b}, {"action", "plantGatherGo"}, {"args", {"land:les", 1}}}, cookie_b))["error"],
              "far");
    play(olg::standin::Rooms::kRegrowMs + 200);
    EXPECT_EQ(last(2, "plant")["p"][0], 1);
}

TEST_F(LinkTest, TheRestFightApiAnswersLikeTheLink) {
    f.join(1, cookie_a, hero_a, "city", 27, 35);
    const json started = GameFixture::body(f.post("/api/fight", {{"charId", hero_a}, {"op", "on"}, {"arg", "@0"}, {"view", 1}, {"aim", nullptr}}, cookie_a));
    ASSERT_EQ(started["ok"], true);
    EXPECT_TRUE(started["now"].is_number_integer());
    EXPECT_EQ(started["view"]["kind"], "train");
    // None of these REST ops has a number, so each is applied when it arrives. Leaving ends the
    // fight but keeps its view with the outcome; closing then drops the view.
    const json left = GameFixture::body(f.post("/api/fight", {{"charId", hero_a}, {"op", "leave"}}, cookie_a));
    EXPECT_EQ(left["view"]["res"], "retreat");
    EXPECT_EQ(left["view"]["out"]["sum"]["t"], "Отступление");
    const json closed = GameFixture::body(f.post("/api/fight", {{"charId", hero_a}, {"op", "close"}}, cookie_a));
    EXPECT_EQ(closed["ok"], true);
    EXPECT_FALSE(closed.contains("view"));
    EXPECT_EQ(GameFixture::body(f.post("/api/fight", {{"charId", hero_a}, {"op", "jump"}}, cookie_a))["error"], "unknown_op");
}

// A fight op whose "fv" did not come in time is sent again over POST /fight with its number.
class FightFallbackTest : public LinkTest {
protected:
    // A training fight with one hit taken over link 1 as op 2; returns that hit's "fv".
    json hit_over_link() {
        f.join(1, cookie_a, hero_a, "city", 27, 35);
        send(1, {{"t", "fo"}, {"n", 1}, {"op", "on"}, {"arg", "@0"}, {"aim", nullptr}});
        send(1, {{"t", "fo"}, {"n", 2}, {"op", "hit"}, {"arg", nullptr}, {"aim", nullptr}});
        const json hit = last(1, "fv");
        EXPECT_EQ(hit["ok"], true) << hit;
        // Moves time on so that a fresh answer has another "now" than this hit. The tests tell a
        // stored answer from a new one by that difference.
        f.clock.advance_ms(1000);
        return hit;
    }
    olg::standin::HttpAnswer post_op(int64_t n, const std::string& op, const std::string& cookie) {
        json body{{"charId", hero_a}, {"op", op}, {"arg", nullptr}, {"view", 1}, {"aim", nullptr}};
        // With n of 0 the field is left out altogether, which makes the op unnumbered.
        if (n > 0) body["n"] = n;
        return f.post("/api/fight", body, cookie);
    }
    static json without_link_keys(json fv) {
        // The REST answer has neither the message type nor the number, so both are removed before
        // the two are compared.
        fv.erase("t");
        fv.erase("n");
        return fv;
    }
    // Asks with an unnumbered tick, which is answered afresh and uses up none of the numbers under
    // test.
    int64_t foe_hp() { return GameFixture::body(post_op(0, "tick", cookie_a))["view"]["foes"][0]["hp"]; }
};

TEST_F(FightFallbackTest, ANumberTheLinkTookIsAnsweredFromTheStoredAnswerWhetherTheLinkIsOpenOrClosed) {
    const json hit = hit_over_link();
    const int64_t hp = hit["view"]["foes"][0]["hp"];
    const olg::standin::HttpAnswer open = post_op(2, "hit", cookie_a);
    EXPECT_EQ(open.status, 200);
    // Number 2 was first used over the link, so REST and the link share one record of answered
    // numbers for the session.
    EXPECT_EQ(GameFixture::body(open), without_link_keys(hit));

    f.game->link_closed(1);
    // Neither the stored answer nor the fight goes away with the link: foe_hp still finds the
    // fight running afterwards.
    EXPECT_EQ(GameFixture::body(post_op(2, "hit", cookie_a)), without_link_keys(hit));
    EXPECT_EQ(foe_hp(), hp) << "the hit was applied once";
}

TEST_F(FightFallbackTest, NewNumbersOtherSessionsAndOpsWithoutANumberAreApplied) {
    const json hit = hit_over_link();
    const std::string other_session =
        GameFixture::token(f.post("/api/auth/login", {{"login", "ivan"}, {"password", "secret1"}}));
    ASSERT_FALSE(other_session.empty());
    // Three reasons for a fresh answer: a number not used yet, number 2 again but from another
    // session of the same account, and no number at all.
    for (const auto& [n, cookie] : std::vector<std::pair<int64_t, std::string>>{{3, cookie_a}, {2, other_session}, {0, cookie_a}}) {
        const json answer = GameFixture::body(post_op(n, "tick", cookie));
        EXPECT_EQ(answer["ok"], true) << n;
        EXPECT_NE(answer["now"], hit["now"]) << "op " << n << " was answered afresh";
    }
}

TEST_F(FightFallbackTest, AnOpTheRestApiTookFirstIsNotAppliedAgainWhenItsLinkMessageArrivesLate) {
    hit_over_link();
    // The clock has moved a second since op 2, so this hit is past the cooldown and accepted.
    const json over_rest = GameFixture::body(post_op(3, "hit", cookie_a));
    ASSERT_EQ(over_rest["ok"], true) << over_rest;
    const int64_t hp = over_rest["view"]["foes"][0]["hp"];
    f.clock.advance_ms(1000);
    send(1, {{"t", "fo"}, {"n", 3}, {"op", "hit"}, {"arg", nullptr}, {"aim", nullptr}});
    const json late = last(1, "fv");
    // The late message is answered under its own number, although the stored answer was first
    // given over REST without one.
    EXPECT_EQ(late["n"], 3);
    EXPECT_EQ(without_link_keys(late), over_rest);
    EXPECT_EQ(foe_hp(), hp);
}

TEST_F(FightFallbackTest, AClosedLinksNumbersAreForgottenOnceTheSessionJoinsAgain) {
    const json hit = hit_over_link();
    f.game->link_closed(1);
    // Joining again with the same cookie is what clears the record; closing the link alone does
    // not, as the first fallback test shows.
    f.join(2, cookie_a, hero_a, "city", 27, 35);
    const json answer = GameFixture::body(post_op(2, "tick", cookie_a));
    EXPECT_EQ(answer["ok"], true);
    EXPECT_NE(answer["now"], hit["now"]) << "a restarted client counts from 1 again";
}

TEST_F(LinkTest, APushGoesToTheLinkOfThatHeroOnly) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    f.join(2, cookie_b, hero_b, "city", 30, 48);
    const json fix = {{"t", "fix"}, {"x", 30}, {"y", 40}};
    // The result says whether the hero has a link to receive the message, and the message goes out
    // exactly as given.
    EXPECT_TRUE(f.game->push(hero_a, fix));
    EXPECT_EQ(last(1, "fix"), fix);
    EXPECT_TRUE(f.sink.of_type(2, "fix").empty());
    EXPECT_FALSE(f.game->push("nobody", fix));
    std::string error;
    EXPECT_TRUE(f.game->control({{"send", fix}, {"hero", hero_b}}, error)) << "the test control's switch";
    EXPECT_EQ(error, "");
    EXPECT_EQ(last(2, "fix"), fix);
    f.game->link_closed(1);
    EXPECT_FALSE(f.game->push(hero_a, fix)) << "a closed link is no longer the hero's";
    // In turn: a hero whose link is closed, a message without a type, a message that isn't an
    // object, and no hero named.
    for (const json& sw : {json{{"send", fix}, {"hero", hero_a}}, json{{"send", {{"x", 1}}}, {"hero", hero_b}},
                           json{{"send", "fix"}, {"hero", hero_b}}, json{{"send", fix}}}) {
        error.clear();
        // True means only that the switch was recognised; what went wrong is told through error. A
        // switch that isn't the game's returns false.
        EXPECT_TRUE(f.game->control(sw, error));
        EXPECT_NE(error, "") << sw.dump();
    }
}

TEST_F(LinkTest, TestControlStartsADuelAndEndsItWithItsResult) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    std::string error;
    EXPECT_FALSE(f.game->control({{"clear_seen", true}}, error)) << "not a game switch";
    ASSERT_TRUE(f.game->control({{"fight", hero_a}}, error));
    EXPECT_EQ(error, "");
    const json start = last(1, "fv");
    EXPECT_EQ(start["n"], 0) << "pushed, not an answer";
    EXPECT_EQ(start["view"]["kind"], "duel");
    EXPECT_EQ(start["view"]["res"], "");
    EXPECT_FALSE(start["view"]["foes"].empty());
    // A second start is refused and leaves the running fight alone, since the same fight is ended
    // further down.
    EXPECT_TRUE(f.game->control({{"fight", hero_a}}, error));
    EXPECT_EQ(error, "a fight is running");

    const struct {
        json sw;
        const char* error;
    } refused[] = {
        {{{"fight_end", hero_a}, {"res", "draw"}}, "\"res\" must be \"win\", \"lose\" or \"retreat\""},
        {{{"fight_end", "nobody"}, {"res", "win"}}, "\"fight_end\" names no hero"},
        {{{"fight", "nobody"}}, "\"fight\" names no hero"},
    };
    for (const auto& c : refused) {
        // Cleared for each case so that text left by the one before can't satisfy the check.
        error.clear();
        EXPECT_TRUE(f.game->control(c.sw, error));
        EXPECT_EQ(error, c.error) << c.sw.dump();
    }
    error.clear();
    // The refused switches above did not end the duel, so it is still there to be finished with
    // the chosen result.
    ASSERT_TRUE(f.game->control({{"fight_end", hero_a}, {"res", "retreat"}}, error));
    EXPECT_EQ(error, "");
    const json end = last(1, "fv");
    EXPECT_EQ(end["view"]["res"], "retreat");
    // Ending a fight this way also fills in the outcome, as an ordinary ending does.
    EXPECT_TRUE(end["view"]["out"].is_object());
    EXPECT_TRUE(f.game->control({{"fight_end", hero_a}, {"res", "win"}}, error));
    EXPECT_EQ(error, "no fight is running");
}

namespace {

TEST_F(LinkTest, TestControlMergesLookFieldsIntoTheHerosLookAndTellsTheRoom) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    f.join(2, cookie_b, hero_b, "city", 30, 48);
    std::string error;
    ASSERT_TRUE(f.game->control({{"look", hero_a}, {"set", {{"mnt", "gnedko"}, {"pet", "lisenok"}}}}, error));
    EXPECT_EQ(error, "");
    // Read from the other hero's link, so it shows that the room is told and not just the hero who
    // changed.
    const json upd = last(2, "upd");
    EXPECT_EQ(upd["p"]["id"], hero_a);
    EXPECT_EQ(upd["p"]["w"]["mnt"], "gnedko");
    EXPECT_EQ(upd["p"]["w"]["pet"], "lisenok");
    EXPECT_EQ(upd["p"]["w"]["bd"], "human_m") << "merged over the worn look";

    // Only the named fields change: "pet" is removed, "pe" is added, and "mnt" from the first call
    // stays although it isn't repeated.
    ASSERT_TRUE(f.game->control({{"look", hero_a}, {"set", {{"pet", nullptr}, {"pe", 1}}}}, error));
    const json again = last(2, "upd");
    EXPECT_FALSE(again["p"]["w"].contains("pet")) << "null removes a field";
    EXPECT_EQ(again["p"]["w"]["mnt"], "gnedko") << "kept in the hero's state";
    EXPECT_EQ(again["p"]["w"]["pe"], 1);

    // An unknown hero and a "set" that isn't an object are both recognised as look switches, so
    // they return true with a reason in error.
    for (const auto& [sw, why] : std::vector<std::pair<json, std::string>>{
             {{{"look", "nobody"}, {"set", json::object()}}, "\"look\" names no hero"},
             {{{"look", hero_a}, {"set", "mnt"}}, "\"set\" must be an object of look fields"},
         }) {
        error.clear();
        EXPECT_TRUE(f.game->control(sw, error));
        EXPECT_EQ(error, why) << sw.dump();
    }
}

}  // namespace
