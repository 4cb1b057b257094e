// The REST API of the game, without sockets.
#include <gtest/gtest.h>

#include "tests/unit/standin/game_fixture.h"

using olg::standin::HttpAnswer;
using nlohmann::json;

namespace {

// The default "" makes an answer without an "error" field compare equal to the empty string, so
// comparing with "" is how a test here asserts that a request was accepted.
std::string error_of(const HttpAnswer& a) { return GameFixture::body(a).value("error", ""); }

}  // namespace

TEST(StandinRest, RegisterSetsAnHttpOnlySessionCookieThatMeReads) {
    GameFixture f;
    const HttpAnswer reg = f.post("/api/auth/register", {{"login", "ivan"}, {"email", "i@mail.ru"}, {"password", "secret1"}});
    ASSERT_EQ(reg.status, 200);
    // ASSERT rather than EXPECT, because the next lines index set_cookies[0] and must not run on
    // an empty list.
    ASSERT_EQ(reg.set_cookies.size(), 1u);
    // rfind with position 0 can match only at the very start, so a result of 0 means the cookie
    // begins with this name.
    EXPECT_EQ(reg.set_cookies[0].rfind("ep_s=", 0), 0u);
    EXPECT_NE(reg.set_cookies[0].find("HttpOnly"), std::string::npos);
    EXPECT_EQ(GameFixture::body(reg)["user"]["login"], "ivan");

    const HttpAnswer me = f.get("/api/auth/me", GameFixture::token(reg));
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(GameFixture::body(me)["user"]["login"], "ivan");
    EXPECT_EQ(error_of(f.get("/api/auth/me", "")), "forbidden");
    // A token of plausible length that was never issued gets the same answer as no token at all.
    EXPECT_EQ(error_of(f.get("/api/auth/me", std::string(64, 'a'))), "forbidden");
}

TEST(StandinRest, LoginWithTheRightPasswordOnly) {
    GameFixture f;
    f.register_account("ivan");
    // The login is sent with spaces around it and must still match "ivan", so the server has to
    // trim it before the lookup.
    const HttpAnswer good = f.post("/api/auth/login", {{"login", " ivan "}, {"password", "secret1"}});
    EXPECT_EQ(good.status, 200);
    EXPECT_FALSE(GameFixture::token(good).empty());
    const HttpAnswer bad = f.post("/api/auth/login", {{"login", "ivan"}, {"password", "secret2"}});
    EXPECT_EQ(bad.status, 401);
    EXPECT_EQ(error_of(bad), "wrong_credentials");
    // A refused login must not hand out a session, so the answer may carry no cookie at all.
    EXPECT_TRUE(bad.set_cookies.empty());
    EXPECT_EQ(error_of(f.post("/api/auth/register", {{"login", "ivan"}, {"email", ""}, {"password", "secret1"}})),
              "login_taken");
}

TEST(StandinRest, TheSeededTesterLogsInAndFindsItsHero) {
    GameFixture f;
    const std::string cookie = GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
    ASSERT_FALSE(cookie.empty());
    // The stored value is a string that itself holds JSON text, which is why it is parsed a second
    // time below before the id can be read.
    const json kv = GameFixture::body(f.get("/api/kv?key=my-hero-id&soft=1", cookie));
    ASSERT_TRUE(kv["value"].is_string());
    const json id = json::parse(kv["value"].get<std::string>());
    const json view = GameFixture::body(f.get("/api/hero/view?charId=" + id["id"].get<std::string>(), cookie));
    EXPECT_EQ(view["hero"]["name"], "Добрыня");
    EXPECT_GE(view["hero"]["gz"].get<int>(), 30);
}

TEST(StandinRest, LogoutEndsTheSessionAndClearsTheCookie) {
    GameFixture f;
    const std::string cookie = f.register_account("ivan");
    const HttpAnswer out = f.post("/api/auth/logout", json::object(), cookie);
    EXPECT_EQ(out.status, 200);
    ASSERT_EQ(out.set_cookies.size(), 1u);
    // The semicolon right after the equals sign means the cookie is sent back with an empty value,
    // which makes the browser forget the token.
    EXPECT_EQ(out.set_cookies[0].rfind("ep_s=;", 0), 0u);
    // The old token is sent again on purpose: clearing the cookie is not enough, the session must
    // also be gone on the server.
    EXPECT_EQ(error_of(f.get("/api/auth/me", cookie)), "forbidden");
}

