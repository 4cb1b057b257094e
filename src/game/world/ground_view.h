// GroundView: the level's ground until the world's real ground builder: the scene picture (a texel
// per mask cell in the MM colours, unshaded) on the 64 × 64 plane over the grid, and a 420 × 420
// plane under it in the colour of open ground darkened by a quarter, so the land runs on to the
// far plane.
//
//   auto* level = world->make_child<GroundView>();
//   level->build(sc);                       // once per scene entry
#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene3d/node3d.h"

namespace olg::game {

class GroundView : public Node3D {
public:
    static constexpr float OUTER = 420.0f;
    static constexpr float OUTER_DARK = 0.25f;
    static constexpr float OUTER_DROP = 0.02f;  // below the grid plane, so the two never fight

    GroundView() : Node3D("Level") {}

    void build(const nlohmann::json& sc);
};

}  // namespace olg::game
