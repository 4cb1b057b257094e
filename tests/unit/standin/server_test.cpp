// The stand-in over real loopback sockets: the server runs in this process on a free port.
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/e2e_http.h"
#include "tests/support/scratch_dir.h"
#include "tests/unit/standin/running_server.h"
#include "tests/support/ws_test_client.h"

using nlohmann::json;
using olg::test::E2eHttp;
using olg::test::E2eHttpReply;

namespace {

// With exceptions off, a body that is not JSON becomes a discarded value instead of throwing
// inside the parse.
json body_of(const E2eHttpReply& r) { return json::parse(r.body, nullptr, false); }

// Cuts the session value out of the header: in "ep_s=ab12; HttpOnly" the semicolon is at 9, so 9 -
// 5 = 4 characters are taken from position 5. Without a semicolon the length becomes huge and
// substr stops at the end of the text. Another cookie or no header gives an empty string.
std::string cookie_of(const E2eHttpReply& r) {
    const std::string c = r.header("set-cookie");
    return c.rfind("ep_s=", 0) == 0 ? c.substr(5, c.find(';') - 5) : "";
}

// GoogleTest builds a new fixture for each test, so each one has its own server, and accounts,
// switches and the log of seen requests do not carry over. The server is a member: it is up before
// SetUp checks it, and it stops only after the test body's own clients are gone.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.ok()) << server.error(); }
    // An empty cookie sends no Cookie header at all, which is how the tests make a request without
    // a session.
    E2eHttpReply get(const std::string& target, const std::string& cookie = "") {
        return E2eHttp::request(server.port(), "GET", target, "", cookie.empty() ? std::vector<std::string>{}
                                                                                  : std::vector<std::string>{"Cookie: ep_s=" + cookie});
    }
    E2eHttpReply post(const std::string& target, const json& body, const std::string& cookie = "") {
        return E2eHttp::request(server.port(), "POST", target, body.dump(),
                                cookie.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Cookie: ep_s=" + cookie});
    }
    // Gives false for a switch the server refuses, so tests assert on it before relying on the
    // switch.
    bool ctl(const json& sw) { return post("/_ctl", sw).status == 200; }
    // A registered account with a hero: its cookie and hero id.
    std::pair<std::string, std::string> player(const std::string& login) {
        // The hero can only be made with the cookie that registration returns. If either step
        // fails there is no id, and turning the missing value into a string throws, which ends the
        // test here rather than later with an empty hero id.
        const std::string cookie = cookie_of(post("/api/auth/register", {{"login", login}, {"email", ""}, {"password", "secret1"}}));
        const std::string hero = body_of(post("/api/hero/new", {{"name", "Герой " + login}, {"bd", "cat_m"}, {"hr", ""}}, cookie))["id"];
        return {cookie, hero};
    }
    static json join(const std::string& hero, const std::string& scene, double x, double y) {
        return {{"t", "join"}, {"charId", hero}, {"scene", scene}, {"x", x}, {"y", y}, {"r", 0}, {"pk", 0}, {"away", 0}, {"rd", 0}};
    }

    RunningServer server;
};

}  // namespace

TEST_F(ServerTest, ServesACatalogueTheClientCanRead) {
    const E2eHttpReply r = get("/api/client");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.header("content-type"), "application/json");
    const json catalogue = body_of(r);
    EXPECT_EQ(catalogue["scenes"]["city"]["mask"].size(), 64u);
    EXPECT_TRUE(catalogue["dress"].is_object());
}

TEST_F(ServerTest, TheSessionCookieMakesTheRoundTrip) {
    const E2eHttpReply reg = post("/api/auth/register", {{"login", "ivan"}, {"email", ""}, {"password", "secret1"}});
    EXPECT_EQ(reg.status, 200);
    // HttpOnly keeps the cookie out of reach of scripts on a page.
    EXPECT_NE(reg.header("set-cookie").find("HttpOnly"), std::string::npos);
    const std::string cookie = cookie_of(reg);
    ASSERT_EQ(cookie.size(), 64u);
    EXPECT_EQ(body_of(get("/api/auth/me", cookie))["user"]["login"], "ivan");
    // Other cookies in the same header are fine.
    const E2eHttpReply mixed = E2eHttp::request(server.port(), "GET", "/api/auth/me", "", {"Cookie: theme=dark; ep_s=" + cookie});
    EXPECT_EQ(mixed.status, 200);
    EXPECT_EQ(get("/api/auth/me").status, 403);
}

