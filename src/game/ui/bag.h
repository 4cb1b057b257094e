// Bag: the content of the "Котомка" window. Items on the first tab and one tab per stack
// category, in the server's order; the chosen entry's card beside the list (wide hosts) or in the
// bottom sheet (narrower than 726), on phones the HUD's item dialog; and the actions an entry
// offers, run through the hero session. It keeps no game state: every redraw comes from the hero
// view, and every change comes back as a new view on `changed`. On phones it also hosts the
// equipment panel (worn items, belt, power, gold, fill).
//
//   WinManager::set_maker("bag", [](const json&) { return std::make_unique<Bag>(); });
//   bag->_pick(bag->tray()->cells()[0]);     // what a left press does (the bench calls it)
//   co_await bag->_alt(cell);                // the right press: sell in a shop, else wear
//
// The services come from WinServices at each use, so a bench runs the bag on stubs, and a bag
// without a HUD shows no tooltip or toast and takes a question as declined.
// Lines for the input driver: "G1 cell %d %d" (window pixels, once the first cell settles),
// "L11v sell <name>", "L11v wear <name>".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "engine/ui/control.h"
#include "ui/parts/card_place.h"
#include "ui/parts/item_art.h"

namespace olg {
class Button;
class HBoxContainer;
class Label;
class ScrollContainer;
class VBoxContainer;
}  // namespace olg

namespace olg::ui {
class Cell;
class ItemDialog;
class Tabs;
class Tray;
}  // namespace olg::ui

namespace olg::game {

class EquipPanel;
class HeroSession;
class HeroView;
class WinHost;

class Bag : public Control {
public:
    static constexpr float NARROW_K = 2.2f;  // narrower than CARD_W × this, the card goes into the sheet
    static constexpr const char* ITEMS_TAB = "Вещи";
    static constexpr const char* EMPTY_ITEMS =
        "Котомка пуста. Вещи и добыча приходят из боёв в землях, Лавки и Кузни.";
    static constexpr const char* EMPTY_STACKS = "Пока пусто.";
    static constexpr const char* BEST_TEXT = "Надеть лучшее";
    struct TabIcon {
        const char* label;
        const char* picture;
    };
    static constexpr TabIcon TAB_IC[] = {
        {"Вещи", "ui/icons/ic_t_items.png"},    {"Ресурсы", "ui/icons/ic_t_res.png"},
        {"Руны", "ui/icons/ic_t_rune.png"},     {"Свитки", "ui/icons/ic_t_scroll.png"},
        {"Зелья", "ui/icons/ic_t_potion.png"},
    };
    static constexpr double CELL_REPORT_SEC = 0.6;
    static constexpr double CELL_RECHECK_SEC = 0.3;
    static constexpr int CELL_LOOKS = 10;

    Bag();
    ~Bag() override;

    // ---- what the tray and the bench call ----
    void _pick(ui::Cell* cell);
    Task<void> _alt(ui::Cell* cell);

    // 0 the items tab; n the n-th stack category the tabs were built with.
    int cat = 0;
    // The selected entry's key (desktop only); "" for none.
    std::string sel;

    // ---- the rules, for the bag and its tests ----
    // The entry's "id" as text, else its name.
    static std::string key_of(const nlohmann::json& entry);
    // How the card and the tooltip show a stack.
    static nlohmann::json stack_record(const nlohmann::json& stack);
    // The [key, label] pairs of "stackCats"; other entries are skipped.
    static std::vector<std::pair<std::string, std::string>> categories(const HeroView& v);
    // The tab picture for a label, nullptr when it has none.
    static const char* tab_picture(const std::string& label);
    bool narrow() const;

    // ---- the named parts ----
    VBoxContainer* box() const { return box_; }
    ui::Tabs* tabs() const { return tabs_; }
    HBoxContainer* info() const { return info_; }
    Label* count() const { return count_; }
    Button* best() const { return best_; }
    Label* empty_label() const { return empty_; }
    HBoxContainer* split() const { return split_; }
    ScrollContainer* scroll() const { return scroll_; }
    ui::Tray* tray() const { return tray_; }
    VBoxContainer* side() const { return place_.side; }
    ui::Card* card() const { return place_.card; }
    ui::Sheet* sheet() const { return place_.sheet; }
    EquipPanel* panel() const { return panel_; }
    // The category key each stack tab was built with.
    const std::vector<std::string>& tab_keys() const { return tab_keys_; }

protected:
    void ready() override;
    void size_changed() override;

private:
    HeroSession* hero() const;
    WinHost* host() const;
    ui::ItemArt art() const;
    bool phone() const;
    void build_tabs(const HeroView& v);
    void build_panel();
    void tab_changed(int index);
    void width_rule();
    void redraw(const HeroView& v);
    const nlohmann::json& list_of(const HeroView& v) const;
    void details(const nlohmann::json& entry);
    void open_dialog(const nlohmann::json& record, const std::string& label);
    void worn_slot(const std::string& key);
    void hovered(ui::Cell* cell, bool in);
    void hide_details();
    void unpick();
    void run(nlohmann::json action);
    Task<void> action_rule(nlohmann::json action);
    Task<void> dialog_act(Weak<ui::ItemDialog> dialog, nlohmann::json action);
    Task<void> report_cell(uint64_t redraw);

    VBoxContainer* box_ = nullptr;
    ui::Tabs* tabs_ = nullptr;
    HBoxContainer* info_ = nullptr;
    Label* count_ = nullptr;
    Button* best_ = nullptr;
    Label* empty_ = nullptr;
    HBoxContainer* split_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    ui::Tray* tray_ = nullptr;
    ui::CardPlace place_;
    EquipPanel* panel_ = nullptr;
    std::vector<std::string> tab_keys_;
    uint64_t redraws_ = 0;
};

}  // namespace olg::game
