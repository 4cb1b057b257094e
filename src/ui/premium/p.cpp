#include "ui/premium/p.h"

#include <algorithm>

namespace olg::ui {

namespace {

// Index 0..4 of a tier or quality already known to be above 0.
size_t slot(const int n) { return size_t(std::clamp(n, 1, 5) - 1); }

}  // namespace

Color P::tier_col(const int tier) { return tier <= 0 ? TIER_NONE : TIER_COL[slot(tier)]; }

std::string_view P::tier_roman(const int tier) { return tier <= 0 ? std::string_view() : TIER_ROMAN[slot(tier)]; }

std::string_view P::tier_name(const int tier) { return tier <= 0 ? std::string_view() : TIER_NAME[slot(tier)]; }

std::string_view P::quality_name(const int quality) {
    return quality <= 0 ? std::string_view() : QUALITY[slot(quality)];
}

}  // namespace olg::ui
