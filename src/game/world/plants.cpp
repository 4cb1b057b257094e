/*
 * Holds the bushes' layout and growth and finds the bush under a tap. build comes first, because
 * states are matched to bushes by index; set_up then sets which are up, and step moves each growth
 * value towards that state. Visibility, scale and picking are read from the growth value.
 */
#include "game/world/plants.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "engine/io/json_read.h"

namespace olg::game {

// If the point projects to (400, 300) and its neighbour to (450, 300), the reach is 50 and a tap
// 40 pixels away returns 40. With the neighbour only 10 pixels off, or not projectable, the reach
// is 36 and the same tap misses.
std::optional<float> pick_distance(const glm::vec2 sp, const glm::vec3 top, const float side, const Project& project) {
    const std::optional<glm::vec2> at = project(top);
    if (!at) return std::nullopt;
    const std::optional<glm::vec2> beside = project(top + glm::vec3(side, 0.0f, 0.0f));
    const float reach = std::max(PICK_FLOOR, beside ? glm::distance(*at, *beside) : 0.0f);
    const float d = glm::distance(*at, sp);
    if (d >= reach) return std::nullopt;
    return d;
}

void Plants::build(const nlohmann::json& points) {
    bushes_.clear();
    if (!points.is_array()) return;
    Rng32 rng(SEED);
    for (const auto& p : points) {
        Bush b;
        // A malformed point still gets a bush, at the origin, so later bushes keep the indices
        // that set_up relies on.
        if (p.is_array() && p.size() >= 2) b.at = {as_num(p[0], 0.0f), as_num(p[1], 0.0f)};
        for (int k = 0; k < 3; ++k) {
            Clump& c = b.clumps[size_t(k)];
            c.at = {float(k - 1) * 0.28f, 0.22f + float(k % 2) * 0.08f, k % 2 == 1 ? 0.18f : -0.1f};
            // Each bush takes 20 draws in a fixed order; adding, dropping or reordering one
            // reshapes what follows it.
            c.rot.x = rng.randf();
            c.rot.y = rng.randf();
            c.rot.z = rng.randf();
            c.scale = 0.8f + rng.randf() * 0.4f;
        }
        for (int k = 0; k < 4; ++k) {
            const float a = float(k) * 1.7f + rng.randf();
            const float h = 0.3f + rng.randf() * 0.18f;
            b.berries[size_t(k)] = {std::sin(a) * 0.32f, h, std::cos(a) * 0.32f};
        }
        bushes_.push_back(b);
    }
}

void Plants::set_up(const nlohmann::json& list, const bool now) {
    if (!list.is_array()) return;
    const size_t n = std::min(list.size(), bushes_.size());
    for (size_t i = 0; i < n; ++i) {
        Bush& b = bushes_[i];
        const bool up = as_num(list[i], 0) == 1;
        // rising changes only when the state does, so a repeated list does not switch the scale
        // curve in mid-growth.
        if (up != b.up) b.rising = up;
        b.up = up;
        if (now) b.k = up ? 1.0f : 0.0f;
    }
}

// A full growth takes 0.625 s and a full shrinking a third of a second; a negative dt counts as 0.
void Plants::step(const double dt) {
    const float d = float(std::max(0.0, dt));
    for (Bush& b : bushes_) {
        if (b.up && b.k < 1.0f) b.k = std::min(1.0f, b.k + d * GROW);
        if (!b.up && b.k > 0.0f) b.k = std::max(0.0f, b.k - d * FADE);
    }
}

bool Plants::up(const int i) const { return i >= 0 && size_t(i) < bushes_.size() && bushes_[size_t(i)].up; }

glm::vec2 Plants::at(const int i) const {
    return i >= 0 && size_t(i) < bushes_.size() ? bushes_[size_t(i)].at : glm::vec2(0.0f);
}

bool Plants::shown(const int i) const { return i >= 0 && size_t(i) < bushes_.size() && bushes_[size_t(i)].k > 0.0f; }

float Plants::scale(const int i) const {
    if (i < 0 || size_t(i) >= bushes_.size()) return 0.001f;
    const Bush& b = bushes_[size_t(i)];
    if (b.k >= 1.0f) return 1.0f;
    // At k = 0.5 a rising bush has scale 0.875 and a shrinking one 0.5. The floor of 0.001 keeps
    // the scale from reaching zero.
    const float s = b.rising ? 1.0f - std::pow(1.0f - b.k, 3.0f) : b.k;
    return std::max(0.001f, s);
}

int Plants::pick(const glm::vec2 sp, const Project& project) const {
    int best = -1;
    float best_d = 0.0f;
    for (size_t i = 0; i < bushes_.size(); ++i) {
        // Shown depends on growth, not on the up state, so a bush still shrinking can be picked.
        // At equal distances the earlier bush wins.
        if (!shown(int(i))) continue;
        const std::optional<float> d = pick_distance(sp, {bushes_[i].at.x, PICK_UP, bushes_[i].at.y}, PICK_SIDE, project);
        if (d && (best < 0 || *d < best_d)) {
            best = int(i);
            best_d = *d;
        }
    }
    return best;
}

}  // namespace olg::game
