/*
 * Checks with a table and fixed strings how the start quality is chosen, which adapter names count
 * as software rendering, and how the report's adapter text is shortened. The functions are called
 * without an object and the tests share no state, so their order does not matter.
 */
#include "game/world/quality.h"

#include <gtest/gtest.h>

#include "game/world/world.h"

namespace olg::game {
namespace {

using nlohmann::json;

TEST(Quality, TheStartChoiceTakesTheOptionThenTheLaunchStringThenThePreference) {
    struct Case {
        const char* what;
        std::optional<std::string> option;
        const char* hash;
        json pref;
        bool soft, mobile;
        int lv;
        bool automatic;
    };
    // An option wins even when it is no number: "high" gives 0, not the automatic choice. In the
    // launch string q=7 is out of range and skipped, so q=1 is taken, whereas a stored 9.5 is
    // clamped to 2. With soft and mobile both set, soft decides: 0, not 1.
    const Case cases[] = {
        {"the option, clamped", "5", "#q=0", 1, false, false, 2, false},
        {"an option that is no number", "high", "", nullptr, false, false, 0, false},
        {"a negative option", "-3", "", nullptr, false, false, 0, false},
        {"a huge option", "99999999999999999999", "", nullptr, false, false, 2, false},
        {"the launch string's first valid q=", std::nullopt, "#s=city&q=7&q=1&q=2", 2, false, false, 1, false},
        {"a stored level", std::nullopt, "", 1, false, false, 1, false},
        {"a stored level out of range", std::nullopt, "", 9.5, false, false, 2, false},
        {"a stored null: automatic", std::nullopt, "", nullptr, false, false, 2, true},
        {"a stored text: automatic", std::nullopt, "", "2", false, false, 2, true},
        {"automatic on a phone", std::nullopt, "", nullptr, false, true, 1, true},
        {"automatic on a software adapter", std::nullopt, "", nullptr, true, true, 0, true},
    };
    for (const Case& c : cases) {
        const Quality::Choice got = Quality::start_choice(c.option, c.hash, c.pref, c.soft, c.mobile);
        EXPECT_EQ(got.lv, c.lv) << c.what;
        EXPECT_EQ(got.automatic, c.automatic) << c.what;
    }
}

TEST(Quality, SoftwareAdaptersAreKnownByName) {
    EXPECT_TRUE(Quality::soft_name("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(Quality::soft_name("Google SwiftShader"));
    EXPECT_TRUE(Quality::soft_name("Microsoft Basic Render Driver (Software)"));
    EXPECT_FALSE(Quality::soft_name("AMD Radeon RX 6600"));
}

TEST(Quality, TheReportsAdapterTextIsCutByCharacters) {
    EXPECT_EQ(World::g_text("Linux", "llvmpipe"), "olg-engine Linux llvmpipe");
    // The prefix counts too: 17 characters, 30 of x and 13 of the text make 60. Cyrillic letters
    // take two bytes in UTF-8, so a cut by bytes would come earlier.
    const std::string cut = World::g_text("Linux", std::string(30, 'x') + "Ёжик в тумане, видеокарта");
    EXPECT_EQ(cut, "olg-engine Linux " + std::string(30, 'x') + "Ёжик в тумане") << "60 characters, not bytes";
}

}  // namespace
}  // namespace olg::game
