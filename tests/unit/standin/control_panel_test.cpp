/*
 * Exercises the control panel without sockets: each test hands it a request and checks the
 * answer's status along with what the request changed. The fixture gives the panel a manual clock
 * behind a scaled game clock, the switches, the log of seen requests and a callback, so a test can
 * act on one side and look at the other.
 */
#include "tools/standin/control_panel.h"

#include <gtest/gtest.h>

using namespace olg::standin;

namespace {

class ControlPanelTest : public ::testing::Test {
protected:
    ControlPanelTest() : game_clock(clock), panel(switches, seen, game_clock, [this](int code, const std::string& reason) {
                      closed.push_back(code);
                      reasons.push_back(reason);
                  }) {}
    HttpAnswer post(const std::string& body) { return panel.handle({"POST", "/_ctl", "", body, ""}); }

    // Members are built in this order, not in the order of the initializer list. The panel comes
    // last, so everything handed to it already exists and outlives it.
    olg::ManualClock clock;
    GameClock game_clock;
    FaultSwitches switches;
    SeenLog seen;
    std::vector<int> closed;
    std::vector<std::string> reasons;
    ControlPanel panel;
};

}  // namespace

TEST_F(ControlPanelTest, TimeScaleSpeedsTheFightClockWithoutAJump) {
    const int64_t start = game_clock.now();
    EXPECT_EQ(post(R"({"time_scale": 10})").status, 200);
    clock.advance_ms(100);
    // 100 ms at scale 10 adds 1000. After the reset the next 100 ms add only 100, and the 1000
    // already gained stays, hence 1100.
    EXPECT_EQ(game_clock.now(), start + 1000);
    EXPECT_EQ(post(R"({"reset": true})").status, 200);
    clock.advance_ms(100);
    EXPECT_EQ(game_clock.now(), start + 1100);
    EXPECT_EQ(post(R"({"time_scale": 0})").status, 400);
}

TEST_F(ControlPanelTest, WsCloseClosesEveryLinkWithTheCode) {
    for (const int code : {4001, 4003, 4503, 4010, 0}) {
        EXPECT_EQ(post(Json{{"ws_close", code}}.dump()).status, 200) << code;
    }
    // Code 0 is accepted like the others and reaches the callback unchanged.
    EXPECT_EQ(closed, (std::vector<int>{4001, 4003, 4503, 4010, 0}));
    EXPECT_EQ(post(R"({"ws_close": 1006})").status, 400);
    EXPECT_EQ(post(R"({"ws_close": "4001"})").status, 400);
}

TEST_F(ControlPanelTest, WsCloseCarriesAReasonOfAtMost123Bytes) {
    EXPECT_EQ(post(Json{{"ws_close", 4000}, {"reason", "bye\nPr1 ok 99"}}.dump()).status, 200);
    EXPECT_EQ(post(Json{{"ws_close", 1000}, {"reason", std::string(123, 'r')}}.dump()).status, 200);
    EXPECT_EQ(reasons, (std::vector<std::string>{"bye\nPr1 ok 99", std::string(123, 'r')}));
    // A WebSocket close frame carries at most 125 bytes, two of them for the code, which leaves
    // 123 for the reason.
    EXPECT_EQ(post(Json{{"ws_close", 1000}, {"reason", std::string(124, 'r')}}.dump()).status, 400);
    EXPECT_EQ(post(R"({"ws_close": 1000, "reason": 7})").status, 400);
    EXPECT_EQ(closed.size(), 2u) << "a refused switch closes nothing";
}

TEST_F(ControlPanelTest, SeenAnswersWhatWasRecorded) {
    seen.http("GET", "/api/client", "", "");
    const HttpAnswer a = panel.handle({"GET", "/_ctl/seen", "", "", ""});
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(Json::parse(a.body)["http"][0]["path"], "/api/client");
    EXPECT_EQ(post(R"({"clear_seen": true})").status, 200);
    // Reading the log through the panel adds no entry of its own, so it is empty after clearing.
    EXPECT_TRUE(Json::parse(panel.handle({"GET", "/_ctl/seen", "", "", ""}).body)["http"].empty());
}

TEST_F(ControlPanelTest, BadBodiesAndUnknownSwitchesGetAClearError) {
    // In order: nothing, JSON that is no object, broken JSON, an unknown switch, and a known
    // switch with an unusable value.
    for (const char* body : {"", "[1]", "{not json", R"({"colour": "red"})", R"({"fail": "x"})"}) {
        const HttpAnswer a = post(body);
        EXPECT_EQ(a.status, 400) << body;
        EXPECT_EQ(Json::parse(a.body)["error"], "bad_switch") << body;
    }
    EXPECT_EQ(panel.handle({"GET", "/_ctl", "", "", ""}).status, 405);
}