TEST_F(ServerTest, HugeBodiesAndBadInputGetClearErrorsAndTheServerGoesOn) {
    // The letters alone are 16 bytes more than 1 MiB, and the JSON around them adds a little. The
    // body is well formed, so only its size can be the cause of the refusal.
    const std::string huge = "{\"login\":\"" + std::string(1024 * 1024 + 16, 'a') + "\"}";
    const E2eHttpReply big = E2eHttp::request(server.port(), "POST", "/api/auth/login", huge);
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(body_of(big)["error"], "too_large");
    const E2eHttpReply broken = E2eHttp::request(server.port(), "POST", "/api/auth/login", "{\"login\":");
    EXPECT_EQ(broken.status, 400);
    EXPECT_EQ(body_of(broken)["error"], "bad_json");
    EXPECT_EQ(body_of(get("/api/nowhere"))["error"], "unknown_path");
    EXPECT_EQ(get("/no/such/file.png").status, 404);
    // The dots must not lead out of the served folder, and the answer is the same 404 as for a
    // file that is not there.
    EXPECT_EQ(get("/../tools/standin/data/world.json").status, 404);
    // The same picture can be read with GET, so 405 is about the method and not the path.
    EXPECT_EQ(E2eHttp::request(server.port(), "PUT", "/a/i/mech.png").status, 405);
    // The spaces in the target break the request line into too many parts, so this is a malformed
    // request, not just an unknown method.
    const E2eHttpReply garbage = E2eHttp::request(server.port(), "BREW", "not a target");
    EXPECT_EQ(garbage.status, 400);
    // An ordinary request at the end shows that none of the bad ones stopped the server.
    EXPECT_EQ(get("/api/client").status, 200);
}

TEST_F(ServerTest, PicturesAreServedAsPlainFiles) {
    const E2eHttpReply r = get("/a/i/mech.png");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.header("content-type"), "image/png");
    // A PNG file starts with one non-text byte, followed by the letters PNG at positions 1 to 3.
    EXPECT_EQ(r.body.substr(1, 3), "PNG");
}

TEST_F(ServerTest, WithoutAPackFolderThePackIsNotFound) {
    // The default options name no pack folder. Only the pack's own files are missing then; the
    // /app page is still served.
    EXPECT_EQ(get("/app/pck.json").status, 404);
    EXPECT_EQ(get("/app/olgrima-1.pck").status, 404);
    EXPECT_EQ(get("/app").status, 200);
}

TEST_F(ServerTest, FailAnswersTheStatusForTheGivenCount) {
    // Each matching request uses up one of the two failures, so the third gets the real answer.
    ASSERT_TRUE(ctl({{"fail", "/api/client"}, {"n", 2}, {"status", 500}}));
    EXPECT_EQ(get("/api/client").status, 500);
    EXPECT_EQ(get("/api/client?x=1").status, 500);  // the query string does not matter
    EXPECT_EQ(get("/api/client").status, 200);
}

TEST_F(ServerTest, FailWithStatusZeroDropsTheConnection) {
    // No count is given, and the switch acts on one request only. A status of 0 on the client side
    // means that no HTTP answer arrived.
    ASSERT_TRUE(ctl({{"fail", "/api/client"}, {"status", 0}}));
    EXPECT_EQ(get("/api/client").status, 0);
    EXPECT_EQ(get("/api/client").status, 200);
}

TEST_F(ServerTest, FailWithHtmlAnswersAPage) {
    // A page with status 200 arrives where JSON is due, so a client cannot detect this failure by
    // the status.
    ASSERT_TRUE(ctl({{"fail", "/api/client"}, {"status", 200}, {"html", true}}));
    const E2eHttpReply r = get("/api/client");
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.header("content-type").find("text/html"), std::string::npos);
    EXPECT_NE(r.body.find("<html"), std::string::npos);
}

