// Transform3D: an affine transform in 3D, a basis (rotation with any scale, even non-uniform) and
// an origin. Map convention: Y up, the ground at y = 0, forward is -Z.
//
//   Transform3D t;                                        // identity
//   t.basis = basis_from_euler_yxz({0, yaw, 0}) * glm::mat3(glm::scale(...));
//   glm::vec3 world = (parent * t).xform(local_point);
//   Transform3D cam = Transform3D::looking_at({0, 5, 10}, {0, 0, 0});   // -Z toward the target
//
// Euler angles are applied in YXZ order (yaw about Y, then pitch about X, then roll about Z, each
// in the frame of the one before): basis = Ry(y) * Rx(x) * Rz(z).
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace olg {

struct Transform3D {
    glm::mat3 basis{1.0f};
    glm::vec3 origin{0.0f};

    glm::vec3 xform(glm::vec3 point) const { return basis * point + origin; }
    glm::vec3 xform_vector(glm::vec3 vector) const { return basis * vector; }
    Transform3D operator*(const Transform3D& other) const {
        return {basis * other.basis, basis * other.origin + origin};
    }
    bool operator==(const Transform3D& other) const = default;

    // Inverse of any invertible affine transform; a degenerate basis (zero scale) gives a basis
    // of zeros rather than infinities.
    Transform3D affine_inverse() const;
    glm::mat4 to_mat4() const;
    static Transform3D from_mat4(const glm::mat4& m);
    // Unit scale, -Z from eye toward target; a target on the eye gives the identity basis.
    static Transform3D looking_at(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0, 1, 0});
};

glm::mat3 basis_from_euler_yxz(glm::vec3 radians);
// Angles of a rotation basis (orthonormal, determinant 1), x in [-pi/2, pi/2].
glm::vec3 euler_yxz_from_basis(const glm::mat3& rotation);
// Column lengths; negative on x when the basis mirrors (determinant below 0).
glm::vec3 basis_scale(const glm::mat3& basis);
// The rotation part: columns made unit and perpendicular (Gram-Schmidt, X kept first).
glm::mat3 basis_orthonormalized(const glm::mat3& basis);
glm::mat3 basis_from_scale(glm::vec3 scale);

}  // namespace olg
