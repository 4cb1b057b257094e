#include "game/world/dress.h"

#include "engine/io/json_read.h"
#include "engine/scene3d/node3d.h"
#include "game/world/models.h"

namespace olg::game {

std::string Dress::body_key(const nlohmann::json& look, const Models& models) {
    std::string bd = str(look, "bd");
    if (bd.empty()) bd = "human_m";
    if (const std::string own = "m3_body_" + bd; models.has(own)) return own;
    return models.has("m3_body_human_m") ? "m3_body_human_m" : "";
}

Task<void> Dress::apply(Node3D*, nlohmann::json, nlohmann::json, Models*, int) { co_return; }

}  // namespace olg::game
