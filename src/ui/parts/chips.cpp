/*
 * Turns key/label pairs into a row of toggle buttons and keeps `current` in step with the player's
 * choice. A server list first goes through items_from_json; set_items then swaps the old chips for
 * new ones under one shared group. A press updates `current` before `changed` goes out, so
 * listeners already see the new key.
 */
#include "ui/parts/chips.h"

#include "engine/ui/button.h"
#include "engine/ui/button_group.h"
#include "ui/parts/fx.h"
#include "ui/t.h"

namespace olg::ui {
namespace {

std::string key_text(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) return v.dump();
    return "";
}

}  // namespace

Chips::Chips(std::string name) : FlowContainer(std::move(name)) { set_mouse_filter(MouseFilter::pass); }

std::vector<Chips::Item> Chips::items_from_json(const nlohmann::json& list) {
    std::vector<Item> items;
    if (!list.is_array()) return items;
    for (const auto& pair : list) {
        // The size test comes before pair[0] is read. [7, "Axe"] gives {"7", "Axe"}, while ["all"]
        // and [null, "Axe"] are skipped.
        if (!pair.is_array() || pair.size() < 2 || (!pair[0].is_string() && !pair[0].is_number())) continue;
        items.emplace_back(key_text(pair[0]), pair[1].is_string() ? pair[1].get<std::string>() : key_text(pair[1]));
    }
    return items;
}

void Chips::set_items(const std::vector<Item>& items, std::string cur) {
    // A chip may be refilling the row from inside its own press: the old ones go at the frame's end.
    for (const auto& w : chips_)
        if (Button* old = w.get()) {
            old->hide();
            old->queue_free();
        }
    chips_.clear();
    current = std::move(cur);
    // A new group keeps the old chips, still alive until the frame's end, apart from the new ones.
    group_ = std::make_shared<ButtonGroup>();
    for (const auto& [key, label] : items) {
        auto* chip = make_child<Button>(label, "Chip");
        chip->set_theme_type_variation("Chip");
        chip->set_toggle_mode(true);
        chip->set_button_group(group_);
        chip->set_focus_mode(FocusMode::keep);
        chip->set_custom_minimum_size({0.0f, T::CHIP_H});
        // A `cur` that matches no key leaves every chip up, yet `current` still holds it.
        chip->set_pressed_no_signal(key == current);
        chip->button_down.connect(chip, [chip] { Fx::press(chip); });
        // The key is captured by copy because `items` belongs to the caller and may be gone by the
        // time of a press.
        chip->pressed.connect(this, [this, k = key] {
            if (k == current) return;
            current = k;
            changed.emit(k);
        });
        chips_.emplace_back(chip);
    }
}

std::vector<Button*> Chips::chips() const {
    std::vector<Button*> out;
    for (const auto& w : chips_)
        if (Button* b = w.get()) out.push_back(b);
    return out;
}

}  // namespace olg::ui
