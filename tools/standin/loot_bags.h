// The stand-in's loot bags: items given to a hero, or rolled for among the heroes who fought.
// Every hero gets its own view of a bag ("who": may vote; per item "can" take now, "my" vote,
// "left" ms of voting); votes ("lroll") end when all have voted or the time runs out ("lwin").
//
//   LootBags bags(host);
//   bags.drop("land:les", 30, 30, {{"tpl": "mech"}}, "h1", {"h1"}, 30000, now);   // "loot" to h1
//   bags.take("h1", bag, 0, now);   // "" or no_bag, not_yours, taken, far
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/standin/crowd_host.h"

namespace olg::standin {

class LootBags {
public:
    static constexpr double kReach = 3.0;

    explicit LootBags(CrowdHost& host) : host_(host) {}

    // A bag at (x, y): each item {"tpl", "roll": 1 to roll it}; plain items are the owner's.
    int64_t drop(const std::string& scene, double x, double y, const Json& items, const std::string& owner,
                 const std::vector<std::string>& voters, int64_t roll_ms, int64_t now);
    std::string take(const std::string& hero, int64_t bag, int64_t j, int64_t now);
    void vote(const std::string& hero, int64_t bag, int64_t j, int v, int64_t now);
    // Ends the rolls whose time ran out.
    void pulse(int64_t now);
    // The scene's bags as this hero sees them, for its "room".
    Json in_scene(const std::string& scene, const std::string& hero, int64_t now) const;

private:
    struct Item {
        std::string tpl;
        std::string nm;
        int tr = 1;
        bool roll = false;
        bool got = false;
        bool decided = false;         // a roll's voting is over
        std::string owner;            // who may take it; "" after an unwon roll: any voter
        int64_t until = 0;
        std::map<std::string, int> votes;
    };
    struct Bag {
        std::string scene;
        double x = 0, y = 0;
        std::string owner;
        std::vector<std::string> voters;
        std::vector<Item> items;
    };
    Json view(int64_t id, const Bag& b, const std::string& hero, int64_t now) const;
    void tell(int64_t id, const Bag& b, int64_t now);
    void decide(int64_t id, Bag& b, size_t j);

    CrowdHost& host_;
    std::map<int64_t, Bag> bags_;
    int64_t next_ = 1;
};

}  // namespace olg::standin