TEST(StandinRest, PasswordChangeAndLogoutEverywhereTellHowManySessionsEnded) {
    GameFixture f;
    const std::string here = f.register_account("ivan");
    // A second login opens a second session for the same account, and both tokens are valid until
    // the password changes.
    const std::string there = GameFixture::token(f.post("/api/auth/login", {{"login", "ivan"}, {"password", "secret1"}}));
    const json changed = GameFixture::body(f.post("/api/auth/password", {{"old", "secret1"}, {"password", "secret2"}}, here));
    // Two sessions exist and the one that asks for the change survives, so the count is 1 and
    // `there` is the one that stops working.
    EXPECT_EQ(changed["ended"], 1);
    EXPECT_EQ(error_of(f.get("/api/auth/me", there)), "forbidden");
    EXPECT_EQ(error_of(f.post("/api/auth/password", {{"old", "nope"}, {"password", "secret3"}}, here)), "wrong_password");
    // After the password change `here` is the last session left, and the caller's own session is
    // not counted, so the answer is 0.
    EXPECT_EQ(GameFixture::body(f.post("/api/auth/logoutall", json::object(), here))["ended"], 0);
    EXPECT_EQ(error_of(f.post("/api/auth/logoutall", json::object(), "")), "forbidden");
}

TEST(StandinRest, RequestsWithoutASessionAreForbidden) {
    GameFixture f;
    std::string hero;
    // The hero really exists, so the refusals below come from the missing session and not from an
    // unknown hero id.
    f.account_with_hero("ivan", hero);
    // No cookie is passed in any of these calls. The braced list is built completely before the
    // loop starts, so all six requests have been made by the time the first answer is checked.
    for (const HttpAnswer& a : {f.get("/api/kv?key=my-hero-id&soft=1"), f.get("/api/hero/view?charId=" + hero),
                                f.post("/api/act", {{"charId", hero}, {"action", "equipBestGo"}}),
                                f.post("/api/fight", {{"charId", hero}, {"op", "tick"}}),
                                f.post("/api/hero/new", {{"name", "Тень"}}),
                                f.post("/api/guild/create", {{"charId", hero}, {"name", "Витязи"}})}) {
        EXPECT_EQ(a.status, 403);
        EXPECT_EQ(error_of(a), "forbidden");
    }
}

TEST(StandinRest, AHeroOfAnotherAccountIsRefused) {
    GameFixture f;
    std::string ivans;
    f.account_with_hero("ivan", ivans);
    // Petr has a valid session but no hero, so "forbidden" here is about who owns the hero, not
    // about being logged in.
    const std::string petr = f.register_account("petr");
    EXPECT_EQ(error_of(f.get("/api/hero/view?charId=" + ivans, petr)), "forbidden");
    EXPECT_EQ(error_of(f.post("/api/act", {{"charId", ivans}, {"action", "sellGo"}, {"args", {"x"}}}, petr)), "forbidden");
    EXPECT_EQ(error_of(f.post("/api/fight", {{"charId", ivans}, {"op", "on"}, {"arg", "@0"}}, petr)), "forbidden");
    EXPECT_EQ(error_of(f.post("/api/guild/leave", {{"charId", ivans}}, petr)), "forbidden");
    // The three refusals stay distinct: a hero of someone else is "forbidden", an id that does not
    // exist is "not_found", and a missing charId is "bad_args".
    EXPECT_EQ(error_of(f.get("/api/hero/view?charId=h999", petr)), "not_found");
    EXPECT_EQ(error_of(f.get("/api/hero/view", petr)), "bad_args");
}

TEST(StandinRest, HeroCreationStoresTheIdAndRefusesASecondHero) {
    GameFixture f;
    const std::string cookie = f.register_account("ivan");
    // With soft=1 an absent key answers with a null value; without it the same request is the
    // error "not_found".
    EXPECT_TRUE(GameFixture::body(f.get("/api/kv?key=my-hero-id&soft=1", cookie))["value"].is_null());
    EXPECT_EQ(error_of(f.get("/api/kv?key=my-hero-id", cookie)), "not_found");
    // The name goes in with spaces around it and is expected back trimmed.
    const json made = GameFixture::body(f.post("/api/hero/new", {{"name", " Милава "}, {"bd", "fox_f"}, {"hr", "kosa"}}, cookie));
    ASSERT_EQ(made["ok"], true);
    const std::string id = made["id"];
    EXPECT_EQ(made["hero"]["name"], "Милава");
    const json kv = GameFixture::body(f.get("/api/kv?key=my-hero-id&soft=1", cookie));
    EXPECT_EQ(json::parse(kv["value"].get<std::string>())["id"], id);
    const HttpAnswer again = f.post("/api/hero/new", {{"name", "Вторая"}, {"bd", "fox_f"}, {"hr", ""}}, cookie);
    EXPECT_EQ(error_of(again), "has_hero");
    // The refusal still carries the id of the existing hero, so a client that lost it can carry on
    // with that hero.
    EXPECT_EQ(GameFixture::body(again)["id"], id);
}

