// MenuWin: the content of the screen "menu" ("Меню"): large cards for the town's buildings, each
// walking the hero to that door and in, and (except on a phone held sideways) for the sections and
// screens. The "Котомка" and "Летопись" cards carry badges that follow the hero view.
//
//   WinManager::set_maker("menu", [](const nlohmann::json&) { return std::make_unique<MenuWin>(); });
//
// The layout is chosen once, when the content enters: turning the phone or entering town while it
// is open changes nothing. Prints "L13 menu 15" and, a second later, "L13 card <id> cx cy w h" for
// every card in window pixels (input-driver aid).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/ui/control.h"

namespace olg {
class Button;
}

namespace olg::game {

class Hud;
class HeroView;

class MenuWin : public Control {
public:
    struct CardInfo {
        const char* id;
        const char* label;
        const char* picture;
    };
    static constexpr CardInfo BUILDINGS[] = {
        {"shop", "Лавка", "ui/icons/md_shop.png"},
        {"forge", "Кузня", "ui/icons/md_forge.png"},
        {"market", "Шумный базар", "ui/icons/md_market.png"},
        {"arena", "Ристалище", "ui/icons/md_arena.png"},
        {"guild", "Гильдейский двор", "ui/icons/md_guild.png"},
        {"dungeons", "Спуск в подземелья", "ui/icons/md_dungeons.png"},
    };
    static constexpr CardInfo SECTIONS[] = {
        {"hero", "Герой", "ui/icons/ic_hero.png"},
        {"bag", "Котомка", "ui/icons/ic_inventory.png"},
        {"journal", "Летопись", "ui/icons/ic_journal.png"},
        {"book", "Книга судьбы", "ui/icons/ic_fate.png"},
        {"news", "Глашатай", "ui/icons/md_herald.png"},
        {"svod", "Свод", "ui/icons/ic_svod.png"},
        {"chat", "Общение", "ui/icons/ic_chat.png"},
        {"map", "Карта", "ui/icons/ic_map.png"},
        {"settings", "Настройки", "ui/icons/ic_settings.png"},
    };
    static constexpr const char* GO = "go:";

    // What the screen shows, decided once from the scene and the phone's orientation.
    struct Plan {
        bool town = false;
        bool sections = false;  // the second grid and the badges
        std::string heading;
        std::string hint;
        float building_alpha = 1.0f;
    };
    static Plan plan(const std::string& scene_id, bool land);

    // What pressing a card does.
    enum class Act { door, section, map, screen, none };
    static Act act_of(const std::string& card_id);

    // The badges' numbers: bag items marked "up"; -1 (a pulsing dot) while a reward waits.
    static int bag_badge(const HeroView& v);
    static int journal_badge(const HeroView& v);

    MenuWin();

    // The card of that id ("go:forge", "bag"); null when this layout has none.
    Button* card(const std::string& id) const;
    const Plan& shown() const { return plan_; }

protected:
    void ready() override;

private:
    Hud* hud() const;
    void build();
    Button* make_card(Control* grid, const std::string& id, const CardInfo& info);
    void on_hero(const HeroView& v);
    void press(const std::string& id, const std::string& label);
    Task<void> report_later();

    Plan plan_;
    std::map<std::string, Button*> cards_;
    std::vector<std::string> order_;
};

}  // namespace olg::game
