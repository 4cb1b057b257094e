// ItemTip: the desktop hover tip of an item — its name in the tier's ink, the tier and quality
// line, the power with a comparison against the piece worn in the same slot, and the item's
// properties. It never catches the pointer; hiding it is the owner's.
//
//   tip->show_tip(item, worn_power);     // -1: nothing to compare with
//   tip->popup_at(pointer);
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"

namespace olg::ui {

class ItemTip : public PanelContainer {
public:
    explicit ItemTip(std::string name = "ItemTip");

    void show_tip(const nlohmann::json& e, int worn_power = -1);
    // Beside the pointer, inside the viewport, and shown.
    void popup_at(glm::vec2 point);
    // Where popup_at puts a tip of this size for the pointer in a viewport.
    static glm::vec2 place(glm::vec2 point, glm::vec2 tip_size, glm::vec2 viewport);
    // The comparison text of a power against a worn one ("" when there is none).
    static std::string compare(int power, int worn_power);

    Label* name_label() const { return name_; }
    Label* line_label() const { return line_; }
    Label* power_label() const { return power_; }
    Label* compare_label() const { return cmp_; }
    HBoxContainer* power_row() const { return power_row_; }
    GridContainer* props() const { return props_; }

private:
    Label* name_ = nullptr;
    Label* line_ = nullptr;
    HBoxContainer* power_row_ = nullptr;
    Label* power_ = nullptr;
    Label* cmp_ = nullptr;
    GridContainer* props_ = nullptr;
};

}  // namespace olg::ui
