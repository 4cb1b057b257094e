/*
 * Checks where the hero stands when the game starts. The launch string is parsed into keys, and a
 * key naming a scene, monster, plant, dummy or door picks a point beside it. A key that leads
 * nowhere falls back to the saved spot, and without one to the town spawn. The scene book supplies
 * the scenes and their masks, so edits to the catalogue are made before the book is built.
 */
#include "game/world/start_keys.h"

#include <cmath>

#include <gtest/gtest.h>

#include "game/world/scene_book.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

struct Case {
    const char* hash;
    const char* scene;
    glm::vec2 at;
    float r;
};

TEST(StartKeys, LaunchKeysPickTheirPointElseTheSavedSpotElseTheTownSpawn) {
    nlohmann::json data = test::catalogue();
    // Monster 2 of the forest stands with rock on its growing-x side.
    test::Mask les;
    les.cell(43, 40);
    data["scenes"]["land:les"]["mask"] = les.json();
    SceneBook book(&data);
    // An unusual point, so a fall back to the saved spot can't be mistaken for a point picked by a
    // key.
    const SavedSpot::Spot saved{"land:les", 12.5, 7.25};
    // The first place tried beside a monster is 3 towards growing x: monster 0 at (10, 10) gives
    // (13, 10). For monster 2 at (40, 40) that would be (43, 40), which is blocked, so the
    // opposite side gives (37, 40).
    const Case with_saved[] = {
        {"", "land:les", {12.5f, 7.25f}, 0.0f},
        {"#s=land:topi", "land:topi", {5, 32}, 0.0f},
        {"#s=cave", "land:les", {12.5f, 7.25f}, 0.0f},
        {"#s=nowhere", "land:les", {12.5f, 7.25f}, 0.0f},
        {"#s=cave:kost_ab12cd", "cave:kost_ab12cd", {32, 57.5f}, 0.0f},
        {"#m=les:2", "land:les", {37, 40}, 0.0f},   // (43, 40) is rock: the next offset
        {"#m=les:0", "land:les", {13, 10}, 0.0f},
        {"#m=les:3", "land:les", {12.5f, 7.25f}, 0.0f},  // no such monster
        {"#m=none:0", "land:les", {12.5f, 7.25f}, 0.0f},
        {"#p=les:0", "land:les", {30.5f, 33.5f}, 0.0f},
        {"#c=dummy", "city", {29.5f, 34.5f}, 0.0f},
        {"#d=forge&r=1", "city", {40, 27.6f}, 0.0f},
        {"#d=nope", "land:les", {12.5f, 7.25f}, 0.0f},
    };
    for (const auto& c : with_saved) {
        const StartKeys::Point p = StartKeys::choose(book, saved, LaunchString::parse(c.hash));
        EXPECT_EQ(p.scene, c.scene) << c.hash;
        EXPECT_NEAR(p.at.x, c.at.x, 1e-4) << c.hash;
        EXPECT_NEAR(p.at.y, c.at.y, 1e-4) << c.hash;
        EXPECT_EQ(p.r, c.r) << c.hash;
    }
    // Only the spawn brings a yaw of its own; the points above all have r = 0.
    const StartKeys::Point spawn = StartKeys::choose(book, std::nullopt, LaunchString::parse(""));
    EXPECT_EQ(spawn.scene, "city");
    EXPECT_EQ(spawn.at, glm::vec2(32, 50));
    EXPECT_NEAR(spawn.r, 3.1416f, 1e-5f) << "the spawn's yaw";
}

// A door key gives two points: the hero starts 3 away from the door, at y = 40.4, and has the door
// point at y = 43.4 as a goal to walk to. A scene key leaves the goal empty.
TEST(StartKeys, DoorKeyWalksToTheDoorPointAndOthersDoNot) {
    const nlohmann::json data = test::catalogue();
    SceneBook book(&data);
    const StartKeys::Point door = StartKeys::choose(book, std::nullopt, LaunchString::parse("#d=tavern"));
    ASSERT_TRUE(door.goal);
    EXPECT_NEAR(door.goal->x, 12, 1e-5);
    EXPECT_NEAR(door.goal->y, 43.4, 1e-5);
    EXPECT_NEAR(door.at.y, 43.4 - 3.0, 1e-3) << "the tavern faces smaller y";
    EXPECT_FALSE(StartKeys::choose(book, std::nullopt, LaunchString::parse("#s=land:les")).goal);
}

TEST(StartKeys, TheLastDummyWithAWalkablePointDecides) {
    nlohmann::json data = test::catalogue();
    // The entry without "dm" is no dummy and is passed over. The first dummy would give (8.5,
    // 5.5), so the expected (23.5, 20.5) shows that the later one wins.
    data["scenes"]["city"]["mon"] = {{{"x", 5.5}, {"y", 5.5}, {"dm", 1}},
                                     {{"x", 50.5}, {"y", 50.5}},
                                     {{"x", 20.5}, {"y", 20.5}, {"dm", 1}}};
    SceneBook book(&data);
    EXPECT_EQ(StartKeys::choose(book, std::nullopt, LaunchString::parse("#c=dummy")).at, glm::vec2(23.5f, 20.5f));
}

}  // namespace
}  // namespace olg::game
