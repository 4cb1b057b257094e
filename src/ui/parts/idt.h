// IDT: the display-tier rule, the one place that decides in which tier (1..5, or 0 for none) an
// item is drawn. The power block's tier wins over the record's own one; anything that is not a
// whole number from 1 to 5 (texts, fractions, 0, 7, missing keys) counts as no tier.
//
//   cell_tint = T::tier(IDT::of(item));      // of() gives 0 for an untiered item
#pragma once

#include <nlohmann/json.hpp>

namespace olg::ui {

class IDT {
public:
    IDT() = delete;

    static int of(const nlohmann::json& e);
    // The value as a tier: 1..5 for a whole number (integer or float without a fraction), else 0.
    static int valid(const nlohmann::json& v);
};

}  // namespace olg::ui
