/*
 * Table and single-value checks of the text helpers, covering both well-formed input and input
 * that is cut short or broken.
 */
#include "tools/standin/text_util.h"

#include <gtest/gtest.h>

using namespace olg::standin;

TEST(StandinText, Utf8LengthCountsCharactersAndRefusesBrokenText) {
    struct Case {
        std::string text;
        // Signed, because -1 stands for text that is not valid UTF-8; the Cyrillic name takes 14
        // bytes but counts 7.
        long length;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"Добрыня", 7},
        {"ё", 1},
        {"\xF0\x9F\x90\xBB", 1},  // a four-byte character
        {"\xD0", -1},             // cut in the middle
        {"\xC0\xAF", -1},         // overlong
        {"\xED\xA0\x80", -1},     // a surrogate
        {"a\xFF", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_length(c.text), c.length) << c.text;
}

TEST(StandinText, LowerTextFoldsRussianAndLatinCapitals) {
    EXPECT_EQ(lower_text("АДМИН Admin Ёж"), "админ admin ёж");
    EXPECT_EQ(lower_text("Яснорад-7"), "яснорад-7");
}

TEST(StandinText, QueryValueDecodesThePairItNames) {
    EXPECT_EQ(query_value("key=my-hero-id&soft=1", "soft", ""), "1");
    EXPECT_EQ(query_value("charId=h%201&x=2", "charId", ""), "h 1");
    EXPECT_EQ(query_value("a=1", "b", "none"), "none");
    // The fallback is for an absent name; a name present without a value gives an empty string.
    EXPECT_EQ(query_value("flag&b=2", "flag", "none"), "");
    // A plus sign becomes a space, and an escape cut off at the end is kept as it stands.
    EXPECT_EQ(url_decode("a+b%2"), "a b%2");
}
