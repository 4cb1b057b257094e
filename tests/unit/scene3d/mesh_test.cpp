/*
 * Checks the rules a Mesh keeps as surfaces are added, replaced, copied and read. Adding and
 * replacing validate the whole surface first, and a refusal changes neither the surfaces nor the
 * revision. The revision follows geometry, so it serves as the witness for both refused and
 * accepted changes.
 */
#include "engine/scene3d/mesh.h"

#include <gtest/gtest.h>

#include "engine/scene3d/standard_material.h"

namespace olg {
namespace {

MeshSurface triangle() {
    MeshSurface s;
    s.positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, -1}};
    return s;
}

TEST(Mesh, SurfaceBoxesMergeIntoTheMeshBox) {
    Mesh m("M");
    EXPECT_EQ(m.add_surface(triangle()), 0);
    // Moved 5 along x, this triangle spans x 5 to 6, so the merged box is 6 wide.
    MeshSurface far = triangle();
    for (glm::vec3& p : far.positions) p += glm::vec3(5, 0, 0);
    EXPECT_EQ(m.add_surface(far), 1);
    EXPECT_EQ(m.aabb().position, glm::vec3(0, 0, -1));
    EXPECT_EQ(m.aabb().size, glm::vec3(6, 2, 1));
}

TEST(Mesh, InconsistentSurfacesAreRefusedAndLeaveTheMeshAsItWas) {
    struct Case {
        const char* fault;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*spoil)(MeshSurface&);
    };
    const Case cases[] = {
        {"no positions", [](MeshSurface& s) { s.positions.clear(); }},
        {"short normals", [](MeshSurface& s) { s.normals = {{0, 1, 0}}; }},
        {"long uvs", [](MeshSurface& s) { s.uvs.assign(4, {0, 0}); }},
        {"joints without weights", [](MeshSurface& s) { s.joints.assign(3, {0, 0, 0, 0}); }},
        {"index out of range", [](MeshSurface& s) { s.indices = {0, 1, 3}; }},
        {"not whole triangles", [](MeshSurface& s) { s.indices = {0, 1}; }},
        {"loose positions", [](MeshSurface& s) { s.positions.push_back({1, 1, 1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Mesh m;
        m.add_surface(triangle());
        const uint64_t revision = m.revision();
        MeshSurface bad = triangle();
        c.spoil(bad);
        // Both ways in must refuse: add_surface() with -1 in place of an index, set_surface() with
        // false.
        EXPECT_EQ(m.add_surface(bad), -1);
        EXPECT_FALSE(m.set_surface(0, bad));
        EXPECT_EQ(m.surface_count(), 1u);
        EXPECT_EQ(m.revision(), revision);
    }
}

TEST(Mesh, MaterialChangesDoNotCountAsGeometryChanges) {
    Mesh m;
    m.add_surface(triangle());
    const uint64_t revision = m.revision();
    m.set_surface_material(0, std::make_shared<StandardMaterial>());
    EXPECT_EQ(m.revision(), revision);
    // Even an identical triangle counts as new geometry, since the surface is replaced without
    // comparing.
    m.set_surface(0, triangle());
    EXPECT_GT(m.revision(), revision);
}

TEST(Mesh, CopyHasItsOwnArraysAndSharesMaterials) {
    auto material = std::make_shared<StandardMaterial>();
    Mesh m("Rock");
    MeshSurface s = triangle();
    s.material = material;
    m.add_surface(s);
    const auto copy = m.copy();
    EXPECT_EQ(copy->name(), "Rock");
    EXPECT_EQ(copy->surface_material(0), material);
    // Emptying the copy must not reach the original's surface list.
    copy->clear_surfaces();
    EXPECT_EQ(m.surface_count(), 1u);
}

TEST(Mesh, SurfaceOutOfRangeReadsEmpty) {
    Mesh m;
    EXPECT_EQ(m.surface(3).vertex_count(), 0u);
    EXPECT_EQ(m.surface_material(3), nullptr);
}

}  // namespace
}  // namespace olg
