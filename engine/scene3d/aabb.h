// Aabb: an axis-aligned box given by its lowest corner and its size; the local box of a mesh, the
// world box used for culling.
//
//   Aabb box = Aabb::from_points(positions);
//   Aabb world = box.transformed(node->global_transform());
//   box = box.merged(other);
#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "engine/scene3d/transform3d.h"

namespace olg {

struct Aabb {
    glm::vec3 position{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 end() const { return position + size; }
    glm::vec3 centre() const { return position + size * 0.5f; }
    bool operator==(const Aabb&) const = default;

    static Aabb from_points(std::span<const glm::vec3> points);
    static Aabb from_corners(glm::vec3 low, glm::vec3 high);
    Aabb merged(const Aabb& other) const;
    Aabb expanded_to(glm::vec3 point) const;
    Aabb grown(float by) const;
    bool intersects(const Aabb& other) const;
    bool contains(glm::vec3 point) const;
    // The box around this box after the transform (exact for the transformed corners).
    Aabb transformed(const Transform3D& transform) const;
};

}  // namespace olg
