/*
 * Picks the material for a surface, the node's override before the mesh's own, and clones the
 * node; a clone points at the same MultiMesh, so instance edits show in both.
 */
#include "engine/scene3d/multimesh_instance3d.h"

#include "engine/scene3d/material.h"

namespace olg {

std::shared_ptr<Material> MultiMeshInstance3D::active_material(size_t surface) const {
    if (material_override()) return material_override();
    return multimesh_ && multimesh_->mesh() ? multimesh_->mesh()->surface_material(surface) : nullptr;
}

std::unique_ptr<Node> MultiMeshInstance3D::clone_node() const {
    auto copy = std::make_unique<MultiMeshInstance3D>(name());
    copy->copy_geometry_state(*this);
    copy->multimesh_ = multimesh_;
    return copy;
}

}  // namespace olg
