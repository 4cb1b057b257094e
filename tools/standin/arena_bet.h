// The bet of a finished challenge "как есть": the loser pays it, or all it has when it has less
// (gold never goes below 0), and the winner gets the payment less the house's 5 % fee.
//
//   const BetMove m = settle_bet(loser.gold, 100);   // {100, 95} when the loser has 100 or more
#pragma once

#include <algorithm>
#include <cstdint>

namespace olg::standin {

struct BetMove {
    int64_t paid = 0;  // taken from the loser
    int64_t won = 0;   // given to the winner
};

constexpr int kBetFeePercent = 5;

// A negative loser_gold is a bot's purse, which never runs dry.
constexpr BetMove settle_bet(const int64_t loser_gold, const int64_t bet) {
    const int64_t paid = std::max<int64_t>(0, loser_gold < 0 ? bet : std::min(bet, loser_gold));
    return {paid, paid - paid * kBetFeePercent / 100};
}

}  // namespace olg::standin
