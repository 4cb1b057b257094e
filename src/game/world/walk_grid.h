// WalkGrid: where the hero may stand and how it gets somewhere on a scene's 64 × 64 mask. A cell
// is walkable when its mask character is "." (ground) or "=" (road); every other character, and
// every point outside the mask's rows or a row's characters, is not.
//
//   WalkGrid grid;
//   grid.build(arr(sc, "mask"));
//   if (grid.walk(x, y)) ...
//   std::vector<glm::vec2> path = grid.path_to(pos, goal);   // cell centres, then the goal itself
//
// Points come from outside (server corrections, files, the input driver): NaN, infinities and
// huge values are simply not walkable.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/grid_astar.h"

namespace olg::game {

class WalkGrid {
public:
    static constexpr int W = 64;             // cells on each side
    static constexpr float HERO_R = 0.3f;    // the hero's radius
    static constexpr float PROBE = 0.7f * HERO_R;  // the fit test's probes lie this far out
    static constexpr int GOAL_REACH = 3;     // a solid goal looks this many cells around for a free one

    // Walkability of (x, y) on any mask (a list of row texts); false for a mask that is no list.
    static bool walk_m(const nlohmann::json& mask, double x, double y);

    // Takes the mask of the scene entered; an empty or malformed mask leaves nothing walkable.
    void build(const nlohmann::json& mask);

    bool walk(double x, double y) const;
    // The hero fits at p: p and the four points PROBE away along x and y are walkable.
    bool free(glm::vec2 p) const;

    // The way from `from` to `goal`: the centres of the cells strictly between the first and the
    // last cell of the grid path, then the goal point. A solid goal moves to the centre of the
    // nearest free cell within GOAL_REACH (none: no path); a goal outside the grid gives no path;
    // from a solid or outside cell, or when no way leads there, the path is the goal alone.
    std::vector<glm::vec2> path_to(glm::vec2 from, glm::vec2 goal) const;

private:
    static bool walk_row(const std::string& row, double x);

    std::vector<std::string> rows_;
    GridAStar grid_{W, W};
};

}  // namespace olg::game