TEST_F(ServerTest, DelayHoldsTheAnswerBack) {
    ASSERT_TRUE(ctl({{"delay", "/api/client"}, {"ms", 300}}));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(get("/api/client").status, 200);
    // The bound is 10 ms under the delay to allow for timer rounding. There is no upper bound, so
    // a slow machine cannot fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
    ASSERT_TRUE(ctl({{"reset", true}}));
    EXPECT_EQ(get("/api/client").status, 200);
}

TEST_F(ServerTest, StallNeverAnswersUntilTheClientGivesUp) {
    ASSERT_TRUE(ctl({{"stall", "/api/auth/me"}}));
    // Status 0 again stands for no answer. The request after it gets the usual 403 for a missing
    // session, so the switch held back just one request.
    EXPECT_EQ(E2eHttp::request(server.port(), "GET", "/api/auth/me", "", {}, 300).status, 0);
    EXPECT_EQ(get("/api/auth/me").status, 403);
}

TEST_F(ServerTest, ResetTurnsEverySwitchOff) {
    // Both counts are higher than the number of matching calls made after the reset, so a switch
    // that survived it would show up below.
    ASSERT_TRUE(ctl({{"fail", "/api/client"}, {"n", 5}}));
    ASSERT_TRUE(ctl({{"refuse_ws", 3}}));
    ASSERT_TRUE(ctl({{"reset", true}}));
    EXPECT_EQ(get("/api/client").status, 200);
    const auto [cookie, hero] = player("ivan");
    WsTestClient ws;
    EXPECT_TRUE(ws.connect(server.port(), cookie));
}

TEST_F(ServerTest, BadSwitchesAreRefused) {
    // The switch takes a path, so a number is refused as a bad value; the text at the end of the
    // test is not JSON at all.
    const E2eHttpReply r = post("/_ctl", {{"fail", 3}});
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(body_of(r)["error"], "bad_switch");
    EXPECT_EQ(E2eHttp::request(server.port(), "POST", "/_ctl", "nope").status, 400);
}

TEST_F(ServerTest, SeenListsTheRequestsWithoutPasswords) {
    post("/api/auth/login", {{"login", "nobody"}, {"password", "hunter22"}});
    get("/api/kv?key=my-hero-id&soft=1");
    const json seen = body_of(get("/_ctl/seen"));
    // The login failed, as there is no such account, but it is listed all the same. Reading the
    // list does not add itself, so there are two entries.
    ASSERT_EQ(seen["http"].size(), 2u);
    EXPECT_EQ(seen["http"][0]["method"], "POST");
    EXPECT_EQ(seen["http"][0]["path"], "/api/auth/login");
    EXPECT_EQ(seen["http"][0]["body"], json({{"login", "nobody"}}));
    EXPECT_EQ(seen["http"][1]["query"], "key=my-hero-id&soft=1");
    EXPECT_EQ(seen.dump().find("hunter22"), std::string::npos);
}

TEST_F(ServerTest, RefusedHandshakesCountDown) {
    const auto [cookie, hero] = player("ivan");
    ASSERT_TRUE(ctl({{"refuse_ws", 1}}));
    WsTestClient refused;
    EXPECT_FALSE(refused.connect(server.port(), cookie));
    WsTestClient next;
    EXPECT_TRUE(next.connect(server.port(), cookie));
}

TEST_F(ServerTest, WsCloseEndsEveryLinkWithTheCode) {
    const auto [cookie, hero] = player("ivan");
    // WebSocket leaves the codes 4000 to 4999 to applications. Every round needs two new links
    // because the switch ended the last pair, while the session outlives them and the same cookie
    // opens the next.
    for (const int code : {4001, 4003, 4503, 4010}) {
        WsTestClient a;
        WsTestClient b;
        ASSERT_TRUE(a.connect(server.port(), cookie));
        ASSERT_TRUE(b.connect(server.port(), cookie));
        a.send({{"t", "ping"}, {"at", 1}});
        ASSERT_TRUE(a.read_type("pong", 2000));  // both links are open on the server by now
        b.send({{"t", "ping"}, {"at", 1}});
        ASSERT_TRUE(b.read_type("pong", 2000));
        ASSERT_TRUE(ctl({{"ws_close", code}}));
        EXPECT_EQ(a.wait_closed(2000), code);
        EXPECT_EQ(b.wait_closed(2000), code);
    }
}

