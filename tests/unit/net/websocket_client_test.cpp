/*
 * Drives a WebSocketClient against a loopback server in the same process and checks its states,
 * close codes and received messages. The server's scripted handlers turn certain texts into faults
 * such as a close, a drop or an oversized frame, so a test picks its scenario by what it sends.
 * Tests advance the client by calling poll() in a loop until a condition holds, moving arrived
 * messages into a list as they go. Separate groups cover attempts that never open and TLS links,
 * where certificates made once per suite are served by a new server for each attempt.
 */
#include "engine/net/websocket_client.h"

#include <mutex>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/loopback_server.h"
#include "tests/unit/net/net_test_util.h"

namespace olg {
namespace {

using test::LoopbackServer;
using test::WsPeer;

// A server that greets, echoes, and obeys a few commands sent as text.
test::WsHandlers scripted_handlers() {
    // Any text that is not a command is echoed, so an ordinary message proves the round trip. The
    // two large replies sit on either side of the limit: "full" is exactly kWsDefaultMessageCap
    // bytes and "big" is one byte more.
    return {
        .on_open = [](WsPeer& peer) { peer.send_text("hello"); },
        .on_text =
            [](WsPeer& peer, const std::string& text) {
                if (text == "close 4010") {
                    peer.close(4010, "reset");
                } else if (text == "drop") {
                    peer.drop();
                } else if (text == "big") {
                    peer.send_text(std::string(kWsDefaultMessageCap + 1, 'b'));
                } else if (text == "full") {
                    peer.send_text(std::string(kWsDefaultMessageCap, 'f'));
                } else {
                    peer.send_text("echo:" + text);
                }
            },
    };
}

// server_ is declared before ws_, so the client is destroyed first and the server is still there
// while it goes away.
class WebSocketClientTest : public ::testing::Test {
protected:
    void SetUp() override { server_.set_ws_handlers(scripted_handlers()); }

    // Hides the free function of the same name, hence the test:: in the call. Each step polls once
    // and drains the messages, so received_ grows during every wait, including those inside open()
    // and closed(). done() is tested before the first step, and false means the 10 s limit ran
    // out.
    bool pump_until(const std::function<bool()>& done) {
        return test::pump_until(
            [this] {
                ws_.poll();
                for (std::string& m : ws_.take_messages()) received_.push_back(std::move(m));
                usleep(500);
            },
            done);
    }

    // Waits for the end of the connecting state rather than for open, so a refused attempt returns
    // false at once instead of using up the time limit. The greeting may or may not be in
    // received_ when this returns.
    bool open() {
        ws_.connect(server_.ws_url("/api/ws"));
        return pump_until([this] { return ws_.state() != WsState::connecting; }) && ws_.state() == WsState::open;
    }

    bool closed() {
        return pump_until([this] { return ws_.state() == WsState::closed; });
    }

