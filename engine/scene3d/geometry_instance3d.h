// GeometryInstance3D: the base of every node that draws (meshes, multimeshes, labels, particles):
// a whole-node material override, shadow casting and an optional custom box for culling.
//
//   instance->set_material_override(flat_material);   // wins over every surface's material
//   instance->set_cast_shadow(false);
//   grass->set_custom_aabb(Aabb{{0, 0, 0}, {64, 1, 64}});   // culled by this box, never split
#pragma once

#include <memory>
#include <optional>

#include "engine/scene3d/aabb.h"
#include "engine/scene3d/node3d.h"

namespace olg {

class Material;

class GeometryInstance3D : public Node3D {
public:
    explicit GeometryInstance3D(std::string name) : Node3D(std::move(name)) {}

    const std::shared_ptr<Material>& material_override() const { return material_override_; }
    void set_material_override(std::shared_ptr<Material> material) { material_override_ = std::move(material); }

    bool cast_shadow() const { return cast_shadow_; }
    void set_cast_shadow(bool cast) { cast_shadow_ = cast; }

    const std::optional<Aabb>& custom_aabb() const { return custom_aabb_; }
    void set_custom_aabb(const Aabb& box) { custom_aabb_ = box; }
    void clear_custom_aabb() { custom_aabb_.reset(); }

    // The box culling uses, in this node's space: the custom box when set, else the content's.
    Aabb local_aabb() const { return custom_aabb_ ? *custom_aabb_ : content_aabb(); }
    virtual Aabb content_aabb() const = 0;

protected:
    void copy_geometry_state(const GeometryInstance3D& other);

private:
    std::shared_ptr<Material> material_override_;
    std::optional<Aabb> custom_aabb_;
    bool cast_shadow_ = true;
};

}  // namespace olg
