/*
 * Resolves which material a surface draws with and clones the node. The override list is sparse:
 * it grows only as far as the highest surface given a material, and a null or absent entry means
 * no override.
 */
#include "engine/scene3d/mesh_instance3d.h"

#include "engine/scene3d/material.h"

namespace olg {

std::shared_ptr<Material> MeshInstance3D::surface_override_material(size_t surface) const {
    return surface < surface_overrides_.size() ? surface_overrides_[surface] : nullptr;
}

void MeshInstance3D::set_surface_override_material(size_t surface, std::shared_ptr<Material> material) {
    if (surface >= surface_overrides_.size()) {
        // Clearing an override that was never stored need not grow the list.
        if (!material) return;
        // Setting surface 2 on an empty list makes three entries, with 0 and 1 null.
        surface_overrides_.resize(surface + 1);
    }
    surface_overrides_[surface] = std::move(material);
}

std::shared_ptr<Material> MeshInstance3D::active_material(size_t surface) const {
    if (material_override()) return material_override();
    if (auto over = surface_override_material(surface)) return over;
    return mesh_ ? mesh_->surface_material(surface) : nullptr;
}

std::unique_ptr<Node> MeshInstance3D::clone_node() const {
    auto copy = std::make_unique<MeshInstance3D>(name());
    copy->copy_geometry_state(*this);
    // Mesh and skin are shared with the copy; the override list and the pose are its own.
    copy->mesh_ = mesh_;
    copy->surface_overrides_ = surface_overrides_;
    copy->skin_ = skin_;
    copy->skin_pose_ = skin_pose_;
    return copy;
}

}  // namespace olg
