// FigureView: a character until the animated actors come: a capsule of the hero's size standing on
// the ground point. Kept light (12 × 4 segments): the world may show hundreds of them.
//
//   auto* hero = world->make_child<FigureView>("Hero");
//   hero->place(pos, yaw);                  // map point (x, y) → (x, 0, y)
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/scene3d/node3d.h"

namespace olg {
class Mesh;
class StandardMaterial;
}  // namespace olg

namespace olg::game {

class FigureView : public Node3D {
public:
    static constexpr float R = 0.3f;
    static constexpr float H = 1.5f;
    static constexpr int SEGMENTS = 12;
    static constexpr int RINGS = 4;
    static constexpr const char* COLOUR = "#8a6a4a";

    explicit FigureView(std::string name = "Figure");

    void place(glm::vec2 map_point, float yaw);

protected:
    void ready() override;

private:
    // One mesh and material for all the figures alive.
    static std::shared_ptr<Mesh> mesh();
    static std::shared_ptr<StandardMaterial> material();
};

}  // namespace olg::game
