/*
 * Checks the conversions between Euler angles, scales and 3x3 bases, and the inverse and look-at
 * functions of Transform3D. Expected values come from glm's own rotations, from numbers worked out
 * by hand, or from a round trip back to the input. The edge cases are a vertical pitch, a zero
 * scale, a view straight down and a mirrored basis.
 */
#include "engine/scene3d/transform3d.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "expect_vec.h"

namespace olg {
namespace {

using test::expect_near;

// Compares column by column. Each column is a vec3, so the inner call picks the imported vector
// overload and does not recurse.
void expect_near(const glm::mat3& a, const glm::mat3& b, float eps = 1e-4f) {
    for (int c = 0; c < 3; ++c) expect_near(a[c], b[c], eps);
}

glm::mat3 axis_rotation(glm::vec3 axis, float radians) {
    return glm::mat3(glm::rotate(glm::mat4(1.0f), radians, axis));
}

TEST(Transform3D, EulerAnglesApplyYawThenPitchThenRoll) {
    const glm::vec3 r(0.3f, -1.1f, 0.7f);
    // The rightmost factor acts on a vector first, so roll comes first about the fixed axes. This
    // equals yaw, pitch, roll about axes that turn with the object.
    const glm::mat3 expected =
        axis_rotation({0, 1, 0}, r.y) * axis_rotation({1, 0, 0}, r.x) * axis_rotation({0, 0, 1}, r.z);
    expect_near(basis_from_euler_yxz(r), expected);
}

TEST(Transform3D, SunTurnedMinus52AboutXThen35AboutYShinesDownAndTowardMinusXMinusZ) {
    const glm::mat3 b = basis_from_euler_yxz(glm::radians(glm::vec3(-52, 35, 0)));
    // By hand: x = -sin 35 * cos 52 = -0.3531, y = -sin 52 = -0.7880, z = -cos 35 * cos 52 =
    // -0.5043.
    expect_near(b * glm::vec3(0, 0, -1), {-0.3531f, -0.7880f, -0.5043f});
}

TEST(Transform3D, EulerAnglesReadBackFromTheirBasis) {
    // Every pitch stays inside a quarter turn (1.5 < 1.5708) and every yaw and roll inside a half
    // turn. Beyond that, another set of angles gives the same basis and the comparison would fail.
    const glm::vec3 cases[] = {{0, 0, 0},         {0.5f, 0, 0},       {0, 2.5f, 0},    {0, 0, -2.9f},
                               {0.4f, -2.0f, 1.0f}, {-1.2f, 3.0f, -0.5f}, {1.5f, 0.2f, 0}};
    for (const glm::vec3& r : cases) {
        SCOPED_TRACE(testing::Message() << r.x << " " << r.y << " " << r.z);
        expect_near(euler_yxz_from_basis(basis_from_euler_yxz(r)), r);
    }
}

TEST(Transform3D, StraightUpPitchFoldsRollIntoYawAndKeepsTheSameBasis) {
    // At this pitch yaw and roll turn about the same vertical line, so only their difference is
    // left in the basis: 0.4 - 0.3 = 0.1 becomes the yaw. That is why the bases are compared and
    // not the angles.
    const glm::vec3 r(float(M_PI_2), 0.4f, 0.3f);
    const glm::mat3 b = basis_from_euler_yxz(r);
    const glm::vec3 back = euler_yxz_from_basis(b);
    EXPECT_NEAR(back.x, float(M_PI_2), 1e-4f);
    EXPECT_FLOAT_EQ(back.z, 0.0f);
    expect_near(basis_from_euler_yxz(back), b);
}

TEST(Transform3D, AffineInverseUndoesNonUniformScaleRotationAndOffset) {
    Transform3D t;
    // The scale is on the right, so it acts first. With unequal scales the transpose is no longer
    // the inverse.
    t.basis = basis_from_euler_yxz({0.3f, 1.0f, -0.2f}) * basis_from_scale({2, 0.5f, 3});
    t.origin = {4, -1, 7};
    const Transform3D round = t.affine_inverse() * t;
    expect_near(round.basis, glm::mat3(1.0f));
    expect_near(round.origin, {0, 0, 0});
    expect_near(t.affine_inverse().xform(t.xform({1, 2, 3})), {1, 2, 3});
}

TEST(Transform3D, ZeroScaleInverseIsZeroNotInfinite) {
    Transform3D t;
    // The determinant is 0, so dividing by it would give infinities or NaN.
    t.basis = basis_from_scale({0, 0, 0});
    const Transform3D inv = t.affine_inverse();
    expect_near(inv.basis, glm::mat3(0.0f));
}

TEST(Transform3D, LookingAtPointsMinusZAtTheTargetWithYUp) {
    const Transform3D t = Transform3D::looking_at({0, 5, 10}, {0, 0, 0});
    expect_near(-t.basis[2], glm::normalize(glm::vec3(0, -5, -10)));
    EXPECT_GT(t.basis[1].y, 0.0f);
    expect_near(t.basis[0], {1, 0, 0});
}

TEST(Transform3D, LookingStraightDownStillGivesAnOrthonormalBasis) {
    // The view direction is parallel to the up axis, so their cross product is zero and another
    // sideways axis is needed. A determinant of 1 shows that the basis did not collapse or flip.
    const Transform3D t = Transform3D::looking_at({0, 10, 0}, {0, 0, 0});
    expect_near(-t.basis[2], {0, -1, 0});
    EXPECT_NEAR(glm::determinant(t.basis), 1.0f, 1e-4f);
}

TEST(Transform3D, ScaleOfAMirroringBasisIsNegativeOnX) {
    // The determinant is negative, but a matrix alone does not tell which axis was mirrored, so
    // the sign is reported on X. Orthonormalizing must then give back the plain rotation, without
    // the mirroring.
    const glm::mat3 b = basis_from_euler_yxz({0, 0.7f, 0}) * basis_from_scale({-2, 3, 4});
    expect_near(basis_scale(b), {-2, 3, 4});
    expect_near(basis_orthonormalized(b), basis_from_euler_yxz({0, 0.7f, 0}));
}

}  // namespace
}  // namespace olg
