#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace olg {
namespace {

TEST(Log, OutsideTextCannotBreakTheLine) {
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
    };
    for (const auto& c : cases) {
        const std::string escaped = escape_log(c.in);
        EXPECT_EQ(escaped, c.out) << c.in;
        EXPECT_EQ(escaped.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace olg
