/*
 * Checks the generated meshes for size, normals, winding, texture coordinates and open holes. A
 * table of shapes feeds two parameterised tests, so that each shape is built afresh and held to
 * the same rules, with its form deciding how strictly its faces are tested. Traits that belong to
 * a single shape, such as the spread of the fan or the hole of the annulus, have tests of their
 * own below the table.
 */
#include "engine/scene3d/primitives.h"

#include <functional>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace olg {
namespace {

// One row of the table: how to build the mesh, the bounding box it must have, and which facing
// rule applies. Flat shapes must face +Y. The torus is "other" because the faces around its hole
// rightly look towards the centre, so only the winding rule holds for it.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 size;
    enum Form { star, flat, other } form;  // star: every face looks away from the centre
};

class PrimitiveShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, BoxMatchesTheAskedSize) {
    const auto mesh = GetParam().make();
    ASSERT_EQ(mesh->surface_count(), 1u);
    const glm::vec3 size = mesh->aabb().size;
    EXPECT_NEAR(size.x, GetParam().size.x, 1e-4f);
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-4f);
    EXPECT_NEAR(size.z, GetParam().size.z, 1e-4f);
}

TEST_P(PrimitiveShapes, NormalsAreUnitAndTrianglesFaceOutward) {
    const auto mesh = GetParam().make();
    const MeshSurface& s = mesh->surface(0);
    ASSERT_TRUE(s.has_normals());
    // Each vertex needs a texture coordinate of its own, as both arrays are read with the same
    // index.
    ASSERT_EQ(s.uvs.size(), s.positions.size());
    for (const glm::vec3& n : s.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    const glm::vec3 centre = mesh->aabb().centre();
    for (size_t i = 0; i < s.indices.size(); i += 3) {
        const glm::vec3 a = s.positions[s.indices[i]], b = s.positions[s.indices[i + 1]], c = s.positions[s.indices[i + 2]];
        // The cross product points to the side from which a, b, c run counterclockwise. Its dot
        // product with the summed vertex normals is positive only if winding and normals agree.
        // The strict comparison also rejects triangles of no area, as could arise at a cone's tip
        // or a sphere's pole.
        const glm::vec3 face = glm::cross(b - a, c - a);
        const glm::vec3 normal = s.normals[s.indices[i]] + s.normals[s.indices[i + 1]] + s.normals[s.indices[i + 2]];
        ASSERT_GT(glm::dot(face, normal), 0.0f) << "triangle " << i / 3 << " winds against its normals";
        if (GetParam().form == ShapeCase::star) {
            // The line from the box centre to the middle of the triangle serves as the outward
            // direction, which works for shapes whose whole surface can be seen from that centre.
            ASSERT_GE(glm::dot(face, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3 << " faces in";
        } else if (GetParam().form == ShapeCase::flat) {
            ASSERT_GT(face.y, 0.0f) << "flat shapes face +Y";
        }
    }
}

// Sizes follow from the arguments: the tapered cylinder is as wide as its larger radius doubled,
// 1.2, and the torus between radii 0.5 and 1.0 is 2 wide and 0.5 thick. The short capsule asks for
// a height of 0.4, less than its two round ends need, and comes out 1 high. The ring counts given
// here are multiples of four; other counts may miss the full width on one of the axes, and the
// size check would fail.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveShapes,
    testing::Values(ShapeCase{"box", [] { return box_mesh({1, 0.02f, 3}); }, {1, 0.02f, 3}, ShapeCase::star},
                    ShapeCase{"cylinder", [] { return cylinder_mesh(1, 1, 0.02f, 40); }, {2, 0.02f, 2}, ShapeCase::star},
                    ShapeCase{"cone", [] { return cylinder_mesh(0, 0.5f, 2, 32, 3); }, {1, 2, 1}, ShapeCase::star},
                    ShapeCase{"tapered", [] { return cylinder_mesh(0.3f, 0.6f, 1.5f, 16); }, {1.2f, 1.5f, 1.2f}, ShapeCase::star},
                    ShapeCase{"capsule", [] { return capsule_mesh(0.5f, 2.0f); }, {1, 2, 1}, ShapeCase::star},
                    ShapeCase{"short capsule", [] { return capsule_mesh(0.5f, 0.4f); }, {1, 1, 1}, ShapeCase::star},
                    ShapeCase{"sphere", [] { return sphere_mesh(0.16f); }, {0.32f, 0.32f, 0.32f}, ShapeCase::star},
                    ShapeCase{"leaf clump", [] { return sphere_mesh(0.32f, 0.5f, 8, 4); }, {0.64f, 0.5f, 0.64f}, ShapeCase::star},
                    ShapeCase{"tall ellipsoid", [] { return sphere_mesh(0.3f, 0.8f, 8, 6); }, {0.6f, 0.8f, 0.6f}, ShapeCase::star},
                    ShapeCase{"torus", [] { return torus_mesh(0.5f, 1.0f); }, {2, 0.5f, 2}, ShapeCase::other},
                    ShapeCase{"plane", [] { return plane_mesh({64, 64}); }, {64, 0, 64}, ShapeCase::flat},
                    ShapeCase{"annulus", [] { return annulus_mesh(0.93f, 1.0f, 64); }, {2, 0, 2}, ShapeCase::flat},
                    ShapeCase{"disc", [] { return disc_mesh(1.0f, 40); }, {2, 0, 2}, ShapeCase::flat}),
    [](const testing::TestParamInfo<ShapeCase>& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so "short capsule" becomes
        // "short_capsule".
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(Primitives, FanIsTwentyFourTrianglesCentredOnPlusZ) {
    const auto fan = fan_mesh(1.0f, glm::radians(120.0f), 24);
    const MeshSurface& s = fan->surface(0);
    EXPECT_EQ(s.indices.size(), 24u * 3u);
    // 60 degrees either side of +Z: x from -sin 60 to +sin 60, z from 0 to 1.
    EXPECT_NEAR(fan->aabb().position.x, -0.8660f, 1e-3f);
    EXPECT_NEAR(fan->aabb().end().x, 0.8660f, 1e-3f);
    EXPECT_NEAR(fan->aabb().position.z, 0.0f, 1e-4f);
    EXPECT_NEAR(fan->aabb().end().z, 1.0f, 1e-4f);
}

TEST(Primitives, PlaneUvRunsFromTheMinusCornerToThePlusCorner) {
    const auto plane = plane_mesh({64, 64});
    const MeshSurface& s = plane->surface(0);
    for (size_t i = 0; i < s.positions.size(); ++i) {
        // On a plane 64 wide, x = -32 gives 0 and x = 32 gives 1. The second coordinate follows z
        // in the same way.
        EXPECT_NEAR(s.uvs[i].x, s.positions[i].x / 64.0f + 0.5f, 1e-5f);
        EXPECT_NEAR(s.uvs[i].y, s.positions[i].z / 64.0f + 0.5f, 1e-5f);
    }
}

TEST(Primitives, AnnulusLeavesItsHoleOpen) {
    const auto ring = annulus_mesh(0.8f, 1.0f, 32);
    // Only vertices are measured. The straight edge between two neighbours on the inner ring
    // passes slightly closer to the centre than 0.8.
    for (const glm::vec3& p : ring->surface(0).positions) EXPECT_GE(glm::length(p), 0.8f - 1e-4f);
}

}  // namespace
}  // namespace olg
