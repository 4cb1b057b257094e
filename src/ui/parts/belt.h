// Belt: the hero's two consumable slots, food first, then potion — each a stack cell with the
// stack's name beside it. Pressing a slot's cell asks the owner to open the picker for it.
//
//   auto* belt = column->make_child<Belt>();
//   belt->set_belt(hero.view["belt"], ItemArt::of(main->art));
//   belt->pick.connect(this, [this](const std::string& slot) { open_picker(slot); });
#pragma once

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/parts/cell.h"
#include "ui/parts/item_art.h"

namespace olg::ui {

class Belt : public PanelContainer {
public:
    struct Slot {
        const char* key;
        const char* label;
    };
    static constexpr std::array<Slot, 2> SLOTS = {{{"food", "Еда"}, {"pot", "Зелье"}}};

    explicit Belt(std::string name = "Belt");

    // b is the hero view's "belt": "food" and "pot" each a stack record or nothing.
    void set_belt(const nlohmann::json& b, const ItemArt& art = {});

    Cell* cell(size_t i) const { return i < cells_.size() ? cells_[i] : nullptr; }
    Label* name_label(size_t i) const { return i < names_.size() ? names_[i] : nullptr; }

    Signal<const std::string&> pick;

private:
    std::array<Cell*, 2> cells_{};
    std::array<Label*, 2> names_{};
};

}  // namespace olg::ui