    LoopbackServer server_;
    WebSocketClient ws_;
    std::vector<std::string> received_;
};

TEST_F(WebSocketClientTest, HandshakeCarriesTheExtraHeaderLines) {
    // The second line has two spaces after the colon; the server must see the value without them.
    ws_.set_handshake_headers({"Cookie: ep_s=abc", "X-Client:  olgrima"});
    ASSERT_TRUE(open());
    const test::SeenRequest handshake = server_.requests().at(0);
    EXPECT_EQ(handshake.target, "/api/ws");
    EXPECT_EQ(handshake.header("Cookie"), "ep_s=abc");
    EXPECT_EQ(handshake.header("X-Client"), "olgrima");
}

TEST_F(WebSocketClientTest, TextFramesTravelBothWaysInOrder) {
    ASSERT_TRUE(open());
    for (const char* text : {"one", "two", "три"}) EXPECT_TRUE(ws_.send_text(text));
    // Four messages: the greeting sent on open, then one echo for each of the three texts. The
    // last text is not ASCII, so its bytes must survive both directions.
    ASSERT_TRUE(pump_until([this] { return received_.size() == 4; }));
    EXPECT_EQ(received_, (std::vector<std::string>{"hello", "echo:one", "echo:two", "echo:три"}));
}

TEST_F(WebSocketClientTest, FrameOfExactlyTheLimitArrives) {
    ASSERT_TRUE(open());
    ws_.send_text("full");
    // Stopping on closed as well lets a client that wrongly refuses the frame fail on the size
    // check straight away, not after 10 s.
    ASSERT_TRUE(pump_until([this] { return received_.size() == 2 || ws_.state() == WsState::closed; }));
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[1].size(), kWsDefaultMessageCap);
    EXPECT_EQ(ws_.state(), WsState::open);
}

TEST_F(WebSocketClientTest, ServerCloseReportsItsCodeAndReason) {
    ASSERT_TRUE(open());
    ws_.send_text("close 4010");
    ASSERT_TRUE(closed());
    EXPECT_EQ(ws_.close_code(), 4010);
    EXPECT_EQ(ws_.close_reason(), "reset");
    EXPECT_FALSE(ws_.send_text("late"));
}

TEST_F(WebSocketClientTest, ClientCloseReportsItsCode) {
    ASSERT_TRUE(open());
    ws_.send_text("last words");
    ws_.close(4000, "bye");
    // No poll() runs between close() and this check: the state changes inside the call, and
    // sending is refused from then on, before the server has answered.
    EXPECT_EQ(ws_.state(), WsState::closing);
    EXPECT_FALSE(ws_.send_text("after close"));
    ASSERT_TRUE(closed());
    EXPECT_EQ(ws_.close_code(), 4000);
    EXPECT_EQ(ws_.close_reason(), "bye");
}

TEST_F(WebSocketClientTest, OversizedFrameClosesTheLinkWithAnError) {
    ASSERT_TRUE(open());
    ws_.send_text("big");
    ASSERT_TRUE(closed());
    EXPECT_EQ(ws_.close_code(), 1009);
    // Only the greeting is there, so no part of the oversized message was handed out.
    EXPECT_EQ(received_, std::vector<std::string>{"hello"});
}

TEST_F(WebSocketClientTest, SmallerLimitApplies) {
    // Set before connecting, so the limit covers the whole link. The greeting has 5 bytes and
    // passes; the echo has 13 and ends the link.
    ws_.set_max_message_bytes(8);
    ASSERT_TRUE(open());
    ws_.send_text("12345678");  // "echo:12345678" is longer than 8
    ASSERT_TRUE(closed());
    EXPECT_EQ(ws_.close_code(), 1009);
}

TEST_F(WebSocketClientTest, DroppedConnectionIsAnAbnormalClose) {
    ASSERT_TRUE(open());
    // The server leaves without a close frame, so there is no code from the peer and the client
    // reports its own. The reason only has to be non-empty, as its wording is not fixed here.
    ws_.send_text("drop");
    ASSERT_TRUE(closed());
    EXPECT_EQ(ws_.close_code(), kWsCloseAbnormal);
    EXPECT_NE(ws_.close_reason(), "");
}

TEST_F(WebSocketClientTest, ReconnectStartsAFreshLink) {
    ASSERT_TRUE(open());
    ws_.send_text("close 4010");
    ASSERT_TRUE(closed());
    // Without this the greeting from the first link would satisfy the wait below, and nothing
    // would show that the second link delivers messages.
    received_.clear();
    ASSERT_TRUE(open());
    EXPECT_EQ(ws_.close_code(), 0);
    ASSERT_TRUE(pump_until([this] { return !received_.empty(); }));
    EXPECT_EQ(received_, std::vector<std::string>{"hello"});
    EXPECT_EQ(server_.connections(), 2);
}

TEST_F(WebSocketClientTest, NothingIsSentBeforeTheLinkOpens) {
    EXPECT_EQ(ws_.state(), WsState::idle);
    EXPECT_FALSE(ws_.send_text("early"));
    ws_.connect(server_.ws_url("/api/ws"));
    EXPECT_EQ(ws_.state(), WsState::connecting);
    EXPECT_FALSE(ws_.send_text("early"));
}

TEST_F(WebSocketClientTest, CloseDuringTheAttemptEndsIt) {
    ws_.connect(server_.ws_url("/api/ws"));
    // There is no link to shut down politely yet, so the state goes directly to closed without
    // passing through closing. The later polls check that the abandoned attempt does not come back
    // to life.
    ws_.close(1000, "stop");
    EXPECT_EQ(ws_.state(), WsState::closed);
    EXPECT_EQ(ws_.close_code(), 1000);
    for (int i = 0; i < 20; ++i) ws_.poll();
    EXPECT_EQ(ws_.state(), WsState::closed);
}

TEST(WebSocketClientFailures, FailedAttemptsReportAbnormalCloseWithTheReason) {
    std::string refused_url;
    {
        // The server is destroyed at the end of this block, which leaves a well-formed URL whose
        // port nobody listens on.
        LoopbackServer gone;
        refused_url = gone.ws_url("/api/ws");
    }
    // After the refused port come a wrong scheme, a missing host, user info in front of the host,
    // and a port above 65535. All must end the same way as a network failure, so callers need one
    // error path only.
    for (const std::string& url : {refused_url, std::string("http://127.0.0.1:1/api/ws"), std::string("ws://"),
                                   std::string("ws://user@127.0.0.1/"), std::string("ws://127.0.0.1:99999/")}) {
        WebSocketClient ws;
        ws.connect(url);
        ASSERT_TRUE(test::pump_until([&ws] { ws.poll(), usleep(500); },
                                     [&ws] { return ws.state() == WsState::closed; }))
            << url;
        EXPECT_EQ(ws.close_code(), kWsCloseAbnormal) << url;
        EXPECT_NE(ws.close_reason(), "") << url;
    }
}

TEST(WebSocketClientFailures, SilentServerTimesOutTheAttempt) {
    // A socket that listens but never answers: TCP connects, the handshake never does.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, which makes bind() choose a free one; getsockname() then reads
    // it back for the URL.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    WebSocketClient ws;
    // Has to run out well within the 10 s of pump_until, or the wait would fail before the client
    // gave up.
    ws.set_connect_timeout(0.1);
    ws.connect("ws://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/api/ws");
    ASSERT_TRUE(test::pump_until([&ws] { ws.poll(), usleep(500); }, [&ws] { return ws.state() == WsState::closed; }));
    EXPECT_EQ(ws.close_code(), kWsCloseAbnormal);
    ::close(fd);
}

class WebSocketClientTls : public ::testing::Test {
protected:
    // Runs once for the suite because generating RSA keys is slow. If openssl fails, the paths
    // stay empty, which tests check before relying on a certificate.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::ScratchDir>();
        good_ = test::make_test_cert(*dir_, "good", "IP:127.0.0.1,DNS:localhost");
        wrong_name_ = test::make_test_cert(*dir_, "wrong", "DNS:other.example");
    }
    static void TearDownTestSuite() { dir_.reset(); }

