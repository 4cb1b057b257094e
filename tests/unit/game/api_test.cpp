/*
 * Drives the Api client against a LoopbackServer and checks both what the server saw and what the
 * caller got back. run turns a coroutine call into a plain one by running frames until the result
 * arrives. Server replies are set per test, and answers come back as an ApiResult or as raw bytes.
 * The session cookie is kept in a file below XDG_DATA_HOME; SetUp points that at a scratch folder,
 * which must happen before an Api is made, as a new Api picks up the saved cookie.
 */
#include "game/net/api.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/io/files.h"
#include "engine/io/json_read.h"
#include "engine/io/user_dir.h"
#include "tests/support/log_lines.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"

namespace olg::game {
namespace {

using test::LoopbackServer;
using test::Reply;
using test::SeenRequest;

class ApiTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_DATA_HOME", dir_.path().c_str(), 1); }

    // The tree takes ownership, so the raw pointer stays usable as long as the fixture's tree
    // does.
    Api* make_api() { return tree_.root()->add_child(std::make_unique<Api>(server_.http_url(""))); }

    // Returns the task's value. A call that does not end within 2000 rounds fails the test and
    // gives a default T, so T must be default constructible.
    template <typename T>
    T run(Task<T> task) {
        std::optional<T> out;
        auto* owner = tree_.root()->make_child<Node>("Runner");
        // The lambda captures nothing and gets both values as parameters: parameters live in the
        // coroutine frame, while captures would be gone with the temporary lambda once this
        // statement ends.
        spawn(owner, [](Task<T> t, std::optional<T>& o) -> Task<void> { o = co_await t; }(std::move(task), out));
        for (int i = 0; i < 2000 && !out; ++i) {
            tree_.frame(0.005);
            // Game time moves 5 ms per round, but the network needs real time, hence the short
            // sleep.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // After a call that never ended, the wrapper is still suspended with a reference to out.
        // Freeing its owner and running a frame destroys it before out goes out of scope.
        owner->queue_free();
        tree_.frame(0.0);
        EXPECT_TRUE(out.has_value()) << "the call never ended";
        return out ? std::move(*out) : T{};
    }

    // Members are destroyed in reverse order: the server first, then the tree with its Api, and
    // the scratch folder last.
    test::ScratchDir dir_;
    SceneTree tree_;
    LoopbackServer server_;
};

TEST_F(ApiTest, WithoutCookieSendsOnlyJsonHeadersAndNoHandshakeHeader) {
    Api* api = make_api();
    run(api->call_api("GET", "/client"));
    // at(0) throws if no request arrived, so the test fails instead of reading past the end.
    const SeenRequest seen = server_.requests().at(0);
    EXPECT_EQ(seen.target, "/api/client");
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
    EXPECT_EQ(seen.header("Accept"), "application/json");
    EXPECT_FALSE(seen.has_header("Cookie"));
    EXPECT_EQ(seen.body, "");
    EXPECT_TRUE(api->ws_headers().empty());
}

TEST_F(ApiTest, MethodAndBodyRules) {
    Api* api = make_api();
    run(api->call_api("POST", "/auth/logout", nlohmann::json::object()));
    run(api->call_api("PUT", "/x"));
    run(api->call_api("POST", "/y"));
    const auto seen = server_.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "{}");
    // PUT is not passed through: the request goes out as GET.
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[2].method, "POST");
    // Without a body argument nothing is sent, unlike the empty JSON object above, which goes out
    // as {}.
    EXPECT_EQ(seen[2].body, "");
}

// ok and code are separate: a 200 whose body says "ok":false is not ok, and code 0 means that no
// HTTP answer came. data holds the parsed object or an error made by the client, and is empty for
// an HTTP error whose body is not JSON.
struct ResultCase {
    const char* name;
    Reply reply;
    bool ok;
    int code;
    nlohmann::json data;
};

