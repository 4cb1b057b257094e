/*
 * Checks that a node attached to a bone takes that bone's place and turn within the skeleton. Rig
 * puts a two-bone skeleton into a live scene tree; pose changes reach the attachment on the next
 * tree frame, while creating it or renaming its bone acts at once.
 */
#include "engine/scene3d/bone_attachment.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/scene3d/skeleton.h"
#include "expect_vec.h"

namespace olg {
namespace {

using test::expect_near;

struct Rig {
    SceneTree tree;
    Skeleton* skeleton;
    Rig() {
        skeleton = tree.root()->make_child<Node3D>("Body")->make_child<Skeleton>();
        skeleton->add_bone("Hips", -1, {{0, 1, 0}});
        // The quarter turn about y carries the local z axis onto x, so the brim's offset of 0.2
        // along z appears along x.
        skeleton->add_bone("Head", 0, {{0, 0.7f, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))});
    }
};

TEST(BoneAttachment, MadeAtRunTimeOnALiveSkeletonStandsOnItsBoneAtOnce) {
    Rig rig;
    auto* hat = rig.skeleton->make_child<BoneAttachment>("mx_head", "Head");
    expect_near(hat->position(), {0, 1.7f, 0}, 1e-5f);
    expect_near(hat->basis()[2], {1, 0, 0}, 1e-5f);  // turned with the head
    // A child hung on it is carried in the bone's frame.
    auto* brim = hat->make_child<Node3D>("Brim");
    brim->set_position({0, 0, 0.2f});
    expect_near(brim->global_position(), {0.2f, 1.7f, 0}, 1e-5f);
}

TEST(BoneAttachment, FollowsItsBoneFrameByFrameAndWhenItChangesBone) {
    Rig rig;
    auto* at = rig.skeleton->make_child<BoneAttachment>("a", "Hips");
    rig.skeleton->set_bone_pose_position(0, {0, 0.5f, 0});
    rig.tree.frame(0.016);
    expect_near(at->position(), {0, 0.5f, 0}, 1e-5f);
    at->set_bone_name("Head");
    // The lowered hips carry the head: 0.5 + 0.7 = 1.2, with no frame run in between.
    expect_near(at->position(), {0, 1.2f, 0}, 1e-5f);
    EXPECT_EQ(at->bone_index(), 1);
}

TEST(BoneAttachment, UnknownBoneOrNoSkeletonLeavesItWhereItIs) {
    Rig rig;
    auto* lost = rig.skeleton->make_child<BoneAttachment>("lost", "Tail");
    lost->set_position({3, 0, 0});
    rig.tree.frame(0.016);
    EXPECT_EQ(lost->bone_index(), -1);
    expect_near(lost->position(), {3, 0, 0}, 1e-5f);
    // Has no parent, so follow() finds no skeleton and must leave the position alone.
    BoneAttachment loose("loose", "Hips");
    loose.follow();
    EXPECT_EQ(loose.bone_index(), -1);
    expect_near(loose.position(), {0, 0, 0}, 1e-5f);
}

}  // namespace
}  // namespace olg
