/*
 * Tests path search on a small grid with solid cells, where steps may be straight or diagonal.
 * Paths are judged by their cells and by their length, and an empty result means that no path
 * exists.
 */
#include "engine/core/grid_astar.h"

#include <cmath>

#include <gtest/gtest.h>

namespace olg {
namespace {

// Sums the steps between neighbouring cells: a change on both axes costs the square root of 2, any
// other step 1. An empty or one-cell path has length 0.
float length_of(const std::vector<glm::ivec2>& cells) {
    float len = 0.0f;
    for (size_t i = 1; i < cells.size(); ++i) {
        const glm::ivec2 d = cells[i] - cells[i - 1];
        len += (d.x != 0 && d.y != 0) ? std::sqrt(2.0f) : 1.0f;
    }
    return len;
}

TEST(GridAStar, OpenGridTakesTheShortestMixOfDiagonalAndStraightSteps) {
    const GridAStar grid(16, 16);
    const auto cells = grid.find({0, 0}, {5, 2});
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), glm::ivec2(0, 0));
    EXPECT_EQ(cells.back(), glm::ivec2(5, 2));
    // From (0,0) to (5,2) the best mix is two diagonal and three straight steps, about 5.83.
    EXPECT_NEAR(length_of(cells), 2 * std::sqrt(2.0f) + 3.0f, 1e-4f);
}

TEST(GridAStar, NeverCutsACornerBetweenAFreeAndASolidNeighbour) {
    GridAStar grid(4, 4);
    grid.set_solid({1, 0}, true);  // beside the diagonal (0,0) → (1,1)
    const auto cells = grid.find({0, 0}, {1, 1});
    ASSERT_EQ(cells.size(), 3u);
    // The direct diagonal would brush the solid (1,0), so the path goes round through the free
    // (0,1).
    EXPECT_EQ(cells[1], glm::ivec2(0, 1));
}

TEST(GridAStar, EndsThatAreSolidOutsideOrWalledOffGiveNoPath) {
    GridAStar grid(8, 8);
    for (int j = 0; j < 8; ++j) grid.set_solid({4, j}, true);
    EXPECT_TRUE(grid.find({0, 0}, {7, 7}).empty()) << "a wall splits the grid";
    EXPECT_TRUE(grid.find({0, 0}, {4, 3}).empty()) << "solid goal";
    EXPECT_TRUE(grid.find({-1, 0}, {1, 1}).empty()) << "outside start";
    EXPECT_TRUE(grid.find({0, 0}, {8, 0}).empty()) << "outside goal";
    // A start that is also the goal gives that one cell, not an empty path.
    EXPECT_EQ(grid.find({2, 2}, {2, 2}), (std::vector<glm::ivec2>{{2, 2}}));
}

TEST(GridAStar, WalksAroundAWallAndRepeatedSearchesAgree) {
    GridAStar grid(10, 10);
    // Rows 0 to 8 are solid, which leaves (5,9) as the single gap. Closing it later must turn the
    // same search empty.
    for (int j = 0; j < 9; ++j) grid.set_solid({5, j}, true);
    const auto first = grid.find({0, 0}, {9, 0});
    ASSERT_FALSE(first.empty());
    for (const glm::ivec2 c : first) EXPECT_FALSE(grid.solid(c));
    EXPECT_EQ(grid.find({0, 0}, {9, 0}), first);
    grid.set_solid({5, 9}, true);
    EXPECT_TRUE(grid.find({0, 0}, {9, 0}).empty()) << "scratch of the earlier search does not leak";
}

}  // namespace
}  // namespace olg
