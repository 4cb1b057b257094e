/*
 * Checks how the hero's last place is kept in a small JSON file between runs. Reading parses the
 * file and asks the scene book whether the scene and point can be used, giving nothing when they
 * cannot. Writing first turns the place into text and touches the disk only if that text differs
 * from the last one known.
 */
#include "game/world/saved_spot.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "game/world/scene_book.h"
#include "tests/support/log_lines.h"
#include "tests/support/scratch_dir.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

TEST(SavedSpot, ReadsOnlyTheTownOrALandOnAWalkablePoint) {
    test::Mask town;
    town.cell(10, 10);
    const nlohmann::json data = test::catalogue(town);
    // The book is given a pointer to the catalogue, so data must outlive it.
    SceneBook book(&data);
    olg::test::ScratchDir dir;
    const std::string path = dir.file("at.json");
    struct Case {
        const char* text;
        bool found;
    };
    // A missing x or y reads as 0. The huge numbers are valid JSON doubles but fit neither a float
    // nor a cell index, so they must be refused before any narrowing. The cave id is well formed,
    // yet only the town and the lands count as places to come back to.
    const Case cases[] = {
        {R"({"s":"city","x":20.5,"y":30.25})", true},
        {R"({"s":"land:les","x":3,"y":4})", true},
        {R"({"s":"city"})", true},  // (0, 0) is open ground here
        {R"({"s":"city","x":10.5,"y":10.5})", false},  // rock
        {R"({"s":"city","x":1e300,"y":5})", false},
        {R"({"s":"city","x":-1e300,"y":1e308})", false},
        {R"({"s":"cave:kost_ab12cd","x":20,"y":20})", false},
        {R"({"s":"rist","x":20,"y":20})", false},
        {R"({"s":"land:none","x":20,"y":20})", false},
        {R"(["city",20,20])", false},
        {R"("city")", false},
        {"not json", false},
        {"", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(write_file_atomic(path, std::string_view(c.text)));
        const auto spot = SavedSpot(path).read(book);
        EXPECT_EQ(spot.has_value(), c.found) << c.text;
    }
    ASSERT_TRUE(write_file_atomic(path, std::string_view(R"({"s":"land:les","x":3.5,"y":4})")));
    const auto spot = SavedSpot(path).read(book);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->s, "land:les");
    EXPECT_EQ(spot->x, 3.5);
    EXPECT_FALSE(SavedSpot(dir.file("missing.json")).read(book));
}

// 20.456 rounds to 20.46, while a whole number keeps one decimal, 3.0. A stable text matters
// because writes are skipped by comparing it.
TEST(SavedSpot, TextIsCompactInKeyOrderWithHundredths) {
    EXPECT_EQ(SavedSpot::text("city", {20.456f, 3.0f}), R"({"s":"city","x":20.46,"y":3.0})");
}

TEST(SavedSpot, WritesOnlyWhenTheTextChanged) {
    olg::test::ScratchDir dir;
    const std::string path = dir.file("at.json");
    SavedSpot spot(path);
    spot.write("city", {20, 30});
    EXPECT_EQ(read_text_file(path), R"({"s":"city","x":20.0,"y":30.0})");
    // Removing the file makes any write visible: 20.001 rounds to the same 20.0, so the file must
    // stay away.
    std::filesystem::remove(path);
    spot.write("city", {20.001f, 30});
    EXPECT_FALSE(std::filesystem::exists(path)) << "same text: nothing written";
    spot.write("city", {21, 30});
    EXPECT_EQ(read_text_file(path), R"({"s":"city","x":21.0,"y":30.0})");

    // A file that already holds the spot is not written again by a fresh world.
    const auto before = std::filesystem::last_write_time(path);
    SavedSpot again(path);
    // The time is set an hour back so that a rewrite would show even where file times are coarse.
    std::filesystem::last_write_time(path, before - std::chrono::hours(1));
    again.write("city", {21, 30});
    EXPECT_EQ(std::filesystem::last_write_time(path), before - std::chrono::hours(1));
}

// The three places differ, so none of the writes is skipped as unchanged. Each one fails on the
// absent folder, but only the first is logged.
TEST(SavedSpot, AFailedWriteLogsOnce) {
    olg::test::LogCapture log;
    olg::test::ScratchDir dir;
    SavedSpot spot(dir.file("no-such-folder/at.json"));
    spot.write("city", {1, 1});
    spot.write("city", {2, 2});
    spot.write("city", {3, 3});
    EXPECT_EQ(log.lines().errors().size(), 1u);
}

TEST(SavedSpot, AnEmptyPathNeitherReadsNorWrites) {
    const nlohmann::json data = test::catalogue();
    SceneBook book(&data);
    SavedSpot spot("");
    spot.write("city", {1, 1});
    EXPECT_FALSE(spot.read(book));
}

}  // namespace
}  // namespace olg::game
