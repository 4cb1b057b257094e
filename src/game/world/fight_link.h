// WorldFightLink: the world as the fight map sees it — the scene, the hero and its look, the
// room's actors, the world's target and the fight session — on the world node's own members.
#pragma once

#include <string>

#include "engine/core/weak.h"
#include "game/world/fight_map.h"

namespace olg::game {

class Fight;
class World;

class WorldFightLink : public FightMapWorld {
public:
    WorldFightLink(World& world, Fight* fight);

    std::string scene_id() const override;
    std::optional<glm::vec2> hero_pos() const override;
    Node3D* hero() const override;
    nlohmann::json hero_look() const override;
    Node3D* mon_actor(int i) const override;
    bool mon_known(int i) const override;
    std::optional<glm::vec2> mon_goal(int i) const override;
    bool fight_end() const override;
    int64_t fight_now() const override;
    int mon_at(glm::vec2 sp) const override;
    void target_clear(const std::string& why) override;
    void target_mon(int i) override;
    void fight_op(const std::string& op, const nlohmann::json& arg) override;
    void toast(const std::string& text, bool err) override;
    void trees_open(glm::vec2 c) override;
    void trees_back() override;
    void bar_idle(Node3D& a) override;
    void log(const std::string& line) override;

private:
    World& w_;
    Weak<Fight> fight_;
};

}  // namespace olg::game
