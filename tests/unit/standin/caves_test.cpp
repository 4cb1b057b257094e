// The stand-in's cave runs and guild raids: starting and ending a run, the party's call (a
// bot's too), a full run, the monsters of cave rooms and who may fight them, and a raid from its
// way in to its boss's fall and the way back to town.
#include <regex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/standin/game_fixture.h"

namespace {

using nlohmann::json;

// Helpers for playing a cave from both sides: runs are started and ended over HTTP with act(),
// while scenes and fights go over a link. Both sides work on the same game in f, so a run started
// by a request decides what the link may do.
class CavesTest : public TwoHeroesTest {
protected:
    // Returns the parsed body without checking the status; callers recognise a refusal by its
    // "error" key.
    json act(const std::string& hero, const std::string& cookie, const std::string& action, json args) {
        return GameFixture::body(f.post("/api/act", {{"charId", hero}, {"action", action}, {"args", std::move(args)}}, cookie));
    }
    std::string run_of(const std::string& hero, const std::string& cookie) {
        // An empty string means no run. The fallback "?" keeps a missing field from passing for
        // that.
        return GameFixture::body(f.get("/api/hero/view?charId=" + hero, cookie))["hero"].value("cave", "?");
    }
    std::string control(const json& sw) {
        std::string error;
        // control() is expected to return true for refused switches as well; callers compare the
        // returned text to tell them apart.
        EXPECT_TRUE(f.game->control(sw, error)) << sw.dump();
        return error;
    }
    std::string tester_cookie() {
        return GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
    }
    // The error of a fight op, "" when it was taken.
    std::string fight_op(olg::standin::LinkId link, const std::string& op, const json& arg) {
        // The number rises with each op and is shared by all links, so no two ops of a test have
        // the same one. The reply is read straight after as the newest "fv" of that link.
        send(link, {{"t", "fo"}, {"n", ++op_n_}, {"op", op}, {"arg", arg}});
        const json fv = last(link, "fv");
        return fv.value("ok", false) ? "" : fv.value("error", "?");
    }
    // Fights monster i of the link's scene with auto-fight until it falls; false when it did not.
    bool beat(olg::standin::LinkId link, int i, double x, double y) {
        // Callers pass a point one cell from the monster's home, such as (20.5, 37.5) for the
        // guardian at (20.5, 36.5).
        send(link, {{"t", "pos"}, {"x", x}, {"y", y}, {"r", 0}});
        if (!fight_op(link, "on", "@" + std::to_string(i)).empty()) return false;
        fight_op(link, "auto", 1);
        // An empty "res" means that the fight still runs. The limit is 1200 steps of 100 ms, two
        // minutes of game time, so a fight that never ends fails the test and does not hang it.
        for (int k = 0; k < 1200 && last(link, "fv")["view"].value("res", "") == ""; ++k) play(100);
        // A lost fight also ends the loop, so the outcome is checked again. It is read before the
        // close, whose reply becomes the newest "fv".
        const bool won = last(link, "fv")["view"].value("res", "") == "win";
        fight_op(link, "close", nullptr);
        play(70000);  // health back before the next one
        return won;
    }
    int op_n_ = 0;
};

TEST_F(CavesTest, CaveRoomsHoldTheKindsMonstersNumberedAndPlacedAsTheClientPlacesThem) {
    struct Case {
        const char* kind;
        std::vector<std::pair<double, double>> at;  // guardians at the template's homes, the boss at its point
        std::vector<int> boss;
    };
    // Guardians come first and the boss last: zmei has three and a boss at index 3, kost has two
    // and a boss at index 2. The fights in the later tests rely on this numbering.
    const Case cases[] = {
        {"zmei", {{20.5, 36.5}, {46.5, 34.5}, {22.5, 24.5}, {32, 10}}, {0, 0, 0, 1}},
        {"kost", {{20.5, 36.5}, {46.5, 34.5}, {32, 10}}, {0, 0, 1}},
    };
    const json caves = GameFixture::body(f.get("/api/client"))["caves"];
    // Each kind is entered over a new link, so the room list read is that cave's and not one left
    // from the cave before.
    olg::standin::LinkId link = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const json served = caves[c.kind]["mon"];
        ASSERT_EQ(served.size(), c.at.size());
        // The key is made up and no run was started: entering a cave does not need a run, fighting
        // in it does.
        f.join(link, cookie_a, hero_a, std::string("cave:") + c.kind + "_abc123", 32, 56);
        const json mon = last(link, "room")["mon"];
        ASSERT_EQ(mon.size(), c.at.size());
        for (size_t i = 0; i < c.at.size(); ++i) {
            // A room entry is a plain array that starts with the index, x and y. The names and the
            // boss mark come from the client's catalogue, matched by position, so both lists must
            // keep the same order.
            EXPECT_EQ(mon[i][0], i);
            EXPECT_DOUBLE_EQ(mon[i][1].get<double>(), c.at[i].first) << i;
            EXPECT_DOUBLE_EQ(mon[i][2].get<double>(), c.at[i].second) << i;
            // The fallback 0 lets an ordinary guardian leave the boss mark out.
            EXPECT_EQ(served[i].value("b", 0), c.boss[i]) << i;
            EXPECT_FALSE(served[i].value("n", "").empty()) << i;
            EXPECT_FALSE(served[i].contains("kind")) << "the client gets its own keys only";
        }
        ++link;
    }
}

