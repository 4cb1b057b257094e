// PBag: the bag window's content in the premium look — an items tab and one tab per stack
// category, a felt tray of PCells, the chosen entry on a PCard (beside the tray, in the bottom
// sheet when the bag is narrow, as a compact card above the tray on phones), the bag's own
// tooltip and the actions an entry offers. It keeps no game state: every redraw is built from the
// hero session's current view, and every change comes back as a new view through `changed`.
//
//   auto bag = std::make_unique<PBag>();           // builds itself when it enters the screen
//   win->body()->add_child(std::move(bag));        // finds hero, pictures and HUD via WinServices
//
// The phone test is the screen's width alone (below P::PHONE_W). Entry keys, the stack record,
// the categories and slot labels follow the game's bag (game::Bag). The bench drives the bag
// through `_pick`, `_alt` and the parts named with a leading underscore.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button_group.h"
#include "engine/ui/control.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/item_art.h"
#include "ui/parts/sheet.h"
#include "ui/parts/tabs.h"
#include "ui/premium/p_card.h"
#include "ui/premium/p_cell.h"
#include "ui/premium/p_tip.h"

namespace olg::game {
class HeroSession;
class HeroView;
class WinHost;
}  // namespace olg::game

namespace olg::ui {

class PBag : public Control {
public:
    static constexpr float NARROW_W = 726;  // CARD_W × 2.2: narrower, the card opens in the sheet
    static constexpr const char* EMPTY_ITEMS =
        "Котомка пуста. Вещи и добыча приходят из боёв в землях, Лавки и Кузни.";
    static constexpr const char* EMPTY_STACKS = "Пока пусто.";

    explicit PBag(std::string name = "PBag");

    int cat = 0;
    std::string sel;
    nlohmann::json _sel_e;  // phones: the selected entry, null when none

    // As if the cell had been pressed (the selection group has toggled it already).
    void _pick(PCell* cell);
    // The right-button rule on a cell.
    Task<void> _alt(PCell* cell);

    const std::vector<PCell*>& _cells() const { return cells_; }
    Tabs* _tabs() const { return tabs_; }
    PCard* _card() const { return card_; }
    PCard* _top() const { return top_; }
    GoldButton* _best() const { return best_; }
    PTip* _tip() const { return tip_; }
    Sheet* _sheet() const { return sheet_; }
    Label* _count() const { return count_; }
    Label* _empty() const { return empty_; }
    ScrollContainer* _side() const { return side_; }
    PanelContainer* _tray() const { return tray_; }
    HBoxContainer* split() const { return split_; }

    // The entry a cell carries (null for none).
    static const nlohmann::json& entry_of(const PCell* cell);
    // The side of the cells for a tray of this inner width: CELL off phones or while unknown;
    // on phones at least BAG_COLS columns of CELL_PHONE or more, filling the row with 1 px spare.
    static float cell_side(bool phone, float tray_w, float pad, float gap);

    bool phone() const;
    bool narrow() const { return size().x < NARROW_W; }

protected:
    void ready() override;
    void process(double dt) override;
    void size_changed() override;

private:
    game::HeroSession* hero() const;
    game::WinHost* hud() const;
    ItemArt art() const;

    void redraw(const game::HeroView& v);
    void redraw_now();
    void fit();
    float cell_size() const;
    nlohmann::json record_of(const nlohmann::json& entry) const;
    std::string slot_of(const nlohmann::json& record) const;
    void details(const nlohmann::json& entry);
    void more();
    void sheet_shut();
    void hover(PCell* cell, bool in);
    void hide_details();
    void release_cells();
    void card_home();
    void card_to_sheet();
    Task<void> run(nlohmann::json action);
    void set_busy(bool on);

    Tabs* tabs_ = nullptr;
    std::vector<std::string> tab_keys_;  // the category of each stack tab, as the tabs were built
    PCard* top_ = nullptr;
    Label* count_ = nullptr;
    GoldButton* best_ = nullptr;
    HBoxContainer* split_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    PanelContainer* tray_ = nullptr;
    FlowContainer* row_ = nullptr;
    ScrollContainer* side_ = nullptr;
    PCard* card_ = nullptr;
    Label* empty_ = nullptr;
    Sheet* sheet_ = nullptr;
    PTip* tip_ = nullptr;
    std::vector<PCell*> cells_;
    std::shared_ptr<ButtonGroup> group_ = std::make_shared<ButtonGroup>(true);
    bool fit_due_ = false;
};

}  // namespace olg::ui
