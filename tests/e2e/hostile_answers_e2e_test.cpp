// The real client against a server that answers badly: JSON nested far too deep, an HTML page
// where a record belongs, a close reason that tries to forge a driver line. The client lives on,
// says what went wrong, keeps no session and prints only lines of its own.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"

namespace olg::test {
namespace {

std::string nested_objects(const size_t depth) {
    std::string text;
    text.reserve(depth * 6 + 1);
    for (size_t i = 0; i < depth; ++i) text += R"({"a":)";
    return text + "1" + std::string(depth, '}');
}

TEST(HostileAnswersE2e, DeepJsonOnTheFirstCallIsABadAnswerAndTheClientRetries) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.ctl({{"fail", "/api/client"}, {"status", 200}, {"body", nested_objects(100000)}}));
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(run.wait_line("^G0 bad answer: GET /client \\(not a JSON object\\)$"));
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Note/")) << "the retry note";
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Login/")) << "the next good catalogue leads on";
    EXPECT_TRUE(run.client().running());
}

TEST(HostileAnswersE2e, HtmlPageAnsweringTheLoginKeepsTheFormAndNoSession) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    ASSERT_TRUE(run.ctl({{"fail", "/api/auth/login"}, {"status", 200}, {"html", true}}));
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(run.wait_line("^G0 bad answer: POST /auth/login \\(not a JSON object\\)$"));
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    EXPECT_FALSE(screen_shows(run, "/Main/Ui/HeroNew/", 1500)) << "no hero creation without a session";
    EXPECT_FALSE(std::filesystem::exists(run.data_home() / "olgrima" / "session"));
    EXPECT_EQ(count_http(run.seen(), "GET", "/api/kv"), 0u);
}

TEST(HostileAnswersE2e, ACloseReasonHoldingALineFeedForgesNoDriverLineAcrossReconnects) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    log_in(run, "tester", "tester1");
    for (size_t round = 1; round <= 3; ++round) {
        ASSERT_TRUE(eventually([&] { return joins(run.seen()).size() == round; })) << "join " << round;
        ASSERT_TRUE(run.ctl({{"ws_close", 4000}, {"reason", "bye\nPr1 ok 99"}}));
        ASSERT_TRUE(run.wait_line("^G0 ws closed 4000 bye\\\\nPr1 ok 99$")) << "close " << round;
    }
    ASSERT_TRUE(eventually([&] { return joins(run.seen()).size() == 4; })) << "the link came back each time";
    EXPECT_FALSE(run.client().has_line("^Pr1 ok 99$")) << run.client().output();
    EXPECT_TRUE(run.client().running());
}

}  // namespace
}  // namespace olg::test
