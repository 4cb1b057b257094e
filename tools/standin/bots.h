// The stand-in's bot heroes: listed in their scene's room like real heroes (varied looks, some
// with a rank colour "nc" or a line "nk"), walking the mask at the catalogue's speed and sent to
// the room as "ps" batches by their short numbers, now and then saying something or sending an
// "upd"; on the lands they fight the monsters near them (state 4 with "hp", then 5).
//
//   Bots bots(catalogue, rooms, host);
//   bots.add(6, "city", now);     // b1..b6
//   bots.pulse(now);              // each server pulse
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "tools/standin/catalogue.h"
#include "tools/standin/crowd_host.h"
#include "tools/standin/rooms.h"

namespace olg::standin {

class Bots {
public:
    static constexpr int kFirstNumber = 1000;
    static constexpr int64_t kSayMs = 23000;
    static constexpr int64_t kUpdMs = 41000;
    static constexpr double kFightReach = 1.6;
    static constexpr double kSeekReach = 10.0;
    static constexpr int kHitPerSecond = 25;

    Bots(const Catalogue& catalogue, Rooms& rooms, CrowdHost& host);

    // n new bots in the scene; their ids.
    std::vector<std::string> add(int n, const std::string& scene, int64_t now);
    // "leave" (the room hears "out"), "stale" (stands still, stays listed), "drop" (gone without
    // "out"), "say" {"text"}. False when no bot has the id.
    bool act(const std::string& id, const std::string& what, const std::string& text);
    void pulse(int64_t now);

    HeroState* find(const std::string& id);
    const std::map<std::string, HeroState>& all() const { return heroes_; }
    bool any() const { return !bots_.empty(); }

private:
    struct Bot {
        LinkId link = 0;
        double gx = 0, gy = 0;  // walking towards
        bool stale = false;
        int64_t next_say = 0;
        int64_t next_upd = 0;
        int fighting = -1;      // the monster index it fights
        int64_t hit_at = 0;
        int hp = 100;           // the monster's, in percent
    };
    void goal(Bot& b, const RoomMember& at, const SceneData& scene);
    void walk(Bot& b, const RoomMember& at, const SceneData& scene, double dt, Json& moved, const HeroState& hero);
    void fight(const std::string& id, Bot& b, const RoomMember& at, const SceneData& scene, int64_t now);

    const Catalogue& catalogue_;
    Rooms& rooms_;
    CrowdHost& host_;
    double speed_ = 5.0;
    std::map<std::string, HeroState> heroes_;
    std::map<std::string, Bot> bots_;
    int made_ = 0;
    int64_t last_ = 0;
    Lcg rng_{2024};
};

}  // namespace olg::standin
