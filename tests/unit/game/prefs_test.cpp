/*
 * Checks the stored preferences through their file: defaults when nothing usable can be read, key
 * bindings that swap, and what a put leaves behind. SetUp points the per-user folder at a fresh
 * scratch directory before each test, so no test finds a file written by another.
 */
#include "game/prefs.h"

#include <cstdlib>
#include <fstream>

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "engine/io/user_dir.h"
#include "tests/support/scratch_dir.h"

namespace olg::game {
namespace {

// Every test gets its own per-user folder, also when other builds run the same tests at once.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_DATA_HOME", dir_.path().c_str(), 1); }
    void write_raw(const std::string& text) {
        std::ofstream(user_path(Prefs::FILE_NAME)) << text;
    }
    test::ScratchDir dir_;
};

TEST_F(PrefsTest, NoFileGivesDefaults) {
    EXPECT_EQ(Prefs::get_v("hand", "r"), "r");
    EXPECT_EQ(Prefs::key_of("crown"), SDL_SCANCODE_SPACE);
    EXPECT_EQ(Prefs::key_of("nosuch"), 0);
}

TEST_F(PrefsTest, BindingSwapsWithTheActionThatHadTheKey) {
    Prefs::key_set("dash", SDL_SCANCODE_Q);
    EXPECT_EQ(Prefs::key_of("dash"), SDL_SCANCODE_Q);
    // dash starts on left Shift and pot on Q. Taking Q for dash hands its old key to pot, so the
    // two never share one, and both changes are stored: two entries.
    EXPECT_EQ(Prefs::key_of("pot"), SDL_SCANCODE_LSHIFT);
    const auto keys = Prefs::get_v("keys");
    EXPECT_EQ(keys.size(), 2u) << keys.dump();
}

TEST_F(PrefsTest, BindingToOwnKeyOnlyStoresIt) {
    Prefs::key_set("p1", SDL_SCANCODE_1);
    EXPECT_EQ(Prefs::get_v("keys"), nlohmann::json({{"p1", SDL_SCANCODE_1}}));
}

TEST_F(PrefsTest, BrokenOrNonObjectFileReadsAsDefaultsAndIsReplacedOnPut) {
    // An array, broken JSON and an empty file. The put must replace the whole content, so only the
    // hand is left.
    for (const char* raw : {"[1,2,3]", "{not json", ""}) {
        write_raw(raw);
        EXPECT_EQ(Prefs::get_v("hand", "r"), "r") << raw;
        Prefs::put("hand", "l");
        EXPECT_EQ(Prefs::read_all(), nlohmann::json({{"hand", "l"}})) << raw;
    }
}

TEST_F(PrefsTest, NullIsStoredAsJsonNull) {
    Prefs::put("q", nullptr);
    const auto all = Prefs::read_all();
    ASSERT_TRUE(all.contains("q"));
    EXPECT_TRUE(all["q"].is_null());
}

TEST_F(PrefsTest, LabelsAndDefaultsCoverTheSameActions) {
    EXPECT_EQ(Prefs::KEY_L().size(), Prefs::KEY_DEF().size());
    EXPECT_EQ(Prefs::KEY_L().front().second, "Удар");
}

}  // namespace
}  // namespace olg::game
