// One fight, run by the server on the fight clock: the hero against one or more foes.
//
// The fight is deterministic: foes swing on a fixed rhythm (every third swing heavy), the hero
// strikes with the crown strike, two techniques, a dash and the belt; auto-fight strikes by
// itself. Nothing happens between calls: advance(now) plays every event that is due.
//   Fight f(setup, foes);
//   f.apply("hit", nullptr, hero, items, now);   // OpResult{ok, error, toasts}
//   f.advance(now, hero, items);                 // true when anything happened
//   const Json v = f.view(hero, items, now);     // the FightView record
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/standin/catalogue.h"
#include "tools/standin/hero_state.h"

namespace olg::standin {

struct FightFoe {
    int index = -1;  // monster index in the scene; -1 for a foe not on the map
    const MonsterKind* kind = nullptr;
    std::shared_ptr<const MonsterKind> own_kind;  // a foe made for this fight (another hero)
    double x = 0;
    double y = 0;
    double hx = 0;  // home, for the leash
    double hy = 0;
    double fr = 1.0;  // size factor: rings and how near it comes
    int64_t start_hp = 0;  // above 0: starts with this much health
    int64_t hp = 1;
    int64_t hp_max = 1;
    int64_t swing_from = 0;  // the current swing
    int64_t swing_at = 0;
    int swings = 0;
    bool heavy = false;
    bool dodged = false;
    int64_t stunned_until = 0;
    std::string heavy_shape = "ring";  // the heavy strike's telegraph: "ring", "line" or "arc"
    double hdx = 0;  // its direction, towards where the hero stood at the wind-up
    double hdy = 1;
};

struct FightSetup {
    std::string kind;   // "train", "field", "arena", "duel"
    std::string scene;  // "" for fights not shown on the map
    int64_t now = 0;
    bool auto_on = false;
};

// How foes close in on the hero between two views. The view carries it as "chase", and the
// client moves foes by the same rule, so what it shows between views and what comes next agree.
struct ChaseRule {
    int64_t root_ms = 600;  // before a heavy hit the foe stands still
    double stop = 1.0;      // × the foe's size: how near it comes
    double run = 4.5;       // metres a second
    double leash = 14;      // from home
    double slack = 0.5;
    double dodge = 0.3;
    Json json() const;
};

// Moves the living foes on the map towards the hero for dt seconds at fight clock now, by the
// chase rule: rooted before a heavy hit, held on the leash, then pushed apart when closer than 0.9.
void chase_foes(std::vector<FightFoe>& foes, double hero_x, double hero_y, double dt, int64_t now,
                const ChaseRule& rule);

struct FightKill {
    int index;
    const MonsterKind* kind;
};

class Fight {
public:
    struct OpResult {
        int status = 200;
        std::string error;
        std::vector<std::string> toasts;
    };

    Fight(const FightSetup& setup, const HeroState& hero, const ItemBook& items);

    void add_foe(FightFoe foe, int64_t now);
    // aim: [x, y] for aimed techniques, else ignored.
    OpResult apply(const std::string& op, const Json& arg, HeroState& hero, const ItemBook& items, int64_t now,
                   const Json& aim = Json());
    // Where the hero stands now (its link's last position): foes chase it from the last call on.
    void hero_at(double x, double y, double r, int64_t now);
    bool advance(int64_t now, HeroState& hero, const ItemBook& items);
    Json view(const HeroState& hero, const ItemBook& items, int64_t now) const;

    const std::string& result() const { return result_; }
    bool running() const { return result_.empty(); }
    int64_t t0() const { return t0_; }
    int64_t ended_at() const { return ended_at_; }
    const std::string& kind() const { return kind_; }
    const std::string& scene() const { return scene_; }
    const std::vector<FightFoe>& foes() const { return foes_; }
    const std::vector<FightKill>& kills() const { return kills_; }
    int64_t hero_hp() const { return hp_; }
    bool has_foe(int index) const;
    // Ends a running fight now with this result (the test control's "fight_end").
    // line: a "sys" log line that says why.
    void end(const std::string& result, int64_t now, const std::string& line = "") {
        if (!line.empty()) log(now, "sys", line);
        finish(result, now);
    }

