/*
 * Table-driven checks of case-insensitive comparison for ASCII and of trim. A CaseCompare row goes
 * through equality in both argument orders, but through the prefix test in one order only, since
 * being a prefix is not symmetric.
 */
#include "engine/core/text.h"

#include <gtest/gtest.h>

namespace olg {
namespace {

// The two flags are independent: an empty b is a prefix of "abc" without being equal to it.
struct CaseCompare {
    std::string_view a, b;
    bool equal, a_starts_with_b;
};

TEST(Text, CaseIsIgnoredForAsciiLettersOnly) {
    const CaseCompare cases[] = {
        {"Content-Type", "content-type", true, true},
        {"content-type", "CONTENT-TYPE", true, true},
        {"Set-Cookie: x", "set-cookie:", false, true},
        {"Set-Cookie: x", "SET-COOKIE:", false, true},
        {"Accept", "Accept-Encoding", false, false},
        {"", "", true, true},
        {"abc", "", false, true},
        {"[", "{", false, false},    // one apart from 'Z' and 'z' with the case bit
        {"Ё", "ё", false, false},    // UTF-8 letters are not folded here
        {"wss://x", "ws://", false, false},
    };
    for (const CaseCompare& c : cases) {
        EXPECT_EQ(equals_nocase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(equals_nocase(c.b, c.a), c.equal) << c.b << " / " << c.a;
        EXPECT_EQ(starts_with_nocase(c.a, c.b), c.a_starts_with_b) << c.a << " / " << c.b;
    }
}

TEST(Text, TrimTakesAsciiWhiteSpaceFromBothEnds) {
    EXPECT_EQ(trim("  ep_s=abc \r\n"), "ep_s=abc");
    // Text of nothing but white space trims to nothing, and vertical tab and form feed count as
    // white space.
    EXPECT_EQ(trim("\t\v\f"), "");
    EXPECT_EQ(trim("a b"), "a b");
    EXPECT_EQ(trim(""), "");
}

}  // namespace
}  // namespace olg
