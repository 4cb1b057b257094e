/*
 * Checks the translation between key names and SDL key codes in both directions. The suite starts
 * SDL's video subsystem once with an offscreen driver and shares the outcome through a static
 * flag, so a machine where video cannot start skips these tests instead of failing them. One group
 * looks codes up by name, another names codes, and the last feeds a produced name back into the
 * lookup.
 */
#include "engine/app/key_names.h"

#include <cstdlib>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace olg {
namespace {

// Key codes come from the keyboard map, which SDL sets up with its video subsystem.
class KeyNamesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The result is kept rather than asserted here, so that SetUp can turn a failed start into
        // a skip.
        ready_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        // SDL counts subsystem starts, so the quit has to pair with a start that succeeded.
        if (ready_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "SDL video could not start: " << SDL_GetError();
    }
    static inline bool ready_ = false;
};

// A name without a side means the left key: "Shift" and "Left Shift" both give SDLK_LSHIFT. Letter
// case does not matter, and "Enter" and "Return" share one key.
TEST_F(KeyNamesTest, NamesOfTheDriverAndSdlMapToTheirKeys) {
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
    };
    const Case cases[] = {
        {"Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT},     {"shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT},
        {"Left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT}, {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN},
        {"Return", SDL_SCANCODE_RETURN, SDLK_RETURN},    {"Ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL},
        {"Alt", SDL_SCANCODE_LALT, SDLK_LALT},           {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB},             {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
        {"A", SDL_SCANCODE_A, SDLK_a},                   {"a", SDL_SCANCODE_A, SDLK_a},
        {"W", SDL_SCANCODE_W, SDLK_w},                   {"1", SDL_SCANCODE_1, SDLK_1},
        {"Up", SDL_SCANCODE_UP, SDLK_UP},                {"F5", SDL_SCANCODE_F5, SDLK_F5},
    };
    for (const Case& c : cases) {
        const KeyCodes k = key_event_from_name(c.name);
        EXPECT_EQ(k.scancode, int(c.scancode)) << c.name;
        EXPECT_EQ(k.keycode, int(c.keycode)) << c.name;
    }
}

TEST_F(KeyNamesTest, UnknownAndEmptyNamesHaveNoKey) {
    EXPECT_FALSE(key_event_from_name("").valid());
    EXPECT_FALSE(key_event_from_name("NoSuchKey").valid());
    // One letter too many is already unknown: lookup wants the whole name, not a known beginning.
    EXPECT_FALSE(key_event_from_name("Shiftt").valid());
}

TEST_F(KeyNamesTest, KeyNamesUseOurNamesForEitherSide) {
    EXPECT_EQ(key_name(SDLK_LSHIFT), "Shift");
    EXPECT_EQ(key_name(SDLK_RSHIFT), "Shift");
    EXPECT_EQ(key_name(SDLK_RCTRL), "Ctrl");
    EXPECT_EQ(key_name(SDLK_RETURN), "Enter");
    EXPECT_EQ(key_name(SDLK_a), "A");
    EXPECT_EQ(key_name(SDLK_SPACE), "Space");
    EXPECT_EQ(key_name(SDLK_UNKNOWN), "");
}

TEST_F(KeyNamesTest, EveryNameGivenOutLeadsBackToItsKey) {
    // Right-hand modifiers are absent because they do not survive the round trip: SDLK_RSHIFT is
    // named "Shift", and "Shift" leads to SDLK_LSHIFT.
    for (const SDL_Keycode k : {SDLK_LSHIFT, SDLK_RETURN, SDLK_a, SDLK_SPACE, SDLK_ESCAPE, SDLK_TAB, SDLK_9, SDLK_LEFT}) {
        const std::string name = key_name(k);
        const KeyCodes codes = key_event_from_name(name);
        EXPECT_EQ(codes.keycode, int(k)) << name;
    }
}

}  // namespace
}  // namespace olg
