/*
 * Drives HttpClient against a real server on the loopback address and checks both ends: what the
 * server saw and what the caller got. start() returns a handle at once, and its result is filled
 * in later by poll(), so tests pump wait() and poll() until it is complete. The same client is
 * also driven through a coroutine that awaits fetch() and through a scene tree whose frames poll
 * for it. Across all of this one rule is tested: a request ends in a result, whether with an
 * answer, an error or a cancel, unless its owner is freed first.
 */
#include "engine/net/http_client.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "tests/support/loopback_server.h"
#include "tests/unit/net/net_test_util.h"

namespace olg {
namespace {

using test::LoopbackServer;
using test::Reply;
using test::SeenRequest;

class HttpClientTest : public ::testing::Test {
protected:
    // Starts a request and pumps it to its end. The check is an EXPECT because ASSERT macros can
    // only be used in functions returning void; after a time-out the caller gets a default result
    // instead of reading an empty one.
    HttpResult run(HttpRequest request) {
        const HttpHandle handle = http_.start(std::move(request));
        EXPECT_TRUE(wait_for(handle));
        return handle.result->peek().value_or(HttpResult{});
    }

    // wait() gives the transfer time and poll() takes in what has finished, so both belong in each
    // round. It returns false if the pump gives up before the result is complete.
    bool wait_for(const HttpHandle& handle) {
        return test::pump_until([this] { http_.wait(5), http_.poll(); },
                                [&handle] { return handle.result->is_complete(); });
    }

    HttpRequest get(const std::string& path) {
        HttpRequest r;
        r.url = server_.http_url(path);
        return r;
    }

    // The client is declared after the server, so it is destroyed first and never outlives the
    // server it talks to.
    LoopbackServer server_;
    HttpClient http_;
};

// Keeps the order, the case and any repeats of the names as the server recorded them, so tests can
// compare the whole list.
std::vector<std::string> names_of(const SeenRequest& seen) {
    std::vector<std::string> names;
    for (const auto& [name, value] : seen.headers) names.push_back(name);
    return names;
}

TEST_F(HttpClientTest, StatusBodyAndResponseHeaderLinesArriveAsSent) {
    server_.set_http_handler([](const SeenRequest&) {
        return Reply{.status = 201,
                     .headers = {{"X-One", "1"}, {"Set-Cookie", "ep_s=abc; Path=/"}, {"set-cookie", "other=2"}},
                     .body = "{\"ok\":true}"};
    });
    const HttpResult r = run(get("/api/client"));
    ASSERT_TRUE(r.completed) << r.error;
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body_text(), "{\"ok\":true}");
    // The body {"ok":true} is 11 characters long.
    EXPECT_EQ(r.body_bytes, 11);
    EXPECT_EQ(r.error, "");
    // Matches a whole line, so a stray line ending or a changed letter case would make it fail.
    const auto at = [&r](const std::string& line) { return std::find(r.headers.begin(), r.headers.end(), line); };
    ASSERT_NE(at("X-One: 1"), r.headers.end());
    ASSERT_NE(at("Set-Cookie: ep_s=abc; Path=/"), r.headers.end());
    // The two cookie lines differ in case but name the same header. They must stay separate and in
    // order, as joining them would lose where one cookie ends.
    ASSERT_NE(at("set-cookie: other=2"), r.headers.end());
    EXPECT_LT(at("X-One: 1"), at("Set-Cookie: ep_s=abc; Path=/"));
    EXPECT_LT(at("Set-Cookie: ep_s=abc; Path=/"), at("set-cookie: other=2"));
    for (const std::string& line : r.headers) EXPECT_FALSE(line.starts_with("HTTP/")) << line;
}

TEST_F(HttpClientTest, RestCallSendsItsHeadersInOrderAndNothingOfCurlsOwn) {
    HttpRequest r = get("/api/auth/logout");
    r.method = "POST";
    r.headers = {"Content-Type: application/json", "Accept: application/json", "Cookie: ep_s=xyz"};
    r.body = "{}";
    ASSERT_TRUE(run(r).completed);
    const SeenRequest seen = server_.requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/api/auth/logout");
    EXPECT_EQ(seen.body, "{}");
    std::vector<std::string> ours;
    for (const std::string& name : names_of(seen)) {
        // Host and Content-Length are part of any such request, so they are left out of the
        // comparison. Anything else libcurl added by itself, such as a User-Agent, would show up
        // in the list.
        if (name != "Host" && name != "Content-Length") ours.push_back(name);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{"Content-Type", "Accept", "Cookie"}));
    EXPECT_EQ(seen.header("Accept"), "application/json");
    EXPECT_EQ(seen.header("Cookie"), "ep_s=xyz");
}

