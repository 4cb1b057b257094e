/*
 * Keeps at most one fight per hero id and ties it to the rooms, the hero's state and the rewards.
 * Player ops come in through op and the passing of time through pulse; both feed the hero's room
 * position to the fight, let it play, sync its foes back to the room and, once it has a result,
 * finish it with the rewards. A duel is stored under the attacker, and duels_ leads from the
 * defender to that same fight. A finished fight stays stored for its view until it is closed,
 * replaced or has been kept long enough.
 */
#include "tools/standin/fight_service.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "tools/standin/hero_view.h"

namespace olg::standin {
// Turns "@12" into 12 and other input into -1. The length limit leaves at most five digits, so the
// value stops at 99999 and atoi cannot overflow an int.
int FightService::monster_arg(const Json& arg) {
    if (!arg.is_string()) return -1;
    const std::string& text = arg.get_ref<const std::string&>();
    if (text.size() < 2 || text.size() > 6 || text[0] != '@') return -1;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
    }
    return std::atoi(text.c_str() + 1);
}

// A defender counts as fighting while the attacker's fight runs. That duel is asked first and
// hides a fight stored under the hero's own id; view follows the same order.
bool FightService::running(const std::string& hero) const {
    if (const Duel* duel = defending(hero)) return fights_.at(duel->attacker).running();
    const auto it = fights_.find(hero);
    return it != fights_.end() && it->second.running();
}

Json FightService::view(const HeroState& hero, int64_t now) const {
    if (const Duel* duel = defending(hero.id)) {
        const Fight& fight = fights_.at(duel->attacker);
        return fight.mirror_view(hero, catalogue_.items(), now, duel->res, duel->outcome);
    }
    const auto it = fights_.find(hero.id);
    return it == fights_.end() ? Json() : it->second.view(hero, catalogue_.items(), now);
}

FightAnswer FightService::answer(const HeroState& hero, int64_t now) const {
    FightAnswer a;
    a.view = view(hero, now);
    return a;
}

// Returns the reason why the hero may not engage this monster, or "" when nothing stands against
// it. Distance is judged last, so a dead or busy monster is reported as such even from afar.
std::string FightService::check_monster(const HeroState& hero, int index) const {
    const SceneData* scene = catalogue_.scene(hero.scene);
    if (!scene || index < 0 || index >= static_cast<int>(scene->monsters.size())) return "no_target";
    const MonsterKind& kind = *scene->monsters[static_cast<size_t>(index)].kind;
    const RoomMember* where = rooms_.where(hero.id);
    const MonsterSpot& spot = scene->monsters[static_cast<size_t>(index)];
    // Distance counts only when the rooms place the hero in this same scene; with no such position
    // the monster is not "far".
    const bool far = where && where->scene == hero.scene && std::hypot(where->x - spot.x, where->y - spot.y) > kEngageReach;
    // Dummies skip the live-state checks below, and sync never marks them as taken, so one hero's
    // training does not make a dummy busy for another.
    if (kind.dummy) return far ? "far" : "";
    if (!scene->land) {
        // Outside a land scene the instance_fight hook decides; when none is set, the fight is
        // refused.
        const std::string refused = instance_fight ? instance_fight(hero, index) : "no_fight";
        if (!refused.empty()) return refused;
    }
    const MonsterLive* m = rooms_.monster(hero.scene, index);
    if (!m || m->state == 5) return "dead";
    // States 4 and 5 are the ones sync writes for a monster held in a fight and for a dead one. A
    // monster held by this very hero is not busy for them.
    if (m->state == 4 && m->with != hero.id) return "busy";
    return far ? "far" : "";
}

// The index must have passed check_monster for the hero's current scene: neither the scene pointer
// nor the range is tested again here.
FightFoe FightService::foe_of(const HeroState& hero, int index) const {
    const SceneData* scene = catalogue_.scene(hero.scene);
    const MonsterSpot& spot = scene->monsters[static_cast<size_t>(index)];
    FightFoe foe;
    foe.index = index;
    foe.kind = spot.kind;
    // It starts where it wandered to; the leash holds it near its spot.
    const MonsterLive* live = rooms_.monster(hero.scene, index);
    foe.x = live ? live->x : spot.x;
    foe.y = live ? live->y : spot.y;
    foe.hx = spot.x;
    foe.hy = spot.y;
    return foe;
}