TEST_F(ServerTest, WsCloseZeroDropsTheLinksWithoutACloseFrame) {
    const auto [cookie, hero] = player("ivan");
    WsTestClient ws;
    ASSERT_TRUE(ws.connect(server.port(), cookie));
    ws.send({{"t", "ping"}, {"at", 1}});
    ASSERT_TRUE(ws.read_type("pong", 2000));
    // Code 0 is special: the connection just ends, and the client reports 0 because no close code
    // reached it.
    ASSERT_TRUE(ctl({{"ws_close", 0}}));
    EXPECT_EQ(ws.wait_closed(2000), 0);
}

TEST_F(ServerTest, ALinkWithoutAValidSessionIsClosedWith4003) {
    WsTestClient ws;
    // The handshake succeeds even without a session and the link is closed afterwards. That way
    // the client receives a code it can act on, which a refused handshake would not give it.
    ASSERT_TRUE(ws.connect(server.port(), ""));
    EXPECT_EQ(ws.wait_closed(2000), 4003);
}

TEST_F(ServerTest, PingIsAnsweredWithTheRoundTripTheServerMeasured) {
    const auto [cookie, hero] = player("ivan");
    WsTestClient ws;
    ASSERT_TRUE(ws.connect(server.port(), cookie));
    ws.send({{"t", "ping"}, {"at", 1234}});
    const auto pong = ws.read_type("pong", 2000);
    ASSERT_TRUE(pong);
    // The client's own value comes back unchanged, so it can match the pong to its ping.
    EXPECT_EQ((*pong)["at"], 1234);
    EXPECT_TRUE((*pong)["rtt"].is_number_integer());
    // Over loopback the time can round down to 0, so 0 has to be accepted.
    EXPECT_GE((*pong)["rtt"].get<int>(), 0);
}

TEST_F(ServerTest, TwoLinksSeeEachOthersPositions) {
    const auto [cookie_a, hero_a] = player("ivan");
    const auto [cookie_b, hero_b] = player("petr");
    WsTestClient a;
    WsTestClient b;
    ASSERT_TRUE(a.connect(server.port(), cookie_a));
    ASSERT_TRUE(b.connect(server.port(), cookie_b));
    a.send(join(hero_a, "city", 32, 50));
    // Waiting for the room answer makes sure the first hero is in before the second joins;
    // otherwise the "in" message expected below might never be sent.
    ASSERT_TRUE(a.read_type("room", 2000));
    b.send(join(hero_b, "city", 31, 49));
    const auto room_b = b.read_type("room", 2000);
    ASSERT_TRUE(room_b);
    // The list includes the hero who has just joined, hence two.
    EXPECT_EQ((*room_b)["who"].size(), 2u);
    const auto in = a.read_type("in", 2000);
    ASSERT_TRUE(in);
    EXPECT_EQ((*in)["p"]["id"], hero_b);

    a.send({{"t", "pos"}, {"x", 33}, {"y", 48.5}, {"r", 0.5}});
    const auto pos_at_b = b.read_type("pos", 2000);
    ASSERT_TRUE(pos_at_b);
    // The whole message is compared: the server adds the sender's id and nothing more. JSON
    // numbers compare by value, so 33 and 33.0 count as equal.
    EXPECT_EQ(*pos_at_b, json({{"t", "pos"}, {"id", hero_a}, {"x", 33}, {"y", 48.5}, {"r", 0.5}}));
    b.send({{"t", "pos"}, {"x", 30}, {"y", 47}, {"r", 1}});
    const auto pos_at_a = a.read_type("pos", 2000);
    ASSERT_TRUE(pos_at_a);
    EXPECT_EQ((*pos_at_a)["id"], hero_b);

    const json seen = body_of(get("/_ctl/seen"));
    bool saw_join = false;
    // The log holds the messages of both links, so the join is searched for instead of being
    // expected at a fixed place.
    for (const json& m : seen["ws"]) saw_join = saw_join || (m["t"] == "join" && m["charId"] == hero_b);
    EXPECT_TRUE(saw_join);
}

