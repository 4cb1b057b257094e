// The stand-in's cave runs: starting and ending a run, the party's call, and a full run.
#include <regex>

#include <gtest/gtest.h>

#include "tests/unit/standin/game_fixture.h"

namespace {

using nlohmann::json;

class CavesTest : public TwoHeroesTest {
protected:
    json act(const std::string& hero, const std::string& cookie, const std::string& action, json args) {
        return GameFixture::body(f.post("/api/act", {{"charId", hero}, {"action", action}, {"args", std::move(args)}}, cookie));
    }
    std::string run_of(const std::string& hero, const std::string& cookie) {
        return GameFixture::body(f.get("/api/hero/view?charId=" + hero, cookie))["hero"].value("cave", "?");
    }
};

TEST_F(CavesTest, ARunStartsOnceAndEndsAtTheExit) {
    EXPECT_EQ(run_of(hero_a, cookie_a), "");
    act(hero_a, cookie_a, "dngStartGo", {"kost", 0, "new"});
    const std::string run = run_of(hero_a, cookie_a);
    EXPECT_TRUE(std::regex_match(run, std::regex("^cave:kost_[a-z0-9]{6}$"))) << run;
    act(hero_b, cookie_b, "dngStartGo", {"kost", 0, run.substr(10)});
    EXPECT_EQ(run_of(hero_b, cookie_b), run) << "a key joins that run";

    const json refused[] = {{"kost", 0, "new"}, {"nosuch", 0, "new"}, {"kost", "0", "new"}, {"kost", 0, "AB"}};
    for (const json& args : refused) {
        SCOPED_TRACE(args.dump());
        EXPECT_TRUE(act(hero_a, cookie_a, "dngStartGo", args).contains("error"));
    }
    EXPECT_EQ(run_of(hero_a, cookie_a), run);
    EXPECT_TRUE(act(hero_a, cookie_a, "dngActGo", {"leave"}).contains("error"));
    EXPECT_FALSE(act(hero_a, cookie_a, "dngActGo", {"exit"}).contains("error"));
    EXPECT_EQ(run_of(hero_a, cookie_a), "");
    EXPECT_TRUE(act(hero_a, cookie_a, "dngActGo", {"exit"}).contains("error"));
}

TEST_F(CavesTest, AMembersEntryCallsTheOthersIn) {
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    f.join(2, cookie_b, hero_b, "city", 33, 50);
    send(1, {{"t", "pinv"}, {"id", hero_b}});
    send(2, {{"t", "pyes"}, {"id", hero_a}});
    act(hero_a, cookie_a, "dngStartGo", {"kost", 0, "new"});
    const std::string run = run_of(hero_a, cookie_a);
    send(1, {{"t", "join"}, {"charId", hero_a}, {"scene", run}, {"x", 32}, {"y", 60}, {"r", 0}});
    const json call = last(2, "pcave");
    ASSERT_FALSE(call.is_null());
    EXPECT_EQ(call.value("s", ""), run);
    EXPECT_EQ(call.value("by", ""), "Герой ivan");
    EXPECT_TRUE(last(1, "pcave").is_null());
}

TEST_F(CavesTest, ASixthHeroIsRefusedEntry) {
    const std::string scene = "cave:kost_abc123";
    for (int i = 0; i < 6; ++i) {
        std::string id;
        const std::string cookie = f.account_with_hero("hero" + std::to_string(i), id);
        const olg::standin::LinkId link = 10 + i;
        f.join(link, cookie, id, scene, 32, 60);
        const json err = last(link, "err");
        EXPECT_EQ(err.is_null() ? "" : err.value("e", ""), i < 5 ? "" : "full") << i;
        EXPECT_EQ(last(link, "room").is_null(), i == 5) << i;
    }
}

}  // namespace

namespace {

using nlohmann::json;

TEST_F(TwoHeroesTest, ARaidTakesAGuildsHeroFromTownToItsGuildsInstance) {
    f.join(1, cookie_a, hero_a, "land:les", 32, 5);
    send(1, {{"t", "raid"}});
    EXPECT_EQ(last(1, "err").value("e", ""), "raid_city");
    f.join(1, cookie_a, hero_a, "city", 32, 50);
    send(1, {{"t", "raid"}});
    EXPECT_EQ(last(1, "err").value("e", ""), "raid_guild");

    const std::string tester = GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
    const json kv = GameFixture::body(f.get("/api/kv?key=my-hero-id", tester));
    const std::string tester_hero = json::parse(kv["value"].get<std::string>())["id"];
    const json made = GameFixture::body(f.post("/api/guild/create", {{"charId", tester_hero}, {"name", "Витязи"}}, tester));
    ASSERT_EQ(made["ok"], true);
    for (const auto& [hero, cookie] : {std::pair{hero_a, cookie_a}, std::pair{hero_b, cookie_b}}) {
        f.post("/api/guild/join", {{"charId", hero}, {"id", made["guild"]["id"]}}, cookie);
    }
    f.join(2, cookie_b, hero_b, "city", 33, 50);
    send(1, {{"t", "raid"}});
    std::string error;
    EXPECT_TRUE(f.game->control({{"as_sent", hero_b}, {"m", {{"t", "raid"}}}}, error));
    EXPECT_EQ(error, "");
    const json a = last(1, "tp"), b = last(2, "tp");
    ASSERT_FALSE(a.is_null());
    EXPECT_TRUE(std::regex_match(a.value("s", ""), std::regex("^raid:[a-z0-9]{6}_[a-z0-9]{6}$"))) << a.dump();
    EXPECT_EQ(a.value("why", ""), "raid");
    EXPECT_EQ(a["boss"], json({{"n", "Страж гильдии"}, {"h", 100}}));
    EXPECT_EQ(b.value("s", ""), a.value("s", "")) << "one instance per guild";
}

}  // namespace