// A position in another scene is not passed on, since its coordinates mean nothing to this fight's
// foes. Fights without a scene get no position at all.
void FightService::feed(const HeroState& hero, Fight& fight, int64_t now) const {
    const RoomMember* at = rooms_.where(hero.id);
    if (at && !fight.scene().empty() && at->scene == fight.scene()) fight.hero_at(at->x, at->y, at->r, now);
}

// Makes the next n calls of this op fail with the error. A new order replaces the earlier one for
// the same op, and n of 0 just cancels it.
void FightService::refuse(const std::string& hero, const std::string& op, const std::string& error, int n) {
    auto& list = refusals_[hero];
    std::erase_if(list, [&](const Refusal& r) { return r.op == op; });
    if (n > 0) list.push_back({op, error, n});
}

void FightService::refuse_dash(const std::string& hero, int n, int64_t ms) {
    if (n > 0) {
        dash_refusals_[hero] = {n, ms};
    } else {
        dash_refusals_.erase(hero);
    }
}

// Uses up one queued dash refusal and returns its ms, or -1 when none is queued. The value is
// copied out first because erasing the entry invalidates it.
int64_t FightService::take_dash_refusal(const std::string& hero) {
    const auto it = dash_refusals_.find(hero);
    if (it == dash_refusals_.end()) return -1;
    const int64_t ms = it->second.ms;
    if (--it->second.left <= 0) dash_refusals_.erase(it);
    return ms;
}

std::string FightService::take_refusal(const std::string& hero, const std::string& op) {
    const auto it = refusals_.find(hero);
    if (it == refusals_.end()) return "";
    for (auto r = it->second.begin(); r != it->second.end(); ++r) {
        if (r->op != op) continue;
        const std::string error = r->error;
        if (--r->left <= 0) it->second.erase(r);
        return error;
    }
    return "";
}

void FightService::clear_refusals() {
    refusals_.clear();
    dash_refusals_.clear();
}

// Queued refusals are used up before anything else, so they hit defenders too. A defender's ops
// then go to defend, except that start, on and add pass through once the duel has ended.
FightAnswer FightService::op(HeroState& hero, const std::string& op, const Json& arg, int64_t now, const Json& aim) {
    if (const std::string error = take_refusal(hero.id, op); !error.empty()) return FightAnswer::refused(409, error);
    if (op == "dash" && take_dash_refusal(hero.id) >= 0) return FightAnswer::refused(409, "dash_cd");
    if (Duel* duel = defending(hero.id)) {
        const bool starts = op == "start" || op == "on" || op == "add";
        if (!starts || fights_.at(duel->attacker).running()) return defend(hero, *duel, op, now);
        duels_.erase(hero.id);  // a new fight replaces the finished duel, closed or not
    }
    if (op == "start") return start(hero, arg, now);
    if (op == "on") return engage(hero, arg, now);
    if (op == "add") return add(hero, arg, now);
    const auto it = fights_.find(hero.id);
    if (op == "close") {
        // Only a running fight resists closing; closing when nothing is stored succeeds, so
        // repeating the op does no harm.
        if (it != fights_.end() && it->second.running()) return FightAnswer::refused(409, "running");
        if (it != fights_.end()) fights_.erase(it);
        return {};
    }
    // A tick without a fight gets an empty answer rather than an error; the remaining ops get 404.
    if (op == "tick" && it == fights_.end()) return {};
    if (it == fights_.end()) return FightAnswer::refused(404, "no_fight");
    Fight& fight = it->second;
    feed(hero, fight, now);
    const Fight::OpResult r = fight.apply(op, arg, hero, catalogue_.items(), now, aim);
    sync(hero, fight, now);
    if (fight.needs_outcome()) finish(hero, fight, now);
    if (const std::string defender = defender_of(hero.id); !defender.empty()) push_view(defender, now);
    // The error is returned only after sync, finish and the defender's view, so whatever apply
    // changed is still published when the op itself is refused.
    if (!r.error.empty()) return FightAnswer::refused(r.status, r.error);
    FightAnswer a = answer(hero, now);
    a.toasts = r.toasts;
    return a;
}

