// Every hero's fight: the fight operations of POST /fight and "fo", the fight clock's pulse that
// plays due events, and the end of a fight with its rewards and the monsters' new states.
//
//   FightService fights(catalogue, actions, rooms, heroes);
//   const FightAnswer a = fights.op(hero, "on", "@0", now);   // a.view is the FightView or null
//   for (const std::string& id : fights.pulse(now)) ...       // heroes whose fight changed
#pragma once

#include <functional>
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

    static FightAnswer refused(int status, std::string error) {
        FightAnswer a;
        a.status = status;
        a.error = std::move(error);
        return a;
    }
};

class FightService {
public:
    FightService(const Catalogue& catalogue, const HeroActions& actions, Rooms& rooms, HeroBook& heroes)
        : catalogue_(catalogue), actions_(actions), rooms_(rooms), heroes_(heroes) {}

    // aim: the op's aim point [x, y] (aimed techniques only), else null.
    FightAnswer op(HeroState& hero, const std::string& op, const Json& arg, int64_t now, const Json& aim = Json());
    std::vector<std::string> pulse(int64_t now);
    bool running(const std::string& hero) const;
    // The test control: a running duel against a stand-in foe beside the hero, replacing any
    // finished fight; false while a fight runs.
    bool duel(HeroState& hero, int64_t now, int foes = 1);
    // The test control: ends the hero's running fight with "win", "lose" or "retreat" (a duel's
    // defender too: the attacker gets the other side of it); false when none runs.
    bool end(HeroState& hero, const std::string& result, int64_t now);
    Json view(const HeroState& hero, int64_t now) const;

    // The test control's refusals: the hero's next n fight ops of that name are refused with the
    // error; the next n dashes (fight op or room message) are refused as cooling down for ms.
    void refuse(const std::string& hero, const std::string& op, const std::string& error, int n);
    void refuse_dash(const std::string& hero, int n, int64_t ms);
    // The refusal of a dash due now for the hero: its ms, or -1 when none is set.
    int64_t take_dash_refusal(const std::string& hero);
    void clear_refusals();

    // [attacker, defender] of every running duel between heroes in the scene.
    Json duels_in(const std::string& scene) const;
    // Whether two heroes are party mates; set by the owner (no hero is a mate without it).
    std::function<bool(const std::string&, const std::string&)> mates;
    // Sends a message to the hero's links; set by the owner.
    std::function<void(const std::string& hero, const Json& message)> tell;
    // ---- cave and raid instances ----
    // Whether monster i of the hero's scene, which is no land, may be fought there: "" or the
    // refusal code; without it only lands have fights. Set by the owner.
    std::function<std::string(const HeroState& hero, int index)> instance_fight;
    // Monster i of the scene fell in the hero's fight; set by the owner.
    std::function<void(const HeroState& hero, const std::string& scene, int index)> fell;
    // ----

    // ---- arena bouts (arena_bout.cpp) ----
    // A bout of an arena match, started by the server: a's fight against b with both at full
    // health; b defends it as in a duel when it is a hero with links (a bot's
    // side is the foe's swings). The scene hears "duel" with "rist" 1 and both views are pushed.
    // False while either of them fights.
    bool start_bout(HeroState& a, HeroState& b, bool b_defends, const std::string& scene, int64_t now);
    // Every fight's end, with the result of the hero whose fight it is; set by the owner.
    std::function<void(const std::string& hero, const std::string& result)> ended;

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
    // Tells the fight where the hero's link last stood, so its foes chase that point.
    void feed(const HeroState& hero, Fight& fight, int64_t now) const;
    // The error of a refusal switch due for this op, or "".
    std::string take_refusal(const std::string& hero, const std::string& op);

    struct Refusal {
        std::string op;
        std::string error;
        int left = 0;
    };
    struct DashRefusal {
        int left = 0;
        int64_t ms = 0;
    };
    std::map<std::string, std::vector<Refusal>> refusals_;  // by hero id
    std::map<std::string, DashRefusal> dash_refusals_;

    const Catalogue& catalogue_;
    const HeroActions& actions_;
    Rooms& rooms_;
    HeroBook& heroes_;
    std::map<std::string, Fight> fights_;  // by hero id

    // A duel between heroes runs as the attacker's fight; the defender sees its mirror, its own
    // side played by auto-fight. Kept by the defender's id.
    struct Duel {
        std::string attacker;
        int64_t t0 = 0;
        std::string res;  // the defender's result once over
        Json outcome;     // the defender's "out"
        bool rist = false;  // an arena bout: no "duelr", the bag is not at stake
        bool defends = true;  // false for a bot: no view or result of its own, only the room's "duel"
    };
    std::map<std::string, Duel> duels_;
    FightAnswer start_duel(HeroState& attacker, const std::string& id, int64_t now);
    // The duel's fight against the defender standing at (x, y); the defender's side is kept
    // for its view when `defends`.
    void begin_duel(HeroState& attacker, const HeroState& defender, const std::string& scene, double x, double y,
                    bool defends, bool rist, int64_t now);
    // The duel this hero defends while the attacker's fight is still that duel; else null.
    Duel* defending(const std::string& hero);
    const Duel* defending(const std::string& hero) const;
    // The defender of the attacker's duel, or "".
    std::string defender_of(const std::string& attacker) const;
    FightAnswer defend(HeroState& hero, Duel& duel, const std::string& op, int64_t now);
    void end_duel(const std::string& defender, Duel& duel, const Fight& fight, int64_t now);
    void push_view(const std::string& hero, int64_t now);
    // The part of the hero view a finished fight hands back ("hv").
    Json hero_patch(const HeroState& hero, int64_t now) const;
};

}  // namespace olg::standin