TEST_F(HttpClientTest, PlainDownloadSendsNoHeadersButHost) {
    ASSERT_TRUE(run(get("/models/hero.glb")).completed);
    const SeenRequest seen = server_.requests().at(0);
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(names_of(seen), std::vector<std::string>{"Host"});
    EXPECT_EQ(seen.body, "");
}

TEST_F(HttpClientTest, PostWithoutBodyOrTypeSendsAnEmptyBodyAndNoContentType) {
    HttpRequest r = get("/api/x");
    r.method = "POST";
    ASSERT_TRUE(run(r).completed);
    const SeenRequest seen = server_.requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    // An explicit length of 0 tells the server not to wait for a body. libcurl would by default
    // give a POST a form content type, which the client has to hold back.
    EXPECT_EQ(seen.header("Content-Length"), "0");
    EXPECT_FALSE(seen.has_header("Content-Type"));
}

TEST_F(HttpClientTest, LargeBodyGoesWithoutExpectContinue) {
    HttpRequest r = get("/api/bugreport");
    r.method = "POST";
    r.headers = {"Content-Type: application/json"};
    // libcurl asks for permission with an Expect header before it sends a large POST body, and 2
    // MiB is big enough to bring that out if the client did not turn it off.
    r.body = std::string(2 * 1024 * 1024, 'x');
    ASSERT_TRUE(run(r).completed);
    const SeenRequest seen = server_.requests().at(0);
    EXPECT_FALSE(seen.has_header("Expect"));
    EXPECT_EQ(seen.body.size(), r.body.size());
}

TEST_F(HttpClientTest, OtherMethodsAreSentAsNamed) {
    HttpRequest put = get("/a");
    put.method = "PUT";
    put.body = "v";
    HttpRequest del = get("/b");
    del.method = "DELETE";
    // The requests run one after the other, so the server's list has them in this order.
    ASSERT_TRUE(run(put).completed);
    ASSERT_TRUE(run(del).completed);
    const auto seen = server_.requests();
    EXPECT_EQ(seen.at(0).method, "PUT");
    EXPECT_EQ(seen.at(0).body, "v");
    EXPECT_EQ(seen.at(1).method, "DELETE");
}

// completed means that a whole answer arrived, not that the server was content. Callers must look
// at status as well, and the body of an error is kept for them.
TEST_F(HttpClientTest, ErrorStatusIsACompletedAnswer) {
    server_.set_http_handler([](const SeenRequest&) { return Reply{.status = 500, .body = "{\"error\":\"x\"}"}; });
    const HttpResult r = run(get("/api/fail"));
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body_text(), "{\"error\":\"x\"}");
}

TEST_F(HttpClientTest, RedirectsAreNotFollowed) {
    server_.set_http_handler([](const SeenRequest&) { return Reply{.status = 302, .headers = {{"Location", "/other"}}}; });
    const HttpResult r = run(get("/here"));
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.status, 302);
    // One request at the server shows that /other was never asked for; the caller gets the 302
    // itself.
    EXPECT_EQ(server_.requests().size(), 1u);
}

// The second request goes out bare although the first answer set a cookie. Sessions are the
// caller's business: it reads Set-Cookie from the result and passes its own Cookie line.
TEST_F(HttpClientTest, CookiesAreNeverStoredOrSentByTheClientItself) {
    server_.set_http_handler([](const SeenRequest&) { return Reply{.headers = {{"Set-Cookie", "ep_s=abc; Path=/"}}}; });
    ASSERT_TRUE(run(get("/one")).completed);
    ASSERT_TRUE(run(get("/two")).completed);
    EXPECT_FALSE(server_.requests().at(1).has_header("Cookie"));
}