TEST_F(CavesTest, OnlyTheRunsOwnHeroesFightInACaveAndItsBossWaitsForTheGuardiansWhoStayDown) {
    const std::string tester = tester_cookie();
    act("h1", tester, "dngStartGo", {"kost", 0, "new"});
    // The key is drawn when the run starts, so the scene id is read back from the hero's card.
    const std::string run = run_of("h1", tester);
    f.join(1, tester, "h1", run, 20.5, 37.5);
    f.join(2, cookie_a, hero_a, run, 20.5, 37.5);
    EXPECT_EQ(fight_op(2, "on", "@0"), "no_run") << "a hero without this run";
    // One cell from the boss at (32, 10). In a kost cave the boss has index 2, after guardians 0
    // and 1.
    send(1, {{"t", "pos"}, {"x", 32}, {"y", 11}, {"r", 0}});
    EXPECT_EQ(fight_op(1, "on", "@2"), "sealed") << "the boss while the guardians stand";

    ASSERT_TRUE(beat(1, 0, 20.5, 37.5));
    EXPECT_EQ(fight_op(1, "on", "@2"), "sealed") << "one guardian still stands";
    ASSERT_TRUE(beat(1, 1, 46.5, 35.5));
    // A hero who joins now gets a new room list, which shows how the monsters stand at this
    // moment.
    f.join(3, cookie_b, hero_b, run, 32, 56);
    const json mon = last(3, "room")["mon"];
    // Each beat() plays 70 seconds after its fight, so the first guardian has been down for at
    // least 140 seconds here. A state of 5 marks a fallen monster.
    EXPECT_EQ(mon[0][4], 5) << "fallen guardians do not come back in a run";
    EXPECT_EQ(mon[1][4], 5);
    // The last fight left the hero at (46.5, 35.5), so the position is sent again.
    send(1, {{"t", "pos"}, {"x", 32}, {"y", 11}, {"r", 0}});
    EXPECT_EQ(fight_op(1, "on", "@2"), "") << "the seal is off";
    // The hero gives up this fight first, so the next "on" is a new start and not an op in a
    // running fight.
    fight_op(1, "leave", nullptr);
    fight_op(1, "close", nullptr);

    // The braces make a JSON array, so the action gets a list with one argument. The run ends
    // although the link is still in the cave, and the op that was taken above is now refused.
    act("h1", tester, "dngActGo", {"exit"});
    EXPECT_EQ(fight_op(1, "on", "@2"), "no_run") << "a run that is over";
}

