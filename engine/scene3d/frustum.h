// Frustum: the six planes of a view volume, for culling boxes.
//
//   Frustum f = Frustum::from_matrix(projection * view);
//   if (f.intersects(world_box)) draw(...);
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/scene3d/aabb.h"

namespace olg {

struct Frustum {
    // Each plane as (normal, d) with normal pointing inside: dot(normal, p) + d >= 0 inside.
    std::array<glm::vec4, 6> planes{};

    static Frustum from_matrix(const glm::mat4& view_projection);
    // False only when the box lies wholly outside one plane (conservative: a box near a corner
    // may pass).
    bool intersects(const Aabb& box) const;
    bool contains(glm::vec3 point) const;
};

}  // namespace olg
