// The real client against a server that answers badly: JSON nested far too deep, an HTML page
// where a record belongs. The client lives on, says what went wrong and keeps no session.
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
    run.drive("type tester");
    run.drive("key Tab");
    run.drive("type tester1");
    run.drive("key Enter");
    ASSERT_TRUE(run.wait_line("^G0 bad answer: POST /auth/login \\(not a JSON object\\)$"));
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    EXPECT_FALSE(screen_shows(run, "/Main/Ui/HeroNew/", 1500)) << "no hero creation without a session";
    EXPECT_FALSE(std::filesystem::exists(run.data_home() / "olgrima" / "session"));
    EXPECT_EQ(count_http(run.seen(), "GET", "/api/kv"), 0u);
}

}  // namespace
}  // namespace olg::test
