// The arena of the real client against the stand-in: the queue joined as the venue's button
// does it, a queued bot as the other side, the match's rounds on an arena instance, the result
// toast and the way back to town; then a two-against-two with bots.
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

using nlohmann::json;

class ArenaE2e : public ::testing::Test {
protected:
    void enter() {
        ASSERT_TRUE(enter_world(run, {"--size=1280x720"}));
        ASSERT_TRUE(eventually([&] { return !joins(run.seen()).empty(); }));
        me = joins(run.seen()).front().value("charId", "");
        ASSERT_FALSE(me.empty());
    }
    // Queues the bots and then the hero (as the venue's "@rq" sends it) for a match of kind k.
    void queue(int k, const std::vector<std::string>& bots) {
        ASSERT_TRUE(run.ctl({{"bots", static_cast<int>(bots.size())}, {"scene", "city"}}));
        for (const std::string& b : bots) ASSERT_TRUE(run.ctl({{"rq_bot", b}, {"k", k}}));
        ASSERT_TRUE(run.ctl({{"as_sent", me}, {"m", {{"t", "rq"}, {"on", 1}, {"k", k}, {"duo", 0}}}}));
    }
    // Plays the match's rounds on a fast fight clock until one side has two; the last round's line.
    std::string rounds() {
        EXPECT_TRUE(run.wait_line("^TP ristalishche:[a-z0-9]{6}$", 15000));
        EXPECT_TRUE(run.wait_line("^G0 level ristalishche:[a-z0-9]{6}$", 20000));
        // The sides are on the arena: from here the fight clock runs fast.
        EXPECT_TRUE(run.ctl({{"time_scale", 20}}));
        static const std::regex round_re("^G4 round (\\d+) (\\d+) (\\d+)$");
        for (int n = 0; n < 3; ++n) {
            const auto line = run.wait_line("^G4 round \\d+ \\d+ \\d+$", 60000);
            if (!line) break;
            ++played;
            std::smatch m;
            std::regex_match(*line, m, round_re);
            if (std::stoi(m[2]) == 2 || std::stoi(m[3]) == 2) {
                // The result toast is read at the normal pace.
                EXPECT_TRUE(run.ctl({{"time_scale", 1}}));
                return *line;
            }
        }
        return "";
    }
    // A toast under the top bar, shot until OCR reads all the texts on one of its rows. Each row is
    // read inside its own dark box: around it the bright town or an open window would take the cut
    // and lose the light letters.
    ::testing::AssertionResult toast_reads(const std::string& name, const std::vector<std::string>& texts) {
        ::testing::AssertionResult read = ::testing::AssertionFailure();
        eventually(
            [&] {
                const Image shot = save_shot(run, "arena_" + name);
                for (int row = 0; row < 3; ++row) {
                    bool all = true;
                    for (const std::string& text : texts) {
                        read = ocr_shows(shot, text, {392, 100 + 45 * row, 496, 32});
                        all = all && bool(read);
                        if (!all) break;
                    }
                    if (all) return true;
                }
                return false;
            },
            12000);
        return read;
    }
    // Looked for among all lines: the shots' replies move the reading point past it.
    bool saw(const std::string& pattern, int timeout_ms = 15000) {
        return eventually([&] { return run.client().has_line(pattern); }, timeout_ms);
    }

    E2eHarness run{e2e_paths()};
    const OutputOnFailure dump{run};
    std::string me;
    int played = 0;
};

TEST_F(ArenaE2e, AHeroQueuedAgainstABotPlaysTheRoundsSeesTheResultAndGoesBackToTown) {
    enter();
    queue(1, {"b1"});
    const std::string last = rounds();
    ASSERT_FALSE(last.empty()) << "no side reached two rounds";
    EXPECT_GE(played, 2);
    const bool won = std::regex_search(last, std::regex(" 2 \\d+$"));
    EXPECT_TRUE(toast_reads("result", {won ? "Ристалище: победа!" : "Ристалище: поражение", won ? "+16" : "-16"}));
    EXPECT_TRUE(saw("^TP city$"));
    EXPECT_TRUE(saw("^G0 level city$", 20000));
}

TEST_F(ArenaE2e, ATeamMatchWithBotsEndsWithTheTeamsResultAndTheWayBack) {
    enter();
    queue(2, {"b1", "b2", "b3"});
    const std::string last = rounds();
    ASSERT_FALSE(last.empty()) << "no team reached two rounds";
    const bool won = std::regex_search(last, std::regex(" 2 \\d+$"));
    // "2×2" reads unevenly, the words around it do not.
    EXPECT_TRUE(toast_reads("team", {"Стенка", won ? "победа!" : "поражение"}));
    EXPECT_TRUE(saw("^TP city$"));
}

}  // namespace
}  // namespace olg::test