FightAnswer FightService::start(HeroState& hero, const Json& arg, int64_t now) {
    if (running(hero.id)) return FightAnswer::refused(409, "in_fight");
    const std::string what = arg.is_string() ? arg.get<std::string>() : "";
    if (what.rfind("duel:", 0) == 0) return start_duel(hero, what.substr(5), now);
    if (what != "arena") return FightAnswer::refused(400, "bad_arg");
    const MonsterKind* kind = catalogue_.monster_kind("arena");
    if (!kind) return FightAnswer::refused(404, "no_fight");
    // Clears the finished fight first: emplace leaves an existing entry in place, so the new fight
    // would be dropped. The running check above ensures that no live fight is lost here.
    fights_.erase(hero.id);
    Fight fight(FightSetup{"arena", "", now, false}, hero, catalogue_.items());
    FightFoe foe;
    foe.kind = kind;
    fight.add_foe(foe, now);
    fights_.emplace(hero.id, std::move(fight));
    return answer(hero, now);
}

bool FightService::duel(HeroState& hero, int64_t now, int foes) {
    const MonsterKind* kind = catalogue_.monster_kind("arena");
    if (running(hero.id) || !kind) return false;
    fights_.erase(hero.id);
    Fight fight(FightSetup{"duel", hero.scene, now, false}, hero, catalogue_.items());
    for (int i = 0; i < foes; ++i) {
        FightFoe foe;
        // Off the map, yet each its own index, so that "tgt" can pick it.
        foe.index = -1 - i;
        foe.kind = kind;
        // Foes line up 1.5 to the side of the hero and 1 apart: three of them stand at y, y + 1
        // and y + 2.
        foe.x = hero.x + 1.5;
        foe.y = hero.y + i;
        fight.add_foe(foe, now);
    }
    fights_.emplace(hero.id, std::move(fight));
    return true;
}

// Ends the hero's running fight with a result seen from that hero's side, and returns false when
// there is nothing to end.
bool FightService::end(HeroState& hero, const std::string& result, int64_t now) {
    if (Duel* duel = defending(hero.id)) {
        Fight& fight = fights_.at(duel->attacker);
        HeroState* attacker = heroes_.find(duel->attacker);
        if (!fight.running() || !attacker) return false;
        duel->res = result;
        // The stored fight is told from the attacker's side, so the defender's result is turned
        // round: "win" becomes "lose", and anything else becomes a win for the attacker.
        fight.end(result == "win" ? "lose" : "win", now);
        finish(*attacker, fight, now);
        push_view(attacker->id, now);
        return true;
    }
    const auto it = fights_.find(hero.id);
    if (it == fights_.end() || !it->second.running()) return false;
    it->second.end(result, now);
    sync(hero, it->second, now);
    finish(hero, it->second, now);
    return true;
}

FightAnswer FightService::engage(HeroState& hero, const Json& arg, int64_t now) {
    const int index = monster_arg(arg);
    const auto it = fights_.find(hero.id);
    if (it != fights_.end() && it->second.running()) {
        // The client may ask again for the fight it is already in.
        if (it->second.has_foe(index) && it->second.scene() == hero.scene) return answer(hero, now);
        return FightAnswer::refused(409, "in_fight");
    }
    if (index < 0) return FightAnswer::refused(400, "bad_arg");
    const std::string problem = check_monster(hero, index);
    if (!problem.empty()) return FightAnswer::refused(409, problem);
    const Json step = HeroView::tutorial_record(hero, catalogue_);
    // While the tutorial step names a scene for its fight, monsters in other scenes are refused.
    if (step.is_object() && step.contains("fight") && jstr(step, "fight", "") != hero.scene) {
        return FightAnswer::refused(409, "ftue");
    }
    FightFoe foe = foe_of(hero, index);
    const std::string kind = foe.kind->dummy ? "train" : "field";
    fights_.erase(hero.id);
    Fight fight(FightSetup{kind, hero.scene, now, false}, hero, catalogue_.items());
    fight.add_foe(foe, now);
    auto& stored = fights_.emplace(hero.id, std::move(fight)).first->second;
    // Marks the monster as held right away, so that check_monster answers "busy" to the next hero
    // without waiting for a pulse.
    sync(hero, stored, now);
    return answer(hero, now);
}

