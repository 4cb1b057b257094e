/*
 * Checks how a Node3D keeps its local transform, derives its global one through its parents, and
 * treats visibility, search and duplication over the tree. Position, rotation and scale are set
 * locally; the global calls go through the chain of Node3D parents, which a plain Node breaks.
 * Trees are built with make_child(), which leaves ownership with the parent and returns a pointer
 * for further setup.
 */
#include "engine/scene3d/node3d.h"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "expect_vec.h"

namespace olg {
namespace {

using test::expect_near;

TEST(Node3D, RotationAndScaleReadBackAsSetEvenPastHalfATurn) {
    Node3D n;
    n.set_scale({2, 0.5f, 3});
    // 4.0 is past pi, and reading the angle out of the basis would give the equal turn 4.0 - 2 *
    // pi, about -2.28. The rotation therefore has to come back as it was set.
    n.set_rotation({0.2f, 4.0f, -0.1f});
    expect_near(n.rotation(), {0.2f, 4.0f, -0.1f});
    expect_near(n.scale(), {2, 0.5f, 3});
    // The basis carries both: column lengths are the scale.
    EXPECT_NEAR(glm::length(n.basis()[0]), 2.0f, 1e-5f);
    EXPECT_NEAR(glm::length(n.basis()[1]), 0.5f, 1e-5f);
    EXPECT_NEAR(glm::length(n.basis()[2]), 3.0f, 1e-5f);
}

TEST(Node3D, ScaleSetAfterRotationKeepsTheRotation) {
    Node3D n;
    n.set_rotation({0, 1.0f, 0});
    // The new scale goes into the basis without undoing the turn. A turn about y leaves the y axis
    // alone, so that column is just (0, 2, 0).
    n.set_scale({1, 2, 1});
    expect_near(n.rotation(), {0, 1.0f, 0});
    expect_near(n.basis()[1], {0, 2, 0});
}

TEST(Node3D, BasisSetDirectlyIsDecomposedIntoRotationAndScale) {
    Node3D n;
    // Scale is applied first and rotation after it, so the columns stay at right angles and can be
    // split into the two again.
    n.set_basis(basis_from_euler_yxz({0.3f, -0.6f, 0.2f}) * basis_from_scale({1.5f, 1.5f, 0.5f}));
    expect_near(n.rotation(), {0.3f, -0.6f, 0.2f});
    expect_near(n.scale(), {1.5f, 1.5f, 0.5f});
}

TEST(Node3D, GlobalTransformComposesNodeParentsButStartsAfreshBelowAPlainNode) {
    Node3D root;
    auto* a = root.make_child<Node3D>("A");
    a->set_position({10, 0, 0});
    a->set_rotation({0, float(M_PI_2), 0});
    // For B's offset (0, 0, 1) this gives (0, 0, 2), the turn makes it (2, 0, 0), and A's position
    // brings it to (12, 0, 0).
    a->set_scale({2, 2, 2});
    auto* b = a->make_child<Node3D>("B");
    b->set_position({0, 0, 1});
    // B sits 1 along A's +Z, which A turns onto +X and doubles.
    expect_near(b->global_position(), {12, 0, 0});

    // A plain Node has no transform to pass on, so C counts as a root in space and its global
    // position equals its local one.
    auto* plain = a->make_child<Node>("Plain");
    auto* c = plain->add_child(std::make_unique<Node3D>("C"));
    c->set_position({1, 2, 3});
    expect_near(c->global_position(), {1, 2, 3});
    EXPECT_EQ(c->parent_3d(), nullptr);
}

TEST(Node3D, SetGlobalPositionUnderATurnedScaledParentLandsThere) {
    Node3D root;
    root.set_position({5, 1, -2});
    root.set_rotation({0.4f, 1.2f, 0});
    root.set_scale({3, 0.5f, 2});
    auto* child = root.make_child<Node3D>("C");
    // The setter has to undo the root's position, turn and uneven scale to find the local position
    // that lands on this point.
    child->set_global_position({1, 2, 3});
    expect_near(child->global_position(), {1, 2, 3});
    Transform3D target;
    target.basis = basis_from_euler_yxz({0, 0.5f, 0});
    target.origin = {-4, 0, 9};
    child->set_global_transform(target);
    expect_near(child->global_transform().origin, target.origin);
    expect_near(child->global_transform().basis[0], target.basis[0]);
}

TEST(Node3D, LookAtTurnsMinusZTowardTheTargetAndKeepsScale) {
    Node3D parent;
    parent.set_rotation({0, 0.8f, 0});
    auto* n = parent.make_child<Node3D>("N");
    n->set_position({1, 0, 0});
    n->set_scale({2, 2, 2});
    // The target is a global point, while the node hangs below a turned parent, so the result is
    // checked on the global transform.
    n->look_at({4, 3, -5});
    const Transform3D g = n->global_transform();
    expect_near(glm::normalize(-g.basis[2]), glm::normalize(glm::vec3(4, 3, -5) - g.origin));
    EXPECT_NEAR(glm::length(g.basis[2]), 2.0f, 1e-4f);
}

TEST(Node3D, LookAtItsOwnPositionIsRefusedAndChangesNothing) {
    Node3D n;
    n.set_rotation({0, 1, 0});
    // A target at the node's own position gives no direction to turn to.
    n.look_at(n.global_position());
    expect_near(n.rotation(), {0, 1, 0});
}

TEST(Node3D, HiddenParentHidesTheSubtreeButNotItsOwnFlag) {
    Node3D root;
    auto* mid = root.make_child<Node3D>("Mid");
    auto* leaf = mid->make_child<Node3D>("Leaf");
    EXPECT_TRUE(leaf->is_visible_in_tree());
    mid->hide();
    // visible() reads the node's own flag, while is_visible_in_tree() also needs the parents above
    // it to be shown.
    EXPECT_TRUE(leaf->visible());
    EXPECT_FALSE(leaf->is_visible_in_tree());
    mid->show();
    leaf->set_visible(false);
    EXPECT_TRUE(mid->is_visible_in_tree());
    EXPECT_FALSE(leaf->is_visible_in_tree());
}

TEST(Node3D, FindsByPathAndFirstDescendantOfAKindDepthFirst) {
    Node3D root;
    auto* body = root.make_child<Node3D>("Body");
    auto* deep = body->make_child<Node3D>("Arm")->make_child<MeshInstance3D>("Hand");
    // Nearer to the root than Hand but added after Body, so a search level by level would find
    // this one first.
    auto* later = root.make_child<MeshInstance3D>("Later");
    EXPECT_EQ(root.get_node("Body/Arm/Hand"), deep);
    EXPECT_EQ(root.find_first<MeshInstance3D>(), deep);
    EXPECT_EQ(root.find_first<Camera3D>(), nullptr);
    EXPECT_NE(later, nullptr);
}

TEST(Node3D, DuplicateCopiesTheSubtreeAndSharesMeshesAndMaterials) {
    Node3D root("Tree");
    root.set_position({1, 2, 3});
    auto* trunk = root.make_child<MeshInstance3D>("Trunk");
    trunk->set_mesh(cylinder_mesh(0.1f, 0.2f, 2.0f));
    auto bark = std::make_shared<StandardMaterial>();
    trunk->set_surface_override_material(0, bark);
    trunk->set_cast_shadow(false);
    trunk->make_child<Camera3D>("Eye")->set_fov(40);
    // Everything set up to here, hidden state included, has to turn up in the copy.
    trunk->hide();

    std::unique_ptr<Node3D> copy = root.duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Tree");
    expect_near(copy->position(), {1, 2, 3});
    auto* trunk_copy = copy->get_node_as<MeshInstance3D>("Trunk");
    ASSERT_NE(trunk_copy, nullptr);
    EXPECT_NE(trunk_copy, trunk);
    // The same mesh pointer, so editing the mesh in place shows in both trees.
    EXPECT_EQ(trunk_copy->mesh(), trunk->mesh());
    EXPECT_EQ(trunk_copy->surface_override_material(0), bark);
    EXPECT_FALSE(trunk_copy->cast_shadow());
    EXPECT_FALSE(trunk_copy->visible());
    auto* eye = copy->get_node_as<Camera3D>("Trunk/Eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_FLOAT_EQ(eye->fov(), 40.0f);

    // Moving the copy leaves the original where it was.
    copy->set_position({0, 0, 0});
    expect_near(root.position(), {1, 2, 3});
}

TEST(Node3D, DuplicateLeavesOutChildrenThatCannotBeCopied) {
    Node3D root;
    root.make_child<Node>("Plain");
    root.make_child<Node3D>("Kept");
    std::unique_ptr<Node3D> copy = root.duplicate();
    // The plain Node is dropped without failing the whole copy.
    EXPECT_EQ(copy->child_count(), 1u);
    EXPECT_NE(copy->find_child("Kept"), nullptr);
}

}  // namespace
}  // namespace olg
