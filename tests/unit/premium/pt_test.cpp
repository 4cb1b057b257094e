/*
 * Gives item records to PT::resolve and PT::tier_of and compares the resulting tier and the text
 * of the diagnostic or log line. Which warnings were already given is remembered between calls, so
 * the tests that read the log call PT::forget_warnings first and only then start capturing.
 */
#include "ui/premium/pt.h"

#include <gtest/gtest.h>

#include "tests/support/log_lines.h"

namespace olg::ui {
namespace {

using nlohmann::json;

TEST(PTTest, ResolvesTheDisplayTierWithItsDiagnostic) {
    struct Case {
        const char* what;
        json item;
        int t;
        std::string diag;
    };
    // A gz.t within 1 to 5 wins over t; one outside is reported and t is used instead. A t that is
    // missing, out of range, fractional or a string gives 0, though 2.0 passes as 2. When both are
    // wrong the notes are joined, gz.t first.
    const Case cases[] = {
        {"t 3 with gz.t 4", {{"n", "a"}, {"t", 3}, {"gz", {{"t", 4}}}}, 4, ""},
        {"t 5 without gz", {{"n", "a"}, {"t", 5}}, 5, ""},
        {"t 0", {{"n", "a"}, {"t", 0}}, 0, ""},
        {"t 0.0", {{"n", "a"}, {"t", 0.0}}, 0, ""},
        {"t 9", {{"n", "a"}, {"t", 9}}, 0, "t=9 вне 0…5"},
        {"no t", {{"n", "a"}}, 0, "нет поля t"},
        {"t 2 with gz.t 7", {{"n", "a"}, {"t", 2}, {"gz", {{"t", 7}}}}, 2, "gz.t=7 вне 1…5"},
        {"gz.t 0 with t 0", {{"n", "a"}, {"t", 0}, {"gz", {{"t", 0}}}}, 0, "gz.t=0 вне 1…5"},
        {"t 2.0", {{"n", "a"}, {"t", 2.0}}, 2, ""},
        {"t 2.5", {{"n", "a"}, {"t", 2.5}}, 0, "t=2.5 вне 0…5"},
        {"t \"3\"", {{"n", "a"}, {"t", "3"}}, 0, "t=3 вне 0…5"},
        {"gz.t 9 and t 9", {{"t", 9}, {"gz", {{"t", 9}}}}, 0, "gz.t=9 вне 1…5; t=9 вне 0…5"},
        {"gz without t, t 3", {{"t", 3}, {"gz", {{"g", 10}}}}, 3, ""},
    };
    for (const Case& c : cases) {
        const PT::Resolved r = PT::resolve(c.item);
        EXPECT_EQ(r.t, c.t) << c.what;
        EXPECT_EQ(r.diag, c.diag) << c.what;
    }
}

TEST(PTTest, WarnsOncePerDiagnosticAcrossItems) {
    PT::forget_warnings();
    olg::test::LogCapture log;
    // The five items differ in name but share the text "t=8 вне 0…5", so one line is logged and it
    // names the first of them.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PT::tier_of(json{{"n", "Меч " + std::to_string(i)}, {"t", 8}}), 0);
    EXPECT_EQ(log.lines().count("p_tier: "), 1);
    EXPECT_TRUE(log.has("p_tier: t=8 вне 0…5 (Меч 0)"));
    // Another bad value is a new diagnostic and gets its own line. Without a name the item is
    // shown by its id.
    PT::tier_of(json{{"id", 17}, {"t", 6}});
    EXPECT_TRUE(log.has("p_tier: t=6 вне 0…5 (17)"));
    // A valid tier logs nothing, so the count stays at the two lines for 8 and 6.
    PT::tier_of(json{{"t", 4}});
    EXPECT_EQ(log.lines().count("p_tier: "), 2);
}

TEST(PTTest, NamesAndValuesFromOutsideAreEscapedInTheWarning) {
    PT::forget_warnings();
    olg::test::LogCapture log;
    // A raw line break would split the warning, and the rest of the name would look like a log
    // line of its own. Both the name and the value of t are written with a visible \n instead.
    PT::tier_of(json{{"n", "Меч\nBT fake 1 2"}, {"t", "x\ny"}});
    EXPECT_TRUE(log.has("p_tier: t=x\\ny вне 0…5 (Меч\\nBT fake 1 2)"));
    for (const std::string& line : log.lines().lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

}  // namespace
}  // namespace olg::ui
