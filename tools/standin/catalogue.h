// The world as the data files describe it: scenes with their masks, monsters, looks, dress,
// items, the new hero's kit, the tutorial and the goals; and the catalogue answered by GET /client.
//
//   std::string error;
//   auto catalogue = Catalogue::load(OLG_STANDIN_DATA, error);   // nullptr + error on a bad file
//   const Json client = catalogue->client_json(false);
//   const SceneData* town = catalogue->scene("city");
//   catalogue->add_models(build_models_dir, error);            // the generated models join "files"
//   const std::string host = catalogue->file_for("/m/kk_skel_minion.glb");   // "" when none
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "tools/standin/item_book.h"
#include "tools/standin/json_read.h"

namespace olg::standin {

struct MonsterKind {
    std::string key;
    std::string name;
    std::string sub;
    std::string model;
    double height = 1.9;
    int group = 0;
    bool boss = false;
    bool dummy = false;
    int hp = 100;
    int dmg = 5;
    int swing_ms = 2000;
    int exp = 0;
    int gold = 0;
    int power = 0;
    int64_t respawn_ms = 30000;
    std::vector<std::string> drop;
};

struct MonsterSpot {
    const MonsterKind* kind = nullptr;
    double x = 0;
    double y = 0;
};

struct SceneData {
    std::string id;
    std::string name;
    Json client;                     // the SceneInfo record as the catalogue serves it
    std::vector<std::string> mask;   // 64 rows of 64 cells
    std::vector<MonsterSpot> monsters;
    std::vector<std::array<double, 2>> plants;
    std::array<double, 3> spawn{32, 32, 0};
    bool land = false;
    int land_power = 0;
    int land_pvp = 0;  // 0 no hero fights, 1 between heroes who both consent, 2 between any
    // ---- cave and raid instances ----
    std::string cave;   // the kind of a cave instance "cave:<kind>_<key>"
    bool raid = false;  // a guild raid instance
    bool instance() const { return raid || !cave.empty(); }
    // ----
    bool walkable(double x, double y) const;
};

// The six lower-case letters or digits that make a fresh cave, raid or arena instance id.
std::string instance_key(Lcg& rng);

class Catalogue {
public:
    static std::unique_ptr<Catalogue> load(const std::string& data_dir, std::string& error);

    Json client_json(bool test_banner) const;
    // A catalogue scene, or what every cave or raid instance of that id holds (all instances of one
    // cave kind hold the same; their live state is the rooms' own); null when none.
    const SceneData* scene(const std::string& id) const;
    // Catalogue scenes and the instance shapes (caves, raids, arena) the client makes itself.
    bool enterable_scene(const std::string& id) const;
    // Where a way back to town ends: 1.4 in front of the town's door `door`, facing away from it
    // ({x, y, r}); the town's spawn when it has no such door.
    std::array<double, 3> door_front(const std::string& door) const;
    const MonsterKind* monster_kind(const std::string& key) const;
    const ItemBook& items() const { return items_; }
    const Json& start_kit() const { return start_; }
    const Json& tutorial() const { return ftue_; }
    const Json& goals() const { return goals_; }
    const Json& hair() const { return hair_; }
    const std::string& files_dir() const { return files_dir_; }

    // Offers the models that a folder's "models.json" lists (model key → file name) under the
    // server paths "m/<file>", served from that folder; the data's own "files" keep their keys.
    // False + error when the list cannot be read.
    bool add_models(const std::string& models_dir, std::string& error);
    // The file a plain GET of the server root names: an offered model or one of the data's files.
    std::string file_for(const std::string& url_path) const;
    static constexpr const char* kModelsPrefix = "m/";

private:
    bool load_scene(const Json& data, std::string& error);
    // ---- cave and raid instances (scene_instances.cpp) ----
    // The caves' kinds and the raid's boss from world.json; serves "caves" and "raid" as the
    // client reads them. False + error on an unknown monster kind.
    bool load_instances(const Json& world, std::string& error);
    const SceneData* instance(const std::string& id) const;
    std::map<std::string, SceneData> caves_;  // by cave kind
    std::optional<SceneData> raid_;
    // ----

    std::string files_dir_;
    std::string models_dir_;
    std::set<std::string> model_files_;  // the file names offered from models_dir_
    Json client_;  // everything GET /client answers except "test"
    std::string test_text_;
    std::vector<SceneData> scenes_;
    std::map<std::string, MonsterKind> monster_kinds_;  // node-stable: scenes point into it
    ItemBook items_;
    Json start_;
    Json ftue_;
    Json goals_;
    Json hair_;
};

}  // namespace olg::standin
