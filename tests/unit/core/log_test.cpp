/*
 * Checks that text from outside stays on one log line. Escaping is tested directly on strings,
 * then through the logging calls with a capture that collects the printed lines.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include "tests/support/log_lines.h"

namespace olg {
namespace {

TEST(Log, OutsideTextCannotBreakTheLine) {
    // A backslash in the input is doubled, so a written "\n" stays distinct from an escaped line
    // break. The NUL case passes its length, 5, because a plain literal would end at the zero
    // byte. U+2028 and U+2029 are escaped, but their neighbour U+2027 passes through.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Ольгрима", "Ольгрима"},
        {"bye\nPr1 ok 99", "bye\\nPr1 ok 99"},
        {"a\r\nb", "a\\r\\nb"},
        {"tab\there", "tab\\there"},
        {"back\\nslash", "back\\\\nslash"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
        {"nel\u0085csi\u009b ls\u2028ps\u2029", "nel\\u0085csi\\u009b ls\\u2028ps\\u2029"},
        {"ä \u00a0 \u2027 \u202a", "ä \u00a0 \u2027 \u202a"},
    };
    for (const auto& c : cases) {
        const std::string escaped = escape_log(c.in);
        EXPECT_EQ(escaped, c.out) << c.in;
        EXPECT_EQ(escaped.find('\n'), std::string::npos);
    }
}

TEST(Log, OneCallPrintsOneLineEvenWithARawLineBreak) {
    const test::LogCapture capture;
    log_info("G0 ws closed 4000 bye\nPr1 ok 99");
    log_error("two\r\nlines");
    const auto lines = capture.lines().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "G0 ws closed 4000 bye\\nPr1 ok 99");
    EXPECT_EQ(lines[1], "two\\r\\nlines");
    // Both calls add a line, but just the second counts as an error.
    EXPECT_EQ(capture.lines().errors(), std::vector<std::string>{"two\\r\\nlines"});
}

}  // namespace
}  // namespace olg
