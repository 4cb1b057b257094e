/*
 * Simulates heroes that have no client behind them. A bot has a HeroState in heroes_ and its
 * walking and fighting state in bots_, both under the same id, and it takes part in the rooms
 * through a negative link. add() fills both maps and joins the room, pulse() then moves the bots
 * on, and act() with "leave" or "drop" erases both entries. Within a pulse the fight step runs
 * before the walk step, because it decides whether the bot walks and where to. New positions are
 * gathered by scene and broadcast as one batch per scene at the end.
 */
#include "tools/standin/bots.h"

#include <algorithm>
#include <cmath>

namespace olg::standin {
namespace {

struct Kind {
    const char* name;
    const char* bd;
    const char* hr;
    int nc;
    const char* nk;
};
constexpr Kind kKinds[] = {
    {"Бажен", "human_m", "", 0, ""},          {"Велислава", "fox_f", "", 1, ""},
    {"Горазд", "tusk_m", "", 0, "Страж ворот"}, {"Дарёна", "cat_f", "", 2, ""},
    {"Ёрш", "stub_m", "", 0, ""},             {"Жива", "human_f", "", 3, "Чемпион"},
    {"Зорян", "coon_m", "", 0, ""},           {"Искра", "fox_m", "", 0, ""},
};
constexpr const char* kSayings[] = {"Всем доброго дня!", "Кто в лес за ягодой?", "Продам меч, недорого",
                                    "Ищу группу в пещеру"};
constexpr double kPi = 3.14159265358979;

}  // namespace

Bots::Bots(const Catalogue& catalogue, Rooms& rooms, CrowdHost& host) : catalogue_(catalogue), rooms_(rooms), host_(host) {
    speed_ = jreal(catalogue.client_json(false), "speed", 5.0);
}

// The pointer leads into heroes_ and stays valid while other bots come and go, until act() erases
// this one.
HeroState* Bots::find(const std::string& id) {
    const auto it = heroes_.find(id);
    return it == heroes_.end() ? nullptr : &it->second;
}

// An unknown scene gives an empty list and makes nothing. made_ keeps counting across calls and
// removals, so an id is not used twice.
std::vector<std::string> Bots::add(int n, const std::string& scene, int64_t now) {
    std::vector<std::string> ids;
    const SceneData* data = catalogue_.scene(scene);
    if (!data) return ids;
    for (int k = 0; k < n; ++k) {
        const int i = ++made_;
        const Kind& kind = kKinds[static_cast<size_t>(i - 1) % std::size(kKinds)];
        HeroState h;
        h.id = "b" + std::to_string(i);
        h.number = kFirstNumber + i;
        // The looks repeat after eight bots, so later names carry the number: bot 9 takes the
        // first look again and is called "Бажен9".
        h.name = i <= static_cast<int>(std::size(kKinds)) ? kind.name : kind.name + std::to_string(i);
        h.bd = kind.bd;
        h.hr = kind.hr;
        h.scene = scene;
        // Spread round the spawn, on walkable ground.
        double x = data->spawn[0], y = data->spawn[1];
        // Each try picks a point 2 to 8 away from the spawn. If all 40 fail, the bot stands on the
        // spawn itself.
        for (int tries = 0; tries < 40; ++tries) {
            const double a = rng_.next() * 2 * kPi, d = 2.0 + rng_.next() * 6.0;
            if (data->walkable(x + std::sin(a) * d, y + std::cos(a) * d)) {
                x += std::sin(a) * d;
                y += std::cos(a) * d;
                break;
            }
        }
        h.x = x;
        h.y = y;
        const HeroState& kept = heroes_[h.id] = std::move(h);
        Bot b;
        // Negative links, -1 for "b1", give each bot a link of its own built from its number.
        b.link = -i;
        // The goal is the bot's own place, so its first walk step finds it reached and picks a
        // real one.
        b.gx = x;
        b.gy = y;
        // The share that grows with i staggers the bots, so a group added together does not speak
        // or update all at once.
        b.next_say = now + kSayMs + i * 3700;
        b.next_upd = now + kUpdMs + i * 5300;
        bots_[kept.id] = b;
        rooms_.join(b.link, kept, scene, x, y, 0, 0, 0);
        rooms_.set_rank(b.link, kind.nc, kind.nk);
        ids.push_back(kept.id);
    }
    last_ = now;
    return ids;
}

bool Bots::act(const std::string& id, const std::string& what, const std::string& text) {
    const auto it = bots_.find(id);
    if (it == bots_.end()) return false;
    // Both ways need the link for the room call, so the room is told before the entries are
    // erased.
    if (what == "leave" || what == "drop") {
        if (what == "leave") {
            rooms_.leave(it->second.link);
        } else {
            rooms_.drop(it->second.link);
        }
        bots_.erase(it);
        heroes_.erase(id);
        return true;
    }
    if (what == "stale") {
        it->second.stale = true;
        return true;
    }
    if (what == "say") {
        rooms_.say(it->second.link, text);
        return true;
    }
    return false;
}

// Looks for a point 3 to 12 away that can be reached in a straight line, testing the mask every
// 0.25 on the way. After 20 failed tries the old goal stays, and a later walk step may ask again.
void Bots::goal(Bot& b, const RoomMember& at, const SceneData& scene) {
    for (int tries = 0; tries < 20; ++tries) {
        const double a = rng_.next() * 2 * kPi, d = 3.0 + rng_.next() * 9.0;
        const double gx = at.x + std::sin(a) * d, gy = at.y + std::cos(a) * d;
        bool clear = true;
        for (double t = 0.25; t <= d && clear; t += 0.25) clear = scene.walkable(at.x + std::sin(a) * t, at.y + std::cos(a) * t);
        if (clear) {
            b.gx = gx;
            b.gy = gy;
            return;
        }
    }
}

void Bots::walk(Bot& b, const RoomMember& at, const SceneData& scene, double dt, Json& moved, const HeroState& hero) {
    const double dx = b.gx - at.x, dy = b.gy - at.y;
    const double d = std::hypot(dx, dy);
    // Also keeps the division by d below away from zero.
    if (d < 0.05) {
        goal(b, at, scene);
        return;
    }
    // Capped at d so the bot does not overshoot: at speed 5 and dt 0.2 it goes 1.0, or less when
    // the goal is nearer.
    const double step = std::min(d, speed_ * dt);
    const double x = at.x + dx / d * step, y = at.y + dy / d * step;
    if (!scene.walkable(x, y)) {
        goal(b, at, scene);
        return;
    }
    // The arguments are (dx, dy), so 0 faces +y, matching the sin for x and cos for y used in
    // goal().
    const double r = std::atan2(dx, dy);
    rooms_.place(b.link, x, y, r);
    // Only the sent numbers are rounded to hundredths; the room keeps the exact place, so rounding
    // does not add up over the steps.
    moved.push_back(Json::array({hero.number, std::round(x * 100) / 100, std::round(y * 100) / 100, std::round(r * 100) / 100}));
}

void Bots::fight(const std::string& id, Bot& b, const RoomMember& at, const SceneData& scene, int64_t now) {
    if (b.fighting >= 0) {
        MonsterLive* m = rooms_.monster(at.scene, b.fighting);
        // The monster is gone or is held by someone else, so the bot lets go without touching its
        // state.
        if (!m || m->with != id) {
            b.fighting = -1;
            return;
        }
        // One hit a second at most, 25 percent each: 100, 75, 50, 25, and the fourth hit sets
        // state 5.
        if (now - b.hit_at < 1000) return;
        b.hit_at = now;
        b.hp -= kHitPerSecond;
        if (b.hp <= 0) {
            rooms_.set_monster(at.scene, b.fighting, 5, "", 0, now);
            b.fighting = -1;
        } else {
            rooms_.set_monster(at.scene, b.fighting, 4, id, b.hp, now);
        }
        return;
    }
    for (size_t i = 0; i < scene.monsters.size(); ++i) {
        MonsterLive* m = rooms_.monster(at.scene, static_cast<int>(i));
        if (!m || m->state != 0 || (scene.monsters[i].kind && scene.monsters[i].kind->dummy)) continue;
        const double d = std::hypot(m->x - at.x, m->y - at.y);
        if (d <= kFightReach) {
            b.fighting = static_cast<int>(i);
            b.hp = 100;
            b.hit_at = now;
            // Drops the old goal, so that after the fight the bot chooses a new one from where it
            // stands.
            b.gx = at.x;
            b.gy = at.y;
            rooms_.set_monster(at.scene, b.fighting, 4, id, b.hp, now);
            return;
        }
        // The loop goes on after this, so a later monster within kFightReach still starts a fight,
        // and among those merely in sight the last in the list sets the goal.
        if (d <= kSeekReach) {
            b.gx = m->x;
            b.gy = m->y;
        }
    }
}

void Bots::pulse(int64_t now) {
    // After a long pause the step is held to half a second, 2.5 at speed 5, so bots do not leap. A
    // clock that went back gives 0.
    const double dt = std::clamp(static_cast<double>(now - last_) / 1000.0, 0.0, 0.5);
    last_ = now;
    std::map<std::string, Json> moved;  // scene → "ps" entries
    for (auto& [id, b] : bots_) {
        const RoomMember* at = rooms_.member(b.link);
        HeroState* hero = find(id);
        const SceneData* scene = at ? catalogue_.scene(at->scene) : nullptr;
        if (!at || !hero || !scene || b.stale) continue;
        if (scene->land) fight(id, b, *at, *scene, now);
        if (b.fighting < 0) {
            Json& list = moved[at->scene];
            if (list.is_null()) list = Json::array();
            walk(b, *at, *scene, dt, list, *hero);
        }
        if (now >= b.next_say) {
            b.next_say = now + kSayMs;
            // The hero's number shifts the choice, so neighbours differ: number 1001 at now 46000
            // gives (1001 + 2) % 4 = 3, the fourth saying.
            rooms_.say(b.link, kSayings[static_cast<size_t>(hero->number + now / kSayMs) % std::size(kSayings)]);
        }
        if (now >= b.next_upd) {
            b.next_upd = now + kUpdMs;
            rooms_.update(*hero);
        }
    }
    for (const auto& [scene, list] : moved) {
        // A scene gets its list before walk() runs, so the list is empty when its bots only chose
        // new goals.
        if (!list.empty()) rooms_.broadcast(scene, Json{{"t", "ps"}, {"p", list}}, 0);
    }
}

}  // namespace olg::standin