    // Returns the state the attempt reached. An open link must also carry the greeting and one
    // echo, so success means working traffic and not just a finished handshake. With an empty
    // trusted, no CA file is set and the client keeps its default trust.
    static WsState attempt(const test::TestCert& served, const std::string& trusted, const std::string& host) {
        LoopbackServer server(LoopbackServer::Tls{served.cert_file, served.key_file});
        server.set_ws_handlers(scripted_handlers());
        WebSocketClient ws;
        if (!trusted.empty()) ws.set_ca_file(trusted);
        ws.connect("wss://" + host + ":" + std::to_string(server.port()) + "/api/ws");
        test::pump_until([&ws] { ws.poll(), usleep(500); }, [&ws] { return ws.state() != WsState::connecting; });
        if (ws.state() != WsState::open) return ws.state();
        ws.send_text("x");
        std::vector<std::string> got;
        test::pump_until(
            [&] {
                ws.poll();
                for (auto& m : ws.take_messages()) got.push_back(m);
            },
            [&got] { return got.size() == 2; });
        EXPECT_EQ(got, (std::vector<std::string>{"hello", "echo:x"}));
        return WsState::open;
    }

    static inline std::unique_ptr<test::ScratchDir> dir_;
    static inline test::TestCert good_;
    static inline test::TestCert wrong_name_;
};

TEST_F(WebSocketClientTls, TrustedCertificateForTheHostOpens) {
    ASSERT_FALSE(good_.cert_file.empty());
    // The certificate is self-signed, so the same file serves as its own CA. The two hosts match
    // different entries of its name list, one an IP address and the other a DNS name.
    EXPECT_EQ(attempt(good_, good_.cert_file, "127.0.0.1"), WsState::open);
    EXPECT_EQ(attempt(good_, good_.cert_file, "localhost"), WsState::open);
}

TEST_F(WebSocketClientTls, UntrustedCertificateIsRefused) {
    EXPECT_EQ(attempt(good_, "", "127.0.0.1"), WsState::closed);
}

TEST_F(WebSocketClientTls, CertificateForAnotherHostIsRefused) {
    ASSERT_FALSE(wrong_name_.cert_file.empty());
    // The certificate is trusted here, which leaves the name as the only ground for refusal: it
    // lists other.example while the client asks for 127.0.0.1.
    EXPECT_EQ(attempt(wrong_name_, wrong_name_.cert_file, "127.0.0.1"), WsState::closed);
}

}  // namespace
}  // namespace olg
