// Card: the details panel of one item, stack or venue offer on desktops and wide layouts — the
// picture cell, name, tier, slot and quality, power and weight, properties, recipe and sources,
// durability, description, costs, a quantity and price form with its proceeds line, and either
// its own equip buttons or the server's. It runs nothing itself: `act` hands the action to the
// owner, which marks the card busy meanwhile.
//
//   card->show_item(item, ItemArt::of(main->art), slot_label, Card::MODE_TILE);
//   card->act.connect(this, [this](const json& a) { card->busy(true); run(a); });
//
// Only the card fills the placeholders of server buttons: "$q" the quantity, "$p" the price
// field times the quantity, "$u" the unit price — in 64-bit whole numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/weak.h"
#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/spin_box.h"
#include "ui/parts/cell.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/item_art.h"

namespace olg::ui {

class Card : public PanelContainer {
public:
    static constexpr int MODE_ITEM = 0;
    static constexpr int MODE_STACK = 1;
    static constexpr int MODE_TILE = 2;

    explicit Card(std::string name = "Card");

    void show_item(const nlohmann::json& e, const ItemArt& art = {}, const std::string& slot_name = "",
                   int mode = MODE_ITEM);
    void busy(bool on);

    // The record last shown.
    const nlohmann::json& item() const { return item_; }

    // The action with "$q", "$p" and "$u" filled at the top level of its arguments.
    static nlohmann::json fill(const nlohmann::json& action, int64_t q, int64_t p, int64_t u);
    // The proceeds line of a form at these field values.
    static std::string proceeds(int64_t quantity, int64_t unit, const std::string& label, double fee);

    // Parts, for owners and tests.
    Cell* pic() const { return pic_; }
    Label* name_label() const { return name_; }
    Label* tier_label() const { return tier_; }
    Label* slot_label() const { return slot_; }
    Label* note_label() const { return note_; }
    HBoxContainer* power_row() const { return gz_; }
    Label* power_label() const { return power_; }
    GridContainer* props() const { return props_; }
    VBoxContainer* recipe() const { return recipe_; }
    Label* dur_label() const { return dur_; }
    Label* txt_label() const { return txt_; }
    VBoxContainer* costs() const { return cost_; }
    GridContainer* form() const { return form_; }
    VBoxContainer* acts() const { return acts_; }
    GoldButton* on_button() const { return on_; }
    GoldButton* off_button() const { return off_; }
    SpinBox* quantity_field() const { return qty_; }
    SpinBox* price_field() const { return price_; }
    Label* proceeds_label() const { return proceeds_; }

    Signal<const nlohmann::json&> act;

private:
    void add_need_row(VBoxContainer* column, const nlohmann::json& row, const ItemArt& art);
    void build_recipe(const nlohmann::json& e, const ItemArt& art);
    void build_costs(const nlohmann::json& e, const ItemArt& art);
    void build_form(const nlohmann::json& e);
    void build_buttons(const nlohmann::json& e);
    void write_proceeds();
    int64_t quantity() const;
    int64_t unit() const;
    void print_later();

    nlohmann::json item_;
    Cell* pic_ = nullptr;
    Label* name_ = nullptr;
    Label* tier_ = nullptr;
    Label* slot_ = nullptr;
    Label* note_ = nullptr;
    HBoxContainer* gz_ = nullptr;
    Label* power_ = nullptr;
    GridContainer* props_ = nullptr;
    VBoxContainer* recipe_ = nullptr;
    Label* dur_ = nullptr;
    Label* txt_ = nullptr;
    VBoxContainer* cost_ = nullptr;
    GridContainer* form_ = nullptr;
    VBoxContainer* acts_ = nullptr;
    GoldButton* on_ = nullptr;
    GoldButton* off_ = nullptr;

    SpinBox* qty_ = nullptr;
    SpinBox* price_ = nullptr;
    Label* proceeds_ = nullptr;
    int64_t fixed_unit_ = 0;
    std::string line_label_;
    double fee_ = 0.0;
    struct ServerButton {
        Weak<GoldButton> button;
        bool refused = false;  // the server's refusal text stands on it
    };
    std::vector<ServerButton> server_buttons_;
    uint64_t shows_ = 0;
};

}  // namespace olg::ui
