/*
 * Collects points from scene lists of mixed shape, appending to out without clearing it, so
 * several lists can share one vector.
 */
#include "game/world/busy_points.h"

#include <cmath>

namespace olg::game {
namespace {

// The type test must come first, because get<double>() throws on a value such as a string.
bool finite_number(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

}  // namespace

void BusyPoints::add(const nlohmann::json& list, std::vector<glm::vec2>& out) {
    if (!list.is_array()) return;
    for (const nlohmann::json& e : list) {
        const nlohmann::json* x = nullptr;
        const nlohmann::json* y = nullptr;
        if (e.is_array() && e.size() >= 2) {
            x = &e[0];
            y = &e[1];
        } else if (e.is_object() && e.contains("x") && e.contains("y")) {
            x = &e["x"];
            y = &e["y"];
        }
        // x and y are set together, so testing x covers both pointers.
        if (!x || !finite_number(*x) || !finite_number(*y)) continue;
        out.emplace_back(float(x->get<double>()), float(y->get<double>()));
    }
}

}  // namespace olg::game