TEST(StandinRest, HeroCreationChecksNameAndLook) {
    GameFixture f;
    const std::string cookie = f.register_account("ivan");
    struct Case {
        json body;
        const char* error;
    };
    // The first name is three characters as sent but one letter after trimming, hence too short,
    // and 25 letters are too long. One account can serve all cases because a refused creation
    // leaves no hero behind. Creation is limited to ten requests a minute per account, so more
    // than ten cases here would start to answer "too_many" unless the clock is moved.
    const Case cases[] = {
        {{{"name", " Я "}, {"bd", "human_m"}}, "bad_name"},
        {{{"name", std::string(25, 'a')}, {"bd", "human_m"}}, "bad_name"},
        {{{"name", "Главный Админ"}, {"bd", "human_m"}}, "name_stop"},
        {{{"name", "Милава"}, {"bd", "elf_f"}}, "bad_look"},
        {{{"name", "Милава"}, {"bd", "fox_x"}}, "bad_look"},
        {{{"name", "Милава"}, {"bd", "fox_f"}, {"hr", "ирокез"}}, "bad_look"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(f.post("/api/hero/new", c.body, cookie)), c.error) << c.body;
}

TEST(StandinRest, HeroCreationTakesTenRequestsAMinuteFromOneAccount) {
    GameFixture f;
    const std::string cookie = f.register_account("ivan");
    const std::string other = f.register_account("petr");
    const json refused = {{"name", "Я"}, {"bd", "human_m"}};
    // Refused requests count towards the limit too: these ten create nothing, yet they use up the
    // whole minute.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(error_of(f.post("/api/hero/new", refused, cookie)), "bad_name") << i;
    // The name and look are valid this time, so the limit is the one reason left to refuse the
    // request.
    const HttpAnswer eleventh = f.post("/api/hero/new", {{"name", "Милава"}, {"bd", "human_m"}}, cookie);
    EXPECT_EQ(eleventh.status, 429);
    EXPECT_EQ(error_of(eleventh), "too_many");
    EXPECT_EQ(error_of(f.post("/api/hero/new", refused, other)), "bad_name") << "counted per account";
    // The test moves the game's clock itself, one millisecond past the minute, so that all earlier
    // requests have dropped out of the count without any real waiting.
    f.clock.advance_ms(60001);
    EXPECT_EQ(GameFixture::body(f.post("/api/hero/new", {{"name", "Милава"}, {"bd", "human_m"}}, cookie))["ok"], true)
        << "a minute later";
}

TEST(StandinRest, ActionsChangeTheViewAndUnknownOnesAreRefused) {
    GameFixture f;
    std::string hero;
    const std::string cookie = f.account_with_hero("ivan", hero);
    // Fetches the view anew on each call, so checks after an action see the changed hero and not a
    // saved copy.
    const auto view = [&] { return GameFixture::body(f.get("/api/hero/view?charId=" + hero, cookie))["hero"]; };
    // Copied before the action, because wearing the item takes it out of the bag and its id is
    // compared afterwards.
    const json club = view()["bag"][0];
    // The item's "on" record is a pair of action name and argument list. Sending it back
    // unchanged, as done here, must be a valid request.
    const json done = GameFixture::body(f.post("/api/act", {{"charId", hero}, {"action", club["on"][0]}, {"args", club["on"][1]}}, cookie));
    EXPECT_EQ(done["ok"], true);
    EXPECT_FALSE(done["toasts"].empty());
    EXPECT_EQ(view()["worn"]["weapon"]["id"], club["id"]);

    EXPECT_EQ(error_of(f.post("/api/act", {{"charId", hero}, {"action", "flyGo"}, {"args", json::array()}}, cookie)),
              "unknown_action");
    // The action exists but its arguments are a string instead of an array, which is told apart
    // from an unknown action.
    EXPECT_EQ(error_of(f.post("/api/act", {{"charId", hero}, {"action", "equipGo"}, {"args", "x"}}, cookie)), "bad_args");
    EXPECT_EQ(GameFixture::body(f.post("/api/act", {{"charId", hero}, {"action", "onlinePulseGo"}, {"args", {61000}}}, cookie))["ok"],
              true);
}

TEST(StandinRest, BadRequestsGetClearErrors) {
    GameFixture f;
    const std::string cookie = f.register_account("ivan");
    struct Case {
        // Filled in the order method, path, query, body, session token. The raw call is needed
        // because the post helper takes a JSON value and could not send broken text.
        olg::standin::HttpCall call;
        int status;
        const char* error;
    };
    // Valid JSON that is not an object, such as a list or a bare string, gets the same "bad_json"
    // as cut-off text. A known path with the wrong method is 405, while an unknown path is 404.
    // The guild case is "forbidden" although the route does not exist, because this account does
    // not own h1 and ownership is checked before the route name.
    const Case cases[] = {
        {{"POST", "/api/auth/login", "", "{\"login\": ", ""}, 400, "bad_json"},
        {{"POST", "/api/auth/login", "", "[1, 2]", ""}, 400, "bad_json"},
        {{"POST", "/api/act", "", "\"text\"", cookie}, 400, "bad_json"},
        {{"GET", "/api/nowhere", "", "", cookie}, 404, "unknown_path"},
        {{"GET", "/api/auth/login", "", "", ""}, 405, "bad_method"},
        {{"DELETE", "/api/client", "", "", ""}, 405, "bad_method"},
        {{"POST", "/api/guild/throne", "", R"({"charId": "h1"})", cookie}, 403, "forbidden"},
        {{"GET", "/api/kv", "key=Bad Key", "", cookie}, 400, "bad_key"},
    };
    for (const Case& c : cases) {
        const HttpAnswer a = f.game->http(c.call);
        EXPECT_EQ(a.status, c.status) << c.call.path << " " << c.call.body;
        EXPECT_EQ(error_of(a), c.error) << c.call.path << " " << c.call.body;
    }
    // Nothing of that stopped the game from serving.
    EXPECT_EQ(f.get("/api/client").status, 200);
}

TEST(StandinRest, KeyValuesAreKeptPerAccountWithLimits) {
    GameFixture f;
    const std::string cookie = f.register_account("ivan");
    EXPECT_EQ(f.post("/api/kv", {{"key", "prefs"}, {"value", "{\"a\":1}"}}, cookie).status, 200);
    // The value comes back as the same text, not as a parsed object.
    EXPECT_EQ(GameFixture::body(f.get("/api/kv?key=prefs", cookie))["value"], "{\"a\":1}");
    EXPECT_EQ(error_of(f.post("/api/kv", {{"key", "prefs"}, {"value", std::string(5000, 'x')}}, cookie)), "bad_value");
    // Values must be strings, so even a small number is refused.
    EXPECT_EQ(error_of(f.post("/api/kv", {{"key", "prefs"}, {"value", 5}}, cookie)), "bad_value");
    const std::string other = f.register_account("petr");
    // The key is set for ivan, but petr asking for the same name finds nothing.
    EXPECT_EQ(error_of(f.get("/api/kv?key=prefs", other)), "not_found");
}

TEST(StandinRest, GuildRoutesAnswerWithTheClientsCodes) {
    GameFixture f;
    std::string hero;
    const std::string cookie = f.account_with_hero("ivan", hero);
    // The body is taken by value so that ivan's hero id can be added to it without touching the
    // caller's object.
    const auto guild = [&](const std::string& route, json body) {
        body["charId"] = hero;
        return f.post("/api/guild/" + route, body, cookie);
    };
    EXPECT_EQ(error_of(guild("create", {{"name", "Витязи"}})), "no_gold");  // a new hero has 20 gold
    // This hero is also too poor to found a guild, so getting "bad_name" shows that the name is
    // checked before the gold.
    EXPECT_EQ(error_of(guild("create", {{"name", "В"}})), "bad_name");
    EXPECT_EQ(error_of(guild("leave", json::object())), "not_member");
    EXPECT_EQ(error_of(guild("join", {{"id", "g404"}})), "no_guild");
    // With a hero of one's own the request gets past the ownership check, and the unknown route is
    // reported as such.
    EXPECT_EQ(error_of(guild("throne", json::object())), "unknown_route");

    // The seeded tester can afford a guild, which gives ivan's hero one to join.
    const std::string tester = GameFixture::token(f.post("/api/auth/login", {{"login", "tester"}, {"password", "tester1"}}));
    const std::string tester_hero = json::parse(GameFixture::body(f.get("/api/kv?key=my-hero-id", tester))["value"].get<std::string>())["id"];
    const json made = GameFixture::body(f.post("/api/guild/create", {{"charId", tester_hero}, {"name", "Витязи"}}, tester));
    ASSERT_EQ(made["ok"], true);
    EXPECT_EQ(error_of(f.post("/api/guild/create", {{"charId", tester_hero}, {"name", "Другие"}}, tester)), "in_guild");
    // An empty error means the join worked; the chat and donate checks below rely on this
    // membership.
    EXPECT_EQ(error_of(guild("join", {{"id", made["guild"]["id"]}})), "");
    EXPECT_EQ(error_of(guild("chat", {{"text", "  "}})), "empty");
    EXPECT_EQ(error_of(guild("donate", {{"gold", 1000}})), "no_gold");
}
