// HeroPick: the overlay shown over the world after entering, until the player presses
// "ВОЙТИ В ИГРУ". This first cut shows the hero's name; the lit preview comes with the
// game-windows issue.
#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace olg::game {

class HeroPick : public Control {
public:
    static constexpr int DRAW_ORDER = 50;

    explicit HeroPick(std::string hero_name);

    Signal<> enter;

protected:
    void ready() override;

private:
    std::string hero_name_;
};

}  // namespace olg::game
