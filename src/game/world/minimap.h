// Minimap: the current scene's walk grid as a small map in the HUD's top right corner (the node
// "Mini"), and the big map over the whole screen. The HUD sets `world`, `top` and `no_txt` and
// calls `layout`; the world hands it every scene it enters with `set_scene`.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/ui/control.h"

namespace olg::game {

class World;

class Minimap : public Control {
public:
    Minimap();

    void set_world(World* world);
    void set_top(float top) { top_ = top; }
    void set_no_txt(bool on) { no_txt_ = on; }
    bool big() const { return big_; }

    void set_scene(const nlohmann::json& sc);
    void layout();
    void toggle(bool on);
    // The map point of a hero goal, or nothing.
    std::optional<glm::vec2> goal_pt(const nlohmann::json& goal) const;

private:
    Weak<World> world_;
    float top_ = 0.0f;
    bool no_txt_ = false;
    bool big_ = false;
};

}  // namespace olg::game