// Three ways for an answer to go missing: silence, 40 bytes of a promised 100, and a closed
// connection. None may leave the handle waiting or pass as an answer, not even the one that did
// deliver part of its body.
TEST_F(HttpClientTest, TransportFailuresEndInAResultWithAnError) {
    const struct {
        const char* name;
        Reply reply;
    } cases[] = {
        {"stall past the time-out", Reply{.stall = true}},
        {"body cut short", Reply{.body = std::string(100, 'b'), .cut_after = 40}},
        {"closed without an answer", Reply{.close_at_once = true}},
    };
    for (const auto& c : cases) {
        server_.set_http_handler([&c](const SeenRequest&) { return c.reply; });
        HttpRequest r = get("/api/x");
        // The short limit is there for the stalled case, which would otherwise last until the
        // default time-out.
        r.timeout_s = 0.2;
        const HttpResult result = run(r);
        EXPECT_FALSE(result.completed) << c.name;
        EXPECT_NE(result.error, "") << c.name;
    }
}

TEST_F(HttpClientTest, RefusedConnectionEndsInAResultWithAnError) {
    std::string url;
    {
        // The server lives only inside this block, so its port is closed again by the time the
        // request is made. The URL is copied out first.
        LoopbackServer gone;
        url = gone.http_url("/api/x");
    }
    HttpRequest r;
    r.url = url;
    const HttpResult result = run(r);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error, "");
}

TEST_F(HttpClientTest, FiftyRequestsInFlightEachGetTheirOwnAnswer) {
    server_.set_http_handler([](const SeenRequest& seen) { return Reply{.body = "answer" + seen.target, .delay_ms = 20}; });
    std::vector<HttpHandle> handles;
    for (int i = 0; i < 50; ++i) handles.push_back(http_.start(get("/n/" + std::to_string(i))));
    // Nothing has been polled yet, so all fifty must still count as running, however fast the
    // server is.
    EXPECT_EQ(http_.in_flight(), 50u);
    ASSERT_TRUE(test::pump_until([this] { http_.wait(5), http_.poll(); },
                                 [&handles] {
                                     return std::all_of(handles.begin(), handles.end(),
                                                        [](const HttpHandle& h) { return h.result->is_complete(); });
                                 }));
    for (int i = 0; i < 50; ++i) {
        const HttpResult& r = *handles[i].result->peek();
        EXPECT_TRUE(r.completed) << i << " " << r.error;
        // Each answer repeats its own path, so two results that were swapped would be noticed.
        EXPECT_EQ(r.body_text(), "answer/n/" + std::to_string(i));
    }
    EXPECT_EQ(http_.in_flight(), 0u);
    EXPECT_EQ(server_.requests().size(), 50u);
}

TEST_F(HttpClientTest, AnswerBodyLongerThanTheCapFails) {
    server_.set_http_handler([](const SeenRequest& seen) {
        // The cap itself is allowed: 1000 bytes fit and 1001 do not.
        return Reply{.body = std::string(seen.target == "/long" ? 1001 : 1000, 'z')};
    });
    HttpRequest at_cap = get("/exact");
    at_cap.max_body_bytes = 1000;
    HttpRequest over = get("/long");
    over.max_body_bytes = 1000;
    const HttpResult fits = run(at_cap);
    EXPECT_TRUE(fits.completed);
    EXPECT_FALSE(fits.too_large);
    const HttpResult r = run(over);
    EXPECT_FALSE(r.completed);
    // too_large sets this failure apart from a broken connection, and the error text names the cap
    // that was passed.
    EXPECT_TRUE(r.too_large);
    EXPECT_NE(r.error.find("1000"), std::string::npos) << r.error;
}

TEST_F(HttpClientTest, DefaultCapHoldsSixteenMebibytes) {
    server_.set_http_handler([](const SeenRequest& seen) {
        // The sizes are taken from the constant, so the test stays on the edge if the default
        // changes.
        return Reply{.body = std::string(kHttpDefaultBodyCap + (seen.target == "/over" ? 1 : 0), 'q')};
    });
    EXPECT_TRUE(run(get("/full")).completed);
    EXPECT_FALSE(run(get("/over")).completed);
}

