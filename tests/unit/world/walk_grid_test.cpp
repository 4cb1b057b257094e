/*
 * Checks which points of a character mask can be walked on, whether the hero's body fits at a
 * point, and which waypoints lead him to a goal. Each mask is drawn with the fixture's Mask and
 * built into a WalkGrid before it is queried. An empty path means there is nowhere to go, while a
 * path of the goal alone means walking straight.
 */
#include "game/world/walk_grid.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "world_fixture.h"

namespace olg::game {
namespace {

using test::Mask;

WalkGrid grid_of(const Mask& m) {
    WalkGrid g;
    g.build(m.json());
    return g;
}

TEST(WalkGrid, WalkabilityByCharacterAndOutsideTheMask) {
    Mask m;
    // Open ground '.' and '=' can be walked on, the other four characters cannot. Cell k covers k
    // up to, but not including, k + 1.
    m.cell(1, 0, '=').cell(2, 0, '#').cell(3, 0, '~').cell(4, 0, 'T').cell(5, 0, 'x');
    // Cells past the end of a short row count as solid: x 1.9 is still in its second cell, 2.1 is
    // beyond it.
    m.rows[1] = "..";  // a short row
    const WalkGrid g = grid_of(m);
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x, y;
        bool walk;
    };
    // NaN, infinity and 1e300 must be turned away before the conversion to a cell index, as
    // converting them to an integer is undefined.
    const Case cases[] = {
        {0.5, 0.5, true},   {1.5, 0.5, true},  {2.5, 0.5, false}, {3.5, 0.5, false},
        {4.5, 0.5, false},  {5.5, 0.5, false}, {1.9, 1.5, true},  {2.1, 1.5, false},
        {-0.1, 5.0, false}, {5.0, 64.0, false}, {64.0, 5.0, false},
        {std::nan(""), 5.0, false}, {5.0, std::nan(""), false}, {1e300, 5.0, false}, {5.0, -1e300, false},
        {inf, 5.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.walk(c.x, c.y), c.walk) << c.x << ", " << c.y;
        // `walk_m` reads the JSON mask directly and has to agree with the built grid on every
        // point.
        EXPECT_EQ(WalkGrid::walk_m(m.json(), c.x, c.y), c.walk) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(WalkGrid::walk_m(nlohmann::json::object(), 1, 1));
    EXPECT_FALSE(WalkGrid::walk_m(nlohmann::json::array({1, 2}), 0.5, 0.5)) << "rows that are no text";
}

TEST(WalkGrid, TheHeroFitsOnlyWhenAllFiveProbesAreWalkable) {
    // The solid cell begins at x 11: from 10.8 the probe lands on 11.01, from 10.78 on 10.99.
    const WalkGrid g = grid_of(Mask().cell(11, 10));
    EXPECT_TRUE(g.free({10.5f, 10.5f}));
    EXPECT_FALSE(g.free({10.8f, 10.5f})) << "the probe 0.21 along x reaches the rock";
    EXPECT_TRUE(g.free({10.78f, 10.5f}));
}

TEST(WalkGrid, OpenGoalIsReachedExactlyThroughCellCentres) {
    const WalkGrid g = grid_of(Mask());
    // The hero's own cell centre is left out, so the path is 11.5, 12.5, 13.5 and then the goal,
    // which replaces the centre of its cell.
    const auto path = g.path_to({10.2f, 10.7f}, {14.3f, 10.9f});
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path[0], glm::vec2(11.5f, 10.5f));
    EXPECT_EQ(path[2], glm::vec2(13.5f, 10.5f));
    EXPECT_EQ(path.back(), glm::vec2(14.3f, 10.9f)) << "the tapped point itself";
    EXPECT_EQ(g.path_to({10.2f, 10.7f}, {10.9f, 10.1f}), (std::vector<glm::vec2>{{10.9f, 10.1f}})) << "same cell";
}

TEST(WalkGrid, RockGoalLeadsToTheNearestFreeCentre) {
    const WalkGrid g = grid_of(Mask().box(20, 10, 30, 20));
    // Two cells into the rock from its left edge: the free cell at x 19 is nearest.
    const auto path = g.path_to({10.5f, 15.5f}, {21.4f, 15.2f});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), glm::vec2(19.5f, 15.5f));
}

TEST(WalkGrid, NoPathForAGoalOutsideOrDeepInRock) {
    const WalkGrid g = grid_of(Mask().box(20, 10, 30, 20));
    // From cell (25, 15) the nearest open cells are 6 away, at x 19 and y 9.
    EXPECT_TRUE(g.path_to({5, 5}, {25.5f, 15.5f}).empty()) << "no free cell within 3";
    EXPECT_TRUE(g.path_to({5, 5}, {64.5f, 5}).empty());
    EXPECT_TRUE(g.path_to({5, 5}, {-0.5f, 5}).empty());
    EXPECT_TRUE(g.path_to({5, 5}, {std::nanf(""), 5}).empty());
}

TEST(WalkGrid, FromASolidCellOrWithNoWayTheHeroWalksStraight) {
    Mask m;
    m.box(0, 30, 63, 30);  // a wall across the map
    const WalkGrid g = grid_of(m.cell(5, 5));
    EXPECT_EQ(g.path_to({5.5f, 5.5f}, {9.5f, 9.5f}), (std::vector<glm::vec2>{{9.5f, 9.5f}})) << "own cell solid";
    EXPECT_EQ(g.path_to({10.5f, 10.5f}, {10.5f, 40.5f}), (std::vector<glm::vec2>{{10.5f, 40.5f}})) << "no way";
}

TEST(WalkGrid, PathGoesAroundACornerInsteadOfCuttingIt) {
    const WalkGrid g = grid_of(Mask().cell(11, 10));
    const auto path = g.path_to({10.5f, 11.5f}, {11.5f, 9.5f});
    // The way goes through cells (10, 10) and (10, 9) to the goal in (11, 9).
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0], glm::vec2(10.5f, 10.5f));
    EXPECT_EQ(path[1], glm::vec2(10.5f, 9.5f)) << "straight up first: the diagonal would cut (11, 10)";
}

}  // namespace
}  // namespace olg::game
