// Cave and raid instances as the server holds them: every "cave:<kind>_<key>" is the template
// "cave" with the kind's monsters, placed and numbered as the client places and numbers them, so
// that a "mon" index means the same monster on both sides; a "raid:<a>_<b>" is the template with
// the raid's boss alone at the boss point.
#include <algorithm>
#include <regex>

#include "tools/standin/catalogue.h"

namespace olg::standin {
namespace {

constexpr const char* kRaidName = "Рейд гильдии";
constexpr const char* kRaidDoor = "guild";
constexpr const char* kRaidBoss = "strazh";

// The client's entry for a monster of this kind, like the scenes' own entries.
Json client_entry(const MonsterKind& k) {
    Json entry{{"n", k.name}, {"k", k.model}};
    if (k.height != 1.9) entry["h"] = k.height;
    if (k.boss) entry["b"] = 1;
    return entry;
}

// The template's place for entry i: the boss point for a boss, else home i (the last home past
// the end), else the way in.
MonsterSpot spot_of(const SceneData& cave, const MonsterKind& kind, size_t i) {
    const Json& homes = jarr(cave.client, "mon");
    const Json& boss = jarr(cave.client, "boss");
    MonsterSpot spot{&kind, cave.spawn[0], cave.spawn[1]};
    if (kind.boss && boss.size() >= 2) {
        spot.x = jdouble(boss[0], 0);
        spot.y = jdouble(boss[1], 0);
    } else if (!homes.empty()) {
        const Json& home = homes[std::min(i, homes.size() - 1)];
        spot.x = jreal(home, "x", 0);
        spot.y = jreal(home, "y", 0);
    }
    return spot;
}

}  // namespace

bool Catalogue::load_instances(const Json& world, std::string& error) {
    const SceneData* cave = scene("cave");
    Json served = Json::object();
    for (const auto& [kind, entry] : jobj(world, "caves").items()) {
        Json mon = Json::array();
        SceneData data;
        if (cave) data = *cave;
        data.id = "cave:" + kind;
        data.name = jstr(entry, "name", kind);
        data.cave = kind;
        data.monsters.clear();
        data.plants.clear();
        for (const Json& m : jarr(entry, "mon")) {
            const MonsterKind* k = monster_kind(jstr(m, "kind", ""));
            if (!k) {
                error = "world.json: cave " + kind + ": unknown monster kind " + jstr(m, "kind", "");
                return false;
            }
            data.monsters.push_back(spot_of(data, *k, data.monsters.size()));
            mon.push_back(client_entry(*k));
        }
        served[kind] = Json{{"name", data.name}, {"mon", mon}};
        if (cave) caves_[kind] = std::move(data);
    }

    const Json& raid = jobj(world, "raid");
    const std::string boss_key = jstr(raid, "boss", kRaidBoss);
    const MonsterKind* boss = monster_kind(boss_key);
    if (!boss) {
        error = "world.json: the raid's boss is no monster kind: " + boss_key;
        return false;
    }
    if (cave) {
        raid_ = *cave;
        raid_->id = "raid";
        raid_->name = kRaidName;
        raid_->raid = true;
        raid_->plants.clear();
        raid_->monsters = {spot_of(*cave, *boss, 0)};
    }
    client_["caves"] = std::move(served);
    client_["raid"] = Json{{"door", jstr(raid, "door", kRaidDoor)}};
    return true;
}

const SceneData* Catalogue::instance(const std::string& id) const {
    static const std::regex cave_re("^cave:([a-z]+)_[a-z0-9]{6}$");
    static const std::regex raid_re("^raid:[a-z0-9]{6}_[a-z0-9]{6}$");
    if (id.size() > 64) return nullptr;
    std::smatch m;
    if (id.rfind("cave:", 0) == 0 && std::regex_match(id, m, cave_re)) {
        const auto it = caves_.find(m[1].str());
        return it == caves_.end() ? nullptr : &it->second;
    }
    if (raid_ && id.rfind("raid:", 0) == 0 && std::regex_match(id, raid_re)) return &*raid_;
    return nullptr;
}

}  // namespace olg::standin
