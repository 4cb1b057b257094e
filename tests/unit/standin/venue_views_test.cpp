// The stand-in's venue screens through its REST interface: every venue answers a VenueView built
// from the hero's state, and what the hero does there shows in the next view.
#include <gtest/gtest.h>

#include "tests/unit/standin/game_fixture.h"
#include <fmt/format.h>

namespace {

using nlohmann::json;

// Logs in once per test and sends each request with that session's cookie. Members are constructed
// before the constructor body runs, so the game is ready for the login.
class VenueViewsTest : public ::testing::Test {
protected:
    // The seeded hero, with 250 gold.
    VenueViewsTest() {
        cookie = GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
        hero = "h1";
    }

    // Sends the selection as percent-encoded JSON in the query. A status mismatch is recorded but
    // doesn't stop the test, and an answer without a venue comes back as null.
    json view(const std::string& venue, const json& sel = json::object(), int status = 200) {
        const auto a = f.get("/api/venue/view?charId=" + hero + "&v=" + venue + "&s=" + url_encode(sel.dump()), cookie);
        EXPECT_EQ(a.status, status) << venue << " " << a.body;
        const json b = GameFixture::body(a);
        return b.value("venue", json());
    }
    json act(const std::string& action, const json& args) {
        return GameFixture::body(f.post("/api/act", {{"charId", hero}, {"action", action}, {"args", args}}, cookie));
    }
    // Read afresh from the hero view on each call, so a difference between two calls shows what an
    // action cost or paid; -1 means the field was absent.
    int gold() {
        return GameFixture::body(f.get("/api/hero/view?charId=" + hero, cookie))["hero"].value("gold", -1);
    }
    // Escapes each byte, even plain letters, so "a" becomes "%61" and no character needs a special
    // case. The bytes are taken as unsigned so that non-ASCII text gives two hex digits and no
    // minus sign.
    static std::string url_encode(const std::string& s) {
        std::string out;
        for (const unsigned char c : s) out += fmt::format("%{:02X}", c);
        return out;
    }
    // The first group whose heading is h.
    static json group(const json& v, const std::string& h) {
        for (const json& g : v.value("groups", json::array()))
            if (g.value("h", "") == h) return g;
        // Becomes a JSON null, so callers can tell a missing group with is_null or is_object.
        return nullptr;
    }

