#include "game/net/world_net.h"

#include <filesystem>
#include <cstdlib>
#include <map>
#include <mutex>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/json_read.h"
#include "game/net/api.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/log_lines.h"
#include "tests/unit/game/session_test.h"

namespace olg::game {
namespace {

using nlohmann::json;
using test::LoopbackServer;
using test::WsPeer;
using Phase = WorldNet::Phase;

// What the server saw, by connection, and how it answers; handlers run on the server's threads.
class ServerSide {
public:
    using Answer = std::function<void(WsPeer&, const json&)>;

    void set_answer(Answer answer) {
        const std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    test::WsHandlers handlers() {
        return {.on_open =
                    [this](WsPeer& peer) {
                        const std::lock_guard lock(mutex_);
                        // Connections are numbered in the order they open. Assigning also covers a
                        // new peer at the address of an earlier one: it gets its own number
                        // instead of adding to the old list.
                        index_[&peer] = seen_.size();
                        seen_.emplace_back();
                    },
                .on_text =
                    [this](WsPeer& peer, const std::string& text) {
                        // Text that does not parse is recorded as a null value, so it still counts
                        // as a message seen.
                        const json m = parse_json(text).value_or(json());
                        Answer answer;
                        {
                            // The message is recorded before it is answered, so a client that has
                            // the answer can rely on seen() holding the question. The answer is
                            // copied and called after the lock is released: one that called seen()
                            // or set_answer() under the lock would block on the same mutex.
                            const std::lock_guard lock(mutex_);
                            seen_[index_[&peer]].push_back(m);
                            answer = answer_;
                        }
                        if (answer) answer(peer, m);
                    }};
    }
    // Returns a copy made under the lock, so the caller can walk it while the server threads go on
    // adding.
    std::vector<std::vector<json>> seen() const {
        const std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<json> seen_of_type(const std::string& t) const {
        std::vector<json> out;
        for (const auto& connection : seen())
            for (const json& m : connection)
                if (str(m, "t") == t) out.push_back(m);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::map<const WsPeer*, std::size_t> index_;
    std::vector<std::vector<json>> seen_;
    Answer answer_;
};

class WorldNetTest : public test::SessionTest {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        add_log_receiver(log_);
        server_.set_ws_handlers(side_.handlers());
    }
    void TearDown() override { remove_log_receiver(log_); }

    // The signals are connected before the test calls open(), so states_ holds the first report
    // too.
    WorldNet* make_net(const std::string& base) {
        Api* api = tree_.root()->make_child<Api>(base);
        WorldNet* net = tree_.root()->make_child<WorldNet>(api);
        net->message.connect([this](const json& m) { messages_.push_back(m); });
        net->state.connect([this](bool on) { states_.push_back(on); });
        return net;
    }
    WorldNet* make_net() { return make_net(server_.http_url("")); }

    // Frames without game time while an attempt or a close is under way.
    void settle(WorldNet* net) {
        until([net] { return net->phase() != Phase::connecting && net->phase() != Phase::closing; });
    }
    // Game time spent closed until the next attempt starts, in steps of 0.5 s.
    double closed_until_attempt(WorldNet* net) {
        // Counts in whole steps, so the result is a multiple of 0.5, and it is 0 when the link is
        // not waiting. The bound of 100 s ends the loop for a link that never tries again.
        double closed = 0.0;
        while (net->phase() == Phase::waiting && closed < 100.0) {
            step(0.5);
            closed += 0.5;
        }
        return closed;
    }
    std::vector<json> messages_of_type(const std::string& t) const {
        std::vector<json> out;
        for (const json& m : messages_)
            if (str(m, "t") == t) out.push_back(m);
        return out;
    }

    test::ScratchDir dir_;
    std::shared_ptr<test::LogLines> log_ = std::make_shared<test::LogLines>();
    std::vector<json> messages_;
    std::vector<bool> states_;
    ServerSide side_;
    // Declared after side_, so it is destroyed first: its handlers point into side_.
    LoopbackServer server_;
};

TEST_F(WorldNetTest, PingsEveryFiveSecondsAndKeepsTheLastRtt) {
    int pongs = 0;
    // Only the first pong carries an rtt, so the second shows what the link does without one.
    side_.set_answer([&pongs](WsPeer& peer, const json& m) {
        if (str(m, "t") != "ping") return;
        peer.send_text(++pongs == 1 ? json{{"t", "pong"}, {"rtt", 42}}.dump() : json{{"t", "pong"}}.dump());
    });
    WorldNet* net = make_net();
    net->open();
    ASSERT_TRUE(until([net] { return net->on(); }));
    // The frames spent connecting add no game time, so this is still the moment the link opened,
    // and the ping's "at" can be compared exactly.
    const int64_t opened_at = clock_.ticks_ms();

    // 9 steps of 0.5 s stop at 4.5 s, and the one after the check reaches 5 s.
    for (int i = 0; i < 9; ++i) step(0.5);
    EXPECT_TRUE(side_.seen_of_type("ping").empty()) << "no ping before 5 s";
    step(0.5);
    ASSERT_TRUE(until([this] { return messages_of_type("pong").size() == 1; }));
    const auto pings = side_.seen_of_type("ping");
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(num(pings[0], "at", int64_t{0}), opened_at + 5000);
    EXPECT_EQ(net->rtt(), 42);

    for (int i = 0; i < 10; ++i) step(0.5);
    ASSERT_TRUE(until([this] { return messages_of_type("pong").size() == 2; }));
    EXPECT_EQ(side_.seen_of_type("ping").size(), 2u);
    EXPECT_EQ(net->rtt(), 0) << "a pong without rtt reads 0 and is still passed on";
}

TEST_F(WorldNetTest, RefusedAttemptsWaitOneTwoFourEightThenFifteenSecondsOfClosedTime) {
    std::string dead_base;
    {
        // A server that lived for a moment gives an address that was real and on which nothing
        // listens any more, so attempts are refused at once.
        const LoopbackServer gone;
        dead_base = gone.http_url("");
    }
    WorldNet* net = make_net(dead_base);
    net->open();
    settle(net);
    ASSERT_EQ(net->phase(), Phase::waiting);

    std::vector<double> pauses;
    // The attempt made by open() and the seven here give the eight log lines. The pause doubles
    // from 1 to 8 and then stays at 15, not 16. The state was reported once as down, and further
    // failures do not repeat it.
    for (int i = 0; i < 7; ++i) {
        pauses.push_back(closed_until_attempt(net));
        settle(net);
    }
    EXPECT_EQ(pauses, (std::vector<double>{1, 2, 4, 8, 15, 15, 15}));
    EXPECT_EQ(log_->count("G0 ws closed 1006"), 8) << "one line per failed attempt";
    EXPECT_FALSE(net->on());
    EXPECT_EQ(states_, std::vector<bool>{false});
}

TEST_F(WorldNetTest, JoinIsReplayedAfterEveryReconnectAndAHeldLinkResetsThePause) {
    side_.set_answer([](WsPeer& peer, const json& m) {
        if (str(m, "t") == "drop-me") peer.drop();
    });
    WorldNet* net = make_net();
    const json join{{"t", "join"}, {"s", "city"}, {"x", 3}};
    EXPECT_FALSE(net->send(join)) << "sent while stopped: only remembered";
    net->open();
    ASSERT_TRUE(until([net] { return net->on(); }));

    // Each drop comes after the link was up, so both rounds must wait 1 s; without the reset the
    // second would wait 2 s.
    for (int round = 0; round < 2; ++round) {
        net->send({{"t", "drop-me"}});
        ASSERT_TRUE(until([net] { return net->phase() == Phase::waiting; }));
        EXPECT_EQ(closed_until_attempt(net), 1.0) << "round " << round;
        ASSERT_TRUE(until([net] { return net->on(); }));
    }
    // The first connection and two reconnects make three. A connection is listed before its first
    // message arrives, so the wait also asks for that message.
    ASSERT_TRUE(until([this] { return side_.seen().size() == 3 && !side_.seen()[2].empty(); }));
    for (const auto& connection : side_.seen()) EXPECT_EQ(connection.at(0), join);
    EXPECT_EQ(states_, (std::vector<bool>{false, true, false, true, false, true})) << "down while the first attempt runs";
}

TEST_F(WorldNetTest, OnlyTheLastJoinSentWhileDownIsReplayed) {
    WorldNet* net = make_net();
    net->send({{"t", "join"}, {"s", "city"}});
    net->send({{"t", "join"}, {"s", "land1"}});
    net->send({{"t", "say"}, {"text", "lost"}});
    net->open();
    ASSERT_TRUE(until([this] { return !side_.seen().empty() && !side_.seen()[0].empty(); }));
    // Gives a second message time to arrive before the count is taken; otherwise a wrongly queued
    // "say" could come too late to be noticed.
    for (int i = 0; i < 20; ++i) step(0.0);
    const auto seen = side_.seen().at(0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(str(seen[0], "s"), "land1");
}

struct CloseCase {
    int code;
    const char* why;  // "" for a code that reconnects
};

class WorldNetCloseTest : public WorldNetTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(WorldNetCloseTest, TerminalCodesStopWithOneByeAndOthersReconnect) {
    const CloseCase c = GetParam();
    side_.set_answer([c](WsPeer& peer, const json& m) {
        if (str(m, "t") == "close-me") peer.close(c.code, "server says");
    });
    WorldNet* net = make_net();
    net->open();
    ASSERT_TRUE(until([net] { return net->on(); }));
    net->send({{"t", "close-me"}});
    ASSERT_TRUE(until([net] { return !net->on(); }));
    // 30 s of game time is more than the longest pause of 15 s, so a link that means to reconnect
    // has done so, and one that is still stopped will stay so.
    for (int i = 0; i < 60; ++i) step(0.5);
    settle(net);

    // The log line is expected for both kinds of code; what differs is whether one "bye" with its
    // reason follows or a second connection.
    EXPECT_EQ(log_->count("G0 ws closed " + std::to_string(c.code) + " server says"), 1);
    if (*c.why) {
        EXPECT_EQ(net->phase(), Phase::stopped);
        EXPECT_EQ(server_.connections(), 1) << "no attempt after a terminal code";
        EXPECT_EQ(states_, (std::vector<bool>{false, true, false}));
        const auto byes = messages_of_type("bye");
        ASSERT_EQ(byes.size(), 1u);
        EXPECT_EQ(byes[0], (json{{"t", "bye"}, {"why", c.why}}));
    } else {
        EXPECT_TRUE(net->on());
        EXPECT_EQ(server_.connections(), 2);
        EXPECT_TRUE(messages_of_type("bye").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, WorldNetCloseTest,
                         ::testing::Values(CloseCase{4001, "dup"}, CloseCase{4003, "auth"}, CloseCase{4503, "maint"},
                                           CloseCase{4010, "reset"}, CloseCase{4000, ""}, CloseCase{1001, ""}),
                         [](const auto& info) { return std::to_string(info.param.code); });

TEST_F(WorldNetTest, ACloseReasonIsLoggedEscapedOnOneLineAtEveryClose) {
    side_.set_answer([](WsPeer& peer, const json& m) {
        if (str(m, "t") == "close-me") peer.close(4000, "bye\nPr1 ok 99\t\\");
    });
    WorldNet* net = make_net();
    net->open();
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(until([net] { return net->on(); })) << "round " << round;
        net->send({{"t", "close-me"}});
        ASSERT_TRUE(until([net] { return !net->on(); })) << "round " << round;
        // Stops as soon as the pause is over, so the next round begins with the new attempt.
        for (int i = 0; i < 100 && net->phase() == Phase::waiting; ++i) step(0.5);
    }
    // The line break and the tab arrive as a backslash and a letter, and the backslash is doubled.
    // Unescaped, the reason would put "Pr1 ok 99" at the start of a log line of its own.
    EXPECT_EQ(log_->count("G0 ws closed 4000 bye\\nPr1 ok 99\\t\\\\"), 2);
    for (const std::string& line : log_->lines()) {
        EXPECT_NE(line, "Pr1 ok 99");
        EXPECT_EQ(line.find_first_of("\r\n\t"), std::string::npos) << line;
    }
}

TEST_F(WorldNetTest, CloseThenOpenSendsTheRememberedJoinAndReportsTheStateAgain) {
    WorldNet* net = make_net();
    net->open();
    ASSERT_TRUE(until([net] { return net->on(); }));
    const json join{{"t", "join"}, {"s", "cave_1"}};
    EXPECT_TRUE(net->send(join));
    net->close();
    EXPECT_FALSE(net->on());
    EXPECT_EQ(net->phase(), Phase::stopped);
    // 20 s, longer than the longest reconnect pause.
    for (int i = 0; i < 40; ++i) step(0.5);
    EXPECT_EQ(server_.connections(), 1) << "a closed link does not reconnect";

    net->open();
    ASSERT_TRUE(until([this] { return side_.seen().size() == 2 && !side_.seen()[1].empty(); }));
    EXPECT_EQ(side_.seen()[1].at(0), join);
    // Neither close() nor the second open() adds a false here, so the list holds two trues in a
    // row.
    EXPECT_EQ(states_, (std::vector<bool>{false, true, true}));
}

TEST_F(WorldNetTest, FramesThatAreNotJsonObjectsAreDropped) {
    side_.set_answer([](WsPeer& peer, const json& m) {
        if (str(m, "t") != "go") return;
        // Broken JSON, an array and a bare string go ahead of the one object. One connection keeps
        // their order, so once the object is there the others have been through the link.
        peer.send_text("not json");
        peer.send_text("[1, 2]");
        peer.send_text("\"text\"");
        peer.send_text(R"({"t": "room", "n": 1})");
    });
    WorldNet* net = make_net();
    net->open();
    ASSERT_TRUE(until([net] { return net->on(); }));
    net->send({{"t", "go"}});
    ASSERT_TRUE(until([this] { return !messages_.empty(); }));
    for (int i = 0; i < 20; ++i) step(0.0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], (json{{"t", "room"}, {"n", 1}}));
}

// The same link against the stand-in server, with its fault switches.
class WorldNetStandinTest : public WorldNetTest {
protected:
    void SetUp() override {
        WorldNetTest::SetUp();
        if (!std::filesystem::exists(test::e2e_paths().server)) GTEST_SKIP() << "olgrima-standin is not built";
        ASSERT_TRUE(standin_.start_server());
        net_ = make_net(standin_.server_url());
        Api* api = tree_.root()->get_node_as<Api>("Api");
        std::optional<ApiResult> login;
        // The coroutine gets the pointer and the result as parameters instead of captures: the
        // lambda object is gone after this statement, while parameters live on in the coroutine's
        // own frame.
        spawn(tree_.root(), [](Api* a, std::optional<ApiResult>& out) -> Task<void> {
            Task<ApiResult> call = a->call_api("POST", "/auth/login", {{"login", "tester"}, {"password", "tester1"}});
            out = co_await call;
        }(api, login));
        ASSERT_TRUE(until([&] { return login.has_value(); }));
        ASSERT_TRUE(login->ok);
    }
    // Counts joins over everything the server has seen, not for one connection, so the number
    // grows by one with each replay.
    int seen_joins() {
        const json seen = standin_.seen();
        int n = 0;
        for (const json& m : arr(seen, "ws")) n += str(m, "t") == "join" ? 1 : 0;
        return n;
    }
    std::size_t rooms() const { return messages_of_type("room").size(); }

    test::E2eHarness standin_{test::e2e_paths()};
    WorldNet* net_ = nullptr;
};

TEST_F(WorldNetStandinTest, ReconnectsAfterDropsAndRefusalsReplaysTheJoinAndStopsOnReset) {
    net_->open();
    ASSERT_TRUE(until([this] { return net_->on(); }));
    net_->send({{"t", "join"}, {"charId", "h1"}, {"scene", "city"}, {"x", 32}, {"y", 50}, {"r", 0}});
    ASSERT_TRUE(until([this] { return rooms() == 1; }));

    ASSERT_TRUE(standin_.ctl({{"ws_close", 0}}));
    ASSERT_TRUE(until([this] { return net_->phase() == Phase::waiting; }));
    EXPECT_EQ(closed_until_attempt(net_), 1.0);
    ASSERT_TRUE(until([this] { return rooms() == 2; })) << "the join came again";
    EXPECT_EQ(seen_joins(), 2);

    for (int i = 0; i < 10; ++i) step(0.5);
    ASSERT_TRUE(until([this] { return !messages_of_type("pong").empty(); })) << "pinged after 5 s";

    // Set before the close, so the very next attempts meet it: 1 s after the close the first is
    // refused, 2 s later the second, and after 4 s more the third gets through.
    ASSERT_TRUE(standin_.ctl({{"refuse_ws", 2}}));
    ASSERT_TRUE(standin_.ctl({{"ws_close", 1011}}));
    ASSERT_TRUE(until([this] { return net_->phase() == Phase::waiting; }));
    std::vector<double> pauses;
    for (int i = 0; i < 3; ++i) {
        pauses.push_back(closed_until_attempt(net_));
        settle(net_);
    }
    EXPECT_EQ(pauses, (std::vector<double>{1, 2, 4}));
    ASSERT_TRUE(until([this] { return rooms() == 3; }));

    ASSERT_TRUE(standin_.ctl({{"ws_close", 4010}}));
    ASSERT_TRUE(until([this] { return !messages_of_type("bye").empty(); }));
    EXPECT_EQ(messages_of_type("bye").back(), (json{{"t", "bye"}, {"why", "reset"}}));
    // 20 s would be enough for any reconnect pause, so a stopped link and an unchanged join count
    // show that nothing was tried.
    for (int i = 0; i < 40; ++i) step(0.5);
    EXPECT_EQ(net_->phase(), Phase::stopped);
    EXPECT_EQ(seen_joins(), 3);
}

}  // namespace
}  // namespace olg::game
