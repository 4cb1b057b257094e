/*
 * Checks what a world turns into before it is drawn: build() walks the tree for one camera and
 * sorts what it finds into opaque and transparent items, shadow casters, lights, sub views and the
 * environment to use. The tests place nodes around a fixed camera, build the list and read it
 * back, so no window is needed. A list can be built repeatedly, and each build replaces the
 * earlier result. Choosing the camera is a separate step, find_camera(), tested on its own at the
 * end.
 */
#include "engine/scene3d/render_list.h"

#include <gtest/gtest.h>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/sub_view3d.h"
#include "engine/scene3d/world_environment.h"

namespace olg {
namespace {

// A camera at (0, 5, 10) looking at the origin, and a helper to place unit boxes.
class RenderListTest : public testing::Test {
protected:
    void SetUp() override {
        camera_ = world_.make_child<Camera3D>("Cam");
        camera_->set_viewport_size({800, 600});
        camera_->look_at_from_position({0, 5, 10}, {0, 0, 0});
        camera_->make_current();
    }
    // Adds a unit box to the given parent, or to the world if there is none. The tree owns the
    // node, so the returned pointer is good only while the node stays in it. Without a material
    // the override is null.
    MeshInstance3D* box_at(glm::vec3 p, std::shared_ptr<Material> material = nullptr, Node* parent = nullptr) {
        auto* mi = (parent ? parent : &world_)->add_child(std::make_unique<MeshInstance3D>());
        mi->set_mesh(box_);
        mi->set_position(p);
        mi->set_material_override(std::move(material));
        return mi;
    }
    Node3D world_{"World"};
    Camera3D* camera_ = nullptr;
    std::shared_ptr<Mesh> box_ = box_mesh({1, 1, 1});
};

TEST_F(RenderListTest, FrustumCutsAwayBoxesOutOfViewButKeepsThemAsShadowCasters) {
    box_at({0, 0, 0});
    box_at({0, 0, 30});    // behind the camera
    box_at({300, 0, 0});   // far to the side
    // Out of view like the two before it, but it casts no shadow: it counts as culled and is
    // missing from the casters, which leaves 3 of 4. The others stay because a box out of view can
    // still throw its shadow into it.
    auto* no_shadow = box_at({0, 0, 40});
    no_shadow->set_cast_shadow(false);
    RenderList list;
    list.build(world_, *camera_);
    EXPECT_EQ(list.considered(), 4u);
    EXPECT_EQ(list.culled(), 3u);
    ASSERT_EQ(list.opaque().size(), 1u);
    EXPECT_EQ(list.opaque()[0].world_box.centre(), glm::vec3(0, 0, 0));
    EXPECT_EQ(list.shadow_casters().size(), 3u);
}

TEST_F(RenderListTest, BoxStraddlingTheEdgeOfTheViewIsKept) {
    // The view is about 11 units wide at the origin; a long box reaching in from outside stays.
    auto* wall = box_at({30, 0, 0});
    // The box is 1 wide, so scaled by 50 around x = 30 it runs from 5 to 55. Its centre is far out
    // of view, and a test of the centre alone would drop it.
    wall->set_scale({50, 1, 1});
    RenderList list;
    list.build(world_, *camera_);
    EXPECT_EQ(list.opaque().size(), 1u);
}

TEST_F(RenderListTest, HiddenSubtreesDrawNothingAndCastNoShadow) {
    auto* group = world_.make_child<Node3D>("Group");
    box_at({0, 0, 0}, nullptr, group);
    // The group is hidden, not the box, so the walk must stop at a hidden parent instead of asking
    // each node only about itself.
    group->hide();
    RenderList list;
    list.build(world_, *camera_);
    EXPECT_TRUE(list.opaque().empty());
    EXPECT_TRUE(list.shadow_casters().empty());
}

TEST_F(RenderListTest, TransparentItemsSortByPriorityThenFarthestFirst) {
    auto glass = std::make_shared<StandardMaterial>();
    glass->transparency = Transparency::alpha_blend;
    // A copy of the glass that differs in its priority alone, so nothing else can explain the
    // order.
    auto bar = std::make_shared<StandardMaterial>(*glass);
    bar->render_priority = 10;
    // From the camera, Far is 14.9 away, Bar 9.4 and Near 7.8. By distance alone Bar would come
    // second; its priority of 10 puts it last, drawn over the others.
    box_at({0, 0, 2}, bar)->set_name("Bar");
    box_at({0, 0, 4}, glass)->set_name("Near");
    box_at({0, 0, -4}, glass)->set_name("Far");
    box_at({0, 0, 0})->set_name("Solid");
    RenderList list;
    list.build(world_, *camera_);
    ASSERT_EQ(list.transparent().size(), 3u);
    EXPECT_EQ(list.transparent()[0].node->name(), "Far");
    EXPECT_EQ(list.transparent()[1].node->name(), "Near");
    EXPECT_EQ(list.transparent()[2].node->name(), "Bar");
    ASSERT_EQ(list.opaque().size(), 1u);
    EXPECT_EQ(list.opaque()[0].material, nullptr) << "no material: the default one";
    // Blended surfaces cast no shadow map.
    EXPECT_EQ(list.shadow_casters().size(), 1u);
}

TEST_F(RenderListTest, MultimeshIsCulledByItsInstancesOrByItsCustomBox) {
    auto mm = std::make_shared<MultiMesh>(box_);
    mm->set_instance_count(2);
    Transform3D far;
    far.origin = {500, 0, 0};
    mm->set_instance_transform(0, far);
    far.origin = {520, 0, 0};
    mm->set_instance_transform(1, far);
    auto* mmi = world_.make_child<MultiMeshInstance3D>();
    mmi->set_multimesh(mm);
    RenderList list;
    list.build(world_, *camera_);
    EXPECT_TRUE(list.opaque().empty());

    // Moving one instance into view brings the whole set in.
    far.origin = {0, 0, 0};
    // The other instance stays at x = 500, yet the set is one item and is kept or dropped as a
    // whole.
    mm->set_instance_transform(1, far);
    list.build(world_, *camera_);
    ASSERT_EQ(list.opaque().size(), 1u);
    EXPECT_EQ(list.opaque()[0].kind, RenderItem::Kind::multimesh);

    // A custom box decides alone.
    mm->set_custom_aabb({{400, 0, 0}, {1, 1, 1}});
    list.build(world_, *camera_);
    EXPECT_TRUE(list.opaque().empty());
    // Without this the custom box would keep the list empty, and the check below would prove
    // nothing about the visible count.
    mm->clear_custom_aabb();

    // Nothing drawn when no instance is visible.
    mm->set_visible_instance_count(0);
    list.build(world_, *camera_);
    EXPECT_TRUE(list.opaque().empty());
}

TEST_F(RenderListTest, SubViewWorldsAreSkippedAndListed) {
    auto* view = world_.make_child<SubView3D>("Preview");
    // The box stands where the outer camera would see it, so only the sub view around it keeps it
    // out of the list.
    box_at({0, 0, 0}, nullptr, view);
    auto* inner_cam = view->make_child<Camera3D>("Inner");
    // Made current after the outer camera, yet it does not displace it: each sub view has a
    // current camera of its own, and the search from the outer world does not enter the view.
    inner_cam->make_current();
    RenderList list;
    list.build(world_, *camera_);
    EXPECT_TRUE(list.opaque().empty());
    ASSERT_EQ(list.sub_views().size(), 1u);
    EXPECT_EQ(list.sub_views()[0], view);
    EXPECT_EQ(RenderList::find_camera(world_), camera_);
    EXPECT_EQ(RenderList::find_camera(*view), inner_cam);
}

TEST_F(RenderListTest, CameraEnvironmentWinsOverTheWorldOne) {
    auto world_env = std::make_shared<Environment>();
    world_.make_child<WorldEnvironment>()->environment = world_env;
    RenderList list;
    list.build(world_, *camera_);
    EXPECT_EQ(list.environment(), world_env.get());
    auto own = std::make_shared<Environment>();
    // The world's environment remains in the tree, so this shows which one wins and not merely
    // which one is present.
    camera_->set_environment(own);
    list.build(world_, *camera_);
    EXPECT_EQ(list.environment(), own.get());
}

TEST_F(RenderListTest, FirstShadowedSunCastsAndNearestOmniLightsAreKept) {
    world_.make_child<DirectionalLight3D>("Fill");
    auto* key = world_.make_child<DirectionalLight3D>("Key");
    // Fill comes first in the tree but has no shadow switched on, so it must be passed over.
    key->shadow.enabled = true;
    for (int i = 0; i < 12; ++i) world_.make_child<OmniLight3D>()->set_position({0, 0, -float(i) * 10.0f});
    RenderList list;
    list.build(world_, *camera_);
    ASSERT_NE(list.shadow_light(), nullptr);
    EXPECT_EQ(list.shadow_light()->directional, key);
    ASSERT_EQ(list.omni_lights().size(), RenderList::kMaxOmni);
    // The lights stand at z = 0, -10 and so on to -110, and the camera at z = 10. Those from 0 to
    // -70 pass, which is eight of twelve, so this limit fits only while kMaxOmni is at most eight.
    for (const LightItem& l : list.omni_lights()) EXPECT_GT(l.world[3].z, -75.0f);
}

TEST(RenderList, CurrentCameraIsTheLastMadeCurrentElseTheFirstFound) {
    Node3D world;
    auto* a = world.make_child<Camera3D>("A");
    auto* b = world.make_child<Node3D>("Rig")->make_child<Camera3D>("B");
    // Neither camera has been made current yet, so the first one in the tree is taken. Later calls
    // replace the earlier choice, even for a camera deeper in the tree.
    EXPECT_EQ(RenderList::find_camera(world), a);
    b->make_current();
    EXPECT_EQ(RenderList::find_camera(world), b);
    a->make_current();
    EXPECT_EQ(RenderList::find_camera(world), a);
    Node3D empty;
    EXPECT_EQ(RenderList::find_camera(empty), nullptr);
}

}  // namespace
}  // namespace olg
