// HeroWin: the content of the "Герой" window — name, kit line and health, the power on a medal
// with the combat rating, the six worn slots in two columns beside it (desktop), the statistics or
// the make-up of the power on two tabs, six statistic boxes on phones, and logging out. A slot
// opens the worn item's card in the sheet; its actions run through the hero session. It keeps no
// game state: it redraws on `changed`.
//
//   WinManager::set_maker("hero", [](const json&) { return std::make_unique<HeroWin>(); });
//
// A right press on a worn slot takes the item off ("L11v off <slot>"). The services come from
// WinServices at each use; logging out is the main node's own task, since it frees this window.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "ui/parts/item_art.h"

namespace olg {
class Button;
class GridContainer;
class HBoxContainer;
class Label;
class ScrollContainer;
class TextureRect;
class VBoxContainer;
}  // namespace olg

namespace olg::ui {
class Bar;
class Card;
class Cell;
class Sheet;
class Tabs;
}  // namespace olg::ui

namespace olg::game {

class HeroSession;
class HeroView;
class WinHost;

class HeroWin : public Control {
public:
    static constexpr std::array<const char*, 3> LEFT = {"helmet", "armor", "boots"};
    static constexpr std::array<const char*, 3> RIGHT = {"weapon", "offhand", "cloak"};
    struct Notice {
        const char* dup;
        const char* text;
    };
    static constexpr Notice DUP[] = {
        {"pair", "Парное оружие — вторая рука занята"},
        {"2h", "Двуручное оружие — вторая рука занята"},
    };
    static constexpr const char* EMPTY_SLOT = "Место пусто — наденьте вещь из Котомки";
    static constexpr const char* TAB_STATS = "Характеристики";
    static constexpr const char* TAB_POWER = "Из чего Мощь";
    static constexpr const char* OUT_TEXT = "Выйти из игры";
    static constexpr int ST6_COLS = 3;
    static constexpr float MEDAL = 120.0f;
    static constexpr float FIST = 30.0f;
    static constexpr float HP_H = 20.0f;

    HeroWin();
    ~HeroWin() override;

    // 0 the statistics, 1 what the power is made of.
    int tab = 0;

    // ---- the rules, for the window and its tests ----
    // The notice for a worn record's "dup"; "" for another value.
    static std::string dup_notice(const std::string& dup);
    // The rows of a tab: [left, right] pairs.
    static std::vector<std::pair<std::string, std::string>> rows_of(const HeroView& v, int tab);

    // ---- the named parts ----
    ScrollContainer* scroll() const { return scroll_; }
    Label* name() const { return name_; }
    Label* kit() const { return kit_; }
    ui::Bar* hp() const { return hp_; }
    HBoxContainer* doll() const { return doll_; }
    VBoxContainer* left() const { return l_; }
    VBoxContainer* right() const { return r_; }
    TextureRect* medal() const { return medal_; }
    TextureRect* fist() const { return fist_; }
    Label* gz() const { return gz_; }
    Label* pow() const { return pow_; }
    ui::Tabs* tabs() const { return tabs_; }
    GridContainer* grid() const { return grid_; }
    GridContainer* st6() const { return st6_; }
    Button* out() const { return out_; }
    ui::Sheet* sheet() const { return sheet_; }
    ui::Card* card() const { return card_; }
    ui::Cell* cell(const std::string& slot) const;
    // The slot the card was opened from; "" when closed.
    const std::string& card_slot() const { return card_slot_; }

protected:
    void ready() override;

private:
    HeroSession* hero() const;
    WinHost* host() const;
    ui::ItemArt art() const;
    void layout_rule();
    void redraw(const HeroView& v);
    void build_rows(const HeroView& v);
    void build_st6(const HeroView& v);
    void follow_card(const HeroView& v);
    void open_slot(const std::string& slot);
    void hover(const std::string& slot, bool in);
    void take_off(const std::string& slot);
    Task<void> action_rule(nlohmann::json action);
    Task<void> run_off(nlohmann::json action);

    ScrollContainer* scroll_ = nullptr;
    VBoxContainer* box_ = nullptr;
    Label* name_ = nullptr;
    Label* kit_ = nullptr;
    ui::Bar* hp_ = nullptr;
    HBoxContainer* doll_ = nullptr;
    VBoxContainer* l_ = nullptr;
    VBoxContainer* r_ = nullptr;
    VBoxContainer* mid_ = nullptr;
    TextureRect* medal_ = nullptr;
    TextureRect* fist_ = nullptr;
    Label* gz_ = nullptr;
    Label* pow_ = nullptr;
    ui::Tabs* tabs_ = nullptr;
    VBoxContainer* rows_ = nullptr;
    GridContainer* grid_ = nullptr;
    GridContainer* st6_ = nullptr;
    Button* out_ = nullptr;
    ui::Sheet* sheet_ = nullptr;
    ui::Card* card_ = nullptr;
    std::unique_ptr<Control> parked_card_;  // the card while the sheet does not hold it
    std::map<std::string, ui::Cell*> cells_;
    std::optional<int> shown_gz_;
    std::string card_slot_;
};

}  // namespace olg::game
