// SceneBook: every scene the hero can be in, by id. The catalogue's "scenes" hold the town and
// the lands; cave, raid and arena instances are made from the catalogue's "cave" and "rist"
// templates by the shape of their ids and kept for the life of the world.
//
//   SceneBook book(&world_data);              // the catalogue outlives the book
//   const nlohmann::json& sc = book.scene_of("cave:kost_ab12cd");   // {} when no such scene
//
// Catalogue scenes are shared and never changed; the references scene_of gives stay valid while
// the book lives.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace olg::game {

class SceneBook {
public:
    static constexpr const char* TOWN = "city";
    static constexpr const char* RAID_NAME = "Рейд гильдии";
    static constexpr const char* RAID_BOSS = "Страж гильдии";
    static constexpr const char* RAID_DOOR = "guild";

    // The catalogue (`ClientCatalogue`); null counts as an empty one.
    explicit SceneBook(const nlohmann::json* catalogue);

    // The id shapes of instances: "cave:" kind "_" six, "ristalishche:" six, "raid:" six "_" six.
    static bool is_cave(std::string_view id);
    static bool is_rist(std::string_view id);
    static bool is_raid(std::string_view id);
    // The cave kind of a cave id; "" for other ids.
    static std::string cave_kind(std::string_view id);

    // The scene, or an empty object when there is none ("cave" itself is never a scene).
    const nlohmann::json& scene_of(const std::string& id);
    // A scene of the catalogue itself (no instance); empty when none.
    const nlohmann::json& catalogue_scene(const std::string& id) const;

    // The boss record {"n", "h"} of the teleport that led to a raid; the first one per id stays.
    void set_raid_boss(const std::string& id, const nlohmann::json& boss);
    // An instance made elsewhere (an arena with its own mask); replaces one of the same id.
    void put(const std::string& id, nlohmann::json sc);

private:
    const nlohmann::json& cave_scene(const std::string& id);
    const nlohmann::json& raid_scene(const std::string& id);

    const nlohmann::json* data_;
    std::map<std::string, nlohmann::json, std::less<>> scenes_;
    std::map<std::string, nlohmann::json, std::less<>> raid_boss_;
};

}  // namespace olg::game
