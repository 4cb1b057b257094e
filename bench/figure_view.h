// FigureView: the benchmarks' stand-in for the other heroes of a room: a capsule of a hero's size
// on its ground point, one mesh and material for all (12 × 4 segments, so hundreds stay light).
//
//   auto* hero = world->make_child<FigureView>("Hero");
//   hero->place(pos, yaw);                  // map point (x, y) → (x, 0, y)
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/scene3d/colour.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/node3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"

namespace olg::bench {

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

inline FigureView::FigureView(std::string name) : Node3D(std::move(name)) {}

// Held weakly: the mesh's GPU buffers belong to one GL context, so a mesh outlives no world.
inline std::shared_ptr<Mesh> FigureView::mesh() {
    static std::weak_ptr<Mesh> shared;
    std::shared_ptr<Mesh> m = shared.lock();
    if (!m) shared = m = capsule_mesh(R, H, SEGMENTS, RINGS);
    return m;
}

inline std::shared_ptr<StandardMaterial> FigureView::material() {
    static std::weak_ptr<StandardMaterial> shared;
    std::shared_ptr<StandardMaterial> m = shared.lock();
    if (!m) {
        m = std::make_shared<StandardMaterial>();
        m->albedo = colour_from_hex(COLOUR);
        m->roughness = 0.85f;
        shared = m;
    }
    return m;
}

inline void FigureView::ready() {
    auto* body = make_child<MeshInstance3D>("Body");
    body->set_mesh(mesh());
    body->set_material_override(material());
    body->set_position({0.0f, H * 0.5f, 0.0f});
}

inline void FigureView::place(glm::vec2 map_point, float yaw) {
    set_position({map_point.x, 0.0f, map_point.y});
    set_rotation({0.0f, yaw, 0.0f});
}

}  // namespace olg::bench
