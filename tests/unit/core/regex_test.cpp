#include "engine/core/regex.h"

#include <gtest/gtest.h>

#include "tests/support/log_lines.h"

namespace olg {
namespace {

TEST(Regex, MatchesAsTheGameNamesClips) {
    const struct {
        const char* pattern;
        std::string text;
        bool match;
    } cases[] = {
        {"(?i)idle", "Leshiy_Idle_Sway", true},
        {"(?i)walk", "Leshiy_Walk_Heavy", true},
        {"(?i)run", "Leshiy_Walk_Heavy", false},
        {"(?i)привет", "ПРИВЕТ мир", true},   // case folding beyond ASCII
        {"(?i)ё", "Ёлка", true},
        {"^\\w+$", "Добрыня", true},           // word characters are Unicode ones
        {"idle", "id\xff" "le idle", true},    // invalid bytes do not stop the match elsewhere
        {"(?i)idle", "\xc3\x28", false},       // invalid UTF-8 never matches, never fails loudly
        {"a.c", std::string("a\0c", 3), true},
    };
    for (const auto& c : cases) {
        const Regex re(c.pattern);
        EXPECT_TRUE(re.valid()) << c.pattern;
        EXPECT_EQ(re.search(c.text), c.match) << c.pattern << " on " << c.text;
    }
}

TEST(Regex, BadPatternIsLoggedAndMatchesNothing) {
    test::LogCapture log;
    const Regex re("(unclosed");
    EXPECT_FALSE(re.valid());
    EXPECT_FALSE(re.search("(unclosed"));
    EXPECT_EQ(log.lines().errors().size(), 1u);
}

}  // namespace
}  // namespace olg
