// Spectators of the stand-in's arena: "watch" {"on": 1} from town takes a hero into a running
// match's arena ("tp" "watch" with both sides), where it may throw tomatoes; "watch" {"on": 0}
// or the match's end takes it back before the arena's door ("tp" "rist_back").
#include <algorithm>
#include <array>
#include <vector>

#include "tools/standin/game.h"
#include "tools/standin/json_read.h"

namespace olg::standin {
namespace {

constexpr const char* kTown = "city";
// The spectators stand south of the field, facing its middle, clear of the fighters and flags.
constexpr double kWatchX = 32, kWatchY = 41, kWatchR = 3.1416;

Json watch_no() { return Json{{"t", "err"}, {"e", "watch_no"}}; }

}  // namespace

void Game::on_watch(LinkId link, const Link& state, const Json& m) {
    if (jnum(m, "on", 0) == 0) return watch_back(state.hero);
    const RoomMember* at = rooms_.member(link);
    const std::vector<const ArenaMatch*> running = arena_.matches();
    // The newest match: the one with the most of its fight still to come.
    const ArenaMatch* match = nullptr;
    for (const ArenaMatch* r : running) {
        if (r->phase != ArenaMatch::Phase::done && (!match || r->id > match->id)) match = r;
    }
    if (!at || at->scene != kTown || !match || fights_.running(state.hero) || arena_.match_of(state.hero) ||
        arena_.queued(state.hero) || watchers_.count(state.hero)) {
        return send(link, watch_no());
    }
    watchers_[state.hero] = Watcher{match->scene, false};
    Json tp{{"t", "tp"}, {"s", match->scene}, {"why", "watch"}, {"x", kWatchX}, {"y", kWatchY}, {"r", kWatchR},
            {"arena", match->ground}};
    for (int side = 0; side < 2; ++side) {
        Json list = Json::array();
        for (const std::string& id : match->team[side]) {
            const HeroState* h = hero(id);
            list.push_back(Json{{"id", id}, {"name", h ? h->name : "герой"}});
        }
        if (!list.empty()) tp[side == 0 ? "a" : "b"] = list.front();
        if (match->kind == 2) tp[side == 0 ? "ta" : "tb"] = list;
    }
    if (const Json fl = arena_.flags(match->id); !fl.is_null()) tp["fl"] = fl;
    send(link, tp);
}

void Game::watch_back(const std::string& hero) {
    const auto it = watchers_.find(hero);
    if (it == watchers_.end()) return;
    watchers_.erase(it);
    const std::array<double, 3> at = arena_.back_spot();
    push(hero, Json{{"t", "tp"}, {"s", kTown}, {"why", "rist_back"}, {"x", at[0]}, {"y", at[1]}, {"r", at[2]}});
}

void Game::watch_pulse() {
    std::vector<std::string> back;
    const std::vector<const ArenaMatch*> running = arena_.matches();
    for (auto it = watchers_.begin(); it != watchers_.end();) {
        Watcher& w = it->second;
        const RoomMember* at = rooms_.where(it->first);
        const bool there = at && at->scene == w.scene;
        w.arrived = w.arrived || there;
        // Gone elsewhere, or its link closed, once it had arrived: no longer watching.
        if (w.arrived && !there) {
            it = watchers_.erase(it);
            continue;
        }
        const bool on = std::any_of(running.begin(), running.end(), [&](const ArenaMatch* m) { return m->scene == w.scene; });
        if (!on) back.push_back(it->first);
        ++it;
    }
    for (const std::string& id : back) watch_back(id);
}

}  // namespace olg::standin
