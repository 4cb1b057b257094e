// The fight rules of the map between fights: the idle dash with its cooldown, and land monsters
// that come for a hero who walks near them (aggro, off unless a test sets its radius).
//
//   MapFight map(catalogue, rooms, fights);
//   const Json err = map.dash("h1", now);           // null: taken; else the "err" to send back
//   for (const auto& [hero, i] : map.touches(now))  // "touch" {"i"} to each hero
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/standin/catalogue.h"
#include "tools/standin/fight_service.h"
#include "tools/standin/hero_view.h"
#include "tools/standin/rooms.h"

namespace olg::standin {

class MapFight {
public:
    MapFight(const Catalogue& catalogue, Rooms& rooms, FightService& fights)
        : catalogue_(catalogue), rooms_(rooms), fights_(fights) {}

    Json dash(const std::string& hero, int64_t now);
    // The (hero, monster index) pairs where an idle land monster stands within the aggro radius
    // of a hero out of fights; a pair comes again only after kTouchAgainMs.
    std::vector<std::pair<std::string, int>> touches(int64_t now);
    // 0 switches aggro off.
    void set_aggro(double r) { aggro_ = r; }
    void reset();

    // The idle ring's dash cools down for its button's 4 s; the server allows a little less, so a
    // press the client's own cooldown lets through is not refused for the link's delay.
    static constexpr int64_t kDashCdMs = HeroView::kDashMs - 250;
    static constexpr int64_t kTouchAgainMs = 3000;

private:
    const Catalogue& catalogue_;
    Rooms& rooms_;
    FightService& fights_;
    std::map<std::string, int64_t> dash_ready_;  // hero -> fight-clock ms
    std::map<std::pair<std::string, int>, int64_t> touched_;
    double aggro_ = 0;
};

}  // namespace olg::standin
