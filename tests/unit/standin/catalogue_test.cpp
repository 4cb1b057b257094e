#include "tools/standin/catalogue.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

using namespace olg::standin;

namespace {

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. The
// loader's own reason is printed when loading fails.
std::unique_ptr<Catalogue> load_world() {
    std::string error;
    auto c = Catalogue::load(OLG_STANDIN_DATA, error);
    EXPECT_TRUE(c) << error;
    return c;
}

// The mask is a list of row strings, so y picks the row before x picks the character. Fractions
// are cut off: the point (20.5, 36.5) reads row 36, column 20. The point must lie inside the mask,
// since the indexes are not checked here.
bool walkable(const Json& scene, double x, double y) {
    const auto& mask = scene["mask"];
    const char c = mask[static_cast<size_t>(y)].get<std::string>()[static_cast<size_t>(x)];
    return c == '.' || c == '=';
}

}  // namespace

TEST(StandinCatalogue, ServesEveryTopLevelKeyTheClientReads) {
    const auto c = load_world();
    const Json client = c->client_json(false);
    for (const char* key : {"files", "speed", "exitR", "scenes", "look", "nat", "caves", "raid", "sage", "dress"}) {
        EXPECT_TRUE(client.contains(key)) << key;
    }
    EXPECT_FALSE(client.contains("test"));
    // The "test" key appears when the argument is true and is absent otherwise.
    EXPECT_TRUE(c->client_json(true)["test"].is_string());
    EXPECT_TRUE(client["files"].is_object());
    EXPECT_TRUE(client["dress"]["hair"].is_object());
}

TEST(StandinCatalogue, TownHasARealMaskWithWallsRoadsWaterAndTrees) {
    const auto c = load_world();
    const Json city = c->client_json(false)["scenes"]["city"];
    ASSERT_EQ(city["mask"].size(), 64u);
    // The rows are joined into one string, so each kind of cell has to occur just once anywhere in
    // the town.
    std::string all;
    for (const auto& row : city["mask"]) {
        // Together with the 64 rows checked above, this makes any point from 0 up to but not
        // including 64 a valid index for walkable().
        ASSERT_EQ(row.get<std::string>().size(), 64u);
        all += row.get<std::string>();
    }
    for (const char cell : {'#', '=', '~', 'T', '.'}) EXPECT_NE(all.find(cell), std::string::npos) << cell;
    EXPECT_TRUE(city["lay"].is_object());
    EXPECT_TRUE(city["lay"]["gate"].is_array());
    EXPECT_FALSE(city["doors"].empty());
    EXPECT_FALSE(city["exits"].empty());
    EXPECT_TRUE(walkable(city, city["spawn"][0].get<double>(), city["spawn"][1].get<double>()));
    // A door's own point must be a cell that a hero can stand on, like the spawn point.
    for (const auto& d : city["doors"]) EXPECT_TRUE(walkable(city, d["x"].get<double>(), d["y"].get<double>())) << d;
}

TEST(StandinCatalogue, HasTwoLandsAndBothTemplates) {
    const auto c = load_world();
    // Kept in a local because items() refers to the object it is called on, which has to outlive
    // the loop.
    const Json scenes = c->client_json(false)["scenes"];
    int lands = 0;
    for (const auto& [id, s] : scenes.items()) {
        if (s.contains("land")) ++lands;
        EXPECT_EQ(s["mask"].size(), 64u) << id;
    }
    // A lower bound, so more lands can be added to the data without touching this test.
    EXPECT_GE(lands, 2);
    EXPECT_TRUE(scenes.contains("cave"));
    EXPECT_TRUE(scenes.contains("rist"));
    EXPECT_TRUE(scenes["cave"]["boss"].is_array());
}

TEST(StandinCatalogue, EveryExitLeadsToAScene) {
    const auto c = load_world();
    const Json scenes = c->client_json(false)["scenes"];
    for (const auto& [id, s] : scenes.items()) {
        for (const auto& e : s["exits"]) {
            EXPECT_TRUE(scenes.contains(e["to"].get<std::string>())) << id << " -> " << e["to"];
            // The "in" point is looked up in the mask of the scene that holds the exit, not of the
            // scene it leads to.
            EXPECT_TRUE(walkable(s, e["in"][0].get<double>(), e["in"][1].get<double>())) << id << " " << e["id"];
        }
    }
}

TEST(StandinCatalogue, MonsterEntriesComeFromTheirKinds) {
    const auto c = load_world();
    const Json city = c->client_json(false)["scenes"]["city"];
    ASSERT_FALSE(city["mon"].empty());
    EXPECT_EQ(city["mon"][0]["dm"], 1);
    EXPECT_TRUE(city["mon"][0]["n"].is_string());
    // The kind's name is resolved on the server; the client gets the resulting values, such as
    // "dm" and "n".
    EXPECT_FALSE(city["mon"][0].contains("kind"));
    const SceneData* les = c->scene("land:les");
    ASSERT_TRUE(les);
    EXPECT_TRUE(les->land);
    ASSERT_FALSE(les->monsters.empty());
    // On the server side a monster keeps a pointer to its kind, and the fight values such as
    // health are read through it.
    EXPECT_GT(les->monsters[0].kind->hp, 0);
}