TEST_F(ServerTest, AFightOverTheLinkRunsToItsResult) {
    const auto [cookie, hero] = player("ivan");
    // Speeds the fight up so that it can finish within the waits below.
    ASSERT_TRUE(ctl({{"time_scale", 100}}));
    WsTestClient ws;
    ASSERT_TRUE(ws.connect(server.port(), cookie));
    ws.send(join(hero, "city", 27, 35));
    ASSERT_TRUE(ws.read_type("room", 2000));
    ws.send({{"t", "fo"}, {"n", 1}, {"op", "on"}, {"arg", "@0"}, {"aim", nullptr}});
    const auto started = ws.read_type("fv", 2000);
    ASSERT_TRUE(started);
    ASSERT_EQ((*started)["ok"], true) << *started;
    EXPECT_EQ((*started)["n"], 1);
    // This is the last thing the client sends. From here the server goes on sending views by
    // itself, and the loop only reads them.
    ws.send({{"t", "fo"}, {"n", 2}, {"op", "auto"}, {"arg", 2}, {"aim", nullptr}});
    json last;
    // The result stays empty while the fight runs. If 400 views pass without one, the loop ends
    // and the check for a win fails, so the test cannot hang.
    for (int i = 0; i < 400; ++i) {
        const auto fv = ws.read_type("fv", 2000);
        ASSERT_TRUE(fv);
        last = (*fv)["view"];
        if (last.value("res", "") != "") break;
    }
    EXPECT_EQ(last["res"], "win");
    EXPECT_TRUE(last["out"]["hv"].is_object());
}

TEST(ServerState, AccountsAndHeroesSurviveARestartOfTheServer) {
    olg::test::ScratchDir dir;
    olg::standin::Options options = RunningServer::defaults();
    options.state_file = dir.file("state.json");
    std::string hero;
    {
        // The inner block matters: its end stops the first server and joins its thread before a
        // second one opens the same state file.
        RunningServer first(options);
        ASSERT_TRUE(first.ok()) << first.error();
        const E2eHttpReply reg = E2eHttp::request(first.port(), "POST", "/api/auth/register",
                                                  R"({"login":"ivan","email":"","password":"secret1"})");
        const std::string cookie = cookie_of(reg);
        hero = body_of(E2eHttp::request(first.port(), "POST", "/api/hero/new", R"({"name":"Иван","bd":"human_m","hr":""})",
                                        {"Cookie: ep_s=" + cookie}))["id"];
    }
    ASSERT_TRUE(std::filesystem::exists(options.state_file));
    RunningServer second(options);
    ASSERT_TRUE(second.ok()) << second.error();
    // Logging in anew tests the saved password record as well as the account, and the hero is then
    // read with the new cookie.
    const E2eHttpReply login =
        E2eHttp::request(second.port(), "POST", "/api/auth/login", R"({"login":"ivan","password":"secret1"})");
    ASSERT_EQ(login.status, 200);
    const json view = body_of(E2eHttp::request(second.port(), "GET", "/api/hero/view?charId=" + hero, "",
                                               {"Cookie: ep_s=" + cookie_of(login)}));
    EXPECT_EQ(view["hero"]["name"], "Иван");
}

TEST(ServerPack, APackFolderServesTheManifestAndThePack) {
    olg::test::ScratchDir dir;
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the server starts.
    std::ofstream(dir.file("pck.json")) << R"({"v":"1.0.1","file":"olgrima-1.0.1.pck"})";
    std::ofstream(dir.file("olgrima-1.0.1.pck")) << "PK";
    olg::standin::Options options = RunningServer::defaults();
    options.pack_dir = dir.path().string();
    RunningServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    const E2eHttpReply manifest = E2eHttp::request(server.port(), "GET", "/app/pck.json");
    EXPECT_EQ(manifest.status, 200);
    EXPECT_EQ(body_of(manifest)["v"], "1.0.1");
    EXPECT_EQ(E2eHttp::request(server.port(), "GET", "/app/olgrima-1.0.1.pck").body, "PK");
    EXPECT_EQ(E2eHttp::request(server.port(), "GET", "/app/../pck.json").status, 404);
}

TEST(ServerControl, WithoutCtlThereIsNoControlEndpoint) {
    olg::standin::Options options = RunningServer::defaults();
    options.ctl = false;
    RunningServer server(options);
    ASSERT_TRUE(server.ok());
    // With the endpoint off, its paths get the same answers as plain file paths: 405 for a wrong
    // method and 404 for a missing file.
    EXPECT_EQ(E2eHttp::request(server.port(), "POST", "/_ctl", R"({"reset": true})").status, 405);
    EXPECT_EQ(E2eHttp::request(server.port(), "GET", "/_ctl/seen").status, 404);
}

