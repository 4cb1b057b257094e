// WorldSide: the fight interface's FightSide over the real World and its fight map. Without a
// fight map its lines are the HUD's error toasts.
//
//   fight_ui = hud->make_child<FightHud>(std::make_unique<WorldSide>(hud));
#pragma once

#include "engine/core/weak.h"
#include "game/ui/fight_side.h"

namespace olg::game {

class FightMap;
class Hud;
class World;

class WorldSide final : public FightSide {
public:
    explicit WorldSide(Hud* hud);

    WorldModel* model() const override;
    bool far() const override;
    bool has_mon(int i) const override;
    void swing_now(bool big) override;
    void say(const std::string& text) override;
    void aim_show(glm::vec2 at, const std::string& shape, bool line) override;
    void aim_hide() override;
    bool has_hero() const override;
    std::optional<glm::vec2> hero_up(float up) const override;
    std::optional<bool> me_tag() const override;
    void stand() override;
    std::optional<glm::vec2> ground_at(glm::vec2 window_pt) const override;
    std::optional<glm::vec2> mouse_ground() const override;
    std::string hero_can(const std::string& id) const override;
    void fight_out() override;

private:
    World* world() const;
    FightMap* fmap() const;

    Weak<Hud> hud_;
};

}  // namespace olg::game