TEST_F(HttpClientTest, DownloadStreamsToTheFileAndReportsProgress) {
    std::string content;
    for (int i = 0; i < 600'000; ++i) content.push_back(static_cast<char>('a' + i % 26));
    server_.set_http_handler([&content](const SeenRequest&) { return Reply{.body = content}; });
    test::ScratchDir dir;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    HttpRequest r = get("/app/content.pck");
    r.download_path = dir.file("content.pck.part");
    // The cap is set above the 600,000 bytes to come, so it plays no part in this test.
    r.max_body_bytes = 1'000'000;
    r.on_progress = [&progress](std::int64_t received, std::int64_t total) { progress.emplace_back(received, total); };
    const HttpResult result = run(r);
    ASSERT_TRUE(result.completed) << result.error;
    // A download leaves body empty, as the bytes went to the file; body_bytes still counts them.
    EXPECT_TRUE(result.body.empty());
    EXPECT_EQ(result.body_bytes, static_cast<std::int64_t>(content.size()));
    std::ifstream in(r.download_path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    ASSERT_FALSE(progress.empty());
    // Pairs compare by the received count first, so sorted order means that progress never runs
    // backwards.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back().second, static_cast<std::int64_t>(content.size()));
}

TEST_F(HttpClientTest, DownloadPastItsCapFails) {
    server_.set_http_handler([](const SeenRequest&) { return Reply{.body = std::string(5000, 'p')}; });
    test::ScratchDir dir;
    HttpRequest r = get("/app/content.pck");
    r.download_path = dir.file("content.pck.part");
    // The cap holds for downloads as well as for bodies kept in memory: 5000 bytes do not fit in
    // 4096.
    r.max_body_bytes = 4096;
    const HttpResult result = run(r);
    EXPECT_FALSE(result.completed);
    EXPECT_NE(result.error, "");
}

TEST_F(HttpClientTest, CancelEndsTheRequestAtOnce) {
    server_.set_http_handler([](const SeenRequest&) { return Reply{.stall = true}; });
    const HttpHandle handle = http_.start(get("/slow"));
    // Waits until the server has seen the request, so that the cancel meets a transfer under way
    // and not one still being set up.
    test::pump_until([this] { http_.wait(5), http_.poll(); }, [this] { return server_.requests().size() == 1; });
    http_.cancel(handle.id);
    // No poll() comes between the cancel and this check: cancel() itself completes the result.
    ASSERT_TRUE(handle.result->is_complete());
    EXPECT_FALSE(handle.result->peek()->completed);
    EXPECT_EQ(handle.result->peek()->error, "cancelled");
    EXPECT_EQ(http_.in_flight(), 0u);
    http_.cancel(handle.id);  // a second time, and an unknown id, change nothing
    http_.cancel(987654);
    http_.poll();
}

// Each request has one fault that can be seen before anything is sent: a space in the method, a
// line break inside a header, a header without a colon, and a download folder that does not exist.
// start() still returns a handle, already complete, so callers handle these like any other
// failure, and the server never hears of them.
TEST_F(HttpClientTest, RequestsThatCannotStartCompleteAtOnce) {
    test::ScratchDir dir;
    std::vector<HttpRequest> bad(4, get("/x"));
    bad[0].method = "G ET";
    // Sent as it stands, this one entry would become two header lines.
    bad[1].headers = {"X-Evil: a\r\nX-Injected: b"};
    bad[2].headers = {"no colon here"};
    bad[3].download_path = dir.file("missing/folder/file.part");
    for (HttpRequest& r : bad) {
        const HttpHandle handle = http_.start(r);
        ASSERT_TRUE(handle.result->is_complete());
        EXPECT_FALSE(handle.result->peek()->completed);
    }
    EXPECT_EQ(http_.in_flight(), 0u);
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        HttpRequest r;
        r.url = url;
        const HttpResult result = run(r);
        EXPECT_FALSE(result.completed) << url;
        EXPECT_TRUE(result.body.empty()) << url;
    }
}

// The client and out are held by reference, so both must outlive the coroutine. The request is
// taken by value, which keeps it in the coroutine's frame across the wait. out stays empty until
// the coroutine has resumed, so it also tells whether it did.
Task<void> fetch_into(HttpClient& http, HttpRequest request, std::optional<HttpResult>& out) {
    Task<HttpResult> fetch = http.fetch(std::move(request));
    HttpResult r = co_await fetch;
    out = std::move(r);
}

TEST_F(HttpClientTest, AwaitingTaskResumesWithTheResult) {
    server_.set_http_handler([](const SeenRequest&) { return Reply{.body = "done"}; });
    SceneTree tree;
    Node* owner = tree.root()->make_child<Node>("Owner");
    std::optional<HttpResult> out;
    spawn(owner, fetch_into(http_, get("/api/x"), out));
    // Each round drives the client and the tree, since the awaiting task belongs to a node of that
    // tree.
    ASSERT_TRUE(test::pump_until(
        [&] {
            http_.wait(5);
            http_.poll();
            tree.frame(1.0 / 60);
        },
        [&out] { return out.has_value(); }));
    EXPECT_TRUE(out->completed);
    EXPECT_EQ(out->body_text(), "done");
}

TEST_F(HttpClientTest, RequestOfAFreedOwnerIsDroppedAndNeverResumesIt) {
    server_.set_http_handler([](const SeenRequest&) { return Reply{.stall = true}; });
    SceneTree tree;
    Node* owner = tree.root()->make_child<Node>("Owner");
    std::optional<HttpResult> out;
    spawn(owner, fetch_into(http_, get("/slow"), out));
    // The task has run up to its first wait by the time spawn() returns, so the request is already
    // in flight.
    EXPECT_EQ(http_.in_flight(), 1u);
    // queue_free() only marks the node; the frame frees it and its task, and the next poll() then
    // drops the request nobody waits for.
    owner->queue_free();
    tree.frame(1.0 / 60);
    http_.poll();
    EXPECT_EQ(http_.in_flight(), 0u);
    // One more frame gives a task that was wrongly kept the chance to resume and fill out.
    tree.frame(1.0 / 60);
    EXPECT_FALSE(out.has_value());
}

// Nothing but poll() can finish a request, so frames of a tree the client no longer polls with
// leave it running however long they take.
TEST_F(HttpClientTest, TreeDrivesTheClientOnlyWhilePollingWithIt) {
    SceneTree first;
    SceneTree second(SceneTree::Kind::nested);
    // Waits but never calls poll() itself, so the request can finish only if the tree's frame does
    // the polling.
    const auto frames_finish = [this](SceneTree& tree, const HttpHandle& h) {
        return test::pump_until([&] { http_.wait(5), tree.frame(1.0 / 60); },
                                [&h] { return h.result->is_complete(); });
    };
    const auto still_running_after_frames = [this](SceneTree& tree, const HttpHandle& h) {
        // Forty rounds are ample for a loopback answer to come in, so a request still open
        // afterwards is open because nobody polled.
        for (int i = 0; i < 40; ++i) {
            http_.wait(5);
            tree.frame(1.0 / 60);
        }
        return !h.result->is_complete();
    };
    http_.poll_with(first);
    EXPECT_TRUE(frames_finish(first, http_.start(get("/a"))));
    http_.poll_with(second);
    const HttpHandle moved = http_.start(get("/b"));
    EXPECT_TRUE(still_running_after_frames(first, moved)) << "the first tree's hook went when the client moved";
    EXPECT_TRUE(frames_finish(second, moved));
    http_.stop_polling();
    const HttpHandle stopped = http_.start(get("/c"));
    EXPECT_TRUE(still_running_after_frames(second, stopped));
    EXPECT_TRUE(wait_for(stopped)) << "polled by hand it still finishes";

    // The client is destroyed while a tree still polls with it, so its destructor has to take the
    // hook out.
    auto gone = std::make_unique<HttpClient>();
    gone->poll_with(first);
    gone.reset();
    first.frame(1.0 / 60);  // a hook left behind would poll a freed client
}

TEST(HttpClientTls, PeerIsVerifiedAgainstTheTrustAnchors) {
    test::ScratchDir dir;
    // The certificate is made for the address the test connects to, so the host check can pass and
    // trust is all that is left to decide.
    const test::TestCert cert = test::make_test_cert(dir, "server", "IP:127.0.0.1");
    // If no certificate could be made, the test stops here instead of starting a server without
    // one.
    ASSERT_FALSE(cert.cert_file.empty());
    LoopbackServer server(LoopbackServer::Tls{cert.cert_file, cert.key_file});
    server.set_http_handler([](const SeenRequest&) { return Reply{.body = "secure"}; });
    HttpClient http;
    const auto run = [&http](HttpRequest r) {
        const HttpHandle h = http.start(std::move(r));
        test::pump_until([&http] { http.wait(5), http.poll(); }, [&h] { return h.result->is_complete(); });
        return *h.result->peek();
    };
    HttpRequest untrusted;
    untrusted.url = server.http_url("/x");
    EXPECT_FALSE(run(untrusted).completed);  // self-signed: not in the system store
    // A copy of the refused request, so ca_file is the only difference between failure and
    // success. A self-signed certificate can serve as its own trust anchor.
    HttpRequest trusted = untrusted;
    trusted.ca_file = cert.cert_file;
    const HttpResult ok = run(trusted);
    EXPECT_TRUE(ok.completed) << ok.error;
    EXPECT_EQ(ok.body_text(), "secure");
}

}  // namespace
}  // namespace olg