TEST_F(ApiTest, ResultTable) {
    // The nested array has 200000 bytes, below the cap of 300000, so it is refused for its depth
    // and not its size. The padded body is valid JSON but has 300002 bytes, so only its size
    // counts against it.
    const ResultCase cases[] = {
        {"plain 200", {.status = 200, .body = R"({"user":{"login":"a"}})"}, true, 200, {{"user", {{"login", "a"}}}}},
        {"ok false", {.status = 200, .body = R"({"ok":false,"error":"busy"})"}, false, 200,
         {{"ok", false}, {"error", "busy"}}},
        {"500 with error", {.status = 500, .body = R"({"error":"boom"})"}, false, 500, {{"error", "boom"}}},
        {"html page", {.status = 200, .body = "<html>hi</html>"}, false, 200, {{"error", "bad_answer"}}},
        {"json array", {.status = 200, .body = "[1,2]"}, false, 200, {{"error", "bad_answer"}}},
        {"empty 200", {.status = 200, .body = ""}, false, 200, {{"error", "bad_answer"}}},
        {"cut 200", {.status = 200, .body = R"({"user":{"lo)"}, false, 200, {{"error", "bad_answer"}}},
        {"too deep", {.status = 200, .body = std::string(100000, '[') + std::string(100000, ']')}, false, 200,
         {{"error", "bad_answer"}}},
        {"html 502", {.status = 502, .body = "<html>gateway</html>"}, false, 502, nlohmann::json::object()},
        {"over the cap", {.status = 200, .body = std::string(300000, ' ') + "{}"}, false, 200, {{"error", "too_large"}}},
        {"no answer", {.close_at_once = true}, false, 0, {{"error", "net"}}},
        {"time-out", {.stall = true}, false, 0, {{"error", "net"}}},
    };
    Api* api = make_api();
    // The stalled reply ends only through this time-out, which has to come before run gives up.
    api->rest_timeout_s = 0.3;
    api->max_json_bytes = 300000;
    for (const auto& c : cases) {
        server_.set_http_handler([&](const SeenRequest&) { return c.reply; });
        const ApiResult r = run(api->call_api("GET", "/x"));
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.data, c.data) << c.name;
    }
}

TEST_F(ApiTest, TooLargeAndBadAnswersAreLoggedWithTheirPath) {
    server_.set_http_handler([](const SeenRequest& r) {
        if (r.target == "/api/client") return Reply{.body = std::string(3000, ' ') + "{}"};
        if (r.target == "/a/big.png") return Reply{.body = std::string(3000, 'x')};
        return Reply{.body = "<html>not json</html>"};
    });
    test::LogCapture log;
    Api* api = make_api();
    api->max_json_bytes = 2048;
    EXPECT_EQ(str(run(api->call_api("GET", "/client")).data, "error"), "too_large");
    EXPECT_TRUE(log.has("G0 answer too large: GET /client (over 2048 bytes)"));
    EXPECT_TRUE(run(api->get_bytes("a/big.png", 1024)).empty());
    EXPECT_TRUE(log.has("G0 download too large: a/big.png (over 1024 bytes)"));
    // Exactly 3000 bytes pass a cap of 3000, so the cap is the largest size allowed, not the first
    // one refused.
    EXPECT_EQ(run(api->get_bytes("a/big.png", 3000)).size(), 3000u) << "the cap is per use";
    run(api->call_api("POST", "/auth/login", nlohmann::json::object()));
    EXPECT_TRUE(log.has("G0 bad answer: POST /auth/login (not a JSON object)"));
}