TEST_F(CavesTest, ABotOfTheHerosPartyEntersACaveAndCallsTheHeroIntoItsRun) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    ASSERT_EQ(control({{"bots", 2}}), "");
    // Sent before the party is formed, since the first refusal depends on that. With two bots
    // made, b9 names none.
    const std::pair<json, std::string> refused[] = {
        {{{"bot", "b1"}, {"do", "cave"}, {"kind", "zmei"}}, "the bot is in no party"},
        {{{"bot", "b9"}, {"do", "cave"}, {"kind", "zmei"}}, "\"bot\" names no bot"},
    };
    for (const auto& [sw, why] : refused) EXPECT_EQ(control(sw), why) << sw.dump();
    // The order matters below: the hero is member 0 and b1 member 1.
    ASSERT_EQ(control({{"party", {hero_a, "b1", "b2"}}}), "");
    EXPECT_EQ(control({{"bot", "b1"}, {"do", "cave"}, {"kind", "dragon"}}), "\"kind\" names no cave");
    // Neither the refused switches nor the forming of the party has called anyone.
    EXPECT_TRUE(last(1, "pcave").is_null());

    ASSERT_EQ(control({{"bot", "b1"}, {"do", "cave"}, {"kind", "zmei"}}), "");
    const json call = last(1, "pcave");
    ASSERT_FALSE(call.is_null());
    const std::string run = call.value("s", "");
    // The id is the kind followed by a key of six lowercase letters or digits.
    EXPECT_TRUE(std::regex_match(run, std::regex("^cave:zmei_[a-z0-9]{6}$"))) << run;
    EXPECT_EQ(call.value("by", ""), "Бажен");
    EXPECT_EQ(last(1, "out").value("id", ""), "b1") << "the town sees the bot go";
    const json party = last(1, "party");
    ASSERT_EQ(party["m"].size(), 3u);
    EXPECT_EQ(party["m"][1].value("s", ""), run) << "the party panel reads the bot's new scene";

    ASSERT_EQ(control({{"bot", "b2"}, {"do", "cave"}, {"kind", "zmei"}}), "");
    EXPECT_EQ(last(1, "pcave").value("s", ""), run) << "the next bot joins its mate's run";
    // "cave:zmei_" has ten characters, so substr(10) leaves the key. Given in place of "new", it
    // puts the hero into the bots' run.
    act(hero_a, cookie_a, "dngStartGo", {"zmei", 0, run.substr(10)});
    EXPECT_EQ(run_of(hero_a, cookie_a), run);
    f.join(1, cookie_a, hero_a, run, 32, 56);
    const json room = last(1, "room");
    EXPECT_EQ(room["who"].size(), 3u) << "both bots and the hero";
    // The three guardians of zmei and its boss.
    EXPECT_EQ(room["mon"].size(), 4u);
}

TEST_F(CavesTest, ARunStartsOnceAndEndsAtTheExit) {
    EXPECT_EQ(run_of(hero_a, cookie_a), "");
    act(hero_a, cookie_a, "dngStartGo", {"kost", 0, "new"});
    const std::string run = run_of(hero_a, cookie_a);
    EXPECT_TRUE(std::regex_match(run, std::regex("^cave:kost_[a-z0-9]{6}$"))) << run;
    // The two heroes form no party here; knowing the key is enough.
    act(hero_b, cookie_b, "dngStartGo", {"kost", 0, run.substr(10)});
    EXPECT_EQ(run_of(hero_b, cookie_b), run) << "a key joins that run";

    // The first row has the form that worked above and is refused because the hero already has a
    // run. The others name an unknown cave, give text for the number, and give a key that is not
    // six characters long.
    const json refused[] = {{"kost", 0, "new"}, {"nosuch", 0, "new"}, {"kost", "0", "new"}, {"kost", 0, "AB"}};
    for (const json& args : refused) {
        SCOPED_TRACE(args.dump());
        EXPECT_TRUE(act(hero_a, cookie_a, "dngStartGo", args).contains("error"));
    }
    // The refused calls have left the current run as it was.
    EXPECT_EQ(run_of(hero_a, cookie_a), run);
    EXPECT_TRUE(act(hero_a, cookie_a, "dngActGo", {"leave"}).contains("error"));
    EXPECT_FALSE(act(hero_a, cookie_a, "dngActGo", {"exit"}).contains("error"));
    EXPECT_EQ(run_of(hero_a, cookie_a), "");
    // The first exit cleared the run, so a second one has nothing to end.
    EXPECT_TRUE(act(hero_a, cookie_a, "dngActGo", {"exit"}).contains("error"));
}

TEST_F(CavesTest, AMembersEntryCallsTheOthersIn) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    f.join(2, cookie_b, hero_b, "city", 33, 50);
    // The invitation has to come before the answer, and the answer names the one who invited.
    send(1, {{"t", "pinv"}, {"id", hero_b}});
    send(2, {{"t", "pyes"}, {"id", hero_a}});
    act(hero_a, cookie_a, "dngStartGo", {"kost", 0, "new"});
    const std::string run = run_of(hero_a, cookie_a);
    // Starting the run does not move the hero; this join over the link is the entry.
    send(1, {{"t", "join"}, {"charId", hero_a}, {"scene", run}, {"x", 32}, {"y", 60}, {"r", 0}});
    const json call = last(2, "pcave");
    ASSERT_FALSE(call.is_null());
    EXPECT_EQ(call.value("s", ""), run);
    EXPECT_EQ(call.value("by", ""), "Герой ivan");
    // The one who enters gets no call to follow.
    EXPECT_TRUE(last(1, "pcave").is_null());
}

