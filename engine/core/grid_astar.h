// GridAStar: shortest paths on a grid of square cells (A*). Moves go to the 8 neighbours; a
// diagonal is taken only when both cells beside it are free (no corner cutting); a straight step
// costs 1, a diagonal √2, and the estimate is the straight-line distance to the goal.
//
//   olg::GridAStar grid(64, 64);                 // every cell free
//   grid.set_solid({3, 4}, true);
//   std::vector<glm::ivec2> cells = grid.find({0, 0}, {10, 7});   // both ends included
//
// Cells outside the grid count as solid. The search keeps its scratch arrays between calls, so a
// grid is searched from one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace olg {

class GridAStar {
public:
    GridAStar() = default;
    GridAStar(int width, int height) { reset(width, height); }

    // Resizes the grid (negative sizes count as 0) and frees every cell.
    void reset(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(glm::ivec2 cell) const;
    bool solid(glm::ivec2 cell) const;  // true outside the grid
    void set_solid(glm::ivec2 cell, bool solid);  // ignored outside the grid

    // The cells from `from` to `to`, both included; empty when either end is solid or no way
    // leads there. from == to gives that one cell.
    std::vector<glm::ivec2> find(glm::ivec2 from, glm::ivec2 to) const;

private:
    int index(glm::ivec2 cell) const { return cell.y * width_ + cell.x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> solid_;
    // Scratch of the last search: cost so far, parent cell, and the search generation that
    // wrote them (so a search never has to clear the arrays).
    mutable std::vector<float> cost_;
    mutable std::vector<int> parent_;
    mutable std::vector<uint32_t> seen_;
    mutable std::vector<uint32_t> closed_;
    mutable uint32_t generation_ = 0;
};

}  // namespace olg
