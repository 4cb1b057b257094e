// Decor: the small props on a scene's open ground — mushroom clusters at the foot of woods, ferns
// along their edge, flower clumps in meadows away from paths, pebbles by paths and rocks. Where
// they stand is computed headless from the mask, the scene's busy points, the look and a linear
// congruential generator seeded with 5381, so every build of a scene gives the same props; the
// node carries the result as at most eight instanced sets that cast no shadows.
//
//   auto* decor = level->make_child<Decor>();     // only on the fuller graphics path
//   decor->build(sc, look);                        // logs "GR0 decor <look> грибы=…"
//   decor->set_q(1);                               // half of every set; 0 none, 2 all
//
//   Lcg rnd(Decor::SEED);                          // the same lists, without a node
//   Decor::Lists lists = Decor::scatter(mask, busy, "forest", fern_t, rnd);
//   Decor::orient(lists, rnd);
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/rng.h"
#include "engine/scene3d/mesh.h"
#include "engine/scene3d/node3d.h"
#include "engine/scene3d/transform3d.h"
#include "game/world/level_mask.h"

namespace olg {
class MultiMesh;
}

namespace olg::game {

class Decor : public Node3D {
public:
    enum Kind { MUSHROOM, FERN, FLOWER, PEBBLE, KINDS };

    static constexpr int64_t SEED = 5381;
    static constexpr float BUSY_R = 1.6f;
    static constexpr const char* SH = "props";

    // Density factors by look id in kind order; any other look takes the forest row (the first).
    struct LandRow {
        std::string_view id;
        std::array<float, KINDS> k;
    };
    static constexpr std::array<LandRow, 7> LAND{{
        {"forest", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"swamp", {1.4f, 1.3f, 0.25f, 0.4f}},
        {"bog", {1.4f, 1.2f, 0.25f, 0.4f}},
        {"caves", {1.2f, 0.3f, 0.15f, 1.6f}},
        {"mountains", {0.3f, 0.2f, 0.5f, 2.0f}},
        {"desert", {0.0f, 0.0f, 0.06f, 1.6f}},
        {"city", {0.15f, 0.2f, 0.6f, 0.8f}},
    }};
    static constexpr std::array<std::string_view, 4> CAP{"#b8573e", "#9c6b3c", "#d2b48a", "#8a5a3a"};
    static constexpr std::array<std::string_view, 5> HEAD{"#f2e14a", "#f4f0e6", "#b98ce0", "#ef8fb0", "#f29a3a"};
    static constexpr std::string_view FERN_T = "#3e6e2c";  // the look's "t" when it has none
    static constexpr std::string_view FERN_TO = "#6a9a3a";
    static constexpr std::string_view PEBBLE_FROM = "#8a857a", PEBBLE_TO = "#6e6555";
    static constexpr std::array<float, KINDS> AMP{0.0f, 0.06f, 0.05f, 0.0f};
    static constexpr std::array<bool, KINDS> FLAT{false, false, false, true};
    static constexpr std::array<const char*, KINDS> NAMES{"Mushrooms", "Ferns", "Flowers", "Pebbles"};

    // One prop: its foot on the ground, its size (the mesh's scale), colour, and the yaw and tilt
    // that placement draws.
    struct Entry {
        float x = 0, z = 0, s = 1;
        glm::vec4 colour{1.0f};
        float yaw = 0, tilt = 0;
    };
    using Lists = std::array<std::vector<Entry>, KINDS>;

    static const LandRow& land(std::string_view look_id);
    // For every cell of the mask's rows and first-row width, the distance in cells to the nearest
    // cell holding c at most r cells away along each axis; 99 when there is none. Row-major.
    static std::vector<float> dist(const LevelMask& mask, char c, int r);
    // Exits, plants and monsters of the scene.
    static std::vector<glm::vec2> busy(const nlohmann::json& sc);
    // The four rules over the open cells, drawing from rnd in the order they run.
    static Lists scatter(const LevelMask& mask, const std::vector<glm::vec2>& busy, std::string_view look_id,
                         const glm::vec4& fern_t, Lcg& rnd);
    // Yaw, then tilt for upright kinds, for every entry in placement order.
    static void orient(Lists& lists, Lcg& rnd);
    // Turned by the yaw, stretched (flat: s × 1.4, s, s × 1.2), tilted about the world x axis last.
    static Transform3D transform(const Entry& e, bool flat);

    // n quads around the vertical axis from height y0, radius r0 to y1, r1; colour c0 below, c1 above.
    static MeshSurface ring(float y0, float r0, float y1, float r1, const glm::vec4& c0, const glm::vec4& c1, int n = 7);
    static MeshSurface fronds();
    // The fixed (vertex-coloured) and the tinted (white, takes the instance colour) part of a
    // kind; an empty surface where the kind has no such part.
    static MeshSurface fixed_part(Kind kind);
    static MeshSurface tinted_part(Kind kind);

    Decor() : Node3D("Decor") {}

    void build(const nlohmann::json& sc, const nlohmann::json& look);
    // The instanced sets of ready lists (build's last step).
    void place(Lists lists);
    void set_q(int lv);

    const Lists& lists() const { return lists_; }
    struct Set {
        std::shared_ptr<MultiMesh> mm;
        Kind kind = MUSHROOM;
        bool tinted = false;
    };
    const std::vector<Set>& sets() const { return sets_; }

private:
    void put(Kind kind);

    Lcg rnd_{SEED};
    Lists lists_;
    std::vector<Set> sets_;
};

}  // namespace olg::game
