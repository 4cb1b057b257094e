/*
 * Builds, inverts and takes apart affine transforms stored as a 3x3 basis and an origin. The
 * matrices are column-major, so basis[0] is the X axis, and degenerate input gets a fixed fallback
 * instead of NaNs.
 */
#include "engine/scene3d/transform3d.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace olg {

Transform3D Transform3D::affine_inverse() const {
    const float det = glm::determinant(basis);
    Transform3D out;
    out.basis = std::abs(det) > 1e-20f ? glm::inverse(basis) : glm::mat3(0.0f);
    // Solving q = B * p + o for p gives an origin of -(inverse(B) * o). With scale 2 and origin
    // (4, 0, 0), the inverse has scale 0.5 and origin (-2, 0, 0).
    out.origin = -(out.basis * origin);
    return out;
}

glm::mat4 Transform3D::to_mat4() const {
    glm::mat4 m(basis);
    m[3] = glm::vec4(origin, 1.0f);
    return m;
}

Transform3D Transform3D::from_mat4(const glm::mat4& m) { return {glm::mat3(m), glm::vec3(m[3])}; }

Transform3D Transform3D::looking_at(glm::vec3 eye, glm::vec3 target, glm::vec3 up) {
    Transform3D out;
    out.origin = eye;
    // Z points away from the target because forward is -Z. For eye (0, 5, 10) and target (0, 0,
    // 0), z is about (0, 0.45, 0.89) and x is (1, 0, 0).
    const glm::vec3 back = eye - target;
    if (glm::dot(back, back) < 1e-12f) return out;
    const glm::vec3 z = glm::normalize(back);
    glm::vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Looking straight along `up`: any perpendicular will do, pick a stable one.
        x = glm::cross(std::abs(z.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), z);
    }
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    out.basis = glm::mat3(x, y, z);
    return out;
}

glm::mat3 basis_from_euler_yxz(glm::vec3 r) {
    const float cx = std::cos(r.x), sx = std::sin(r.x);
    const float cy = std::cos(r.y), sy = std::sin(r.y);
    const float cz = std::cos(r.z), sz = std::sin(r.z);
    // glm is column-major: m[column][row].
    glm::mat3 m;
    m[0] = {cy * cz + sy * sx * sz, cx * sz, -sy * cz + cy * sx * sz};
    m[1] = {-cy * sz + sy * sx * cz, cx * cz, sy * sz + cy * sx * cz};
    m[2] = {sy * cx, -sx, cy * cx};
    return m;
}

glm::vec3 euler_yxz_from_basis(const glm::mat3& m) {
    const float m12 = m[2][1];  // row 1, column 2 = -sin(x)
    if (m12 < 0.99999f && m12 > -0.99999f) {
        // Both atan2 pairs share the factor cos(x), which cancels while it is above zero; near 90
        // degrees of pitch it vanishes, hence the branch below.
        return {std::asin(-m12), std::atan2(m[2][0], m[2][2]), std::atan2(m[0][1], m[1][1])};
    }
    // Gimbal lock: pitch is +-90 degrees, roll is folded into yaw.
    const float x = m12 <= -0.99999f ? float(M_PI_2) : -float(M_PI_2);
    // At +90 degrees of pitch only yaw minus roll can be recovered, and at -90 only their sum;
    // that angle is returned as yaw.
    return {x, std::atan2(-m[0][2], m[0][0]), 0.0f};
}

glm::vec3 basis_scale(const glm::mat3& basis) {
    const float sign = glm::determinant(basis) < 0.0f ? -1.0f : 1.0f;
    return {sign * glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])};
}

glm::mat3 basis_orthonormalized(const glm::mat3& basis) {
    // A mirroring basis loses its mirror on x, matching basis_scale's negative x.
    const glm::vec3 first = glm::determinant(basis) < 0.0f ? -basis[0] : basis[0];
    auto unit = [](glm::vec3 v) {
        const float len = glm::length(v);
        return len > 1e-12f ? v / len : glm::vec3(0.0f);
    };
    glm::vec3 x = unit(first);
    if (x == glm::vec3(0.0f)) x = {1, 0, 0};
    glm::vec3 y = unit(basis[1] - x * glm::dot(x, basis[1]));
    if (y == glm::vec3(0.0f)) {
        const glm::vec3 any = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        y = unit(any - x * glm::dot(x, any));
    }
    return glm::mat3(x, y, glm::cross(x, y));
}

glm::mat3 basis_from_scale(glm::vec3 scale) {
    return glm::mat3(glm::vec3(scale.x, 0, 0), glm::vec3(0, scale.y, 0), glm::vec3(0, 0, scale.z));
}

}  // namespace olg
