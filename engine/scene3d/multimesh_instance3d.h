// MultiMeshInstance3D: draws a shared MultiMesh at this node's transform. Each surface draws with
// the node's material override, else the mesh surface's own material.
//
//   auto* trees = level->make_child<MultiMeshInstance3D>("Trees");
//   trees->set_multimesh(mm);
//   trees->set_cast_shadow(true);
#pragma once

#include <memory>

#include "engine/scene3d/geometry_instance3d.h"
#include "engine/scene3d/multimesh.h"

namespace olg {

class MultiMeshInstance3D : public GeometryInstance3D {
public:
    explicit MultiMeshInstance3D(std::string name = "MultiMeshInstance3D") : GeometryInstance3D(std::move(name)) {}

    const std::shared_ptr<MultiMesh>& multimesh() const { return multimesh_; }
    void set_multimesh(std::shared_ptr<MultiMesh> multimesh) { multimesh_ = std::move(multimesh); }
    std::shared_ptr<Material> active_material(size_t surface) const;

    Aabb content_aabb() const override { return multimesh_ ? multimesh_->aabb() : Aabb{}; }
    std::unique_ptr<Node> clone_node() const override;

private:
    std::shared_ptr<MultiMesh> multimesh_;
};

}  // namespace olg
