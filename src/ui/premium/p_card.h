// PCard: the premium item card — the item's cell, name, tier and quality lines, power with the
// "better" mark, properties, durability and the wear buttons — in a full form (beside the tray,
// in a sheet) and a compact one (above the tray on phones, with "Подробнее" for the full card).
// It runs nothing itself: `act` hands the item's "on" or "off" action to the owner, which marks
// the card busy meanwhile.
//
//   card->show_item(item, art, "Доспех");          // the slot's readable name, full form only
//   card->act.connect(this, [this](const json& a) { card->busy(true); run(a); });
//
// A picture that arrives after the card moved on to another item is dropped.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/item_art.h"
#include "ui/premium/p_cell.h"

namespace olg::ui {

class PCard : public PanelContainer {
public:
    static constexpr float CELL_FULL = 96;
    static constexpr float CELL_COMPACT = 84;
    static constexpr std::string_view FIST = "ui/skin/fist.png";

    explicit PCard(bool is_compact = false, std::string name = "PCard");

    const bool compact;

    void show_item(const nlohmann::json& e, const ItemArt& art = {}, const std::string& slot_name = "");
    // Disables the wear buttons; "Подробнее" stays pressable.
    void busy(bool on);

    // The record last shown.
    const nlohmann::json& item() const { return item_; }

    Signal<const nlohmann::json&> act;
    Signal<> more;

    PCell* _cell() const { return cell_; }
    Label* _tier() const { return tier_; }
    Label* _qual() const { return qual_; }
    Label* _gz() const { return power_; }
    GoldButton* _on() const { return on_; }
    Label* name_label() const { return name_; }
    Label* better_label() const { return better_; }
    HBoxContainer* power_row() const { return power_row_; }
    GridContainer* props() const { return props_; }
    Label* dur_label() const { return dur_; }
    GoldButton* off_button() const { return off_; }
    GoldButton* more_button() const { return more_btn_; }

private:
    void emit_own(const char* key);

    nlohmann::json item_ = nlohmann::json::object();
    PCell* cell_ = nullptr;
    Label* name_ = nullptr;
    Label* tier_ = nullptr;
    Label* qual_ = nullptr;
    HBoxContainer* power_row_ = nullptr;
    Label* power_ = nullptr;
    Label* better_ = nullptr;
    GridContainer* props_ = nullptr;
    Label* dur_ = nullptr;
    GoldButton* on_ = nullptr;
    GoldButton* off_ = nullptr;
    GoldButton* more_btn_ = nullptr;
};

}  // namespace olg::ui
