// FightHud: the fight interface over the world. So far its fight-log formatters, which the chat's
// "Бой" tab uses without an instance:
//
//   label->set_text(FightHud::log_text(e));   label->set_font_color(FightHud::log_color(e));
#pragma once

#include <string>

#include "engine/ui/canvas.h"
#include "game/fight_view.h"

namespace olg::game {

class FightHud {
public:
    // "%d с · %s": the entry's second and text.
    static std::string log_text(const FightLogEntry& e);
    // The entry's colour by its class.
    static Color log_color(const FightLogEntry& e);
};

}  // namespace olg::game
