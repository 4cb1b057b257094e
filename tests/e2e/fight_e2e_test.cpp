// Fights from the map against the stand-in: the strike key beside the training dummy targets it,
// walks into reach, tells the server where the hero stands and then asks for the fight; presses
// go on until the fight's result. Every line and message checked is one the client printed or the
// server saw.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"

namespace olg::test {
namespace {

using nlohmann::json;

std::vector<json> ws_sent(E2eHarness& run) {
    const json seen = run.seen();
    return seen.is_object() ? seen.value("ws", json::array()).get<std::vector<json>>() : std::vector<json>{};
}

// The index in what the client sent of the first "fo" with that op, or -1.
int first_op(const std::vector<json>& ws, const std::string& op) {
    for (size_t i = 0; i < ws.size(); ++i)
        if (ws[i].value("t", "") == "fo" && ws[i].value("op", "") == op) return int(i);
    return -1;
}

class FightE2e : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure()) std::fprintf(stderr, "---- client\n%s\n", run.client().output().c_str());
    }
    E2eHarness run{e2e_paths()};
};

TEST_F(FightE2e, TheStrikeKeyBesideTheDummyTargetsItWalksUpSendsPosThenTheFightAndPressesOnToAWin) {
    ASSERT_TRUE(enter_world(run, {"--hash=#c=dummy"}));
    ASSERT_TRUE(run.wait_line("^G0 room city "));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    run.drive("key Space");
    ASSERT_TRUE(run.wait_line("^G3 target mon 0$"));
    ASSERT_TRUE(run.wait_line("^G3 attack 0 "));
    ASSERT_TRUE(run.wait_line("^G3 fight start true ", 10000));

    const std::vector<json> ws = ws_sent(run);
    const int on = first_op(ws, "on");
    ASSERT_GE(on, 0);
    EXPECT_EQ(ws[size_t(on)].value("arg", ""), "@0");
    ASSERT_GE(on, 1);
    EXPECT_EQ(ws[size_t(on) - 1].value("t", ""), "pos") << "the hero's point goes out at once before the fight";

    // Strikes and the first technique each second until the dummy's fight ends.
    const auto t0 = std::chrono::steady_clock::now();
    bool won = false;
    while (!won && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60)) {
        run.drive("key Space");
        run.drive("key 1");
        won = run.wait_line("^G3 result win ", 1000).has_value();
    }
    EXPECT_TRUE(won) << "the training fight ends in a win within a minute";
    EXPECT_TRUE(run.wait_line("^G3 out t=", 5000)) << "a won fight hands the hero back at once";
}

}  // namespace
}  // namespace olg::test
