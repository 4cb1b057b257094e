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
#include <string>
#include <vector>

#include "tools/standin/catalogue.h"
#include "tools/standin/hero_state.h"

namespace olg::standin {

struct FightFoe {
    int index = -1;  // monster index in the scene; -1 for a foe not on the map
    const MonsterKind* kind = nullptr;
    double x = 0;
    double y = 0;
    int64_t hp = 1;
    int64_t hp_max = 1;
    int64_t swing_from = 0;  // the current swing
    int64_t swing_at = 0;
    int swings = 0;
    bool heavy = false;
    bool dodged = false;
    int64_t stunned_until = 0;
};

struct FightSetup {
    std::string kind;   // "train", "field", "arena"
    std::string scene;  // "" for fights not shown on the map
    int64_t now = 0;
    bool auto_on = false;
};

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
    OpResult apply(const std::string& op, const Json& arg, HeroState& hero, const ItemBook& items, int64_t now);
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
    void end(const std::string& result, int64_t now) { finish(result, now); }

    // The outcome record "out", made by the owner once the fight has a result.
    bool needs_outcome() const { return !result_.empty() && outcome_.is_null(); }
    void set_outcome(Json outcome) { outcome_ = std::move(outcome); }
    int64_t dealt() const { return dealt_; }
    int64_t taken() const { return taken_; }

    static constexpr int64_t kWindupMs = 900;
    static constexpr int64_t kHitCdMs = 900;
    static constexpr int64_t kMaxFightMs = 180000;
    static constexpr int kEnergyPerHit = 20;

private:
    int64_t next_event() const;
    void run_event(int64_t t, HeroState& hero, const ItemBook& items);
    void foe_hit(FightFoe& foe, int64_t t);
    void schedule_swing(FightFoe& foe, int64_t from);
    void auto_act(int64_t t, HeroState& hero, const ItemBook& items);
    int64_t auto_time() const;
    OpResult strike(const std::string& slot, const Technique* technique, bool crown, const ItemBook& items,
                    int64_t t);
    OpResult drink(const std::string& key, HeroState& hero, const ItemBook& items, int64_t t);
    void dash(int64_t t);
    void log(int64_t t, const char* cls, std::string text);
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
    std::map<std::string, std::string> tech_;  // "p1" / "p2" -> technique, fixed for the fight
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
};

}  // namespace olg::standin
