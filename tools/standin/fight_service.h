// Every hero's fight: the fight operations of POST /fight and "fo", the fight clock's pulse that
// plays due events, and the end of a fight with its rewards and the monsters' new states.
//
//   FightService fights(catalogue, actions, rooms, heroes);
//   const FightAnswer a = fights.op(hero, "on", "@0", now);   // a.view is the FightView or null
//   for (const std::string& id : fights.pulse(now)) ...       // heroes whose fight changed
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/standin/catalogue.h"
#include "tools/standin/fight.h"
#include "tools/standin/hero_actions.h"
#include "tools/standin/hero_book.h"
#include "tools/standin/rooms.h"

namespace olg::standin {

struct FightAnswer {
    int status = 200;
    std::string error;
    std::vector<std::string> toasts;
    Json view;  // null: no fight
};

class FightService {
public:
    FightService(const Catalogue& catalogue, const HeroActions& actions, Rooms& rooms, HeroBook& heroes)
        : catalogue_(catalogue), actions_(actions), rooms_(rooms), heroes_(heroes) {}

    FightAnswer op(HeroState& hero, const std::string& op, const Json& arg, int64_t now);
    std::vector<std::string> pulse(int64_t now);
    bool running(const std::string& hero) const;
    // The test control: a running duel against a stand-in foe beside the hero, replacing any
    // finished fight; false while a fight runs.
    bool duel(HeroState& hero, int64_t now);
    // The test control: ends the hero's running fight with "win", "lose" or "retreat"; false
    // when none runs.
    bool end(HeroState& hero, const std::string& result, int64_t now);
    Json view(const HeroState& hero, int64_t now) const;

    // A finished fight is forgotten this long after its end unless it was closed before.
    static constexpr int64_t kKeepFinishedMs = 60000;
    // How far from a monster a hero may engage it, by the position its link last sent; lenient,
    // since monsters are shown moving on the client between views.
    static constexpr double kEngageReach = 6.0;

private:
    FightAnswer start(HeroState& hero, const Json& arg, int64_t now);
    FightAnswer engage(HeroState& hero, const Json& arg, int64_t now);
    FightAnswer add(HeroState& hero, const Json& arg, int64_t now);
    // The monster index of an argument "@N", or -1.
    static int monster_arg(const Json& arg);
    // Checks that monster i of the hero's scene may join a fight; "" or an error code.
    std::string check_monster(const HeroState& hero, int index) const;
    FightFoe foe_of(const HeroState& hero, int index) const;
    void sync(const HeroState& hero, Fight& fight, int64_t now);
    void finish(HeroState& hero, Fight& fight, int64_t now);
    FightAnswer answer(const HeroState& hero, int64_t now) const;

    const Catalogue& catalogue_;
    const HeroActions& actions_;
    Rooms& rooms_;
    HeroBook& heroes_;
    std::map<std::string, Fight> fights_;  // by hero id
};

}  // namespace olg::standin
