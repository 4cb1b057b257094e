// MeshInstance3D: draws a shared Mesh at this node's transform.
//
//   auto* body = holder->make_child<MeshInstance3D>("Body");
//   body->set_mesh(mesh);
//   body->set_surface_override_material(1, cloth);      // only this instance's surface 1
//   std::shared_ptr<Material> m = body->active_material(1);
//
// Material of a surface, first that is set: material_override() (whole node), the surface
// override, the mesh surface's own material; nullptr means the renderer's default material.
//
// Skinning: set_skin() names the bones the mesh's joint indices stand for (a Skeleton parent reads
// it); set_skin_pose() takes one matrix per joint, each taking the mesh's bind space to this node's
// space (joint global x inverse bind, seen from this node), and the skinned surfaces of the mesh
// (joints and weights) are deformed by it. Without a pose they draw in their bind shape. An
// animated mesh usually wants a custom box.
#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/scene3d/geometry_instance3d.h"
#include "engine/scene3d/mesh.h"

namespace olg {

class Skin;

class MeshInstance3D : public GeometryInstance3D {
public:
    explicit MeshInstance3D(std::string name = "MeshInstance3D") : GeometryInstance3D(std::move(name)) {}

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void set_mesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    std::shared_ptr<Material> surface_override_material(size_t surface) const;
    void set_surface_override_material(size_t surface, std::shared_ptr<Material> material);
    std::shared_ptr<Material> active_material(size_t surface) const;

    const std::shared_ptr<Skin>& skin() const { return skin_; }
    void set_skin(std::shared_ptr<Skin> skin) { skin_ = std::move(skin); }
    const std::vector<glm::mat4>& skin_pose() const { return skin_pose_; }
    void set_skin_pose(std::vector<glm::mat4> joint_matrices) { skin_pose_ = std::move(joint_matrices); }
    void clear_skin_pose() { skin_pose_.clear(); }

    Aabb content_aabb() const override { return mesh_ ? mesh_->aabb() : Aabb{}; }
    std::unique_ptr<Node> clone_node() const override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> surface_overrides_;
    std::shared_ptr<Skin> skin_;
    std::vector<glm::mat4> skin_pose_;
};

}  // namespace olg
