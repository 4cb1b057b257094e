/*
 * Searches a grid stored row by row in flat arrays. find pops the open cell with the lowest
 * estimated total, closes it and offers its free neighbours a cheaper way in, then follows the
 * parent links back from the goal. Scratch entries count only when stamped with the current
 * generation.
 */
#include "engine/core/grid_astar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace olg {
namespace {

constexpr float kDiagonal = 1.41421356f;

// f orders the heap; g records the cost at the time of the push, which later shows whether the
// entry is outdated.
struct Open {
    float f;
    float g;
    int cell;
    bool operator>(const Open& o) const { return f > o.f; }
};

}  // namespace

void GridAStar::reset(const int width, const int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const size_t n = size_t(width_) * size_t(height_);
    solid_.assign(n, 0);
    cost_.assign(n, 0.0f);
    parent_.assign(n, -1);
    seen_.assign(n, 0);
    closed_.assign(n, 0);
    // find raises the generation before it searches, so a mark of 0 means untouched.
    generation_ = 0;
}

bool GridAStar::inside(const glm::ivec2 cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < width_ && cell.y < height_;
}

// The bounds test must come first: at width 10, index would turn the outside cell (10, 0) into 10,
// which is (0, 1).
bool GridAStar::solid(const glm::ivec2 cell) const { return !inside(cell) || solid_[index(cell)] != 0; }

void GridAStar::set_solid(const glm::ivec2 cell, const bool solid) {
    if (inside(cell)) solid_[index(cell)] = solid ? 1 : 0;
}

std::vector<glm::ivec2> GridAStar::find(const glm::ivec2 from, const glm::ivec2 to) const {
    if (solid(from) || solid(to)) return {};
    if (from == to) return {from};
    if (++generation_ == 0) {  // wrapped: old marks could read as current
        std::fill(seen_.begin(), seen_.end(), 0u);
        std::fill(closed_.begin(), closed_.end(), 0u);
        generation_ = 1;
    }
    const auto estimate = [&](const int cell) {
        const float dx = float(cell % width_ - to.x);
        const float dy = float(cell / width_ - to.y);
        return std::sqrt(dx * dx + dy * dy);
    };
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    const int start = index(from);
    const int goal = index(to);
    seen_[start] = generation_;
    cost_[start] = 0.0f;
    parent_[start] = -1;
    open.push({estimate(start), 0.0f, start});
    while (!open.empty()) {
        const Open top = open.top();
        open.pop();
        // A cell reached more cheaply is pushed again rather than updated in the heap, so its
        // older entries are dropped here.
        if (closed_[top.cell] == generation_ || top.g > cost_[top.cell]) continue;
        closed_[top.cell] = generation_;
        // The search ends when the goal is popped, not when it is first seen, because a cheaper
        // way may still be waiting in the heap.
        if (top.cell == goal) break;
        const glm::ivec2 c{top.cell % width_, top.cell / width_};
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                const glm::ivec2 n{c.x + dx, c.y + dy};
                if (solid(n)) continue;
                // A diagonal passes between two orthogonal neighbours: both must be free.
                if (dx != 0 && dy != 0 && (solid({c.x + dx, c.y}) || solid({c.x, c.y + dy}))) continue;
                const int ni = index(n);
                if (closed_[ni] == generation_) continue;
                const float g = top.g + (dx != 0 && dy != 0 ? kDiagonal : 1.0f);
                // cost_ may hold a value from an earlier search, so it is compared only when seen_
                // carries this generation.
                if (seen_[ni] == generation_ && g >= cost_[ni]) continue;
                seen_[ni] = generation_;
                cost_[ni] = g;
                parent_[ni] = top.cell;
                open.push({g + estimate(ni), g, ni});
            }
        }
    }
    // An unclosed goal means the heap ran empty first.
    if (closed_[goal] != generation_) return {};
    std::vector<glm::ivec2> cells;
    // The start's parent of -1 ends the walk, which yields the goal first.
    for (int at = goal; at != -1; at = parent_[at]) cells.push_back({at % width_, at / width_});
    std::reverse(cells.begin(), cells.end());
    return cells;
}

}  // namespace olg
