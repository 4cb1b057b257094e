// The hero as the client sees it: the HeroView record of GET /hero/view, the hero's look
// (WearLook) for room records, its item records and its technique buttons.
//
//   const Json view = HeroView::build(hero, catalogue, now);
//   const Json look = HeroView::look(hero, catalogue.items());
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/standin/catalogue.h"
#include "tools/standin/hero_state.h"

namespace olg::standin {

class HeroView {
public:
    static Json build(const HeroState& hero, const Catalogue& catalogue, int64_t now);
    static Json look(const HeroState& hero, const ItemBook& items);
    static Json item_record(const HeroState& hero, const ItemInstance& item, const ItemBook& items,
                            const std::string& worn_slot);
    // The item's power block "gz" {g, t, tn, q, qn, r}.
    static Json power_block(const ItemTemplate& t, const ItemBook& items);
    // The technique buttons; ready_at holds each slot's fight-clock time when it is ready again.
    static Json buttons(const HeroState& hero, const ItemBook& items, const std::map<std::string, int64_t>& ready_at,
                        int64_t now, int energy);
    static Json goal_record(const HeroState& hero, const Catalogue& catalogue);
    static Json tutorial_record(const HeroState& hero, const Catalogue& catalogue);

    static constexpr int kCrownEnergy = 100;
    static constexpr int kDashMs = 4000;
    static constexpr int kPotionMs = 10000;
};

}  // namespace olg::standin
