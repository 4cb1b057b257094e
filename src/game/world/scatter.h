// Scatter: where the level's scenery stands. From the mask, the nature set or the town layout and a
// Park–Miller generator seeded with 11 it makes the ordered list of placements that the level then
// carries out; every build of a scene gives the same list.
//
//   const Scatter::Plan plan = Scatter::nature(mask, nat_set, sc);
//   const Scatter::Plan plan = Scatter::town(mask, lay, wall_sx);   // wall_sx from the part record
//   for (const Scatter::Step& s : plan) ... place it, then Scatter::paint(s, size, maps) ...
//
// Short or malformed layout entries skip their step; the draws of the steps that remain keep their
// order. The yaw r turns an object's +z axis to (sin r, 0, cos r).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene3d/aabb.h"
#include "game/world/level_mask.h"

namespace olg::game {

class GroundMaps;

class Scatter {
public:
    static constexpr int SEED = 11;
    static constexpr const char* CITY_PACK = "m3_city2";
    static constexpr float TREE_SWAY = 0.12f;
    static constexpr float DETAIL_SWAY = 0.05f;
    static constexpr int MAX_FENCE = 28;  // pieces per apiary side: what fits the map

    // One instance of `many`: the foot on the ground, the yaw, the height in units.
    struct Entry {
        float x = 0, z = 0, yaw = 0, h = 1;
        bool operator==(const Entry&) const = default;
    };
    // One part placed alone (`put`).
    struct Put {
        std::string pack, name;
        float x = 0, z = 0, h = 1, r = 0, y = 0;
        bool shadow = true;
        std::optional<glm::vec3> scale;  // the holder's scale in place of the uniform h
    };
    // One part at every entry, as one instanced set per mesh (`many`).
    struct Many {
        std::string pack, name;
        std::vector<Entry> list;
        bool shadow = true, tree = false;
        float sway = 0;
        bool box = false;  // rectangle shadows, else ellipses
    };
    // A plain box (bridge deck, hives); paints no shadow.
    struct Box {
        std::string name;
        glm::vec3 centre{}, size{};
        float yaw = 0;
        glm::vec4 colour{};
        float rough = 0.9f;
    };
    using Step = std::variant<Put, Many, Box>;
    using Plan = std::vector<Step>;

    // A part scaled to unit height: k = 1 / height, off puts its base centre at the origin, sx and sz
    // its width and depth at unit height.
    struct PartSize {
        float k = 1;
        glm::vec3 off{};
        float sx = 0, sz = 0;
    };
    // nullopt for a part with nothing visible to measure: it counts as missing.
    static std::optional<PartSize> measure(const Aabb& box);

    // A wild scene: the set's trees, rocks and details; empty when its "f" is empty.
    static Plan nature(const LevelMask& mask, const nlohmann::json& set, const nlohmann::json& sc);
    // The town from its "lay"; wall_sx is the width of "wall_straight" at unit height, nullopt
    // when that part is missing (the gate piece still stands).
    static Plan town(const LevelMask& mask, const nlohmann::json& lay, std::optional<float> wall_sx);

    // The ground shadow of one placed step whose part measured size.
    static void paint(const Step& step, const PartSize& size, GroundMaps& maps);
};

}  // namespace olg::game
