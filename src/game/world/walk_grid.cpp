/*
 * Answers walkability from the mask's rows and finds paths on a grid made from them. build must
 * run first for each scene: it fills rows_, which walk and free read, and grid_, which path_to
 * searches, so the two agree within the W × W cells. walk_m needs no build and reads the mask
 * passed to it.
 */
#include "game/world/walk_grid.h"

#include <cmath>
#include <limits>

namespace olg::game {
namespace {

// The cell index of a coordinate, or -1 for NaN, infinities and values beyond any mask, so that
// no out-of-range value is ever converted to an int.
int cell_of(const double v) {
    // Written as a negated range test because every comparison with NaN is false, which sends NaN
    // to -1 as well.
    if (!(v >= 0.0 && v < double(std::numeric_limits<int>::max()))) return -1;
    return int(std::floor(v));
}

bool walkable_char(const char c) { return c == '.' || c == '='; }

}  // namespace

bool WalkGrid::walk_row(const std::string& row, const double x) {
    const int i = cell_of(x);
    return i >= 0 && size_t(i) < row.size() && walkable_char(row[size_t(i)]);
}

bool WalkGrid::walk_m(const nlohmann::json& mask, const double x, const double y) {
    if (!mask.is_array()) return false;
    const int j = cell_of(y);
    if (j < 0 || size_t(j) >= mask.size() || !mask[size_t(j)].is_string()) return false;
    return walk_row(mask[size_t(j)].get_ref<const std::string&>(), x);
}

void WalkGrid::build(const nlohmann::json& mask) {
    rows_.clear();
    if (mask.is_array()) {
        // A row that is not text is kept as an empty one, so the rows after it keep their index.
        for (const auto& row : mask) rows_.push_back(row.is_string() ? row.get<std::string>() : std::string());
    }
    grid_.reset(W, W);
    for (int j = 0; j < W; ++j) {
        // Each cell is tested at its centre; cells that a short mask does not reach become solid.
        for (int i = 0; i < W; ++i) grid_.set_solid({i, j}, !walk(i + 0.5, j + 0.5));
    }
}

bool WalkGrid::walk(const double x, const double y) const {
    const int j = cell_of(y);
    return j >= 0 && size_t(j) < rows_.size() && walk_row(rows_[size_t(j)], x);
}

bool WalkGrid::free(const glm::vec2 p) const {
    // PROBE is 0.21, so at x = 5.1 the left probe is at 4.89 and cell 4 must be walkable too.
    return walk(p.x, p.y) && walk(p.x + PROBE, p.y) && walk(p.x - PROBE, p.y) && walk(p.x, p.y + PROBE) &&
           walk(p.x, p.y - PROBE);
}

std::vector<glm::vec2> WalkGrid::path_to(const glm::vec2 from, const glm::vec2 goal) const {
    glm::ivec2 to{cell_of(goal.x), cell_of(goal.y)};
    if (!grid_.inside(to)) return {};
    glm::vec2 end = goal;
    if (grid_.solid(to)) {
        bool found = false;
        float best = 0.0f;
        glm::ivec2 pick{0};
        for (int dy = -GOAL_REACH; dy <= GOAL_REACH; ++dy) {
            for (int dx = -GOAL_REACH; dx <= GOAL_REACH; ++dx) {
                const glm::ivec2 c{to.x + dx, to.y + dy};
                if (grid_.solid(c)) continue;
                const float d = std::sqrt(float(dx * dx + dy * dy));
                // The strict comparison keeps the first of equally near cells, the one with the
                // smaller dy and then the smaller dx.
                if (!found || d < best) {
                    found = true;
                    best = d;
                    pick = c;
                }
            }
        }
        if (!found) return {};
        to = pick;
        end = glm::vec2(pick) + 0.5f;
    }
    const glm::ivec2 own{cell_of(from.x), cell_of(from.y)};
    if (grid_.solid(own) || own == to) return {end};
    const std::vector<glm::ivec2> cells = grid_.find(own, to);
    if (cells.empty()) return {end};
    std::vector<glm::vec2> path;
    path.reserve(cells.size() - 1);
    // Four cells give the centres of cells 1 and 2 and then end. The first is skipped because the
    // hero already stands in it, the last because end replaces its centre.
    for (size_t k = 1; k + 1 < cells.size(); ++k) path.push_back(glm::vec2(cells[k]) + 0.5f);
    path.push_back(end);
    return path;
}

}  // namespace olg::game
