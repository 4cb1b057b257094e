#include "game/ui/fight_hud.h"

#include <fmt/format.h>

#include "ui/t.h"

namespace olg::game {

std::string FightHud::log_text(const FightLogEntry& e) { return fmt::format("{} с · {}", e.sec, e.text); }

Color FightHud::log_color(const FightLogEntry& e) {
    if (e.cls == "bad") return Color::hex("#a8321c");
    if (e.cls == "good" || e.cls == "heal") return Color::hex("#3f7d1f");
    if (e.cls == "warn") return Color::hex("#b4561a");
    if (e.cls == "me" || e.cls == "crit") return ui::T::GOLD;
    return ui::T::MU;
}

}  // namespace olg::game
