// Chips: a wrapping row of choice chips, one down at a time (venue filters, the hero-creation
// choices). Filling emits nothing; choosing another chip sets `current` and emits `changed`.
//
//   chips->set_items({{"all", "Все"}, {"weapon", "Оружие"}}, "all");
//   chips->changed.connect(this, [this](const std::string& key) { filter(key); });
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/button_group.h"
#include "engine/ui/flow_container.h"

namespace olg::ui {

class Chips : public FlowContainer {
public:
    using Item = std::pair<std::string, std::string>;  // key, label

    explicit Chips(std::string name = "Chips");

    std::string current;
    Signal<std::string> changed;

    void set_items(const std::vector<Item>& items, std::string cur);
    // [[key, label], ...] from a server record; keys may be numbers and are read as texts, other
    // entries are skipped.
    static std::vector<Item> items_from_json(const nlohmann::json& list);

    // The chips of the last fill, in order.
    std::vector<Button*> chips() const;

private:
    std::vector<Weak<Button>> chips_;
    std::shared_ptr<ButtonGroup> group_;
};

}  // namespace olg::ui
