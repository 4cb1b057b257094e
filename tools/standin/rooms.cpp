/*
 * Keeps who stands in which scene and what state its monsters and plants are in, and sends the
 * room a message when that changes. Members are keyed by link, so one hero may appear under
 * several links. Calls from outside change a member or a monster and usually broadcast at once;
 * pulse does the timed work of respawns, regrowth, wandering and batched fight moves. Scene state
 * is made on first use by live and then kept, so pulse walks the scenes that have been asked for,
 * with or without members in them.
 */
#include "tools/standin/rooms.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/standin/hero_view.h"

namespace olg::standin {

void Rooms::send(LinkId link, const Json& message) { sink_.send(link, message.dump()); }

// The message is turned into text once and shared by the receivers. Callers here pass 0 as except
// when the whole room, sender included, should hear it.
void Rooms::broadcast(const std::string& scene, const Json& message, LinkId except) {
    const std::string text = message.dump();
    for (const auto& [link, m] : members_) {
        if (m.scene == scene && link != except) sink_.send(link, text);
    }
}

// An id the catalogue does not know gets an entry with no monsters or plants, and that entry is
// kept too. References into the map stay valid when other scenes are added, which callers rely on.
Rooms::SceneLive& Rooms::live(const std::string& scene) {
    const auto it = scenes_.find(scene);
    if (it != scenes_.end()) return it->second;
    SceneLive s;
    if (const SceneData* data = catalogue_.scene(scene)) {
        // The values are positional and follow MonsterLive's fields: the spot is both the position
        // and the first wander goal, so a fresh monster counts as arrived and picks a new goal.
        for (const MonsterSpot& spot : data->monsters) s.monsters.push_back({spot.x, spot.y, 0, 0, "", 100, 0, spot.x, spot.y, 0});
        s.plants.assign(data->plants.size(), 0);
    }
    return scenes_[scene] = std::move(s);
}

// An array without names, so the order of the values is the message format. The index is the
// monster's position in the scene's list.
Json Rooms::monster_state(int index, const MonsterLive& m) const {
    return Json{index, m.x, m.y, m.yaw, m.state, m.with, m.hp};
}

// Stored times are turned round for the room: 0, a plant that is up, is sent as 1, and a waiting
// one as 0.
Json Rooms::plant_states(const SceneLive& s) const {
    Json out = Json::array();
    for (const int64_t back : s.plants) out.push_back(back == 0 ? 1 : 0);
    return out;
}

// With a member, position and flags come from its link; with null, the hero's own stored position
// is used and the flags are zero or empty.
Json Rooms::player_record(const HeroState& hero, const RoomMember* where) const {
    const ItemBook& items = catalogue_.items();
    return Json{{"id", hero.id},
                {"n", hero.number},
                {"name", hero.name},
                {"x", where ? where->x : hero.x},
                {"y", where ? where->y : hero.y},
                {"r", where ? where->r : hero.r},
                {"w", HeroView::look(hero, items)},
                {"pk", where ? where->pk : 0},
                {"nc", where ? where->nc : 0},
                {"nk", where ? where->nk : ""},
                {"rd", where ? where->rd : 0},
                {"gz", hero.power(items)}};
}

// Puts the link into a scene, leaving its former one first. The new member starts with no rank, so
// set_rank has to follow a join, not come before it.
void Rooms::join(LinkId link, const HeroState& hero, const std::string& scene, double x, double y, double r,
                 int pk, int rd) {
    // Uses part rather than leave, so that moved is told once, after the link is in its new scene.
    part(link);
    RoomMember m{link, hero.id, scene, x, y, r, pk != 0 ? 1 : 0, rd != 0 ? 1 : 0};
    members_[link] = m;
    SceneLive& s = live(scene);

    Json who = Json::array();
    // The link is already in members_, so the joining hero finds itself in "who" as well. Members
    // whose hero cannot be found are passed over.
    for (const auto& [other_link, other] : members_) {
        if (other.scene != scene) continue;
        if (const HeroState* h = find_hero(other.hero)) who.push_back(player_record(*h, &other));
    }
    Json mon = Json::array();
    for (size_t i = 0; i < s.monsters.size(); ++i) mon.push_back(monster_state(static_cast<int>(i), s.monsters[i]));
    send(link, Json{{"t", "room"},
                    {"scene", scene},
                    {"me", hero.id},
                    {"who", who},
                    {"mon", mon},
                    {"plant", plant_states(s)},
                    {"loot", bags ? bags(hero.id, scene) : Json::array()},
                    {"duels", duels ? duels(scene) : Json::array()}});
    broadcast(scene, Json{{"t", "in"}, {"p", player_record(hero, &members_[link])}}, link);
    if (moved) moved(hero.id);
}

// HeroBook is asked first, so its hero wins if both sources know the id.
const HeroState* Rooms::find_hero(const std::string& id) const {
    if (const HeroState* h = heroes_.find(id)) return h;
    return extra_heroes ? extra_heroes(id) : nullptr;
}

void Rooms::drop(LinkId link) { members_.erase(link); }

void Rooms::place(LinkId link, double x, double y, double r) {
    const auto it = members_.find(link);
    if (it == members_.end()) return;
    it->second.x = x;
    it->second.y = y;
    it->second.r = r;
}

// Tells nobody by itself; the rank goes out with the next player_record built for this link.
void Rooms::set_rank(LinkId link, int nc, const std::string& nk) {
    const auto it = members_.find(link);
    if (it == members_.end()) return;
    it->second.nc = nc;
    it->second.nk = nk;
}

void Rooms::leave(LinkId link) {
    const auto it = members_.find(link);
    if (it == members_.end()) return;
    // Copied because part erases the member, while moved still needs the hero's id afterwards.
    const std::string hero = it->second.hero;
    part(link);
    if (moved) moved(hero);
}

void Rooms::part(LinkId link) {
    const auto it = members_.find(link);
    if (it == members_.end()) return;
    // A copy, since the erase below destroys the entry. Erasing before the search keeps this link
    // from being taken for another one of the same hero.
    const RoomMember m = it->second;
    members_.erase(it);
    // Another link of the same hero may still stand in that scene.
    for (const auto& [other_link, other] : members_) {
        if (other.hero == m.hero && other.scene == m.scene) return;
    }
    broadcast(m.scene, Json{{"t", "out"}, {"id", m.hero}}, link);
}

// The room gets the new position, but the mover does not get its own back.
void Rooms::move(LinkId link, double x, double y, double r) {
    const auto it = members_.find(link);
    if (it == members_.end()) return;
    RoomMember& m = it->second;
    m.x = x;
    m.y = y;
    m.r = r;
    broadcast(m.scene, Json{{"t", "pos"}, {"id", m.hero}, {"x", x}, {"y", y}, {"r", r}}, link);
}

// Unlike a move, the speaker hears the line too.
void Rooms::say(LinkId link, const std::string& text) {
    const auto it = members_.find(link);
    if (it == members_.end()) return;
    broadcast(it->second.scene, Json{{"t", "say"}, {"id", it->second.hero}, {"text", text}}, 0);
}

void Rooms::set_pk(LinkId link, int pk) {
    const auto it = members_.find(link);
    if (it == members_.end()) return;
    it->second.pk = pk != 0 ? 1 : 0;
    if (const HeroState* h = find_hero(it->second.hero)) update(*h);
}

void Rooms::set_ride(LinkId link, int rd, const HeroState& hero) {
    const auto it = members_.find(link);
    if (it == members_.end()) return;
    it->second.rd = rd != 0 ? 1 : 0;
    update(hero);
}

// Takes the hero's first member in link order for position and flags and sends one "upd", so
// several links do not cause repeats. A hero without a link causes no message.
void Rooms::update(const HeroState& hero) {
    for (const auto& [link, m] : members_) {
        if (m.hero != hero.id) continue;
        broadcast(m.scene, Json{{"t", "upd"}, {"p", player_record(hero, &m)}}, 0);
        return;
    }
}

// The pointer is into members_ and lasts until that link parts, drops or joins again.
const RoomMember* Rooms::member(LinkId link) const {
    const auto it = members_.find(link);
    return it == members_.end() ? nullptr : &it->second;
}

std::vector<LinkId> Rooms::links_of(const std::string& hero) const {
    std::vector<LinkId> out;
    for (const auto& [link, m] : members_) {
        if (m.hero == hero) out.push_back(link);
    }
    return out;
}

const RoomMember* Rooms::where(const std::string& hero) const {
    for (const auto& [link, m] : members_) {
        if (m.hero == hero) return &m;
    }
    return nullptr;
}

// Null for an index out of range. The list is not resized after live fills it, so the pointer
// stays good while the scene is kept.
MonsterLive* Rooms::monster(const std::string& scene, int index) {
    SceneLive& s = live(scene);
    if (index < 0 || index >= static_cast<int>(s.monsters.size())) return nullptr;
    return &s.monsters[static_cast<size_t>(index)];
}

void Rooms::set_monster(const std::string& scene, int index, int state, const std::string& with, int hp,
                        int64_t now) {
    MonsterLive* m = monster(scene, index);
    if (!m) return;
    // Repeating the same state sends nothing and leaves the respawn time of a fallen monster where
    // it was.
    if (m->state == state && m->with == with && m->hp == hp) return;
    m->state = state;
    m->with = with;
    m->hp = hp;
    if (state == 5) {
        const SceneData* data = catalogue_.scene(scene);
        // The index fits this list as well, because live made one monster for each catalogue spot.
        // Without a kind the respawn takes 30 seconds.
        const MonsterKind* kind = data ? data->monsters[static_cast<size_t>(index)].kind : nullptr;
        m->back_at = now + (kind ? kind->respawn_ms : 30000);
        // A cave run's or a raid's fallen stay down: the seal and the raid's end count on them.
        if (data && data->instance()) m->back_at = std::numeric_limits<int64_t>::max();
    }
    broadcast(scene, Json{{"t", "mon"}, {"m", Json::array({monster_state(index, *m)})}}, 0);
}

void Rooms::follow_monster(const std::string& scene, int index, double x, double y, double yaw) {
    MonsterLive* m = monster(scene, index);
    // Moves under 0.05 are dropped before anything is stored, so small ones add up against the
    // last accepted position.
    if (!m || std::hypot(m->x - x, m->y - y) < 0.05) return;
    m->x = x;
    m->y = y;
    m->yaw = yaw;
    // Wandering would walk it back to its old goal at once.
    m->gx = x;
    m->gy = y;
    auto& followed = live(scene).followed;
    // Listed once however often it moves; the batch in pulse reads the position at that time, so
    // the room gets the latest one.
    if (std::find(followed.begin(), followed.end(), index) == followed.end()) followed.push_back(index);
}

bool Rooms::plant_up(const std::string& scene, int index) {
    SceneLive& s = live(scene);
    return index >= 0 && index < static_cast<int>(s.plants.size()) && s.plants[static_cast<size_t>(index)] == 0;
}

void Rooms::pick_plant(const std::string& scene, int index, int64_t now) {
    SceneLive& s = live(scene);
    if (index < 0 || index >= static_cast<int>(s.plants.size())) return;
    // Picking again before the regrowth restarts the 45 seconds; plant_up is the check to make
    // first.
    s.plants[static_cast<size_t>(index)] = now + kRegrowMs;
    broadcast(scene, Json{{"t", "plant"}, {"p", plant_states(s)}}, 0);
}

// Each monster that is not busy walks to a point near home, rests, and picks another; the room
// hears the moved ones in one "mon" every half second.
void Rooms::wander_step(const std::string& scene, SceneLive& s, int64_t now) {
    const SceneData* data = catalogue_.scene(scene);
    if (!data || !data->land) return;
    // Capped at half a second, so a late pulse, or the first one with wander_at_ still 0, moves a
    // monster by 0.6 at most instead of making it jump.
    const double dt = std::clamp(static_cast<double>(now - wander_at_) / 1000.0, 0.0, 0.5);
    const bool batch = now - batch_at_ >= kMonBatchMs;
    Json moved = Json::array();
    for (size_t i = 0; i < s.monsters.size() && i < data->monsters.size(); ++i) {
        MonsterLive& m = s.monsters[i];
        const MonsterSpot& home = data->monsters[i];
        // State 0 is the idle one; fighting, fallen, dummy and resting monsters stay where they
        // are.
        if (m.state != 0 || (home.kind && home.kind->dummy) || now < m.rest_until) continue;
        const double dx = m.gx - m.x, dy = m.gy - m.y, d = std::hypot(dx, dy);
        if (d < 0.05) {
            // A small generator on wrapping 32-bit arithmetic, so the walks repeat from run to run
            // given the same pulses. From seed 77 the next value is 3366307586: angle 5.603,
            // distance 0.224 * 2.5 = 0.56, and below a rest of 1500 + 1586 = 3086 ms.
            seed_ = seed_ * 1103515245u + 12345u;
            const double a = (seed_ >> 8) % 6283 / 1000.0, r = ((seed_ >> 4) % 1000) / 1000.0 * kWanderR;
            const double gx = home.x + std::sin(a) * r, gy = home.y + std::cos(a) * r;
            // When the point is not walkable the old goal stays, so the monster rests where it is
            // and draws again afterwards.
            if (data->walkable(gx, gy)) {
                m.gx = gx;
                m.gy = gy;
            }
            m.rest_until = now + 1500 + static_cast<int64_t>(seed_ % 2000);
            continue;
        }
        // Never longer than the way left, so the goal is not overshot. Here d is at least 0.05,
        // which keeps the divisions below from dividing by zero.
        const double step = std::min(d, kWanderSpeed * dt);
        m.x += dx / d * step;
        m.y += dy / d * step;
        // dx comes first, so yaw 0 looks along +y, matching the sine for x and cosine for y above.
        m.yaw = std::atan2(dx, dy);
        if (batch) moved.push_back(monster_state(static_cast<int>(i), m));
    }
    if (!moved.empty()) broadcast(scene, Json{{"t", "mon"}, {"m", moved}}, 0);
}

void Rooms::pulse(int64_t now) {
    const bool batch = now - batch_at_ >= kMonBatchMs;
    for (auto& [scene, s] : scenes_) {
        if (wander) wander_step(scene, s, now);
        Json back = Json::array();
        for (size_t i = 0; i < s.monsters.size(); ++i) {
            MonsterLive& m = s.monsters[i];
            // Instance monsters carry the largest int64 as back_at and so do not become due. The
            // position is not reset: a monster rises where it last stood.
            if (m.state == 5 && m.back_at <= now) {
                m.state = 0;
                m.with.clear();
                m.hp = 100;
                back.push_back(monster_state(static_cast<int>(i), m));
            }
        }
        if (!back.empty()) broadcast(scene, Json{{"t", "mon"}, {"m", back}}, 0);
        if (batch && !s.followed.empty()) {
            Json moved = Json::array();
            for (const int i : s.followed) moved.push_back(monster_state(i, s.monsters[static_cast<size_t>(i)]));
            s.followed.clear();
            broadcast(scene, Json{{"t", "mon"}, {"m", moved}}, 0);
        }
        bool regrown = false;
        for (int64_t& at : s.plants) {
            if (at != 0 && at <= now) {
                at = 0;
                regrown = true;
            }
        }
        if (regrown) broadcast(scene, Json{{"t", "plant"}, {"p", plant_states(s)}}, 0);
    }
    // Both times are set after the loop, so one pulse gives the same step and batch decision to
    // every scene; setting them inside would leave the later scenes without movement or batches.
    wander_at_ = now;
    if (batch) batch_at_ = now;
}

}  // namespace olg::standin
