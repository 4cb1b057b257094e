/*
 * Checks how a scene id is turned into scene data. Ids are first sorted by shape; plain ones are
 * then looked up in the catalogue, while cave and raid ids get a scene built from a template and
 * kept for later calls. Callers receive references, and an id that leads nowhere gives an empty
 * object, not an error.
 */
#include "game/world/scene_book.h"

#include <gtest/gtest.h>

#include "engine/io/json_read.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

TEST(SceneBook, IdShapes) {
    struct Case {
        const char* id;
        bool cave, rist, raid;
    };
    // The tail after the underscore has exactly six characters: ab12cd passes, while ab12c with
    // five and ab12cde with seven do not. The kind before it may be neither empty nor capitalised.
    // A raid id joins two such six-character parts with an underscore, so a hyphen breaks it.
    const Case cases[] = {
        {"cave:kost_ab12cd", true, false, false}, {"cave:kost_ab12c", false, false, false},
        {"cave:Kost_ab12cd", false, false, false}, {"cave:_ab12cd", false, false, false},
        {"cave:kost_ab12cde", false, false, false}, {"cave", false, false, false},
        {"ristalishche:a1b2c3", false, true, false}, {"ristalishche:a1b2c", false, false, false},
        {"raid:abc123_def456", false, false, true}, {"raid:abc123-def456", false, false, false},
        {"raid:abc123_def4567", false, false, false}, {"city", false, false, false},
    };
    // All three checks run on each id, so one shape can't also pass for another.
    for (const auto& c : cases) {
        EXPECT_EQ(SceneBook::is_cave(c.id), c.cave) << c.id;
        EXPECT_EQ(SceneBook::is_rist(c.id), c.rist) << c.id;
        EXPECT_EQ(SceneBook::is_raid(c.id), c.raid) << c.id;
    }
    EXPECT_EQ(SceneBook::cave_kind("cave:kost_ab12cd"), "kost");
}

TEST(SceneBook, CatalogueScenesTemplatesAndUnknownIds) {
    const nlohmann::json data = test::catalogue();
    SceneBook book(&data);
    EXPECT_EQ(str(book.scene_of("city"), "name"), "Ясноград");
    EXPECT_TRUE(book.scene_of("cave").empty()) << "the cave template is never a scene";
    EXPECT_FALSE(book.scene_of("rist").empty());
    // Comparing addresses shows that every arena id shares the one catalogue entry and no copy is
    // made.
    EXPECT_EQ(&book.scene_of("ristalishche:a1b2c3"), &book.scene_of("rist"));
    EXPECT_TRUE(book.scene_of("land:none").empty());
    EXPECT_TRUE(book.scene_of("cave:nope_ab12cd").empty()) << "kind not in the catalogue";
    // Without a catalogue even the town is empty, so callers need no null check of their own.
    SceneBook nothing(nullptr);
    EXPECT_TRUE(nothing.scene_of("city").empty());
}

TEST(SceneBook, CaveInstancePutsMonstersAtTheTemplateHomesAndTheBossAtItsPoint) {
    const nlohmann::json data = test::catalogue();
    SceneBook book(&data);
    const nlohmann::json& sc = book.scene_of("cave:kost_ab12cd");
    EXPECT_EQ(str(sc, "name"), "Костяной грот");
    EXPECT_EQ(str(sc, "cave"), "kost");
    const nlohmann::json& mon = arr(sc, "mon");
    ASSERT_EQ(mon.size(), 3u);
    // The first two monsters take the template's homes in order, x = 10 and x = 20. The one marked
    // "b" ignores the homes and stands at the boss point (32, 8).
    EXPECT_EQ(mon[0]["x"], 10);
    EXPECT_EQ(mon[1]["x"], 20);
    EXPECT_EQ(mon[2]["x"], 32) << "the boss";
    EXPECT_EQ(mon[2]["y"], 8);
    EXPECT_EQ(mon[2]["b"], 1);
    EXPECT_EQ(mon[2]["h"], 2.4);
    EXPECT_EQ(mon[0]["h"], 1.9);
    EXPECT_EQ(mon[1]["g"], 1);
    EXPECT_EQ(&book.scene_of("cave:kost_ab12cd"), &sc) << "made once";
    EXPECT_FALSE(str(data["scenes"]["cave"], "cave").size()) << "the template is untouched";

    // This kind has three monsters and no boss in third place, so index 2 runs past the two homes
    // and falls back to the last, x = 20.
    const nlohmann::json& zmei = arr(book.scene_of("cave:zmei_000000"), "mon");
    ASSERT_EQ(zmei.size(), 3u);
    EXPECT_EQ(zmei[2]["x"], 20) << "beyond the homes: the last home";
}

TEST(SceneBook, RaidKeepsTheBossNameItFirstHadAndLeadsOutToTheRaidDoor) {
    const nlohmann::json data = test::catalogue();
    SceneBook book(&data);
    // The boss is named before the scene is first asked for, so the scene is built with that name.
    // A second name for the same raid changes nothing, and a raid that was never given a boss gets
    // the default one.
    book.set_raid_boss("raid:abc123_def456", {{"n", "Ледяной страж"}, {"h", 80}});
    const nlohmann::json& sc = book.scene_of("raid:abc123_def456");
    EXPECT_EQ(str(sc, "name"), "Рейд гильдии");
    EXPECT_EQ(sc["mon"][0]["n"], "Ледяной страж");
    EXPECT_EQ(sc["exits"][0]["door"], "guild");
    book.set_raid_boss("raid:abc123_def456", {{"n", "Другой"}});
    EXPECT_EQ(book.scene_of("raid:abc123_def456")["mon"][0]["n"], "Ледяной страж");
    EXPECT_EQ(book.scene_of("raid:zzz999_def456")["mon"][0]["n"], "Страж гильдии");
}

}  // namespace
}  // namespace olg::game
