// Duels between heroes on the map: the zone and consent rules of "start" "duel:<id>", the
// defender's side (a mirror of the attacker's fight, played by auto-fight), and the end with
// "duel" to the room and "duelr" to both.
#include <cmath>

#include <fmt/format.h>

#include "tools/standin/fight_service.h"
#include "tools/standin/hero_view.h"

namespace olg::standin {
namespace {

// Time between two of the defender's blows. foe_hit() takes the windup out of the pause, so blows
// land 2000 ms apart while the windup is at most 1900 ms.
constexpr int kHeroSwingMs = 2000;

}  // namespace

// Duel records are kept by defender, fights by attacker. A new fight of the attacker replaces the
// old one under the same key, so the start time tells a current record from a stale one: a record
// with t0 5000 no longer counts once the attacker's fight has t0 9000. The pointer leads into
// duels_ and ends with the entry.
FightService::Duel* FightService::defending(const std::string& hero) {
    const auto it = duels_.find(hero);
    if (it == duels_.end()) return nullptr;
    const auto fight = fights_.find(it->second.attacker);
    return fight != fights_.end() && fight->second.t0() == it->second.t0 ? &it->second : nullptr;
}

const FightService::Duel* FightService::defending(const std::string& hero) const {
    return const_cast<FightService*>(this)->defending(hero);
}

// Searches the other way round, from attacker to defender, so it has to walk the records; empty
// when the attacker's current fight is no duel.
std::string FightService::defender_of(const std::string& attacker) const {
    const auto fight = fights_.find(attacker);
    if (fight == fights_.end()) return "";
    for (const auto& [defender, duel] : duels_) {
        if (duel.attacker == attacker && duel.t0 == fight->second.t0()) return defender;
    }
    return "";
}

Json FightService::duels_in(const std::string& scene) const {
    Json out = Json::array();
    for (const auto& [defender, duel] : duels_) {
        const auto fight = fights_.find(duel.attacker);
        if (fight == fights_.end() || fight->second.t0() != duel.t0 || !fight->second.running()) continue;
        if (fight->second.scene() == scene) out.push_back(Json{duel.attacker, defender});
    }
    return out;
}

void FightService::push_view(const std::string& hero, int64_t now) {
    const HeroState* h = heroes_.find(hero);
    if (!h || !tell) return;
    const Json v = view(*h, now);
    if (!v.is_null()) tell(hero, Json{{"t", "fv"}, {"n", 0}, {"ok", true}, {"now", now}, {"view", v}});
}

// The zone and consent rules first, then the duel runs as the attacker's fight.
FightAnswer FightService::start_duel(HeroState& attacker, const std::string& id, int64_t now) {
    const RoomMember* at = rooms_.where(attacker.id);
    const SceneData* scene = at ? catalogue_.scene(at->scene) : nullptr;
    // A scene without land, or an attacker in no room, counts as zone 0 and is refused before the
    // target is even looked up.
    const int zone = scene && scene->land ? scene->land_pvp : 0;
    if (zone == 0) return FightAnswer::refused(409, "no_pvp");
    HeroState* defender = id == attacker.id ? nullptr : heroes_.find(id);
    const RoomMember* them = defender ? rooms_.where(defender->id) : nullptr;
    if (!defender || !them || them->scene != at->scene) return FightAnswer::refused(404, "not_found");
    // Zone 1 needs the pk flag of both; any other nonzero zone needs no consent.
    if (zone == 1 && (at->pk != 1 || them->pk != 1)) return FightAnswer::refused(409, "no_pvp");
    if (mates && mates(attacker.id, defender->id)) return FightAnswer::refused(409, "mate");
    if (running(defender->id)) return FightAnswer::refused(409, "busy");
    if (std::hypot(at->x - them->x, at->y - them->y) > kEngageReach) return FightAnswer::refused(409, "far");

    begin_duel(attacker, *defender, at->scene, them->x, them->y, true, false, now);
    return answer(attacker, now);
}

// The defender is only read here: the fight works on a foe built from its numbers, and end_duel()
// writes the remaining health back. With defends false there is no mirrored log, no pushed view
// and no health written back.
void FightService::begin_duel(HeroState& attacker, const HeroState& defender, const std::string& scene, double x,
                              double y, bool defends, bool rist, int64_t now) {
    const ItemBook& items = catalogue_.items();
    // Built for this one duel and shared with the foe, whose own_kind keeps it alive as long as
    // the foe exists.
    auto kind = std::make_shared<MonsterKind>();
    kind->key = "hero";
    kind->name = defender.name;
    kind->sub = fmt::format("Мощь {}", defender.power(items));
    kind->hp = defender.hp_max(items);
    kind->dmg = std::max(1, defender.damage(items));
    kind->swing_ms = kHeroSwingMs;
    FightFoe foe;
    foe.own_kind = kind;
    foe.x = x;
    foe.y = y;
    // As for the attacker, a defender caught half dead still gets a fighting chance.
    foe.start_hp = std::max(defender.hp_now(items, now), static_cast<int64_t>(kind->hp / 4));
    // emplace() leaves an existing key alone, so the attacker's previous fight has to go first.
    fights_.erase(attacker.id);
    // The same now becomes the fight's t0 and the duel record's, which defending() compares.
    Fight fight(FightSetup{"duel", scene, now, false}, attacker, items);
    if (defends) fight.mirror_for(attacker.name, attacker.power(items));
    fight.add_foe(foe, now);
    fights_.emplace(attacker.id, std::move(fight));
    // Kept for a bot too, so the room hears the end of its bout as of any duel.
    duels_[defender.id] = Duel{attacker.id, now, "", Json(), rist, defends};
    rooms_.broadcast(scene,
                     Json{{"t", "duel"}, {"a", attacker.id}, {"d", defender.id}, {"on", 1}, {"rist", rist ? 1 : 0},
                          {"by", attacker.name}},
                     0);
    if (defends) push_view(defender.id, now);
}

// Needs a duel that defending() accepts, as at() throws when the attacker has no fight.
FightAnswer FightService::defend(HeroState& hero, Duel& duel, const std::string& op, int64_t now) {
    Fight& fight = fights_.at(duel.attacker);
    HeroState* attacker = heroes_.find(duel.attacker);
    if (op == "close") {
        if (fight.running()) return FightAnswer::refused(409, "running");
        // duel refers to this entry and must not be used after the erase.
        duels_.erase(hero.id);
        return {};
    }
    if (op == "start") return FightAnswer::refused(409, fight.running() ? "duel" : "over");
    if (op == "on" || op == "add") return FightAnswer::refused(409, "in_fight");
    // The fight is the attacker's, so time is run with the attacker's hero: potions come from that
    // belt.
    if (attacker) fight.advance(now, *attacker, catalogue_.items());
    if (attacker && fight.needs_outcome()) finish(*attacker, fight, now);
    if (op == "tick") return answer(hero, now);
    if (!fight.running()) return FightAnswer::refused(409, "over");
    if (op == "leave") {
        // Set before the fight ends, because end_duel() fills in only an empty result and would
        // otherwise turn the attacker's win into "lose".
        duel.res = "retreat";
        fight.end("win", now, hero.name + " отступил");
        if (attacker) finish(*attacker, fight, now);
        push_view(duel.attacker, now);
        return answer(hero, now);
    }
    if (op == "auto") {
        FightAnswer a = answer(hero, now);
        a.toasts.push_back("Автобой включён");
        return a;
    }
    // The defender's side is auto-fight's: its techniques are not the player's to press.
    return FightAnswer::refused(409, "auto");
}

void FightService::end_duel(const std::string& defender, Duel& duel, const Fight& fight, int64_t now) {
    const HeroState* attacker = heroes_.find(duel.attacker);
    if (!attacker) return;
    const auto told = [&] {
        rooms_.broadcast(fight.scene(),
                         Json{{"t", "duel"}, {"a", duel.attacker}, {"d", defender}, {"on", 0},
                              {"rist", duel.rist ? 1 : 0}, {"by", attacker->name}},
                         0);
    };
    if (!duel.defends) return told();
    HeroState* hero = heroes_.find(defender);
    if (!hero) return;
    const std::string& theirs = fight.result();
    // An attacker who lost or retreated leaves the defender the winner.
    if (duel.res.empty()) duel.res = theirs == "win" ? "lose" : "win";
    const ItemBook& items = catalogue_.items();
    // The defender is the duel's one foe; its health is stored as of the end of the fight, not of
    // this call.
    if (!fight.foes().empty()) hero->set_hp(fight.foes().front().hp, fight.ended_at(), items);
    const std::string title = duel.res == "win" ? "Победа!" : (duel.res == "lose" ? "Поражение" : "Отступление");
    const std::string line = duel.res == "win"    ? fmt::format("Вы отбились от {}!", attacker->name)
                             : duel.res == "lose" ? "Вы пали — силы вернутся со временем"
                                                  : "Вы отступили из боя";
    // The sides are turned round: what the attacker took is what the defender dealt. A kill counts
    // only when the attacker fell, not when it withdrew. The hero patch is built after set_hp(),
    // so it is taken from the updated hero.
    duel.outcome = Json{{"exp", 0},
                        {"gold", 0},
                        {"lines", Json::array({line})},
                        {"sum", {{"t", title}, {"dd", fight.taken()}, {"dt", fight.dealt()}, {"hl", 0},
                                 {"k", duel.res == "win" && theirs == "lose" ? 1 : 0}, {"u", fight.ended_at() + 1500}}},
                        {"kl", Json::array()},
                        {"got", Json::array()},
                        {"hv", hero_patch(*hero, now)}};
    rooms_.update(*hero);
    told();
    if (tell && !duel.rist) {
        // "ret" tells each side whether the other one retreated, not whether it did so itself.
        tell(duel.attacker, Json{{"t", "duelr"}, {"by", hero->name}, {"bag", ""}, {"win", theirs == "win" ? 1 : 0},
                                 {"ret", duel.res == "retreat" ? 1 : 0}});
        tell(defender, Json{{"t", "duelr"}, {"by", attacker->name}, {"bag", ""}, {"win", duel.res == "win" ? 1 : 0},
                            {"ret", theirs == "retreat" ? 1 : 0}});
    }
    push_view(defender, now);
}

}  // namespace olg::standin
