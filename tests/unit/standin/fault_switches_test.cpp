/*
 * Arms fault switches from JSON and then asks, path by path, what should happen to a request.
 * Asking is not neutral: a matching check uses up one of the switch's count, so the order and
 * number of calls matter in each test. Applying a switch reports two things, whether its name is
 * known through the return value and whether its contents are usable through the error text.
 */
#include "tools/standin/fault_switches.h"

#include <gtest/gtest.h>

using namespace olg::standin;
using Kind = FaultDecision::Kind;

namespace {

FaultSwitches with(const Json& sw) {
    FaultSwitches s;
    std::string error;
    EXPECT_TRUE(s.apply(sw, error));
    EXPECT_EQ(error, "");
    return s;
}

}  // namespace

TEST(StandinFaultSwitches, FailCountsDownOncePerMatchingRequest) {
    FaultSwitches s = with({{"fail", "/api/client"}, {"n", 2}, {"status", 503}});
    // A request for another path leaves the count alone, so both failures remain for the matching
    // ones: Fail, Fail, then None.
    EXPECT_EQ(s.check("/api/auth/me").kind, Kind::None);
    const FaultDecision first = s.check("/api/client");
    EXPECT_EQ(first.kind, Kind::Fail);
    EXPECT_EQ(first.status, 503);
    EXPECT_EQ(s.check("/api/client").kind, Kind::Fail);
    EXPECT_EQ(s.check("/api/client").kind, Kind::None);
}

TEST(StandinFaultSwitches, StatusZeroDropsAndHtmlAnswersAPage) {
    FaultSwitches drop = with({{"fail", "/api/client"}, {"status", 0}});
    EXPECT_EQ(drop.check("/api/client").kind, Kind::Drop);
    FaultSwitches html = with({{"fail", "/api/client"}, {"status", 200}, {"html", true}});
    const FaultDecision d = html.check("/api/client");
    // With "html" set the decision is Html and not Fail, and the given status is kept, even 200.
    EXPECT_EQ(d.kind, Kind::Html);
    EXPECT_EQ(d.status, 200);
}

TEST(StandinFaultSwitches, BodyAnswersTheGivenTextAndMustBeAText) {
    FaultSwitches s = with({{"fail", "/api/kv"}, {"status", 403}, {"body", R"({"ok":false,"error":"forbidden"})"}});
    const FaultDecision d = s.check("/api/kv");
    EXPECT_EQ(d.kind, Kind::Body);
    EXPECT_EQ(d.status, 403);
    EXPECT_EQ(d.body, R"({"ok":false,"error":"forbidden"})");
    // No "n" was given, and a "fail" switch then lasts for one request.
    EXPECT_EQ(s.check("/api/kv").kind, Kind::None);
    FaultSwitches bad;
    std::string error;
    // The switch's name is known, so the call returns true, but the number as body sets the error
    // and nothing is armed.
    EXPECT_TRUE(bad.apply({{"fail", "/api/kv"}, {"body", 5}}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(bad.check("/api/kv").kind, Kind::None);
}

TEST(StandinFaultSwitches, MatchesThePathExactly) {
    FaultSwitches s = with({{"fail", "/api/hero/view"}});
    EXPECT_EQ(s.check("/api/hero/view/x").kind, Kind::None);
    EXPECT_EQ(s.check("/api/hero").kind, Kind::None);
    // The longer and the shorter path neither matched nor used up the single failure, so it is
    // still there for the exact one.
    EXPECT_EQ(s.check("/api/hero/view").kind, Kind::Fail);
}

TEST(StandinFaultSwitches, DelayLastsUntilResetOrItsCount) {
    FaultSwitches s = with({{"delay", "/api/client"}, {"ms", 250}});
    // Unlike "fail", a delay without "n" is not used up by requests; it ends with the reset.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.check("/api/client").delay_ms, 250);
    s.reset();
    EXPECT_EQ(s.check("/api/client").delay_ms, 0);
    FaultSwitches once = with({{"delay", "/api/client"}, {"ms", 100}, {"n", 1}});
    EXPECT_EQ(once.check("/api/client").delay_ms, 100);
    EXPECT_EQ(once.check("/api/client").delay_ms, 0);
}

TEST(StandinFaultSwitches, StallAndRefusedHandshakesCountDown) {
    FaultSwitches s = with({{"stall", "/api/client"}, {"n", 1}});
    EXPECT_EQ(s.check("/api/client").kind, Kind::Stall);
    EXPECT_EQ(s.check("/api/client").kind, Kind::None);
    // Refused handshakes have their own count and their own question, tied to no path.
    FaultSwitches ws = with({{"refuse_ws", 2}});
    EXPECT_TRUE(ws.refuse_ws());
    EXPECT_TRUE(ws.refuse_ws());
    EXPECT_FALSE(ws.refuse_ws());
}

TEST(StandinFaultSwitches, BadSwitchesAreRefused) {
    // In order: a path without its leading slash, a path that is no text, a status of 42, and an
    // empty path.
    for (const Json& bad : {Json{{"fail", "api/client"}}, Json{{"fail", 7}}, Json{{"fail", "/x"}, {"status", 42}},
                            Json{{"delay", ""}, {"ms", 5}}}) {
        FaultSwitches s;
        std::string error;
        s.apply(bad, error);
        EXPECT_FALSE(error.empty()) << bad;
    }
    FaultSwitches s;
    std::string error;
    // An unknown name is the case where the call itself returns false.
    EXPECT_FALSE(s.apply({{"colour", "red"}}, error));
}