TEST_F(CavesTest, ASixthHeroIsRefusedEntry) {
    const std::string scene = "cave:kost_abc123";
    for (int i = 0; i < 6; ++i) {
        std::string id;
        const std::string cookie = f.account_with_hero("hero" + std::to_string(i), id);
        // Links 10 to 15, one for each hero, so the messages of one are never read as another's.
        const olg::standin::LinkId link = 10 + i;
        f.join(link, cookie, id, scene, 32, 60);
        const json err = last(link, "err");
        // No error message is read as "", which lets one comparison cover both outcomes: heroes 0
        // to 4 get in and hero 5 is told "full".
        EXPECT_EQ(err.is_null() ? "" : err.value("e", ""), i < 5 ? "" : "full") << i;
        // The refused hero gets no room list, so it was not let in together with the error.
        EXPECT_EQ(last(link, "room").is_null(), i == 5) << i;
    }
}

}  // namespace

namespace {

using nlohmann::json;

TEST_F(TwoHeroesTest, ARaidTakesAGuildsHeroFromTownToItsGuildsInstance) {
    f.join(1, cookie_a, hero_a, "land:les", 32, 5);
    send(1, {{"t", "raid"}});
    // The hero has no guild yet either, so this answer shows that the place is checked before the
    // guild.
    EXPECT_EQ(last(1, "err").value("e", ""), "raid_city");
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    send(1, {{"t", "raid"}});
    EXPECT_EQ(last(1, "err").value("e", ""), "raid_guild");

    const std::string tester = GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
    const json kv = GameFixture::body(f.get("/api/kv?key=my-hero-id", tester));
    // The stored value is itself JSON text inside the reply, so it is parsed a second time to
    // reach the id.
    const std::string tester_hero = json::parse(kv["value"].get<std::string>())["id"];
    const json made = GameFixture::body(f.post("/api/guild/create", {{"charId", tester_hero}, {"name", "Витязи"}}, tester));
    ASSERT_EQ(made["ok"], true);
    for (const auto& [hero, cookie] : {std::pair{hero_a, cookie_a}, std::pair{hero_b, cookie_b}}) {
        f.post("/api/guild/join", {{"charId", hero}, {"id", made["guild"]["id"]}}, cookie);
    }
    f.join(2, cookie_b, hero_b, "city", 33, 50);
    send(1, {{"t", "raid"}});
    std::string error;
    // The request goes through the control switch as if hero_b had sent it; the answer arrives on
    // that hero's own link 2.
    EXPECT_TRUE(f.game->control({{"as_sent", hero_b}, {"m", {{"t", "raid"}}}}, error));
    EXPECT_EQ(error, "");
    const json a = last(1, "tp"), b = last(2, "tp");
    ASSERT_FALSE(a.is_null());
    EXPECT_TRUE(std::regex_match(a.value("s", ""), std::regex("^raid:[a-z0-9]{6}_[a-z0-9]{6}$"))) << a.dump();
    EXPECT_EQ(a.value("why", ""), "raid");
    // The teleport already carries the boss's name and state, before the hero has joined the raid.
    EXPECT_EQ(a["boss"], json({{"n", "Страж гильдии"}, {"h", 100}}));
    EXPECT_EQ(b.value("s", ""), a.value("s", "")) << "one instance per guild";
}

}  // namespace