// Only a running field fight in the hero's present scene takes more foes. Asking for one that is
// already in it just returns the view, so a repeated request adds nothing twice.
FightAnswer FightService::add(HeroState& hero, const Json& arg, int64_t now) {
    const auto it = fights_.find(hero.id);
    if (it == fights_.end() || !it->second.running()) return FightAnswer::refused(404, "no_fight");
    Fight& fight = it->second;
    const int index = monster_arg(arg);
    if (fight.kind() != "field" || fight.scene() != hero.scene || index < 0) return FightAnswer::refused(409, "no_add");
    if (fight.has_foe(index)) return answer(hero, now);
    const std::string problem = check_monster(hero, index);
    if (!problem.empty()) return FightAnswer::refused(409, problem);
    FightFoe foe = foe_of(hero, index);
    if (foe.kind->dummy) return FightAnswer::refused(409, "no_add");
    fight.add_foe(foe, now);
    sync(hero, fight, now);
    return answer(hero, now);
}

// Copies the foes' state to the room: the dead become state 5, those still fighting follow the
// fight's positions in state 4 under the hero's id, and survivors of an ended fight are released
// at full health. It must therefore run after the fight's last change.
void FightService::sync(const HeroState& hero, Fight& fight, int64_t now) {
    if (fight.scene().empty()) return;
    for (const FightFoe& f : fight.foes()) {
        if (f.index < 0 || !f.kind || f.kind->dummy) continue;
        if (f.hp <= 0) {
            rooms_.set_monster(fight.scene(), f.index, 5, "", 0, now);
        } else if (fight.running()) {
            const RoomMember* at = rooms_.where(hero.id);
            // The arguments are x then y, so the angle is measured from the y axis: a hero
            // straight along +y gives 0, one along +x gives a quarter turn.
            const double yaw = at ? std::atan2(at->x - f.x, at->y - f.y) : 0;
            rooms_.follow_monster(fight.scene(), f.index, f.x, f.y, yaw);
            // Health goes out as a percentage of at least 1, so a living foe does not show as
            // empty: 1 of 300 divides to 0 and is sent as 1.
            const int hp = static_cast<int>(std::max<int64_t>(1, f.hp * 100 / std::max<int64_t>(1, f.hp_max)));
            rooms_.set_monster(fight.scene(), f.index, 4, hero.id, hp, now);
        } else {
            // A monster that outlived the fight walks back home.
            rooms_.follow_monster(fight.scene(), f.index, f.hx, f.hy, 0);
            rooms_.set_monster(fight.scene(), f.index, 0, "", 100, now);
        }
    }
}

