// The stand-in's venue screens: the VenueView of GET /venue/view for the six buildings ("shop",
// "forge", "market", "dungeons", "arena", "guild") and the four sections ("journal", "book",
// "news", "svod"), built from the hero's state at every request, so an action shows in the next
// view; and the venue actions of POST /act ("buyGo", "repairGo", "journalTakeGo").
//
//   VenueViews venues(catalogue, actions);
//   std::string error;
//   const Json v = venues.view(hero, "shop", Json{{"tab", "buy"}}, error);   // error "unknown_venue"
//   const ActResult r = venues.apply(hero, "buyGo", Json{"mech", 1});
#pragma once

#include <map>
#include <string>

#include "tools/standin/catalogue.h"
#include "tools/standin/hero_actions.h"
#include "tools/standin/hero_state.h"

namespace olg::standin {

class VenueViews {
public:
    // What the shop sells: an item or stack template and its price.
    struct Ware {
        const char* key;
        bool stack;
        int price;
    };
    static constexpr Ware WARES[] = {
        {"zlatomech", false, 200}, {"mech", false, 30}, {"dubina", false, 8}, {"shchit", false, 16},
        {"rubakha", false, 5},     {"shlem", false, 20}, {"zelye", true, 6},  {"khleb", true, 0},
    };
    static constexpr int DEAR = 100;        // from this price the buy asks first
    static constexpr int GUILD_COST = 100;  // the guild route "create" costs this
    static constexpr int JOURNAL_GOLD = 50;
    static constexpr int ARENA_POLL_S = 5;

    VenueViews(const Catalogue& catalogue, const HeroActions& actions) : catalogue_(catalogue), actions_(actions) {}

    // The view for the selection; null with error "unknown_venue" for another id.
    Json view(const HeroState& hero, const std::string& venue, const Json& sel, std::string& error) const;
    bool handles(const std::string& action) const;
    ActResult apply(HeroState& hero, const std::string& action, const Json& args);
    // The arena queue as the room message "rq" sets it.
    void queue(const std::string& hero, bool on) { state_[hero].queued = on; }

private:
    struct HeroVenue {
        bool reward_taken = false;
        bool queued = false;
    };

    Json shop(const HeroState& hero, const Json& sel) const;
    Json forge(const HeroState& hero) const;
    Json market(const HeroState& hero, const Json& sel) const;
    Json dungeons() const;
    Json arena(const HeroState& hero) const;
    Json guild(const HeroState& hero) const;
    Json journal(const HeroState& hero, const Json& sel) const;
    Json book(const HeroState& hero) const;
    Json news() const;
    Json svod(const Json& sel) const;
    Json ware_tile(const Ware& w) const;
    const HeroVenue& state(const std::string& hero) const;

    const Catalogue& catalogue_;
    const HeroActions& actions_;
    std::map<std::string, HeroVenue> state_;
};

}  // namespace olg::standin
