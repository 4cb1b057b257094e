// The hero actions of POST /act that change only the hero: wearing, taking off, putting on the
// best, selling, the belt, technique choice, venue doors, the tutorial and the online pulse;
// plus the goal and tutorial progress that fights and gathering report.
//
//   HeroActions actions(catalogue);
//   const ActResult r = actions.apply(hero, "equipGo", Json{uid}, false);  // r.error "" on success
#pragma once

#include <string>
#include <vector>

#include "tools/standin/catalogue.h"
#include "tools/standin/hero_state.h"

namespace olg::standin {

struct ActResult {
    int status = 200;
    std::string error;
    std::vector<std::string> toasts;
};

class HeroActions {
public:
    explicit HeroActions(const Catalogue& catalogue) : catalogue_(catalogue) {}

    bool handles(const std::string& action) const;
    ActResult apply(HeroState& hero, const std::string& action, const Json& args, bool in_fight) const;

    // Goal progress by what happened ("plant", a monster kind, a door id); toasts for a reward.
    std::vector<std::string> progress(HeroState& hero, const std::string& what, int amount) const;
    // A tutorial step waiting for this event ("weapon", "train") moves on.
    std::vector<std::string> tutorial_event(HeroState& hero, const std::string& event) const;
    // Puts a new item in the bag; false when the bag is full.
    bool give_item(HeroState& hero, const std::string& tpl) const;
    void add_stack(HeroState& hero, const std::string& key, int64_t count) const;

private:
    ActResult wear(HeroState& hero, const std::string& uid) const;
    ActResult take_off(HeroState& hero, const std::string& slot) const;
    ActResult wear_best(HeroState& hero) const;
    ActResult sell(HeroState& hero, const std::string& uid) const;
    ActResult pick_belt(HeroState& hero, const std::string& place, const std::string& key) const;
    ActResult pick_technique(HeroState& hero, const std::string& place, const std::string& set,
                             const std::string& id) const;
    ActResult tutorial_next(HeroState& hero) const;
    std::vector<std::string> advance_tutorial(HeroState& hero) const;
    // What must come off when this item goes on (the slot's piece, and the other hand's).
    std::vector<std::string> displaced_slots(const HeroState& hero, const ItemTemplate& item) const;

    const Catalogue& catalogue_;
};

}  // namespace olg::standin
