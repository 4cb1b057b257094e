// Grass: a field of low tufts over the grassy cells of a scene, drawn as one instanced set that
// casts no shadow. Where the tufts stand is computed headless from the mask, the busy points, the
// look's colour and a 32-bit generator seeded with 29 at every build, so a larger field starts with
// the tufts of a smaller one. The world makes it as a child of the level after every level build
// and quality change, with the count of count().
//
//   grass_ = Grass::regrow(grass_.get(), *level, sc, look, params.grass);   // "G6 look" counts placed()
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene3d/mesh.h"
#include "engine/scene3d/node3d.h"
#include "engine/scene3d/transform3d.h"
#include "game/world/level_mask.h"

namespace olg {
class MultiMesh;
}

namespace olg::game {

class Grass : public Node3D {
public:
    static constexpr uint64_t SEED = 29;
    // Twice the largest level's count: a server factor beyond it would only stall the build.
    static constexpr int CAP = 110000;
    static constexpr const char* FALLBACK = "#6f9a3e";
    static constexpr const char* SH = "grass";

    struct Tuft {
        float x = 0, z = 0, h = 1, sx = 1, sz = 1, yaw = 0;
        glm::vec4 colour{1.0f};
    };

    // grass × gn to the nearest whole number, halves away from zero, at most CAP (logged once).
    static int count(int grass, double gn);
    // The cells that may take a tuft, as j × W + i in row order: grassy ("." or "T") off the border;
    // in a town its four side neighbours grassy too.
    static std::vector<int> candidates(const LevelMask& mask, bool town);
    // Plants, then exits of the scene.
    static std::vector<glm::vec2> busy(const nlohmann::json& sc);
    // The look's "gr", else "g", else FALLBACK.
    static glm::vec4 colour(const nlohmann::json& look);
    // At most n tufts from at most 2n tries.
    static std::vector<Tuft> plan(const LevelMask& mask, const std::vector<glm::vec2>& busy, bool town,
                                  const glm::vec4& colour, int n);
    static Transform3D transform(const Tuft& t);
    // Three blades, white, normals up; UV.y is 0 at the root and 1 at the tip.
    static MeshSurface tuft_surface();

    // The world's grass step after a level build or a quality change: frees the old field and,
    // when grass (the level's count) times the look's "gn" leaves any tufts, grows a new one under
    // the level. Null when there is none.
    static Grass* regrow(Grass* old, Node3D& level, const nlohmann::json& sc, const nlohmann::json& look, int grass);

    Grass() : Node3D("Grass") {}

    void build(const nlohmann::json& sc, const nlohmann::json& look, int n);
    // The tufts that stand and are drawn.
    size_t placed() const;
    const std::shared_ptr<MultiMesh>& set() const { return set_; }

private:
    std::shared_ptr<MultiMesh> set_;
};

}  // namespace olg::game
