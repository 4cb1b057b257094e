// PTip: the premium hover tip of one item — its name in the tier's ink, the tier and quality
// lines, the power with a comparison against the piece worn in the same slot, and the item's
// properties. It is placed in viewport coordinates outside its parent's layout, drawn above the
// other widgets and never catches the pointer; hiding it is the owner's (set_visible(false)).
//
//   tip->show_tip(item, worn_power);     // -1: nothing to compare with
//   tip->popup_at(pointer);              // below right of the pointer, flipped and kept inside
//
// The helpers at the end are shared with PCard, so both widgets write an item the same way.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/parts/item_record.h"

namespace olg::ui {

class PTip : public PanelContainer {
public:
    static constexpr int DRAW_ORDER = 20;
    static constexpr float OFF = 18;  // from the pointer to the tip's corner

    explicit PTip(std::string name = "PTip");

    void show_tip(const nlohmann::json& e, int worn_g = -1);
    void popup_at(glm::vec2 point);
    // Where popup_at puts a tip of size s for the pointer p in a viewport of size v.
    static glm::vec2 place(glm::vec2 p, glm::vec2 s, glm::vec2 v);

    Label* _tier() const { return tier_; }
    Label* name_label() const { return name_; }
    Label* qual_label() const { return qual_; }
    Label* power_label() const { return power_; }
    Label* cmp_label() const { return cmp_; }
    HBoxContainer* power_row() const { return power_row_; }
    GridContainer* props() const { return props_; }

    // Shared with PCard.
    // The name's ink: the tier colour 20 % toward white, INK for tier 0.
    static Color name_ink(int tier);
    // "Тир IV · Королевское", "" for tier 0.
    static std::string tier_line(int tier);
    // "Качество: Добротное · рун: 1"; the rune part only above 0 runes.
    static std::string quality_line(const ItemPower& gz);
    // The property rows [label, value] of the record into a two-column grid, emptied first.
    static void fill_props(GridContainer* grid, const nlohmann::json& e);

protected:
    void process(double dt) override;

private:
    Label* name_ = nullptr;
    Label* tier_ = nullptr;
    Label* qual_ = nullptr;
    HBoxContainer* power_row_ = nullptr;
    Label* power_ = nullptr;
    Label* cmp_ = nullptr;
    GridContainer* props_ = nullptr;
    int shrinks_ = 0;  // frames left in which the size is reset, so a shorter text shrinks the tip
};

}  // namespace olg::ui
