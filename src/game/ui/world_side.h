// WorldSide: the fight interface's FightSide over the real World. Until the fight map is there,
// its lines float as the HUD's error toasts and its reach, strike and aim calls keep their
// defaults.
//
//   fight_ui = hud->make_child<FightHud>(std::make_unique<WorldSide>(hud));
#pragma once

#include "engine/core/weak.h"
#include "game/ui/fight_side.h"

namespace olg::game {

class Hud;

class WorldSide final : public FightSide {
public:
    explicit WorldSide(Hud* hud);

    WorldModel* model() const override;
    void say(const std::string& text) override;
    void stand() override;
    std::optional<glm::vec2> ground_at(glm::vec2 window_pt) const override;
    std::optional<glm::vec2> mouse_ground() const override;
    void fight_out() override;

private:
    Weak<Hud> hud_;
};

}  // namespace olg::game
