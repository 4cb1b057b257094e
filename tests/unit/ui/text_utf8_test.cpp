/*
 * Checks the UTF-8 helpers for counting, cutting, stepping, repair and case mapping on sequences
 * of one to four bytes and on malformed ones. A position in the text is a byte offset held by the
 * caller: utf8_next moves it on, while utf8_prev returns the earlier one.
 */
#include "engine/ui/text_utf8.h"

#include <gtest/gtest.h>

namespace olg {
namespace {

TEST(Utf8Test, CountsAndCutsOnCharacters) {
    struct Case {
        std::string text;
        size_t length;
        // Text with fewer than three characters gives its whole size: "😀x" is 4 + 1 = 5 bytes.
        size_t prefix_of_3;  // bytes of the first three characters
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"Ёжик", 4, 6},
        {"a€b", 3, 5},
        {"😀x", 2, 5},
        {"\xff\xfe" "ab", 4, 3},  // malformed bytes count one each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8_length(c.text), c.length);
        EXPECT_EQ(utf8_offset(c.text, 3), c.prefix_of_3);
        EXPECT_EQ(utf8_prefix(c.text, 3), c.text.substr(0, c.prefix_of_3));
    }
}

TEST(Utf8Test, WalksForwardAndBack) {
    const std::string text = "aЖ€😀";
    size_t i = 0;
    EXPECT_EQ(utf8_next(text, i), U'a');
    EXPECT_EQ(utf8_next(text, i), U'Ж');
    EXPECT_EQ(utf8_next(text, i), U'€');
    EXPECT_EQ(utf8_next(text, i), U'😀');
    EXPECT_EQ(i, text.size());
    // The characters take 1, 2, 3 and 4 bytes, so they start at 0, 1, 3 and 6 in a text of 10
    // bytes.
    EXPECT_EQ(utf8_prev(text, text.size()), 6u);
    EXPECT_EQ(utf8_prev(text, 6), 3u);
    EXPECT_EQ(utf8_prev(text, 3), 1u);
    EXPECT_EQ(utf8_prev(text, 1), 0u);
    // Stepping back from the start stays at 0 and does not wrap around.
    EXPECT_EQ(utf8_prev(text, 0), 0u);
}

TEST(Utf8Test, MalformedInputBecomesReplacementCharacters) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"Привет", true},
        {"\xd0", false},              // cut two-byte sequence
        {"\xc0\xaf", false},          // overlong "/"
        {"\xed\xa0\x80", false},      // surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xef\xbf\xbd", true},       // a real U+FFFD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(utf8_valid(c.bytes), c.valid);
        // Repair has to give valid text for the rows that were valid already, too.
        EXPECT_TRUE(utf8_valid(utf8_sanitize(c.bytes)));
    }
    EXPECT_EQ(utf8_sanitize("a\xffz"), "a\uFFFDz");
}

TEST(Utf8Test, MapsCaseOfCyrillicAndLatin) {
    EXPECT_EQ(utf8_upper("привет, мир ё"), "ПРИВЕТ, МИР Ё");
    EXPECT_EQ(utf8_lower("НАДЕТО Ёлка"), "надето ёлка");
    EXPECT_EQ(utf8_upper("Gold 100"), "GOLD 100");
    EXPECT_EQ(utf8_lower(utf8_upper("съешь")), "съешь");
    EXPECT_EQ(utf8_upper(""), "");
}

}  // namespace
}  // namespace olg
