/*
 * These tests write JSON state to a scratch folder and read it back, then carry a whole game's
 * state from one fixture into another. The first two work on the file alone; the last uses no file
 * and hands the saved JSON straight to load.
 */
#include "tools/standin/state_file.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scratch_dir.h"
#include "tests/unit/standin/game_fixture.h"

using namespace olg::standin;

TEST(StandinStateFile, WritesAtomicallyWithOwnerOnlyMode) {
    olg::test::ScratchDir dir;
    const StateFile file(dir.file("state.json"));
    EXPECT_FALSE(file.exists());
    std::string error;
    ASSERT_TRUE(file.write(Json{{"a", 1}}, error)) << error;
    // The second write has to replace a file that already exists, so the value read back must be
    // 2.
    ASSERT_TRUE(file.write(Json{{"a", 2}}, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.file("state.json.tmp")));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left beside the state";
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("state.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    Json back;
    ASSERT_TRUE(file.read(back, error));
    EXPECT_EQ(back["a"], 2);
}

TEST(StandinStateFile, ADamagedFileIsReportedAndAMissingFolderFailsToWrite) {
    olg::test::ScratchDir dir;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(dir.file("state.json")) << "{half";
    const StateFile file(dir.file("state.json"));
    Json back;
    std::string error;
    EXPECT_FALSE(file.read(back, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(StateFile(dir.file("no/such/state.json")).write(Json::object(), error));
}

TEST(StandinStateFile, AccountsAndHeroesSurviveARestart) {
    std::string cookie;
    std::string hero;
    // Declared outside the block so that the saved state, cookie and hero id outlive the first
    // fixture, which is destroyed before the second one loads.
    Json saved;
    {
        GameFixture f;
        cookie = f.account_with_hero("ivan", hero);
        f.post("/api/act", {{"charId", hero}, {"action", "ftueSkipGo"}, {"args", Json::array()}}, cookie);
        saved = f.game->save();
    }
    GameFixture g;
    std::string error;
    ASSERT_TRUE(g.game->load(saved, error)) << error;
    // The cookie was issued by the first fixture, so this view works only if sessions are restored
    // too.
    const Json view = GameFixture::body(g.get("/api/hero/view?charId=" + hero, cookie));
    EXPECT_EQ(view["hero"]["name"], "Герой ivan");
    EXPECT_TRUE(view["hero"]["ftue"].is_null());
    EXPECT_EQ(GameFixture::body(g.post("/api/auth/login", {{"login", "ivan"}, {"password", "secret1"}}))["ok"], true);
    // The restored world goes on numbering after the saved heroes.
    std::string other;
    g.account_with_hero("petr", other);
    EXPECT_NE(other, hero);
    EXPECT_FALSE(g.game->load(Json{{"version", 99}}, error));
}