namespace {

using nlohmann::json;

// The tester and Иван in the tester's guild, both in town.
class RaidTest : public TwoHeroesTest {
protected:
    void SetUp() override {
        // Runs first because the heroes, their cookies and the game used below come from the base
        // fixture.
        TwoHeroesTest::SetUp();
        tester = GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
        const json made = GameFixture::body(f.post("/api/guild/create", {{"charId", "h1"}, {"name", "Витязи"}}, tester));
        // gtest skips the test body after a fatal failure in SetUp, so no raid test runs without
        // its guild.
        ASSERT_EQ(made["ok"], true);
        f.post("/api/guild/join", {{"charId", hero_a}, {"id", made["guild"]["id"]}}, cookie_a);
        f.join(1, tester, "h1", "city", 32, 50);
        f.join(2, cookie_a, hero_a, "city", 33, 50);
    }
    // Asks for the raid over the link and joins the instance the "tp" names, beside the boss.
    std::string go_in(olg::standin::LinkId link, const std::string& cookie, const std::string& hero) {
        send(link, {{"t", "raid"}});
        // The instance id is known from the server's answer alone. It is returned so that tests
        // can compare the ids two heroes were given.
        const std::string id = last(link, "tp").value("s", "");
        f.join(link, cookie, hero, id, 32, 11);
        return id;
    }
    std::string fight_op(olg::standin::LinkId link, const std::string& op, const json& arg) {
        send(link, {{"t", "fo"}, {"n", ++op_n_}, {"op", op}, {"arg", arg}});
        const json fv = last(link, "fv");
        return fv.value("ok", false) ? "" : fv.value("error", "?");
    }
    std::string tester;
    int op_n_ = 0;
};

TEST_F(RaidTest, TheBossFallTellsTheRaidSendsItBackBeforeTheGuildDoorAndRestsTheRaid) {
    const std::string raid = go_in(1, tester, "h1");
    ASSERT_EQ(go_in(2, cookie_a, hero_a), raid);
    // A hero outside the guild can enter the instance and, as checked below, hears of its end, but
    // may not start a fight there.
    f.join(3, cookie_b, hero_b, raid, 32, 11);
    EXPECT_EQ(fight_op(3, "on", "@0"), "no_fight") << "a hero of no guild in the raid";

    ASSERT_EQ(fight_op(1, "on", "@0"), "");
    fight_op(1, "auto", 1);
    // Waits on link 2, which does not fight, so the loop ends when the news reaches a bystander.
    // The limit is 1800 steps of 100 ms, three minutes of game time.
    for (int k = 0; k < 1800 && last(2, "raidend").is_null(); ++k) play(100);
    EXPECT_EQ(last(1, "fv")["view"].value("res", ""), "win");
    const json end = last(2, "raidend");
    ASSERT_FALSE(end.is_null()) << "everyone in the raid hears of the fall";
    EXPECT_EQ(end, json({{"t", "raidend"}, {"by", "Добрыня"}, {"ms", 10000}}));
    EXPECT_FALSE(last(3, "raidend").is_null());
    // The newest teleport is still the one from go_in(), so the way back has not been sent yet.
    EXPECT_EQ(last(2, "tp").value("why", ""), "raid") << "no way back before \"ms\"";

    // 100 ms more than the 10000 announced in "ms".
    play(10100);
    for (const olg::standin::LinkId link : {1, 2, 3}) {
        const json tp = last(link, "tp");
        EXPECT_EQ(tp.value("why", ""), "raid_end") << link;
        EXPECT_EQ(tp.value("s", ""), "city") << link;
        // The door's y of 37.4 less 1.4 gives 36.0, while x stays 42.
        EXPECT_NEAR(tp.value("x", 0.0), 42.0, 0.01) << "1.4 in front of the guild door at (42, 37.4)";
        EXPECT_NEAR(tp.value("y", 0.0), 36.0, 0.01);
    }
    // The count is taken after the way back was sent; two more seconds must not add another.
    const size_t ends = f.sink.of_type(2, "tp").size();
    play(2000);
    EXPECT_EQ(f.sink.of_type(2, "tp").size(), ends) << "one way back";

    // A raid can be asked for from town, so the hero joins the city again at the point the
    // teleport named.
    f.join(2, cookie_a, hero_a, "city", 42, 36);
    send(2, {{"t", "raid"}});
    EXPECT_EQ(last(2, "err").value("e", ""), "raid_boss") << "the boss rests after its fall";
    // The refusal above came about 12 seconds after the fall (10.1 + 2), this request comes about
    // 72 seconds after it, so the rest ends somewhere between.
    play(60000);  // the rest is over
    send(2, {{"t", "raid"}});
    const json again = last(2, "tp");
    EXPECT_EQ(again.value("why", ""), "raid");
    EXPECT_NE(again.value("s", ""), raid) << "a new raid with a standing boss";
    // The new instance starts with the same full value as the first raid, not with the fallen
    // boss's.
    EXPECT_EQ(again["boss"]["h"], 100);
}

}  // namespace
