/*
 * Checks how LaunchString::parse turns a launch text into a start place, flags, quality, graphics,
 * an opened window and its selection. A key's position matters: s right after the hash names a
 * scene, while s after an ampersand carries the selection as JSON.
 */
#include "game/launch_string.h"

#include <gtest/gtest.h>

namespace olg::game {
namespace {

using Start = LaunchString::Start;

TEST(LaunchString, StartKeysAndFlags) {
    // The launch text and the fields it must produce; an index of -1 means none was given.
    struct Case {
        const char* text;
        Start start;
        std::string scene, land;
        int index;
        std::string door;
        bool reports, calm;
    };
    // A start key with a bad value yields no start and leaves no partial result: in "#m=les:x" the
    // land stays empty too. "cave" needs a suffix after a colon to count as a scene. Flags match
    // whole values, so r=10 does not switch reports on.
    const Case cases[] = {
        {"", Start::none, "", "", -1, "", false, false},
        {"#s=land:les&r=1", Start::scene, "land:les", "", -1, "", true, false},
        {"#s=cave", Start::none, "", "", -1, "", false, false},
        {"#s=cave:kost_ab12cd", Start::scene, "cave:kost_ab12cd", "", -1, "", false, false},
        {"#m=les:2&calm=1", Start::monster, "", "les", 2, "", false, true},
        {"#p=topi:0", Start::plant, "", "topi", 0, "", false, false},
        {"#m=les:x", Start::none, "", "", -1, "", false, false},
        {"#c=dummy&r=1&calm=1", Start::dummy, "", "", -1, "", true, true},
        {"#d=forge", Start::door, "", "", -1, "forge", false, false},
        {"#x=1&r=10", Start::none, "", "", -1, "", false, false},
    };
    for (const auto& c : cases) {
        const LaunchString ls = LaunchString::parse(c.text);
        EXPECT_EQ(ls.start, c.start) << c.text;
        EXPECT_EQ(ls.scene, c.scene) << c.text;
        EXPECT_EQ(ls.land, c.land) << c.text;
        EXPECT_EQ(ls.index, c.index) << c.text;
        EXPECT_EQ(ls.door, c.door) << c.text;
        EXPECT_EQ(ls.reports, c.reports) << c.text;
        EXPECT_EQ(ls.calm, c.calm) << c.text;
    }
}

TEST(LaunchString, QualityAndGraphicsTakeTheFirstValidOccurrenceAfterHashOrAmpersand) {
    EXPECT_EQ(LaunchString::parse("#s=city&q=1&q=2").quality, 1);
    EXPECT_EQ(LaunchString::parse("#q=0").quality, 0);
    EXPECT_FALSE(LaunchString::parse("#s=city&q=7").quality.has_value());
    // The 7 is out of range and x is no number, so the third occurrence supplies the value.
    EXPECT_EQ(LaunchString::parse("#s=city&q=7&q=x&q=2").quality, 2) << "passes over occurrences without 0..2";
    EXPECT_EQ(LaunchString::parse("#s=city&q=").quality, std::nullopt);
    EXPECT_FALSE(LaunchString::parse("#s=xq=1").quality.has_value()) << "not directly after # or &";
    EXPECT_EQ(LaunchString::parse("&gr=1").graphics, 1);
    EXPECT_FALSE(LaunchString::parse("&gr=2").graphics.has_value());
    EXPECT_EQ(LaunchString::parse("&gr=2&gr=0").graphics, 0);
}

TEST(LaunchString, UiKeyOnlyAtTheStart) {
    EXPECT_EQ(LaunchString::parse("#u=bag&r=1").ui, "bag");
    EXPECT_EQ(LaunchString::parse("#s=city&u=bag").ui, "");
}

TEST(LaunchString, SelectionIsTheUriDecodedJsonAfterAmpersandS) {
    // Decodes to {"tab":"q","pg":2}.
    const LaunchString ls = LaunchString::parse("#u=journal&s=%7B%22tab%22%3A%22q%22%2C%22pg%22%3A2%7D");
    EXPECT_EQ(ls.selection, nlohmann::json({{"tab", "q"}, {"pg", 2}}));
    EXPECT_TRUE(LaunchString::parse("#q=1&s={\"a\":1}").selection.contains("a"));
    EXPECT_TRUE(LaunchString::parse("&s={\"a\":1}").selection.empty()) << "not at the very start";
    EXPECT_TRUE(LaunchString::parse("#q=1&s=%5B1%5D").selection.empty()) << "an array is no selection";
    EXPECT_TRUE(LaunchString::parse("#q=1&s=%7Bbroken").selection.empty());
    EXPECT_EQ(LaunchString::uri_decode("a%20b%2"), "a b%2");
    // Escapes without two hex digits stay as written, as does one cut short at the end of the
    // text. Lower-case digits are accepted: %4a is J.
    EXPECT_EQ(LaunchString::uri_decode("%-1%zz%4a"), "%-1%zzJ");
}

TEST(LaunchString, PlusInTheSelectionStaysAPlus) {
    // The selection is decoded as a URI and not as form data, where a plus would turn into a
    // space. An escaped %2B gives a plus as well.
    EXPECT_EQ(LaunchString::parse("#u=market&s=%7B%22q%22%3A%22a+b%22%2C%22n%22%3A%22%2B1%22%7D").selection,
              nlohmann::json({{"q", "a+b"}, {"n", "+1"}}));
    EXPECT_EQ(LaunchString::parse("#u=market&s={\"q\":\"1+1\"}").selection, nlohmann::json({{"q", "1+1"}}));
    EXPECT_EQ(LaunchString::uri_decode("a+b%20c"), "a+b c");
}

}  // namespace
}  // namespace olg::game
