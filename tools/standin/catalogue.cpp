/*
 * Turns the data folder into checked scenes, monster kinds and one JSON document for the client,
 * then answers lookups on them. load() works in a fixed order: monster kinds first, since scenes
 * keep pointers to them, then the scenes, then client_, then the instances. Any failure there
 * returns nullptr with the reason in error. add_models() may later extend the "files" of client_,
 * and file_for() turns the paths offered that way back into files on disk. scene() looks through
 * the loaded scenes before it asks for an instance.
 */
#include "tools/standin/catalogue.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <utility>

#include "tools/standin/static_files.h"

namespace olg::standin {
namespace {

constexpr int kMaskSize = 64;

MonsterKind read_kind(const std::string& key, const Json& v) {
    MonsterKind k;
    k.key = key;
    k.name = jstr(v, "n", key);
    k.sub = jstr(v, "sub", "");
    k.model = jstr(v, "k", "");
    k.height = jreal(v, "h", 1.9);
    k.group = jint_in(v, "g", 0, 0, 3);
    k.boss = jflag(v, "b");
    k.dummy = jflag(v, "dm");
    k.hp = jint_in(v, "hp", 100, 1, 1000000);
    k.dmg = jint_in(v, "dmg", 5, 0, 100000);
    k.swing_ms = jint_in(v, "swing", 2000, 0, 60000);
    // A swing of 0 stays 0, while 1 to 999 is raised to a full second: 400 becomes 1000.
    if (k.swing_ms > 0 && k.swing_ms < 1000) k.swing_ms = 1000;
    k.exp = jint_in(v, "exp", 0, 0, 1000000);
    k.gold = jint_in(v, "gold", 0, 0, 1000000);
    k.power = jint_in(v, "gz", 0, 0, 1000000);
    k.respawn_ms = clamp64(jnum(v, "respawn", 30000), 1000, 3600000);
    for (const Json& d : jarr(v, "drop")) {
        if (d.is_string()) k.drop.push_back(d.get<std::string>());
    }
    return k;
}

}  // namespace

// Rows are y and columns are x, both cut to whole cells: (10.7, 3.2) reads row 3, column 10. Only
// '.' and '=' can be walked on.
bool SceneData::walkable(double x, double y) const {
    // Written as a negation so that NaN, which fails every comparison, is turned away too before
    // the casts to an index.
    if (!(x >= 0 && y >= 0 && x < kMaskSize && y < kMaskSize)) return false;
    const char c = mask[static_cast<size_t>(y)][static_cast<size_t>(x)];
    return c == '.' || c == '=';
}

std::unique_ptr<Catalogue> Catalogue::load(const std::string& data_dir, std::string& error) {
    namespace fs = std::filesystem;
    auto cat = std::make_unique<Catalogue>();
    const fs::path dir(data_dir);
    cat->files_dir_ = (dir / "files").string();

    Json world, looks, dress, items, monsters;
    const std::pair<const char*, Json*> data_files[] = {
        {"world.json", &world}, {"looks.json", &looks}, {"dress.json", &dress}, {"items.json", &items},
        {"monsters.json", &monsters}};
    for (const auto& [name, doc] : data_files) {
        if (!read_json_object((dir / name).string(), *doc, error)) return nullptr;
    }
    if (!cat->items_.load(items, error)) return nullptr;
    // Must come before the scenes are read, because load_scene() looks the kinds up and fails on
    // one it does not find.
    for (const auto& [key, v] : monsters.items()) cat->monster_kinds_[key] = read_kind(key, v);

    // Only model files that are really there are offered, so the client never asks for a
    // file this server cannot give.
    Json files = Json::object();
    for (const auto& [key, path] : jobj(world, "files").items()) {
        if (!path.is_string()) continue;
        // With an error code the check reports a missing or unreadable path as false instead of
        // throwing, and the key is simply left out.
        std::error_code ec;
        if (fs::is_regular_file(dir / "files" / path.get<std::string>(), ec)) files[key] = path;
    }

    Json scenes = Json::object();
    for (const Json& name : jarr(world, "scenes")) {
        // The name is joined into a path as scenes/<name>.json, so a slash or a value that is not
        // a string stops the whole load.
        if (!name.is_string() || name.get<std::string>().find('/') != std::string::npos) {
            error = "world.json: bad scene file name";
            return nullptr;
        }
        Json scene;
        const fs::path scene_file = dir / "scenes" / (name.get<std::string>() + ".json");
        if (!read_json_object(scene_file.string(), scene, error)) return nullptr;
        if (!cat->load_scene(scene, error)) return nullptr;
        // The client finds a scene by the "id" inside its file, not by the file's name.
        // load_scene() has just appended it, so back() is this scene.
        scenes[cat->scenes_.back().id] = cat->scenes_.back().client;
    }
    // door_front() and the bots' "city" rely on this scene, so a world without it is refused here.
    if (!cat->scene("city")) {
        error = "world.json: the town \"city\" is missing";
        return nullptr;
    }

    cat->start_ = jobj(world, "start");
    cat->ftue_ = jarr(world, "ftue");
    cat->goals_ = jarr(world, "goals");
    cat->hair_ = jobj(dress, "hair");
    cat->test_text_ = jstr(world, "test", "Проверочный сервер");
    // Replaces client_ as a whole, so whatever is to be added to it has to come after this.
    cat->client_ = Json{{"files", files},
                        {"speed", jreal(world, "speed", 5)},
                        {"exitR", jreal(world, "exitR", 1.6)},
                        {"scenes", scenes},
                        {"look", jobj(looks, "look")},
                        {"nat", jobj(looks, "nat")},
                        {"caves", jobj(world, "caves")},
                        {"raid", jobj(world, "raid")},
                        {"sage", jobj(world, "sage")},
                        {"dress", dress}};
    if (!cat->load_instances(world, error)) return nullptr;
    return cat;
}

// Call it on a loaded catalogue, as it adds to the "files" made there. Entries that cannot be
// offered are skipped; only an unreadable list makes it fail.
bool Catalogue::add_models(const std::string& models_dir, std::string& error) {
    namespace fs = std::filesystem;
    Json list;
    if (!read_json_object((fs::path(models_dir) / "models.json").string(), list, error)) return false;
    models_dir_ = models_dir;
    Json& files = client_["files"];
    for (const auto& [key, name] : list.items()) {
        // A key that already has a file keeps it, so the data's own models win over the folder's.
        if (!name.is_string() || files.contains(key)) continue;
        const std::string file = name.get<std::string>();
        // One plain name per model: anything else, or a file that is not there, is not offered.
        if (file.find('/') != std::string::npos || StaticFiles::resolve(models_dir_, "/" + file).empty()) continue;
        files[key] = kModelsPrefix + file;
        model_files_.insert(file);
    }
    return true;
}

// For "/m/kk_skel_minion.glb" the prefix "/m/" is cut off and the rest must be in model_files_. A
// file that lies in the folder but was not offered gives "". Until a models folder is set, such
// paths are looked up among the data's files like the others.
std::string Catalogue::file_for(const std::string& url_path) const {
    const std::string models = std::string("/") + kModelsPrefix;
    if (!models_dir_.empty() && url_path.rfind(models, 0) == 0) {
        const std::string name = url_path.substr(models.size());
        return model_files_.count(name) ? StaticFiles::resolve(models_dir_, "/" + name) : "";
    }
    return StaticFiles::resolve(files_dir_, url_path);
}

bool Catalogue::load_scene(const Json& data, std::string& error) {
    SceneData s;
    s.id = jstr(data, "id", "");
    if (s.id.empty() || scene(s.id)) {
        error = "scene without id or twice: " + s.id;
        return false;
    }
    s.name = jstr(data, "name", s.id);
    // Rows that are not strings are dropped, so they show up as a wrong row count below.
    for (const Json& row : jarr(data, "mask")) {
        if (row.is_string()) s.mask.push_back(row.get<std::string>());
    }
    if (s.mask.size() != kMaskSize) {
        error = "scene " + s.id + ": the mask needs 64 rows";
        return false;
    }
    // With the row count this guarantees 64 by 64 cells, which walkable() relies on when it
    // indexes the mask. The size is in bytes, so a cell has to be a single-byte character.
    for (const std::string& row : s.mask) {
        if (row.size() != kMaskSize) {
            error = "scene " + s.id + ": every mask row needs 64 cells";
            return false;
        }
    }
    const Json spawn = jarr(data, "spawn");
    // Missing numbers keep the default: [10, 20] gives {10, 20, 0}.
    for (size_t i = 0; i < 3 && i < spawn.size(); ++i) s.spawn[i] = jdouble(spawn[i], 0);
    const Json land = jobj(data, "land");
    // The mere presence of "land" makes the scene a land, even when the object is empty.
    s.land = data.contains("land");
    s.land_power = static_cast<int>(jnum(land, "gz", 0));
    s.land_pvp = jint_in(land, "pvp", 0, 0, 2);
    for (const Json& p : jarr(data, "plant")) {
        if (p.is_array() && p.size() >= 2) s.plants.push_back({jdouble(p[0], 0), jdouble(p[1], 0)});
    }

    // The client's monster entries are made from the kinds; the template "cave" keeps bare homes.
    Json client = data;
    // The id is already the key of this record in "scenes".
    client.erase("id");
    Json mon = Json::array();
    for (const Json& m : jarr(data, "mon")) {
        const std::string kind = jstr(m, "kind", "");
        // An entry without a kind goes to the client as it is and gets no place in s.monsters.
        // Indexes into the two lists therefore agree only as long as no such entry comes before a
        // monster with a kind.
        if (kind.empty()) {
            mon.push_back(m);
            continue;
        }
        const MonsterKind* k = monster_kind(kind);
        if (!k) {
            error = "scene " + s.id + ": unknown monster kind " + kind;
            return false;
        }
        MonsterSpot spot{k, jreal(m, "x", 0), jreal(m, "y", 0)};
        s.monsters.push_back(spot);
        Json entry{{"x", spot.x}, {"y", spot.y}, {"n", k->name}, {"k", k->model}, {"g", k->group}};
        // Height, boss and dummy are sent only when they differ from the defaults. Comparing
        // exactly is fine, since a missing "h" was read as this same 1.9.
        if (k->height != 1.9) entry["h"] = k->height;
        if (k->boss) entry["b"] = 1;
        if (k->dummy) entry["dm"] = 1;
        mon.push_back(entry);
    }
    client["mon"] = mon;
    s.client = std::move(client);
    scenes_.push_back(std::move(s));
    return true;
}

// Gives a copy of the whole document, so the banner does not stay in client_ and callers may
// change what they get.
Json Catalogue::client_json(bool test_banner) const {
    Json out = client_;
    if (test_banner) out["test"] = test_text_;
    return out;
}

const SceneData* Catalogue::scene(const std::string& id) const {
    for (const SceneData& s : scenes_) {
        if (s.id == id) return &s;
    }
    return instance(id);
}

// Tells by the id's shape whether an instance may be entered, without asking whether anyone has
// opened it.
bool Catalogue::enterable_scene(const std::string& id) const {
    static const std::regex cave_re("^cave:([a-z]+)_([a-z0-9]{6})$");
    static const std::regex rist_re("^ristalishche:[a-z0-9]{6}$");
    static const std::regex raid_re("^raid:[a-z0-9]{6}_[a-z0-9]{6}$");
    // These two are templates for instances. The test comes first because scene() would find them
    // if they are among the loaded scenes.
    if (id == "cave" || id == "rist") return false;
    if (scene(id)) return true;
    if (id.size() > 64) return false;
    std::smatch m;
    // A cave's kind must also be known: "cave:bone_ab12cd" passes only if "caves" has "bone". For
    // the arena and raids the shape is enough.
    if (std::regex_match(id, m, cave_re)) return jobj(client_, "caves").contains(m[1].str());
    return std::regex_match(id, rist_re) || std::regex_match(id, raid_re);
}

const MonsterKind* Catalogue::monster_kind(const std::string& key) const {
    const auto it = monster_kinds_.find(key);
    return it == monster_kinds_.end() ? nullptr : &it->second;
}

std::string instance_key(Lcg& rng) {
    static constexpr const char* kChars = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string key;
    // 0.5 gives index 18, the letter 's'. The cap at 35 keeps the index inside the 36 characters
    // even if the product reaches 36.
    for (int i = 0; i < 6; ++i) key += kChars[std::min(static_cast<int>(rng.next() * 36), 35)];
    return key;
}

std::array<double, 3> Catalogue::door_front(const std::string& door) const {
    const SceneData* town = scene("city");
    if (!town) return {32, 50, 0};
    std::array<double, 3> at = town->spawn;
    for (const Json& d : jarr(town->client, "doors")) {
        if (jstr(d, "id", "") != door) continue;
        const double r = jreal(d, "r", 0);
        // With r = 0 a door at (32, 36) gives (32, 37.4). The loop does not stop here, so of two
        // doors with the same id the last counts.
        at = {jreal(d, "x", 32) + 1.4 * std::sin(r), jreal(d, "y", 36) + 1.4 * std::cos(r), r};
    }
    return at;
}

}  // namespace olg::standin