    // A duel against another hero: the fight also keeps the defender's side of the log, for its
    // view, in which the defender's strikes are the foe's swings (its auto-fight).
    void mirror_for(const std::string& attacker_name, int attacker_power);
    Json mirror_view(const HeroState& defender, const ItemBook& items, int64_t now, const std::string& res,
                     const Json& outcome) const;

    // The outcome record "out", made by the owner once the fight has a result.
    bool needs_outcome() const { return !result_.empty() && outcome_.is_null(); }
    void set_outcome(Json outcome) { outcome_ = std::move(outcome); }
    int64_t dealt() const { return dealt_; }
    int64_t taken() const { return taken_; }

    static constexpr int64_t kWindupMs = 900;
    static constexpr int64_t kHitCdMs = 900;
    static constexpr int64_t kMaxFightMs = 180000;
    static constexpr int kEnergyPerHit = 20;
    // Auto-fight left running this long on the fight clock without a player's op switches off ("ai").
    static constexpr int64_t kAutoIdleMs = 120000;
    static constexpr ChaseRule kChase{};

private:
    int64_t next_event() const;
    void run_event(int64_t t, HeroState& hero, const ItemBook& items);
    void foe_hit(FightFoe& foe, int64_t t);
    void schedule_swing(FightFoe& foe, int64_t from);
    void auto_act(int64_t t, HeroState& hero, const ItemBook& items);
    int64_t auto_time() const;
    OpResult strike(const std::string& slot, const Technique* technique, bool crown, const ItemBook& items,
                    int64_t t, const Json& aim = Json());
    OpResult drink(const std::string& key, HeroState& hero, const ItemBook& items, int64_t t);
    void dash(int64_t t);
    // The cooldown runs from the start; the strike lands at its end unless the hero moved away.
    void start_cast(const std::string& slot, const Technique& technique, int64_t t, const Json& aim);
    void land_cast(int64_t t, const ItemBook& items);
    void flash(const Technique& technique, int64_t t, const FightFoe* target, const Json& aim);
    void log(int64_t t, const char* cls, std::string text);
    void mirror(int64_t t, const char* cls, std::string text);
    void finish(const std::string& result, int64_t t);
    FightFoe* target();
    int64_t ready(const std::string& slot) const;

    std::string kind_;
    std::string scene_;
    int64_t t0_;
    std::string result_;
    int64_t ended_at_ = 0;
    bool auto_on_;
    int64_t hp_;
    int64_t hp_max_;
    int damage_;
    int energy_ = 0;
    int strikes_ = 0;
    std::vector<FightFoe> foes_;
    std::map<std::string, std::string> tech_;  // "p1" … "p4" -> technique, fixed for the fight
    std::map<std::string, int64_t> ready_at_;  // slot -> fight-clock ms
    Json log_ = Json::array();
    int64_t log_seq_ = 0;
    std::vector<FightKill> kills_;
    Json outcome_;
    int64_t dealt_ = 0;
    int64_t taken_ = 0;
    int64_t healed_ = 0;
    int crowns_ = 0;
    int techniques_ = 0;
    int energy_gained_ = 0;
    double hero_x_ = 0;
    double hero_y_ = 0;
    double hero_r_ = 0;
    int64_t chased_at_ = 0;
    int64_t touched_at_;  // the player's last op
    bool ai_off_ = false;  // auto-fight was switched off for want of a player's op
    Json sf_;  // the latest strike shape
    bool mirrored_ = false;
    std::string rival_;  // the attacker's name, in the defender's log
    int rival_power_ = 0;
    Json mirror_log_ = Json::array();
    int64_t mirror_seq_ = 0;
    struct Cast {
        std::string slot;
        std::string technique;
        int64_t from = 0;
        int64_t at = 0;
        double x = 0;
        double y = 0;
        double mv = 0;
        Json aim;
    };
    std::optional<Cast> cast_;  // the cast under way
};

}  // namespace olg::standin
