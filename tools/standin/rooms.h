// The rooms of the world link: which hero's link is in which scene, where it stands, and the
// state of the scene's monsters and berry bushes, with the messages that tell the room about it
// ("room", "in", "out", "pos", "upd", "mon", "plant", "say").
//
//   Rooms rooms(catalogue, heroes, sink);
//   rooms.join(link, hero, "city", 32, 50, 0, 0, 0);   // "room" to the link, "in" to the others
//   rooms.move(link, 33, 50, 0);                        // "pos" to the others
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/standin/catalogue.h"
#include "tools/standin/hero_book.h"
#include "tools/standin/link_sink.h"

namespace olg::standin {

struct RoomMember {
    LinkId link = 0;
    std::string hero;
    std::string scene;
    double x = 0;
    double y = 0;
    double r = 0;
    int pk = 0;
    int rd = 0;
    int nc = 0;          // arena rank colour
    std::string nk;      // the line under the name
};

struct MonsterLive {
    double x = 0;
    double y = 0;
    double yaw = 0;
    int state = 0;       // 5 dead, 4 in a fight
    std::string with;    // the hero it fights
    int hp = 100;        // percent
    int64_t back_at = 0;  // when a dead monster comes back
    double gx = 0, gy = 0;  // where it wanders to
    int64_t rest_until = 0;
};

class Rooms {
public:
    Rooms(const Catalogue& catalogue, HeroBook& heroes, LinkSink& sink)
        : catalogue_(catalogue), heroes_(heroes), sink_(sink) {}

    void join(LinkId link, const HeroState& hero, const std::string& scene, double x, double y, double r, int pk,
              int rd);
    void leave(LinkId link);
    // Gone without a word: the room hears no "out" (a link that died unnoticed).
    void drop(LinkId link);
    // Moves the member without telling the room (bots tell it in "ps" batches).
    void place(LinkId link, double x, double y, double r);
    void set_rank(LinkId link, int nc, const std::string& nk);
    void move(LinkId link, double x, double y, double r);
    void say(LinkId link, const std::string& text);
    void set_pk(LinkId link, int pk);
    void set_ride(LinkId link, int rd, const HeroState& hero);
    // The hero's record changed (look, power): "upd" to the room.
    void update(const HeroState& hero);

    const RoomMember* member(LinkId link) const;
    const std::map<LinkId, RoomMember>& members() const { return members_; }
    std::vector<LinkId> links_of(const std::string& hero) const;
    // Where the hero stands by its link, or null when no link has joined it.
    const RoomMember* where(const std::string& hero) const;

    MonsterLive* monster(const std::string& scene, int index);
    void set_monster(const std::string& scene, int index, int state, const std::string& with, int hp, int64_t now);
    // A monster moved by its fight: the room hears it with the next batch.
    void follow_monster(const std::string& scene, int index, double x, double y, double yaw);
    bool plant_up(const std::string& scene, int index);
    void pick_plant(const std::string& scene, int index, int64_t now);
    // Respawns and regrowth that are due.
    void pulse(int64_t now);

    Json player_record(const HeroState& hero, const RoomMember* where) const;
    void broadcast(const std::string& scene, const Json& message, LinkId except);

    static constexpr int64_t kRegrowMs = 45000;
    static constexpr double kWanderR = 2.5;       // from home
    static constexpr double kWanderSpeed = 1.2;   // m/s
    static constexpr int64_t kMonBatchMs = 500;

    // Heroes that HeroBook does not hold (the bots); null for an unknown id.
    std::function<const HeroState*(const std::string&)> extra_heroes;
    // The scene's loot bags as a hero sees them, for its "room".
    std::function<Json(const std::string& hero, const std::string& scene)> bags;
    // The scene's running duels as [attacker, defender] pairs, for its "room".
    std::function<Json(const std::string& scene)> duels;
    // A hero entered a scene or left the world (its party's records name the scene).
    std::function<void(const std::string& hero)> moved;
    // Land monsters that are not busy wander near home (with bots about).
    bool wander = false;

private:
    struct SceneLive {
        std::vector<MonsterLive> monsters;
        std::vector<int64_t> plants;  // 0 up, else the time it bears again
        std::vector<int> followed;    // monsters moved by fights since the last batch
    };
    SceneLive& live(const std::string& scene);
    // Leaves without telling `moved` (a join tells it once, for the new scene).
    void part(LinkId link);
    Json monster_state(int index, const MonsterLive& m) const;
    Json plant_states(const SceneLive& s) const;
    void send(LinkId link, const Json& message);
    const HeroState* find_hero(const std::string& id) const;
    void wander_step(const std::string& scene, SceneLive& s, int64_t now);

    const Catalogue& catalogue_;
    HeroBook& heroes_;
    LinkSink& sink_;
    std::map<LinkId, RoomMember> members_;
    std::map<std::string, SceneLive> scenes_;
    int64_t wander_at_ = 0;
    int64_t batch_at_ = 0;
    uint32_t seed_ = 77;
};

}  // namespace olg::standin
