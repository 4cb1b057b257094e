/*
 * Looks scenes up by id and builds cave and raid instances on first request. scene_of tries the
 * catalogue, then the scenes kept in scenes_, and after that the shape of the id, which picks the
 * arena template, raid_scene or cave_scene. The builders copy the "cave" template, replace its
 * monsters and store the result, so later requests for that id get the same object. A lookup that
 * finds nothing returns one shared empty object, so callers test empty() and need no null check.
 */
#include "game/world/scene_book.h"

#include <algorithm>

#include "engine/io/json_read.h"

namespace olg::game {
namespace {

const nlohmann::json& empty_scene() {
    // Static, so the reference stays valid for the whole run and can stand in for any scene that
    // is not found.
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

bool lower_or_digit(const char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Exactly n lower-case Latin letters or digits at the start of s.
bool key6(const std::string_view s) {
    if (s.size() != 6) return false;
    for (const char c : s) {
        if (!lower_or_digit(c)) return false;
    }
    return true;
}

// substr clamps its count, so an id shorter than the prefix simply compares unequal.
bool starts_with(const std::string_view s, const std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

SceneBook::SceneBook(const nlohmann::json* catalogue) : data_(catalogue) {}

bool SceneBook::is_cave(const std::string_view id) { return !cave_kind(id).empty(); }

std::string SceneBook::cave_kind(const std::string_view id) {
    if (!starts_with(id, "cave:")) return "";
    // "cave:kost_ab12cd" leaves "kost_ab12cd": the underscore is at 4, the key is "ab12cd" and the
    // kind "kost". The first underscore splits, so a kind cannot contain one, and an underscore at
    // 0 would mean an empty kind.
    const std::string_view rest = id.substr(5);
    const size_t bar = rest.find('_');
    if (bar == 0 || bar == std::string_view::npos || !key6(rest.substr(bar + 1))) return "";
    for (const char c : rest.substr(0, bar)) {
        if (c < 'a' || c > 'z') return "";
    }
    return std::string(rest.substr(0, bar));
}

bool SceneBook::is_rist(const std::string_view id) {
    return starts_with(id, "ristalishche:") && key6(id.substr(13));
}

bool SceneBook::is_raid(const std::string_view id) {
    // 18 is 5 for "raid:", 6, the underscore and 6 again. The size test has to come before id[11]
    // is read.
    return starts_with(id, "raid:") && id.size() == 18 && key6(id.substr(5, 6)) && id[11] == '_' &&
           key6(id.substr(12));
}

const nlohmann::json& SceneBook::catalogue_scene(const std::string& id) const {
    if (!data_) return empty_scene();
    const nlohmann::json& scenes = obj(*data_, "scenes");
    const auto it = scenes.find(id);
    return it != scenes.end() && it->is_object() ? *it : empty_scene();
}

const nlohmann::json& SceneBook::scene_of(const std::string& id) {
    // A catalogue entry wins over an instance put under the same id. "cave" skips this step
    // because it is only the template.
    if (id != "cave") {
        const nlohmann::json& own = catalogue_scene(id);
        if (!own.empty()) return own;
    }
    // Looked up before the id shapes, so an arena stored with put() is returned in place of the
    // shared "rist" template.
    if (const auto it = scenes_.find(id); it != scenes_.end()) return it->second;
    if (is_rist(id)) return catalogue_scene("rist");
    if (is_raid(id)) return raid_scene(id);
    if (is_cave(id)) return cave_scene(id);
    return empty_scene();
}

const nlohmann::json& SceneBook::cave_scene(const std::string& id) {
    const nlohmann::json& cave = catalogue_scene("cave");
    const nlohmann::json& kind = data_ ? obj(obj(*data_, "caves"), cave_kind(id)) : empty_scene();
    if (cave.empty() || kind.empty()) return empty_scene();
    const nlohmann::json& homes = arr(cave, "mon");
    const nlohmann::json& boss = arr(cave, "boss");
    const nlohmann::json& spawn = arr(cave, "spawn");
    nlohmann::json mon = nlohmann::json::array();
    int i = 0;
    for (const auto& m : arr(kind, "mon")) {
        const bool is_boss = num(m, "b", 0) == 1;
        double x = 0.0, y = 0.0;
        // A boss takes the template's boss spot if there is one, otherwise a home like the rest. i
        // counts bosses too, so a boss uses up its home's turn. Monsters beyond the last home
        // share it: with 3 homes the sixth has i = 5 and gets homes[2].
        if (is_boss && boss.size() >= 2) {
            x = as_num(boss[0], 0.0);
            y = as_num(boss[1], 0.0);
        } else if (!homes.empty()) {
            const nlohmann::json& home = homes[std::min(size_t(i), homes.size() - 1)];
            x = num(home, "x", 0.0);
            y = num(home, "y", 0.0);
        } else if (spawn.size() >= 2) {  // a template without homes: they wait at the way in
            x = as_num(spawn[0], 0.0);
            y = as_num(spawn[1], 0.0);
        }
        mon.push_back({{"x", x}, {"y", y}, {"n", str(m, "n")}, {"k", str(m, "k")}, {"h", num(m, "h", 1.9)},
                       {"b", num(m, "b", 0)}, {"g", i}});
        ++i;
    }
    // A copy, because the template belongs to the catalogue and serves other instances too.
    nlohmann::json sc = cave;
    sc["mon"] = std::move(mon);
    sc["name"] = str(kind, "name");
    sc["cave"] = cave_kind(id);
    // Adding to a std::map moves no other element, so references returned earlier stay valid.
    return scenes_[id] = std::move(sc);
}

const nlohmann::json& SceneBook::raid_scene(const std::string& id) {
    const nlohmann::json& cave = catalogue_scene("cave");
    if (cave.empty()) return empty_scene();
    const nlohmann::json& boss = arr(cave, "boss");
    // The name is read once, when the scene is built and kept. set_raid_boss must therefore run
    // before the first scene_of for this id, or the default name stays.
    const auto b = raid_boss_.find(id);
    const std::string name = b != raid_boss_.end() ? str(b->second, "n", RAID_BOSS) : RAID_BOSS;
    nlohmann::json sc = cave;
    sc["mon"] = nlohmann::json::array({{{"x", boss.size() >= 2 ? as_num(boss[0], 0.0) : 0.0},
                                        {"y", boss.size() >= 2 ? as_num(boss[1], 0.0) : 0.0},
                                        {"n", name}, {"k", ""}, {"b", 1}, {"g", 0}}});
    const std::string door = data_ ? str(obj(*data_, "raid"), "door", RAID_DOOR) : RAID_DOOR;
    nlohmann::json exits = nlohmann::json::array();
    for (const auto& ex : arr(cave, "exits")) {
        nlohmann::json e = ex;
        if (e.is_object()) e["door"] = door;
        exits.push_back(std::move(e));
    }
    sc["exits"] = std::move(exits);
    sc["name"] = RAID_NAME;
    return scenes_[id] = std::move(sc);
}

void SceneBook::set_raid_boss(const std::string& id, const nlohmann::json& boss) {
    if (boss.is_object()) raid_boss_.emplace(id, boss);
}

// Assigning to an existing id changes the stored object in place: references to the scene see the
// new content, but references to values inside the old one no longer hold.
void SceneBook::put(const std::string& id, nlohmann::json sc) { scenes_[id] = std::move(sc); }

}  // namespace olg::game
