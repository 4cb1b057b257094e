#include "game/world/minimap.h"

#include "game/world/world.h"

namespace olg::game {

Minimap::Minimap() : Control("Mini") {}

void Minimap::set_world(World* world) { world_ = world; }

void Minimap::set_scene(const nlohmann::json&) {}
void Minimap::layout() {}
void Minimap::toggle(bool on) { big_ = on; }
std::optional<glm::vec2> Minimap::goal_pt(const nlohmann::json&) const { return std::nullopt; }

}  // namespace olg::game
