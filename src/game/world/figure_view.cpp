/*
 * Shows a character as one capsule: ready makes it as a child body, and place moves the whole
 * node. Figures share one mesh and one material, which last while something still holds them.
 */
#include "game/world/figure_view.h"

#include "engine/scene3d/colour.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"

namespace olg::game {

FigureView::FigureView(std::string name) : Node3D(std::move(name)) {}

// Held weakly: the mesh's GPU buffers belong to one GL context, so a mesh outlives no world.
std::shared_ptr<Mesh> FigureView::mesh() {
    static std::weak_ptr<Mesh> shared;
    std::shared_ptr<Mesh> m = shared.lock();
    if (!m) shared = m = capsule_mesh(R, H, SEGMENTS, RINGS);
    return m;
}

std::shared_ptr<StandardMaterial> FigureView::material() {
    // Weak like the mesh, so it goes with its last user. A change made through one figure
    // recolours all of them.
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

void FigureView::ready() {
    auto* body = make_child<MeshInstance3D>("Body");
    body->set_mesh(mesh());
    body->set_material_override(material());
    // Lifted by half its height, 0.75, so that the node's origin lies at the feet.
    body->set_position({0.0f, H * 0.5f, 0.0f});
}

void FigureView::place(glm::vec2 map_point, float yaw) {
    set_position({map_point.x, 0.0f, map_point.y});
    set_rotation({0.0f, yaw, 0.0f});
}

}  // namespace olg::game
