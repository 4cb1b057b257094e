/*
 * Checks how a level's grass is counted, placed, coloured and rebuilt. A mask yields candidate
 * cells, the scene yields busy points, and Grass::plan turns both plus a base colour and a count
 * into a list of tufts. Grass::build draws that list as one instanced set, and Grass::regrow
 * replaces a whole field inside a Level. The static steps are tested on tiny hand-made masks where
 * results can be worked out, the assembled field on scene and look files read through source_json.
 */
#include <gtest/gtest.h>

#include "tests/unit/level/source_json.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/scene3d/multimesh.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "game/world/grass.h"
#include "game/world/level.h"
#include "game/world/quality_params.h"
#include "tests/support/log_lines.h"

namespace olg::game {
namespace {

using test_support::source_json;

// The product is rounded first and then held between 0 and CAP. 3 × 0.5 = 1.5 gives 2, while -1 ×
// 0.5 rounds to -1 and ends as 0. The 1e300 row needs the limit applied before the conversion to
// int, because that conversion is undefined for a double out of int's range.
TEST(GrassTest, TheTuftCountRoundsHalvesAwayFromZeroAndIsCapped) {
    const struct {
        int grass;
        double gn;
        int n;
    } cases[] = {
        {7000, 0.6, 4200},          {55000, 0.6, 33000},  {25000, 0.6, 15000}, {55000, 1.0, 55000},
        {1, 0.5, 1},                {3, 0.5, 2},          {5, 0.3, 2},         {-1, 0.5, 0},
        {7000, 0.0, 0},             {0, 1.0, 0},          {7000, -2.0, 0},     {55000, 2.0, Grass::CAP},
        {55000, 1e300, Grass::CAP}, {1, 110000.4, 110000}, {1, 110000.5, Grass::CAP},
    };
    test::LogCapture capture;
    for (const auto& c : cases) EXPECT_EQ(Grass::count(c.grass, c.gn), c.n) << c.grass << " × " << c.gn;
    // Two rows go over the cap, 1e300 and 110000.5 (which rounds to 110001), yet one line is
    // expected. The capture has to exist before the first count call.
    EXPECT_EQ(capture.lines().count("G6 grass"), 1) << "the cap is told once";
    // Ties the cap to the quality table: level 2 asks for 55000, so CAP is 110000. A change to
    // that table entry must move CAP with it.
    EXPECT_EQ(Grass::CAP, 2 * QualityParams::LV[2].grass);
}

// Candidates come back as flat indices, row times width plus column, in row order. The comparison
// is exact, so a different scan order fails here too.
TEST(GrassTest, CandidatesAreGrassyCellsOffTheBorderAndInTownsBetweenGrassyNeighbours) {
    const std::vector<std::string> rows{
        "......",  // border row
        ".T..=.",
        "..#...",
        "~.....",
        "......",  // border row
    };
    const int w = 6;
    auto at = [&](int i, int j) { return j * w + i; };
    const std::vector<int> wild{at(1, 1), at(2, 1), at(3, 1), at(1, 2), at(3, 2), at(4, 2), at(1, 3), at(2, 3), at(3, 3), at(4, 3)};
    EXPECT_EQ(Grass::candidates(LevelMask(rows), false), wild) << "T cells count; road, rock, border do not";
    // In a town every side neighbour must be grassy too.
    const std::vector<int> town{at(1, 1), at(3, 3), at(4, 3)};
    EXPECT_EQ(Grass::candidates(LevelMask(rows), true), town) << "road, rock and water clear their sides";
    // A short row reads as nothing beyond its end.
    const std::vector<std::string> short_row{".....", "...", ".....", "....."};
    // The index still uses the full width of 5. Row 1 has only three characters, so column 3 is
    // missing there while row 2 has it.
    const std::vector<int> s{1 * 5 + 1, 1 * 5 + 2, 2 * 5 + 1, 2 * 5 + 2, 2 * 5 + 3};
    EXPECT_EQ(Grass::candidates(LevelMask(short_row), false), s);
    EXPECT_TRUE(Grass::candidates(LevelMask(std::vector<std::string>{}), false).empty());
}

// One candidate cell, (1, 1).
const LevelMask ONE_CELL(std::vector<std::string>{"...", "...", "..."});

// Asks for one tuft, notes where it lands, then plans again with a busy point placed relative to
// it. This works only while plan repeats the same positions for the same input. A try fails when
// both the x and the z distance are below 1; a distance of exactly 1 in either is enough to stand.
TEST(GrassTest, ABusyPointClearsASquareNotACircle) {
    const std::vector<Grass::Tuft> free = Grass::plan(ONE_CELL, {}, false, glm::vec4(1), 1);
    ASSERT_EQ(free.size(), 1u);
    const float x = free[0].x, z = free[0].z;
    const struct {
        glm::vec2 busy;
        bool stands;
    } cases[] = {
        {{x + 0.9f, z + 1.0f}, true},    // close in x, a whole unit off in z
        {{x - 1.0f, z + 0.2f}, true},
        {{x + 0.9f, z + 0.99f}, false},  // inside the square, though 1.34 away
        {{x, z}, false},
    };
    for (const auto& c : cases) {
        const std::vector<Grass::Tuft> t = Grass::plan(ONE_CELL, {c.busy}, false, glm::vec4(1), 1);
        // A failed first try may be followed by a second one elsewhere in the cell, so a non-empty
        // result proves nothing. Only a tuft at the old position shows that the first try passed.
        const bool first_stands = !t.empty() && t[0].x == x && t[0].z == z;
        EXPECT_EQ(first_stands, c.stands) << c.busy.x - x << ", " << c.busy.y - z;
    }
}

// With n = 400 there are at most 800 tries, so a crowded map ends with fewer tufts instead of
// looping until the count is reached. The instance count must follow the placed number, not the
// requested one.
TEST(GrassTest, TriesStopAtTwiceTheCountAndOnlyPlacedTuftsAreDrawn) {
    // Two candidates; a plant covers the first, so about half the tries fail.
    const nlohmann::json sc = {{"mask", {"....", "....", "...."}}, {"plant", {{1.5, 1.5}}}};
    const LevelMask mask(sc["mask"]);
    const int n = 400;
    const std::vector<Grass::Tuft> tufts = Grass::plan(mask, Grass::busy(sc), false, glm::vec4(1), n);
    EXPECT_LT(tufts.size(), size_t(n));
    EXPECT_GT(tufts.size(), size_t(n / 4));
    for (const Grass::Tuft& t : tufts) EXPECT_GE(t.x, 2.0f) << "nothing stands in the plant's cell";
    Grass grass;
    grass.build(sc, nlohmann::json::object(), n);
    EXPECT_EQ(grass.placed(), tufts.size());
    EXPECT_EQ(grass.set()->instance_count(), tufts.size()) << "no room kept for the tufts that failed";
    // Every cell covered: no tuft, no set.
    const nlohmann::json covered = {{"mask", {"...", "...", "..."}}, {"exits", {{{"x", 1.5}, {"y", 1.5}}}}};
    Grass none;
    none.build(covered, nlohmann::json::object(), 50);
    EXPECT_EQ(none.placed(), 0u);
    EXPECT_TRUE(none.children().empty());
}

// The draws for a tuft must not depend on the requested count, so that a change of quality adds or
// removes tufts without moving the rest. Positions and colours are compared exactly, since equal
// draws give equal floats.
TEST(GrassTest, ALargerFieldStartsWithTheTuftsOfASmallerOne) {
    const nlohmann::json sc = source_json("tools/standin/data/scenes/land_les.json");
    const LevelMask mask(sc["mask"]);
    const std::vector<glm::vec2> busy = Grass::busy(sc);
    const std::vector<Grass::Tuft> small = Grass::plan(mask, busy, false, glm::vec4(1), 7000);
    const std::vector<Grass::Tuft> big = Grass::plan(mask, busy, false, glm::vec4(1), 55000);
    ASSERT_EQ(small.size(), 7000u);
    ASSERT_EQ(big.size(), 55000u);
    for (size_t i = 0; i < small.size(); ++i) {
        ASSERT_EQ(small[i].x, big[i].x) << i;
        ASSERT_EQ(small[i].z, big[i].z) << i;
        ASSERT_EQ(small[i].colour, big[i].colour) << i;
    }
}

// The base colour has alpha 1, so a tuft's alpha is its brightness factor and green can be checked
// against it. The last two limits show that 20000 tufts really reach close to both ends of the
// range; a constant factor would pass the first two alone.
TEST(GrassTest, TuftColoursScaleAllFourChannelsWithinPointEightToOnePointTwoFive) {
    const nlohmann::json sc = source_json("tools/standin/data/scenes/land_les.json");
    const glm::vec4 base = Grass::colour(source_json("tools/standin/data/looks.json")["look"]["forest"]);
    EXPECT_EQ(base, Level::hex("#5a8a3a")) << "the forest's own grass colour";
    float lo = 9, hi = 0;
    for (const Grass::Tuft& t : Grass::plan(LevelMask(sc["mask"]), {}, false, base, 20000)) {
        lo = std::min(lo, t.colour.a);
        hi = std::max(hi, t.colour.a);
        EXPECT_NEAR(t.colour.g, base.g * t.colour.a, 1e-5f);
        EXPECT_TRUE(t.h >= 0.18f && t.h <= 0.42f && t.sx >= 0.8f && t.sx <= 1.4f && t.sz >= 0.8f && t.sz <= 1.4f);
    }
    EXPECT_GE(lo, 0.8f);
    EXPECT_LE(hi, 1.25f);
    EXPECT_LT(lo, 0.82f);
    EXPECT_GT(hi, 1.23f);
}

// A colour may also be a plain number: 0x102030 reads the same as "#102030".
TEST(GrassTest, TheColourFallsBackFromGrToGToItsOwn) {
    const struct {
        nlohmann::json look;
        const char* want;
    } cases[] = {
        {{{"gr", "#102030"}, {"g", "#405060"}}, "#102030"},
        {{{"g", "#405060"}}, "#405060"},
        {nlohmann::json::object(), Grass::FALLBACK},
        {{{"gr", 0x102030}}, "#102030"},
    };
    for (const auto& c : cases) EXPECT_EQ(Grass::colour(c.look), Level::hex(c.want)) << c.look.dump();
}

TEST(GrassTest, TheFieldIsOneSetInTheMapsBoxWithoutShadow) {
    const nlohmann::json sc = source_json("tools/standin/data/scenes/city.json");
    Grass grass;
    grass.build(sc, source_json("tools/standin/data/looks.json")["look"]["city"], 4200);
    ASSERT_EQ(grass.children().size(), 1u);
    const auto* node = dynamic_cast<const MultiMeshInstance3D*>(grass.children()[0].get());
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->cast_shadow());
    EXPECT_EQ(grass.placed(), 4200u);
    const Aabb box = grass.set()->aabb();
    EXPECT_EQ(box.position, glm::vec3(0));
    EXPECT_EQ(box.size, glm::vec3(64, 1, 64));
    // Each tuft turned by its yaw, then stretched along the world axes.
    const Grass::Tuft t{.x = 5, .z = 6, .h = 0.3f, .sx = 1.2f, .sz = 0.9f, .yaw = 0.5f};
    const Transform3D m = Grass::transform(t);
    EXPECT_EQ(m.origin, glm::vec3(5, 0, 6));
    EXPECT_NEAR(m.basis[1].y, 0.3f, 1e-6f);
    EXPECT_NEAR(m.basis[0].x, 1.2f * std::cos(0.5f), 1e-6f);
    // This line tells the order of the two steps. Stretching after the turn scales the z part by
    // sz, 0.9 × sin 0.5 = 0.43; stretching before it would use sx and give 0.58.
    EXPECT_NEAR(m.basis[0].z, -0.9f * std::sin(0.5f), 1e-6f);
}

// Vertices come in threes per blade, two at the foot and the tip last. The tip is at height 1, so
// a tuft's h is its height in the world. The middle blade (b = 1) has no lean and no offset, which
// puts its tip at x = 0.
TEST(GrassTest, TheTuftIsThreeBladesRisingToOne) {
    const MeshSurface s = Grass::tuft_surface();
    ASSERT_EQ(s.positions.size(), 9u);
    for (int b = 0; b < 3; ++b) {
        EXPECT_FLOAT_EQ(s.positions[size_t(3 * b)].y, 0.0f);
        EXPECT_FLOAT_EQ(s.positions[size_t(3 * b + 2)].y, 1.0f);
        const float a = 2.1f * float(b) + 0.3f, l = 0.12f * float(b - 1), o = float(b - 1) * 0.05f;
        EXPECT_NEAR(s.positions[size_t(3 * b + 2)].x, o + l * std::sin(a), 1e-6f);
        EXPECT_NEAR(s.positions[size_t(3 * b + 1)].z, 0.05f * std::sin(a), 1e-6f);
    }
    for (const glm::vec3& n : s.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
    for (const glm::vec4& c : s.colours) EXPECT_EQ(c, glm::vec4(1));
}

TEST(GrassTest, RegrowFreesTheOldFieldAndGrowsOneForEachLevel) {
    SceneTree tree;
    auto* level = tree.root()->make_child<Level>();
    const nlohmann::json sc = source_json("tools/standin/data/scenes/city.json");
    const nlohmann::json look = source_json("tools/standin/data/looks.json")["look"]["city"];
    const struct {
        int lv;
        bool phone;
        size_t tufts;
    } cases[] = {{1, false, 4200}, {2, false, 33000}, {2, true, 15000}, {0, false, 0}, {1, false, 4200}};
    Weak<Grass> grass;
    for (const auto& c : cases) {
        // Keeps a weak handle to the previous field before grass is overwritten. In the first
        // round, and after level 0, it is already empty.
        Weak<Grass> old = grass;
        grass = Grass::regrow(grass.get(), *level, sc, look, QualityParams::of(c.lv, c.phone).grass);
        // The old field is checked only after a frame has run, which gives the tree the chance to
        // free nodes waiting for removal.
        tree.frame(0.0);
        EXPECT_FALSE(old) << "the old field is freed";
        EXPECT_EQ(grass ? grass->placed() : 0u, c.tufts) << "level " << c.lv << (c.phone ? " phone" : "");
        EXPECT_EQ(bool(grass), c.tufts > 0) << "no node without tufts";
        EXPECT_TRUE(!grass || grass->parent() == level);
    }
    // A look without "gn" grows none at any level.
    EXPECT_FALSE(Grass::regrow(grass.get(), *level, sc, nlohmann::json::object(), QualityParams::of(2, false).grass));
}

}  // namespace
}  // namespace olg::game