TEST(StandinServerModels, TheBuildsModelsAreListedAndDownloadable) {
    const std::string dir = std::string(OLG_BUILD_DIR) + "/models";
    std::ifstream list_file(dir + "/models.json");
    // The models must be built before this test runs; a missing list fails it rather than skipping
    // it.
    ASSERT_TRUE(list_file) << "olg_models writes " << dir;
    const json list = json::parse(list_file, nullptr, false);
    // The list must not be empty, because its first entry is used further down.
    ASSERT_TRUE(list.is_object() && !list.empty());
    olg::standin::Options options = RunningServer::defaults();
    options.models_dir = dir;
    RunningServer server(options);
    ASSERT_TRUE(server.ok()) << server.error();
    const json files = body_of(E2eHttp::request(server.port(), "GET", "/api/client"))["files"];
    EXPECT_EQ(files.size(), list.size());
    const std::string key = list.begin().key();
    const std::string name = list.begin().value().get<std::string>();
    // The list maps a key to a file name, and the catalogue gives the same key with "m/" in front,
    // which is the path to download from.
    ASSERT_EQ(files.value(key, ""), "m/" + name);
    const E2eHttpReply model = E2eHttp::request(server.port(), "GET", "/m/" + name);
    EXPECT_EQ(model.status, 200);
    // Binary glTF files begin with these four letters.
    EXPECT_EQ(model.body.substr(0, 4), "glTF");
}

TEST(StandinServerModels, AModelsFolderWithoutItsListStopsTheStart) {
    olg::test::ScratchDir empty;
    olg::standin::Options options = RunningServer::defaults();
    // The folder exists but is empty, so it is the missing list that stops the start. No server
    // thread is started in that case, and the destructor has nothing to stop.
    options.models_dir = empty.path().string();
    RunningServer server(options);
    EXPECT_FALSE(server.ok());
    EXPECT_NE(server.error().find("models.json"), std::string::npos) << server.error();
}

TEST_F(ServerTest, ADuelOverTwoLinksReachesTheDefenderAndEndsForBoth) {
    const auto [cookie_a, hero_a] = player("ivan");
    const auto [cookie_b, hero_b] = player("petr");
    WsTestClient a;
    WsTestClient b;
    ASSERT_TRUE(a.connect(server.port(), cookie_a));
    ASSERT_TRUE(b.connect(server.port(), cookie_b));
    a.send(join(hero_a, "land:yar", 10, 32));
    ASSERT_TRUE(a.read_type("room", 2000));
    b.send(join(hero_b, "land:yar", 11, 32));
    // Both heroes must be in the scene before the challenge is sent, so this answer is awaited
    // too.
    ASSERT_TRUE(b.read_type("room", 2000));

    a.send({{"t", "fo"}, {"n", 1}, {"op", "start"}, {"arg", "duel:" + hero_b}});
    const auto started = a.read_type("fv", 2000);
    ASSERT_TRUE(started);
    EXPECT_EQ((*started)["view"]["kind"], "duel");
    const auto told = b.read_type("duel", 2000);
    ASSERT_TRUE(told);
    EXPECT_EQ((*told)["a"], hero_a);
    const auto pushed = b.read_type("fv", 2000);
    ASSERT_TRUE(pushed);
    // The defender asked for nothing, so the view is numbered 0, unlike an answer, which carries
    // the number of its op.
    EXPECT_EQ((*pushed)["n"], 0);
    EXPECT_EQ((*pushed)["view"]["res"], "");

    // The result is given from the named hero's side: a win for the first is a loss for the
    // second, and both links are told.
    ASSERT_TRUE(ctl({{"fight_end", hero_a}, {"res", "win"}}));
    const auto result_a = a.read_type("duelr", 2000);
    const auto result_b = b.read_type("duelr", 2000);
    ASSERT_TRUE(result_a && result_b);
    EXPECT_EQ((*result_a)["win"], 1);
    EXPECT_EQ((*result_b)["win"], 0);
}
