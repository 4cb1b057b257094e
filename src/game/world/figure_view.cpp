#include "game/world/figure_view.h"

#include "engine/scene3d/colour.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"

namespace olg::game {

FigureView::FigureView(std::string name) : Node3D(std::move(name)) {}

const std::shared_ptr<Mesh>& FigureView::mesh() {
    static const std::shared_ptr<Mesh> m = capsule_mesh(R, H, SEGMENTS, RINGS);
    return m;
}

const std::shared_ptr<StandardMaterial>& FigureView::material() {
    static const std::shared_ptr<StandardMaterial> m = [] {
        auto made = std::make_shared<StandardMaterial>();
        made->albedo = colour_from_hex(COLOUR);
        made->roughness = 0.85f;
        return made;
    }();
    return m;
}

void FigureView::ready() {
    auto* body = make_child<MeshInstance3D>("Body");
    body->set_mesh(mesh());
    body->set_material_override(material());
    body->set_position({0.0f, H * 0.5f, 0.0f});
}

void FigureView::place(glm::vec2 map_point, float yaw) {
    set_position({map_point.x, 0.0f, map_point.y});
    set_rotation({0.0f, yaw, 0.0f});
}

}  // namespace olg::game
