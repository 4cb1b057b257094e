/*
 * Axis-aligned boxes kept as a low corner and a size; most operations work on the low and high
 * corners and convert back.
 */
#include "engine/scene3d/aabb.h"

#include <glm/common.hpp>

namespace olg {

Aabb Aabb::from_points(std::span<const glm::vec3> points) {
    // Without this, points[0] would read past an empty span.
    if (points.empty()) return {};
    glm::vec3 low = points[0], high = points[0];
    for (const glm::vec3& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low, high - low};
}

// Accepts any two opposite corners, sorting each axis so the size is never negative.
Aabb Aabb::from_corners(glm::vec3 low, glm::vec3 high) {
    const glm::vec3 a = glm::min(low, high);
    return {a, glm::max(low, high) - a};
}

Aabb Aabb::merged(const Aabb& other) const {
    return from_corners(glm::min(position, other.position), glm::max(end(), other.end()));
}

Aabb Aabb::expanded_to(glm::vec3 point) const {
    return from_corners(glm::min(position, point), glm::max(end(), point));
}

// The size grows by twice the amount because both sides move: size 2 grown by 1 gives 4.
Aabb Aabb::grown(float by) const { return {position - glm::vec3(by), size + glm::vec3(2.0f * by)}; }

// Comparisons are inclusive, so boxes that merely touch intersect.
bool Aabb::intersects(const Aabb& other) const {
    const glm::vec3 a = end(), b = other.end();
    return position.x <= b.x && other.position.x <= a.x && position.y <= b.y && other.position.y <= a.y &&
           position.z <= b.z && other.position.z <= a.z;
}

bool Aabb::contains(glm::vec3 p) const {
    const glm::vec3 e = end();
    return p.x >= position.x && p.x <= e.x && p.y >= position.y && p.y <= e.y && p.z >= position.z && p.z <= e.z;
}

Aabb Aabb::transformed(const Transform3D& t) const {
    // Centre and half extents: the new half extent is |basis| times the old one (Arvo's method).
    const glm::vec3 half = size * 0.5f;
    const glm::vec3 centre_world = t.xform(centre());
    glm::vec3 extent(0.0f);
    // A quarter turn about z with half extents (1, 2, 3) gives (2, 1, 3).
    for (int column = 0; column < 3; ++column) extent += glm::abs(t.basis[column]) * half[column];
    return {centre_world - extent, extent * 2.0f};
}

}  // namespace olg
