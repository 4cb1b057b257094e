/*
 * Checks that visible_mesh_bounds() boxes the visible meshes below a node in that node's own
 * space, and yields nothing when there is no visible mesh.
 */
#include "engine/scene3d/mesh_bounds.h"

#include <gtest/gtest.h>

#include "engine/scene3d/label3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"

namespace olg {
namespace {

TEST(MeshBounds, CoversVisibleMeshesInTheRootsOwnSpace) {
    Node3D model;
    model.set_position({100, 0, 100});  // not counted: the box is in the model's own space
    model.set_scale({5, 5, 5});
    auto* body = model.make_child<Node3D>("Body");
    body->set_scale({1, 2, 1});
    body->make_child<MeshInstance3D>("Torso")->set_mesh(box_mesh({1, 1, 1}));
    auto* hat = model.make_child<MeshInstance3D>("Hat");
    hat->set_mesh(box_mesh({0.5f, 0.5f, 0.5f}));
    hat->set_position({0, 1.25f, 0});
    auto* hidden = model.make_child<MeshInstance3D>("Spare");
    hidden->set_mesh(box_mesh({10, 10, 10}));
    hidden->hide();
    model.make_child<Label3D>("Tag");

    const std::optional<Aabb> box = visible_mesh_bounds(model);
    ASSERT_TRUE(box.has_value());
    // Body's scale stretches the torso to 0.5 * 2 = 1 up and down, the hat tops out at 1.25 + 0.25
    // = 1.5, and counting the hidden box would make the width 10.
    EXPECT_NEAR(box->position.y, -1.0f, 1e-5f);
    EXPECT_NEAR(box->end().y, 1.5f, 1e-5f);
    EXPECT_NEAR(box->size.x, 1.0f, 1e-5f);
}

TEST(MeshBounds, NothingVisibleGivesNothing) {
    Node3D model;
    // Visible but without a mesh, so it has no box to add.
    model.make_child<MeshInstance3D>("NoMesh");
    model.make_child<MeshInstance3D>("Hidden")->hide();
    EXPECT_FALSE(visible_mesh_bounds(model).has_value());
}

}  // namespace
}  // namespace olg