TEST(StandinCatalogue, InstanceShapesAreEnterableButTemplatesAreNot) {
    const auto c = load_world();
    EXPECT_TRUE(c->enterable_scene("city"));
    // An instance id is a prefix followed by a key. For a cave the part before the underscore must
    // also be a known kind, so zmei passes and dragon does not, though both have the same shape.
    EXPECT_TRUE(c->enterable_scene("cave:zmei_ab12cd"));
    EXPECT_FALSE(c->enterable_scene("cave:dragon_ab12cd"));
    EXPECT_TRUE(c->enterable_scene("ristalishche:a1b2c3"));
    EXPECT_TRUE(c->enterable_scene("raid:abc123_def456"));
    EXPECT_FALSE(c->enterable_scene("cave"));
    EXPECT_FALSE(c->enterable_scene("rist"));
    EXPECT_FALSE(c->enterable_scene("land:nowhere"));
}

TEST(StandinCatalogue, ABrokenDataFolderIsReportedNotServed) {
    olg::test::ScratchDir dir;
    std::filesystem::copy(OLG_STANDIN_DATA, dir.path(), std::filesystem::copy_options::recursive);
    // One row of four cells replaces the town's mask while the rest of the copy stays valid, so
    // the error has to come from this file. The temporary stream closes at the end of the
    // statement, and the text is on disk before the load.
    std::ofstream(dir.file("scenes/city.json")) << R"({"id": "city", "mask": ["...."]})";
    std::string error;
    EXPECT_FALSE(Catalogue::load(dir.path().string(), error));
    EXPECT_NE(error.find("mask"), std::string::npos) << error;
    EXPECT_FALSE(Catalogue::load(dir.file("missing"), error));
}

namespace {

// A models folder as the model generator writes it, with entries that must not be offered.
struct ModelsFolder {
    ModelsFolder() {
        for (const char* name : {"kk_skel_minion.glb", "horse.glb"}) std::ofstream(dir.file(name)) << "glTF" << name;
        // This model does exist on disk, so its entry is left out for the folder in its path and
        // not for a missing file.
        std::filesystem::create_directories(dir.path() / "sub");
        std::ofstream(dir.file("sub/deep.glb")) << "glTF";
        std::ofstream(dir.file("models.json")) << Json{{"kk_skel_minion", "kk_skel_minion.glb"},
                                                       {"horse", "horse.glb"},
                                                       {"gone", "gone.glb"},
                                                       {"deep", "sub/deep.glb"},
                                                       {"up", "../horse.glb"},
                                                       {"number", 7}}
                                                      .dump();
    }
    // Declared after the constructor but initialised before its body runs, so the folder is ready
    // when the files are written.
    olg::test::ScratchDir dir;
};

}  // namespace

TEST(StandinCatalogue, GeneratedModelsAreOfferedUnderServerPathsAndServedFromTheirFolder) {
    const ModelsFolder models;
    auto c = load_world();
    std::string error;
    ASSERT_TRUE(c->add_models(models.dir.path().string(), error)) << error;
    const Json files = c->client_json(false)["files"];
    EXPECT_EQ(files, (Json{{"kk_skel_minion", "m/kk_skel_minion.glb"}, {"horse", "m/horse.glb"}}))
        << "missing files, folders, climbing names and non-names are left out";
    for (const auto& [key, path] : files.items()) {
        // Client paths have no leading slash and request paths do, so one is added. Just the file
        // names are compared, because the host folder is a scratch directory.
        const std::string host = c->file_for("/" + path.get<std::string>());
        EXPECT_EQ(std::filesystem::path(host).filename(), std::filesystem::path(path.get<std::string>()).filename()) << key;
    }
    // models.json lies in the folder as well, yet it gets the empty answer: being there is not
    // enough to be served.
    for (const char* refused : {"/m/gone.glb", "/m/sub/deep.glb", "/m/../models.json", "/m/models.json", "/m/", "/m/.hidden"}) {
        EXPECT_EQ(c->file_for(refused), "") << refused;
    }
    EXPECT_FALSE(c->file_for("/a/i/mech.png").empty()) << "the data's own files are still served";
}

TEST(StandinCatalogue, WithoutModelsNoModelPathIsServed) {
    const auto c = load_world();
    EXPECT_EQ(c->file_for("/m/horse.glb"), "");
    EXPECT_TRUE(c->client_json(false)["files"].empty());
}

TEST(StandinCatalogue, AModelsFolderWithoutItsListIsReported) {
    // A folder that exists but holds nothing, so what fails is the missing list and not the
    // folder.
    olg::test::ScratchDir empty;
    auto c = load_world();
    std::string error;
    EXPECT_FALSE(c->add_models(empty.path().string(), error));
    EXPECT_NE(error.find("models.json"), std::string::npos) << error;
}
