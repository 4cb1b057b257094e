/*
 * Turns facts about another hero into rows of buttons and builds a modal out of such rows. The
 * functions that choose rows and text keep no state, so a menu shows the facts as they were when
 * it was opened. A press hands the row's act and bet to the caller's callback, which does the
 * actual work.
 */
#include "game/world/hero_menu.h"

#include <fmt/format.h>

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/modal.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

namespace {

// The HUD's report_menu finds buttons by these names, so the two must agree. The bet is part of a
// stake's name, which keeps siblings distinct: 50 gives "Stake50".
std::string name_of(const HeroMenu::Button& b) {
    switch (b.act) {
        case HeroMenu::Act::invite: return "Invite";
        case HeroMenu::Act::kick: return "Kick";
        case HeroMenu::Act::challenge: return "Chal";
        case HeroMenu::Act::duel: return "Duel";
        case HeroMenu::Act::stake: return "Stake" + std::to_string(b.bet);
        case HeroMenu::Act::cancel: break;
    }
    return "Cancel";
}

}  // namespace

// A stranger in the city with pvp 0 gets invite, challenge and cancel; a mate whose party the
// player does not lead gets cancel alone.
std::vector<HeroMenu::Button> HeroMenu::buttons(const Facts& f) {
    std::vector<Button> out;
    if (!f.mate) {
        // A full party keeps the row but disables it, and its text then gives the reason.
        const bool full = f.party >= PARTY_MAX;
        out.push_back({.act = Act::invite,
                       .text = full ? "В группе уже 5 героев" : "Позвать в группу",
                       .enabled = !full,
                       .gold = true,
                       .tag = "G4 menu inv"});
    }
    if (f.mate && f.lead) out.push_back({.act = Act::kick, .text = "Исключить из группы", .tag = "G4 menu kick"});
    if (!f.mate && f.scene == "city")
        out.push_back({.act = Act::challenge, .text = "Вызвать на бой", .tag = "G4 menu chal"});
    if (!f.mate && f.pvp > 0) out.push_back({.act = Act::duel, .text = "Напасть", .tag = "G4 menu duel"});
    out.push_back({.act = Act::cancel, .text = "Отмена"});
    return out;
}

std::string HeroMenu::text(const int gz, const bool mate) {
    return fmt::format("{} · Мощь {}. {}", mate ? "Напарник по группе" : "Герой рядом", gz,
                       mate ? "Вместе — в пещеру подземелья: стражи там общие."
                            : "В группе вы видите друг друга на карте и входите в пещеру вместе.");
}

std::vector<HeroMenu::Button> HeroMenu::stakes() {
    std::vector<Button> out;
    for (const int bet : STAKES)
        out.push_back({.act = Act::stake,
                       .text = bet == 0 ? std::string("Без ставки") : fmt::format("Ставка {}", bet),
                       .gold = bet == 0,
                       .bet = bet});
    out.push_back({.act = Act::cancel, .text = "Отмена"});
    return out;
}

std::unique_ptr<ui::Modal> HeroMenu::make(const std::string& title, const std::string& text,
                                          const std::vector<Button>& rows, std::function<void(Act, int)> on) {
    auto modal = ui::Modal::titled(W, title, text);
    VBoxContainer* box = modal->box();
    ui::Modal* self = modal.get();
    // The handlers of all rows share this one callback, which lives as long as a handler holds it.
    auto shared = std::make_shared<std::function<void(Act, int)>>(std::move(on));
    for (const Button& r : rows) {
        auto* b = box->add_child(ui::GoldButton::make(r.text, r.gold));
        b->set_name(name_of(r));
        b->set_custom_minimum_size({0.0f, T::BTN_H});
        b->set_disabled(!r.enabled);
        b->set_meta("tag", r.tag);
        const Act act = r.act;
        const int bet = r.bet;
        b->pressed.connect(self, [self, shared, act, bet] {
            // The modal still exists after queue_free, so hiding it takes it off the screen at
            // once.
            self->queue_free();
            self->hide();
            if (*shared) (*shared)(act, bet);
        });
    }
    return modal;
}

}  // namespace olg::game