// Pays out the fight and stores its outcome record. Rewards are added to the hero on each call, so
// it must run once per fight; op and pulse ensure this through needs_outcome, which turns false
// after set_outcome.
void FightService::finish(HeroState& hero, Fight& fight, int64_t now) {
    const ItemBook& items = catalogue_.items();
    hero.set_hp(fight.hero_hp(), fight.ended_at(), items);
    int64_t exp = 0;
    int64_t gold = 0;
    Json kills = Json::array();
    Json got = Json::array();
    std::vector<std::string> lines;
    for (const FightKill& k : fight.kills()) {
        if (!k.kind) continue;
        exp += k.kind->exp;
        gold += k.kind->gold;
        kills.push_back(Json{k.index, k.kind->exp, k.kind->gold});
        // Bosses always drop; others on every third fight by the fight clock, so runs repeat exactly.
        const bool drops = !k.kind->drop.empty() && (k.kind->boss || (fight.t0() / 1000 + hero.number) % 3 == 0);
        if (drops) {
            // The fight's start second also picks the item: with t0 at 61000 and hero number 2, 61
            // + 2 divides by 3, so a drop is due, and from four possible items 61 % 4 takes the
            // one at index 1.
            const std::string& tpl = k.kind->drop[static_cast<size_t>(fight.t0() / 1000) % k.kind->drop.size()];
            if (actions_.give_item(hero, tpl)) {
                got.push_back(items.item(tpl)->name);
            } else {
                lines.push_back("В сумке нет места — добыча осталась на земле");
            }
        }
        for (const std::string& toast : actions_.progress(hero, k.kind->key, 1)) lines.push_back(toast);
        if (k.kind->dummy) {
            for (const std::string& toast : actions_.tutorial_event(hero, "train")) lines.push_back(toast);
        }
    }
    // Experience and gold follow the kills, not the result, so a lost fight still pays for the
    // foes felled in it.
    hero.exp += exp;
    hero.gold += gold;
    const std::string& res = fight.result();
    if (res == "win" && fight.kind() != "train") {
        for (const std::string& toast : actions_.tutorial_event(hero, "win")) lines.push_back(toast);
    }
    const std::string title = res == "win" ? "Победа!" : (res == "lose" ? "Поражение" : "Отступление");
    if (res == "win") {
        lines.push_back(fmt::format("Победа! Опыт +{}, золото +{}", exp, gold));
    } else if (res == "lose") {
        lines.push_back("Вы пали — силы вернутся со временем");
    } else {
        lines.push_back("Вы отступили из боя");
    }
    // Built after the gold, items and progress are applied, so that the patch carries their new
    // values.
    const Json hv = hero_patch(hero, now);
    fight.set_outcome(Json{{"exp", exp},
                           {"gold", gold},
                           {"lines", lines},
                           {"sum", {{"t", title}, {"dd", fight.dealt()}, {"dt", fight.taken()}, {"hl", 0},
                                    {"k", fight.kills().size()}, {"u", fight.ended_at() + 1500}}},
                           {"kl", kills},
                           {"got", got},
                           {"hv", hv}});
    rooms_.update(hero);
    if (fell) {
        for (const FightKill& k : fight.kills()) {
            // Foes off the map have negative indices and no monster in the room, so they are not
            // reported.
            if (k.index >= 0 && !fight.scene().empty()) fell(hero, fight.scene(), k.index);
        }
    }
    for (auto& [defender, duel] : duels_) {
        // The start time tells this fight from another by the same attacker, so a duel record left
        // from an earlier one is not ended with this result.
        if (duel.attacker == hero.id && duel.t0 == fight.t0()) {
            end_duel(defender, duel, fight, now);
            break;
        }
    }
    if (ended) ended(hero.id, res);
}

// Picks from the full hero view just the fields a fight can change. Each key listed must exist in
// that view: it is const here, so indexing cannot create a missing one.
Json FightService::hero_patch(const HeroState& hero, int64_t now) const {
    const Json full = HeroView::build(hero, catalogue_, now);
    Json hv = Json::object();
    for (const char* key : {"hp", "hpMax", "gold", "gz", "pow", "bag", "bagUsed", "goal", "ftue", "stacks", "belt"}) {
        hv[key] = full[key];
    }
    return hv;
}

// Plays all running fights up to now and returns the ids of heroes whose view needs sending, a
// duel's defender included. Foes that merely moved do not count as a change, since the client
// moves them by the same chase rule.
std::vector<std::string> FightService::pulse(int64_t now) {
    std::vector<std::string> changed;
    for (auto it = fights_.begin(); it != fights_.end();) {
        Fight& fight = it->second;
        HeroState* hero = heroes_.find(it->first);
        if (!hero) {
            // Each path through the loop advances the iterator itself: erase returns the next
            // entry, and the other paths step on by hand.
            it = fights_.erase(it);
            continue;
        }
        if (!fight.running()) {
            // A finished fight lingers for kKeepFinishedMs so that its outcome can still be
            // viewed.
            if (now - fight.ended_at() > kKeepFinishedMs) {
                it = fights_.erase(it);
                continue;
            }
            ++it;
            continue;
        }
        feed(*hero, fight, now);
        const bool played = fight.advance(now, *hero, catalogue_.items());
        sync(*hero, fight, now);  // the foes moved even when nothing else happened
        if (played) {
            if (fight.needs_outcome()) finish(*hero, fight, now);
            changed.push_back(hero->id);
            if (const std::string defender = defender_of(hero->id); !defender.empty()) changed.push_back(defender);
        }
        ++it;
    }
    // A duel whose attacker's fight is gone (closed, forgotten or replaced) is over for its defender too.
    std::erase_if(duels_, [this](const auto& entry) {
        const auto it = fights_.find(entry.second.attacker);
        // A different start time means that the attacker has begun another fight, which this
        // defender has no part in.
        return it == fights_.end() || it->second.t0() != entry.second.t0;
    });
    return changed;
}

}  // namespace olg::standin
