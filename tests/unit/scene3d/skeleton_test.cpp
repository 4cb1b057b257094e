/*
 * Builds small bone hierarchies and checks where their bones end up, using joint positions simple
 * enough to work out by hand. Poses reach a skeleton by direct setters or by an AnimationPlayer
 * that writes clip values. update_pose() then runs the modifiers, places the bone attachments and
 * fills the skin matrices of the skinned meshes. Tests that use attachments, modifiers or meshes
 * therefore pose first, update second and check last. Bones, binds and attachments are matched by
 * name, so several tests include a name the skeleton does not have.
 */
#include "engine/scene3d/skeleton.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_tree.h"
#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/bone_attachment.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/skeleton_modifier.h"
#include "engine/scene3d/skin.h"
#include "expect_vec.h"

namespace olg {
namespace {

// glm matrices are column-major, so the fourth column holds the translation.
glm::vec3 origin(const glm::mat4& m) { return glm::vec3(m[3]); }

using test::expect_near;

// A negative angle swings a bone hanging along -Y towards +Z: at -90 degrees the offset (0, -0.45,
// 0) becomes (0, 0, 0.45).
glm::quat turn_x(const float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

// Hips at 1 m, a thigh 0.1 m to the side, a knee 0.45 m below it.
struct Leg {
    Skeleton skeleton;
    int hips, thigh, knee;
    // Each returned index becomes the parent of the next bone, so the order of the calls matters.
    // The indices come out as 0, 1 and 2, and some tests rely on those numbers.
    Leg() {
        hips = skeleton.add_bone("Hips", -1, {{0, 1, 0}});
        thigh = skeleton.add_bone("LeftUpLeg", hips, {{0.1f, 0, 0}});
        knee = skeleton.add_bone("LeftLeg", thigh, {{0, -0.45f, 0}});
    }
};

TEST(Skeleton, RefusesBonesThatWouldBreakTheHierarchy) {
    Leg leg;
    EXPECT_EQ(leg.skeleton.add_bone("Hips", -1, {}), -1);        // name taken
    EXPECT_EQ(leg.skeleton.add_bone("", -1, {}), -1);            // no name
    EXPECT_EQ(leg.skeleton.add_bone("Toe", 7, {}), -1);          // parent not an earlier bone
    EXPECT_EQ(leg.skeleton.add_bone("Toe", -2, {}), -1);
    // The four refused calls must leave nothing behind, so the count stays at the three bones of
    // Leg.
    EXPECT_EQ(leg.skeleton.bone_count(), 3);
    EXPECT_EQ(leg.skeleton.find_bone("LeftLeg"), 2);
    EXPECT_EQ(leg.skeleton.find_bone("RightLeg"), -1);
    // Bad indices give safe values.
    EXPECT_EQ(leg.skeleton.bone_name(9), "");
    // A bad index gives the same -1 that marks a bone without a parent, so a walk up the hierarchy
    // ends there too.
    EXPECT_EQ(leg.skeleton.bone_parent(-1), -1);
    EXPECT_EQ(leg.skeleton.bone_global_pose(42), glm::mat4(1.0f));
}

TEST(Skeleton, RestsAndPosesComposeDownTheHierarchyInSkeletonSpace) {
    Leg leg;
    // The rest offsets add up down the chain: x = 0 + 0.1 + 0 and y = 1 + 0 - 0.45 = 0.55.
    expect_near(origin(leg.skeleton.bone_global_rest(leg.knee)), {0.1f, 0.55f, 0});
    EXPECT_EQ(leg.skeleton.bone_pose(leg.knee), leg.skeleton.bone_rest(leg.knee));
    // Swinging the thigh forward a quarter turn carries the knee ahead of the hip.
    leg.skeleton.set_bone_pose_rotation(leg.thigh, turn_x(-90.0f));
    expect_near(origin(leg.skeleton.bone_global_pose(leg.knee)), {0.1f, 1.0f, 0.45f});
    // Posing must not touch the rest, because reset_pose() below has to find its way back to it.
    expect_near(origin(leg.skeleton.bone_global_rest(leg.knee)), {0.1f, 0.55f, 0});
    leg.skeleton.reset_pose();
    expect_near(origin(leg.skeleton.bone_global_pose(leg.knee)), {0.1f, 0.55f, 0});
}

// Turns a bone about the skeleton's x axis, about the bone's own origin, after the clips.
class BendForward : public SkeletonModifier {
public:
    BendForward(std::string bone, float degrees) : bone_(std::move(bone)), degrees_(degrees) {}

protected:
    // The turn is multiplied on the left of the global pose, so it acts about the skeleton's axes
    // and not the bone's own. That product also swings the bone's position around the skeleton
    // origin, so the old translation column is put back before the result is stored.
    void modify(Skeleton& s) override {
        const int bone = s.find_bone(bone_);
        const glm::mat4 pose = s.bone_global_pose(bone);
        glm::mat4 turned = glm::mat4_cast(turn_x(degrees_)) * pose;
        turned[3] = pose[3];
        s.set_bone_global_pose(bone, turned);
    }

private:
    std::string bone_;
    float degrees_;
};

TEST(Skeleton, ModifierTurnsTheBoneAfterTheClipAndTheBranchFollows) {
    Node root;
    auto* skeleton = root.make_child<Skeleton>();
    skeleton->add_bone("Hips", -1, {{0, 1, 0}});
    skeleton->add_bone("LeftUpLeg", 0, {{0.1f, 0, 0}});
    skeleton->add_bone("LeftLeg", 1, {{0, -0.45f, 0}});
    // The clip swings the thigh 30 degrees forward; the modifier adds 60 more in skeleton space.
    auto clip = std::make_shared<AnimationClip>("Sit", 1.0);
    // The part before the colon names the node to animate and the part after it names the bone.
    AnimationTrack swing{TrackKind::rotation, "Skeleton:LeftUpLeg"};
    // A single key holds its value for the whole clip, so the exact time passed to advance() below
    // does not affect the pose.
    swing.times = {0.0f};
    const glm::quat r = turn_x(-30.0f);
    // Track values keep quaternions in x, y, z, w order. glm's component constructor takes w
    // first, so the parts are written out by name.
    swing.values = {{r.x, r.y, r.z, r.w}};
    clip->add_track(swing);
    auto library = std::make_shared<AnimationLibrary>();
    library->add("Sit", clip);
    auto* player = root.make_child<AnimationPlayer>();
    player->add_library("", library);
    auto* bend = skeleton->make_child<BendForward>("LeftUpLeg", -60.0f);

    player->play("Sit");
    player->advance(0.1);
    // This has to follow advance(): the player writes the clip's pose, and only then can the
    // modifier add its turn on top.
    skeleton->update_pose();
    // 90 degrees in all: the knee points straight ahead of the hip.
    expect_near(origin(skeleton->bone_global_pose(2)), {0.1f, 1.0f, 0.45f});
    // The clip's own pose is untouched by the modifier.
    EXPECT_NEAR(glm::degrees(glm::angle(skeleton->bone_pose(1).rotation)), 30.0f, 1e-3f);

    // With the modifier off, a new update must give the clip's 30 degrees alone, so the earlier 60
    // degrees may not linger. The knee is then at about y = 1 - 0.39 = 0.61 and z = 0.225.
    bend->set_process(false);
    skeleton->update_pose();
    expect_near(origin(skeleton->bone_global_pose(2)), {0.1f, 1.0f - 0.45f * std::cos(glm::radians(30.0f)),
                                                        0.45f * std::sin(glm::radians(30.0f))});
}

TEST(Skeleton, SkinBindsToAnotherSkeletonByBoneName) {
    // The skin was made on a rig whose bones came in another order and that had a bone this one lacks.
    auto skin = std::make_shared<Skin>();
    // A bind matrix takes a vertex from skeleton space into the space of the bone at rest. It is
    // the inverse of the bone's global rest, here written out by hand with the knee position of
    // Leg.
    const glm::mat4 knee_bind = glm::inverse(glm::translate(glm::mat4(1.0f), {0.1f, 0.55f, 0}));
    const glm::mat4 hips_bind = glm::inverse(glm::translate(glm::mat4(1.0f), {0, 1, 0}));
    skin->add_bind("LeftLeg", knee_bind);
    skin->add_bind("Tail", glm::mat4(1.0f));
    skin->add_bind("Hips", hips_bind);

    Leg leg;
    // Only the hips move, from 1 m to 1.2 m, so everything below them should rise by 0.2.
    leg.skeleton.set_bone_pose_position(leg.hips, {0, 1.2f, 0});
    std::vector<glm::mat4> m;
    leg.skeleton.skin_matrices(*skin, m);
    // There is one matrix for each bind, in the skin's order and not the skeleton's. The assertion
    // stops the test before the indexing below could run past the end.
    ASSERT_EQ(m.size(), 3u);
    // A vertex bound at the knee rises with the hips; the missing bone leaves its vertices in place.
    expect_near(glm::vec3(m[0] * glm::vec4(0.1f, 0.55f, 0, 1)), {0.1f, 0.75f, 0});
    EXPECT_EQ(m[1], glm::mat4(1.0f));
    expect_near(glm::vec3(m[2] * glm::vec4(0, 1, 0, 1)), {0, 1.2f, 0});
}

TEST(Skeleton, UpdatePosePlacesAttachmentsAndPosesSkinnedMeshes) {
    Leg leg;
    auto skin = std::make_shared<Skin>();
    // Taken from the rest before any posing, so a vertex at the resting knee follows that joint
    // exactly.
    skin->add_bind("LeftLeg", glm::inverse(leg.skeleton.bone_global_rest(leg.knee)));
    auto* mesh = leg.skeleton.make_child<MeshInstance3D>("Body");
    mesh->set_skin(skin);
    auto* rigid = leg.skeleton.make_child<MeshInstance3D>("Rock");
    auto* knee_pad = leg.skeleton.make_child<BoneAttachment>("knee", "LeftLeg");
    auto* nowhere = leg.skeleton.make_child<BoneAttachment>("tail", "Tail");
    // The skeleton has no Tail bone, so this position must survive update_pose(). A value away
    // from the origin shows the difference between left alone and reset to zero.
    nowhere->set_position({5, 5, 5});

    leg.skeleton.set_bone_pose_rotation(leg.thigh, turn_x(-90.0f));
    leg.skeleton.update_pose();
    expect_near(knee_pad->position(), {0.1f, 1.0f, 0.45f});
    expect_near(nowhere->position(), {5, 5, 5});
    ASSERT_EQ(mesh->skin_pose().size(), 1u);
    // The vertex sits at the resting knee (0.1, 0.55, 0) and must land where the knee pad went, so
    // skinning and attachments agree on the same pose.
    expect_near(glm::vec3(mesh->skin_pose()[0] * glm::vec4(0.1f, 0.55f, 0, 1)), {0.1f, 1.0f, 0.45f});
    EXPECT_TRUE(rigid->skin_pose().empty());
    EXPECT_EQ(leg.skeleton.attachment_for("LeftLeg"), knee_pad);
    EXPECT_EQ(leg.skeleton.attachment_for("Hips"), nullptr);
}

TEST(Skeleton, EachFrameTheClipPoseReachesAttachmentsBeforeDrawing) {
    SceneTree tree;
    auto* body = tree.root()->make_child<Node3D>("Body");
    auto* skeleton = body->make_child<Skeleton>();
    skeleton->add_bone("Hand", -1, {{0, 1, 0}});
    auto* sword = skeleton->make_child<BoneAttachment>("hand", "Hand");
    auto clip = std::make_shared<AnimationClip>("Lift", 1.0);
    AnimationTrack lift{TrackKind::position, "Skeleton:Hand"};
    lift.times = {0.0f, 1.0f};
    // The keys have four components, but a position uses just the first three. Height runs from 1
    // to 2 over one second.
    lift.values = {{0, 1, 0, 0}, {0, 2, 0, 0}};
    clip->add_track(lift);
    auto library = std::make_shared<AnimationLibrary>();
    library->add("Lift", clip);
    // The player is added after the skeleton, so the frame cannot simply update nodes in child
    // order. If the skeleton were posed before the player advanced, the sword would lag one frame
    // behind and the exact heights below would fail.
    auto* player = body->make_child<AnimationPlayer>();
    player->add_library("", library);
    player->play("Lift");

    tree.frame(0.5);
    expect_near(sword->position(), {0, 1.5f, 0});
    // The clip time adds up over frames: 0.5 + 0.25 = 0.75 s, which gives a height of 1.75.
    tree.frame(0.25);
    expect_near(sword->position(), {0, 1.75f, 0});
}

TEST(Skeleton, DuplicateKeepsBonesPosesAndAttachments) {
    Node3D holder;
    auto* skeleton = holder.make_child<Skeleton>();
    skeleton->add_bone("Hips", -1, {{0, 1, 0}});
    skeleton->add_bone("Head", 0, {{0, 0.7f, 0}});
    // The pose is made to differ from the rest so that the copy's head shows which one was kept:
    // 0.5 + 0.7 = 1.2 from the pose, but 1.7 from the rest.
    skeleton->set_bone_pose_position(0, {0, 0.5f, 0});
    skeleton->make_child<BoneAttachment>("head", "Head");

    const std::unique_ptr<Node3D> copy = holder.duplicate();
    auto* s = copy->find_first<Skeleton>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bone_count(), 2);
    EXPECT_EQ(s->find_bone("Head"), 1);
    expect_near(origin(s->bone_global_pose(1)), {0, 1.2f, 0});
    auto* a = s->find_first<BoneAttachment>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->bone_name(), "Head");
    // The copy is updated by itself, which shows that its attachment follows the copied skeleton's
    // bones.
    s->update_pose();
    expect_near(a->position(), {0, 1.2f, 0});
}

}  // namespace
}  // namespace olg