    GameFixture f;
    std::string hero;
    std::string cookie;
};

TEST_F(VenueViewsTest, EveryBuildingAndSectionAnswersAndAnotherIdIsUnknown) {
    for (const char* id : {"shop", "forge", "market", "dungeons", "arena", "guild", "journal", "book", "news", "svod"}) {
        const json v = view(id);
        EXPECT_TRUE(v.is_object()) << id;
    }
    view("tavern", json::object(), 404);
    // The selection is valid JSON but an array, not an object, and is refused as a bad request.
    const auto bad = f.get("/api/venue/view?charId=" + hero + "&v=shop&s=%5B1%5D", cookie);
    EXPECT_EQ(bad.status, 400);
}

TEST_F(VenueViewsTest, TheShopSellsForGoldAndTheDearWareAsksAndCarriesTheQuantity) {
    const json v = view("shop");
    EXPECT_EQ(v["tab"], "buy");
    EXPECT_EQ(v["tabs"][0].size(), 3u) << "a phone label";
    EXPECT_EQ(v["npc"]["img"], "trader");
    EXPECT_EQ(v["bars"][0]["k"], "kind");
    const json gear = group(v, "Снаряжение");
    ASSERT_TRUE(gear.is_object());
    // Stays null unless some item costs 100 or more, which the assertion after the loop catches;
    // with several such items the last one is kept.
    json dear;
    for (const json& e : gear["items"])
        if (e.value("pr", 0) >= 100) dear = e;
    ASSERT_TRUE(dear.is_object());
    EXPECT_FALSE(dear["btns"][0].value("ask", "").empty());
    // A button's "a" holds the action name followed by its argument list, so this is the second
    // argument, the quantity.
    EXPECT_EQ(dear["btns"][0]["a"][1][1], "$q");
    EXPECT_TRUE(gear["items"][0]["gz"].is_object());

    const int before = gold();
    const json bought = act("buyGo", json::array({"mech", 1}));
    EXPECT_TRUE(bought.value("ok", false)) << bought.dump();
    // One piece costs 30, so the seeded 250 gold drops to 220.
    EXPECT_EQ(gold(), before - 30);
    EXPECT_EQ(act("buyGo", json::array({"zlatomech", 20})).value("error", ""), "no_gold");
    EXPECT_EQ(act("buyGo", json::array({"khleb", 1})).value("error", ""), "no_item");
    // The "$q" placeholder from the button is not accepted as a quantity; a number has to take its
    // place before the action is sent.
    EXPECT_EQ(act("buyGo", json::array({"mech", "$q"})).value("error", ""), "bad_args");

    const json pots = view("shop", {{"tab", "buy"}, {"kind", "pot"}});
    EXPECT_TRUE(group(pots, "Снаряжение").is_null());
    const json sell = view("shop", {{"tab", "sell"}});
    EXPECT_EQ(sell["tab"], "sell");
    EXPECT_FALSE(sell.contains("bars")) << "a tab press drops the chips";
    EXPECT_EQ(sell["groups"][0]["items"][0]["btns"][0]["a"][0], "sellGo");
}

TEST_F(VenueViewsTest, TheGuildRowCreatesAndTheNextViewShowsTheGuild) {
    const json v = view("guild");
    const json row = v["groups"][0]["inp"];
    // The expected value is ["@guild", ["create", {"name": "$t"}]]. The explicit json::array calls
    // fix which levels are arrays, since a braced list of string-and-value pairs turns into an
    // object.
    EXPECT_EQ(row["a"], json::array({"@guild", json::array({"create", {{"name", "$t"}}})}));
    EXPECT_FALSE(row.contains("off")) << "the hero can pay";
    EXPECT_TRUE(GameFixture::body(f.post("/api/guild/create", {{"charId", hero}, {"name", "Дружина"}}, cookie)).value("ok", false));
    EXPECT_EQ(view("guild")["groups"][0]["h"], "Ваша гильдия");
}

TEST_F(VenueViewsTest, TheJournalRewardWaitsUntilTaken) {
    const json waiting = view("journal", {{"tab", "prizes"}});
    ASSERT_EQ(waiting["groups"].size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(waiting["groups"][0]["txt"].get<std::string>().rfind("Награда", 0), 0u);
    const int before = gold();
    EXPECT_TRUE(act("journalTakeGo", json::array({"first"})).value("ok", false));
    EXPECT_EQ(gold(), before + 50);
    EXPECT_TRUE(view("journal", {{"tab", "prizes"}})["groups"].empty());
    // Taking the reward again is refused by name, so the 50 gold is paid once.
    EXPECT_EQ(act("journalTakeGo", json::array({"first"})).value("error", ""), "taken");
}

TEST_F(VenueViewsTest, TheCompendiumShowsThePageTheSelectionNames) {
    const json index = view("svod", {{"tab", "world"}});
    // The button carries a selection change that names just the page; the next request sends that
    // page together with the tab.
    EXPECT_EQ(index["groups"][0]["acts"][0]["a"], json::array({"@sel", json::array({{{"pg", "beasts"}}})}));
    const json page = view("svod", {{"tab", "world"}, {"pg", "beasts"}});
    EXPECT_TRUE(group(page, "Звери").is_object());
    // An unknown tab falls back to "world" and is not an error, unlike an unknown venue.
    EXPECT_EQ(view("svod", {{"tab", "nowhere"}})["tab"], "world");
}

TEST_F(VenueViewsTest, TheArenaPollsAndOffersTheQueueTheWatchAndAFight) {
    const json v = view("arena");
    EXPECT_GT(v.value("poll", 0), 0);
    std::vector<std::string> names;
    for (const json& b : v["groups"][0]["acts"]) names.push_back(b["a"][0]);
    EXPECT_EQ(names, (std::vector<std::string>{"@rq", "@watch", "@fight"}));
    const json dungeons = view("dungeons");
    ASSERT_FALSE(dungeons["groups"].empty());
    EXPECT_EQ(dungeons["groups"][0]["acts"][0]["a"][0], "@cave");
    EXPECT_EQ(view("forge")["npc"]["img"], "kuznets") << "a character without a built-in picture";
}

}  // namespace