TEST_F(ApiTest, CookieCaptureTable) {
    struct Case {
        std::vector<std::string> lines;
        std::string expected;
    };
    // The header name matches in any case but only as a whole, the last ep_s wins, and an empty
    // value replaces the old cookie, while lines without ep_s leave it alone.
    const Case cases[] = {
        {{"Set-Cookie: ep_s=abc; Path=/; HttpOnly"}, "abc"},
        {{"set-cookie: other=1"}, "before"},
        {{"SET-COOKIE:   ep_s=  "}, ""},
        {{"Set-Cookie: ep_s=one", "Set-Cookie: ep_s=two"}, "two"},
        {{"X-Set-Cookie: ep_s=no"}, "before"},
    };
    Api* api = make_api();
    for (const auto& c : cases) {
        // Set again for each row, so "before" in the result shows that no line touched the cookie.
        api->cookie = "before";
        api->take_cookie(c.lines);
        EXPECT_EQ(api->cookie, c.expected) << c.lines[0];
    }
}

TEST_F(ApiTest, CookieIsStoredSentAndForgotten) {
    server_.set_http_handler([](const SeenRequest&) {
        return Reply{.status = 200, .headers = {{"Set-Cookie", "ep_s=tok123; HttpOnly"}}, .body = "{}"};
    });
    Api* api = make_api();
    run(api->call_api("POST", "/auth/login", {{"login", "tester"}}));
    EXPECT_EQ(api->cookie, "tok123");
    EXPECT_EQ(read_text_file(user_path("session")).value_or(""), "tok123");
    struct stat st {};
    ASSERT_EQ(::stat(user_path("session").c_str(), &st), 0);
    // The mask drops the file type bits of st_mode. Mode 0600 lets only the owner read and write
    // the session token.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    run(api->call_api("GET", "/auth/me"));
    EXPECT_EQ(server_.requests().back().header("Cookie"), "ep_s=tok123");
    EXPECT_EQ(api->ws_headers(), (std::vector<std::string>{"Cookie: ep_s=tok123"}));

    // Both copies must go: with the file left behind, the next Api would pick the cookie up again.
    api->forget_session();
    EXPECT_FALSE(read_text_file(user_path("session")));
    EXPECT_TRUE(api->ws_headers().empty());
}

TEST_F(ApiTest, SessionFileIsReadWithoutLineEnd) {
    // Written before make_api, since the saved cookie is read when the Api is set up. The line end
    // must be cut, or it would end up inside the Cookie header.
    std::ofstream(user_path("session")) << "saved\n";
    Api* api = make_api();
    EXPECT_EQ(api->cookie, "saved");
}

TEST_F(ApiTest, WsUrlOnlyChangesTheScheme) {
    // These Api objects never join a tree; the URL is built from the base address alone, with host
    // and port kept.
    EXPECT_EQ(Api("http://127.0.0.1:8765").ws_url(), "ws://127.0.0.1:8765/api/ws");
    EXPECT_EQ(Api("https://game.example:9443").ws_url(), "wss://game.example:9443/api/ws");
}

TEST_F(ApiTest, GetBytesSendsNoHeadersAndRefusesUnsafePaths) {
    server_.set_http_handler([](const SeenRequest& r) {
        if (r.target == "/a/pic.png") return Reply{.status = 200, .body = "PNGDATA"};
        return Reply{.status = 404, .body = "nope"};
    });
    Api* api = make_api();
    // A cookie is set so that its absence from the request means something.
    api->cookie = "secret";
    const auto bytes = run(api->get_bytes("a/pic.png", 1024));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "PNGDATA");
    const SeenRequest seen = server_.requests().at(0);
    EXPECT_FALSE(seen.has_header("Cookie"));
    EXPECT_FALSE(seen.has_header("Accept"));
    EXPECT_FALSE(seen.has_header("Content-Type"));
    // The 404 has a body, but the caller gets empty bytes and not the text of the error page.
    EXPECT_TRUE(run(api->get_bytes("missing.png", 1024)).empty());
    EXPECT_TRUE(run(api->get_bytes("../etc/passwd", 1024)).empty());
    EXPECT_TRUE(run(api->get_bytes("/etc/passwd", 1024)).empty());
    // The two requests are a/pic.png and missing.png; the path with ".." and the absolute one add
    // none.
    EXPECT_EQ(server_.requests().size(), 2u) << "unsafe paths never reach the server";
}

}  // namespace
}  // namespace olg::game
