// HeroMenu: the menus the HUD opens over another hero: the hero menu (invite or kick, challenge in
// town, attack where heroes may fight) and the challenge's stake menu. The choice of buttons is a
// plain function of what the world says; `make` builds either menu as a centred modal whose every
// button closes it before its action runs.
//
//   auto rows = HeroMenu::buttons({.mate = false, .lead = false, .party = 2, .scene = "city", .pvp = 0});
//   Modal* m = hud->add_child(HeroMenu::make(name, text, rows, [](HeroMenu::Act a, int bet) { ... }));
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace olg::ui {
class Modal;
}

namespace olg::game {

class HeroMenu {
public:
    static constexpr float W = 380.0f;
    static constexpr int PARTY_MAX = 5;
    static constexpr int STAKES[] = {0, 50, 100, 500};

    enum class Act { invite, kick, challenge, duel, stake, cancel };
    struct Button {
        Act act;
        std::string text;
        bool enabled = true;
        bool gold = false;
        int bet = 0;      // the stake of a stake button
        std::string tag;  // the input driver's tag of its centre, "" for none
    };
    struct Facts {
        bool mate = false;   // a party or arena team mate
        bool lead = false;   // the player leads the party
        int party = 0;       // members of the player's party
        std::string scene;   // the current scene id
        int pvp = 0;         // the land's hero-fight level
    };

    // The hero menu's buttons, top to bottom.
    static std::vector<Button> buttons(const Facts& f);
    // "%s · Мощь %d. %s" for a mate or a stranger.
    static std::string text(int gz, bool mate);
    // The challenge menu's buttons.
    static std::vector<Button> stakes();
    static constexpr const char* CHAL_TITLE = "Вызов на бой «как есть»";
    static constexpr const char* CHAL_TEXT =
        "Настоящие вещи, рейтинга нет. Проигравший платит ставку победителю (сбор 5 %).";

    // A centred modal with the title, the wrapped text and the buttons; a press frees the modal,
    // then calls `on` with the button's act and stake.
    static std::unique_ptr<ui::Modal> make(const std::string& title, const std::string& text,
                                           const std::vector<Button>& rows,
                                           std::function<void(Act, int bet)> on);
};

}  // namespace olg::game
