/*
 * Copies the drawing settings on top of the Node3D state; both nodes then share one override
 * material.
 */
#include "engine/scene3d/geometry_instance3d.h"

namespace olg {

void GeometryInstance3D::copy_geometry_state(const GeometryInstance3D& other) {
    copy_node3d_state(other);
    material_override_ = other.material_override_;
    custom_aabb_ = other.custom_aabb_;
    cast_shadow_ = other.cast_shadow_;
}

}  // namespace olg
