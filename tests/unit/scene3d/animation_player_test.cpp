/*
 * Steps an animation player by hand and compares bone poses, node transforms and clip time with
 * values worked out from the keys. Body builds the shared scene: an armature with a two-bone
 * skeleton, a flag node and a player whose unnamed library takes the clips passed to add(). A case
 * adds clips, calls play() and then advance(dt). Play and seek set the clip time, so the cases
 * step with advance, by 0.0 if no time should pass, before they read a pose.
 */
#include "engine/scene3d/animation_player.h"

#include <gtest/gtest.h>

#include "engine/scene3d/node3d.h"
#include "expect_vec.h"

namespace olg {
namespace {

// Track values are vec4 whatever the track kind, so a rotation key is packed as x, y, z, w. That
// differs from glm::quat's own four-number constructor, which takes w first.
glm::vec4 q(const glm::quat r) { return {r.x, r.y, r.z, r.w}; }
glm::quat turn_y(const float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

using test::expect_near;

// Times and values run in parallel, one value per key time. Position and scale keys use x, y, z
// and leave w at 0.
AnimationTrack track(TrackKind kind, std::string path, std::vector<float> times, std::vector<glm::vec4> values) {
    AnimationTrack t{kind, std::move(path)};
    t.times = std::move(times);
    t.values = std::move(values);
    return t;
}

// A body with a skeleton (Hips at 1 m, Head above) and a plain node "Flag", played by one player.
struct Body {
    Node3D root{"Body"};
    // Borrowed pointers: root's tree owns these nodes, so they are valid for as long as the Body
    // is.
    Skeleton* skeleton;
    Node3D* flag;
    AnimationPlayer* player;
    std::shared_ptr<AnimationLibrary> library = std::make_shared<AnimationLibrary>();

    Body() {
        auto* armature = root.make_child<Node3D>("Armature");
        skeleton = armature->make_child<Skeleton>();
        // Bones are numbered in the order they are added, so Hips is 0 and Head is 1 with parent
        // 0. The cases read them by these numbers.
        skeleton->add_bone("Hips", -1, {{0, 1, 0}});
        skeleton->add_bone("Head", 0, {{0, 0.6f, 0}});
        flag = root.make_child<Node3D>("Flag");
        flag->set_position({3, 0, 0});
        player = root.make_child<AnimationPlayer>();
        // The library is still empty here. Clips added later are found because the player and this
        // struct hold the same library object.
        player->add_library("", library);
    }
    // Returns the clip that now sits in the library, so a case can change its loop flag or tracks
    // afterwards and see the player react.
    std::shared_ptr<AnimationClip> add(const std::string& name, double length, std::vector<AnimationTrack> tracks,
                                       bool loop = false) {
        auto clip = std::make_shared<AnimationClip>(name, length);
        clip->set_loop(loop);
        for (auto& t : tracks) clip->add_track(std::move(t));
        library->add(name, clip);
        return clip;
    }
    glm::vec3 hips() const { return skeleton->bone_pose(0).position; }
};

TEST(AnimationPlayer, ClipNamesAreSortedAcrossLibraries) {
    Body b;
    b.add("Walking_A", 1.0, {});
    b.add("Idle", 1.0, {});
    auto extra = std::make_shared<AnimationLibrary>();
    extra->add("Wave", std::make_shared<AnimationClip>("Wave", 1.0));
    b.player->add_library("emotes", extra);
    // The order is by character code, which puts capitals before small letters: "Idle",
    // "Walking_A", then "emotes/Wave". Clips of a named library carry its name as a prefix; those
    // of the unnamed one stay bare.
    EXPECT_EQ(b.player->clip_names(), (std::vector<std::string>{"Idle", "Walking_A", "emotes/Wave"}));
    EXPECT_TRUE(b.player->has_clip("emotes/Wave"));
    EXPECT_FALSE(b.player->has_clip("Wave"));
}

TEST(AnimationPlayer, SampledClipGivesKnownBoneAndNodePoses) {
    Body b;
    b.add("Bob", 2.0,
          {track(TrackKind::position, "Armature/Skeleton:Hips", {0, 1, 2}, {{0, 1, 0, 0}, {0, 0.8f, 0.2f, 0}, {0, 1, 0, 0}}),
           track(TrackKind::rotation, "Armature/Skeleton:Head", {0, 2}, {q(turn_y(0)), q(turn_y(90))}),
           track(TrackKind::scale, "Flag", {0, 2}, {{1, 1, 1, 0}, {1, 3, 1, 0}})});
    b.player->play("Bob");
    // The steps add up to clip times 0, 0.5, 1 and 2. At 0.5 the hips are halfway between their
    // first two keys (1 to 0.8 gives 0.9), while head and flag are a quarter through theirs: 90 /
    // 4 = 22.5 degrees and 1 + 2 / 4 = 1.5. The last step lands exactly on the clip's end and must
    // show the last keys, not wrap to the first.
    const struct {
        double dt;
        glm::vec3 hips;
        float head_degrees;
        float flag_height;
    } steps[] = {
        {0.0, {0, 1, 0}, 0.0f, 1.0f},
        {0.5, {0, 0.9f, 0.1f}, 22.5f, 1.5f},
        {0.5, {0, 0.8f, 0.2f}, 45.0f, 2.0f},
        {1.0, {0, 1, 0}, 90.0f, 3.0f},
    };
    for (const auto& s : steps) {
        b.player->advance(s.dt);
        expect_near(b.hips(), s.hips);
        EXPECT_NEAR(glm::degrees(glm::angle(b.skeleton->bone_pose(1).rotation)), s.head_degrees, 1e-3f);
        EXPECT_NEAR(b.flag->scale().y, s.flag_height, 1e-4f);
        // Only animated properties move: the flag keeps its place.
        expect_near(b.flag->position(), {3, 0, 0});
    }
}

TEST(AnimationPlayer, ClipThatDoesNotLoopHoldsItsLastFrameAndFinishesOnce) {
    Body b;
    b.add("Fall", 1.0, {track(TrackKind::position, "Armature/Skeleton:Hips", {0, 1}, {{0, 1, 0, 0}, {0, 0.1f, 0, 0}})});
    std::vector<std::string> finished;
    b.player->finished.connect([&](const std::string& name) { finished.push_back(name); });
    b.player->play("Fall");
    b.player->advance(0.6);
    EXPECT_TRUE(b.player->is_playing());
    // 0.6 + 0.6 passes the length of 1.0, so time stops at 1.0 and the signal fires. The 5.0 step
    // after it must add no second "Fall".
    b.player->advance(0.6);
    b.player->advance(5.0);
    expect_near(b.hips(), {0, 0.1f, 0});
    EXPECT_FALSE(b.player->is_playing());
    EXPECT_DOUBLE_EQ(b.player->current_position(), 1.0);
    EXPECT_EQ(finished, std::vector<std::string>{"Fall"});
}

TEST(AnimationPlayer, LoopFlagOfASharedClipHoldsForEveryPlayer) {
    Body a, b;
    auto clip = a.add("Walk", 1.0, {track(TrackKind::position, "Armature/Skeleton:Hips", {0, 1}, {{0, 0, 0, 0}, {0, 1, 0, 0}})});
    b.player->add_library("", a.library);
    // The loop flag belongs to the clip, not to a player, so this one call reaches both bodies.
    // Time 1.25 then wraps to 0.25 in a clip of length 1.
    clip->set_loop(true);
    for (Body* body : {&a, &b}) {
        body->player->play("Walk");
        body->player->advance(1.25);
        EXPECT_TRUE(body->player->is_playing());
        EXPECT_NEAR(body->player->current_position(), 0.25, 1e-9);
        expect_near(body->hips(), {0, 0.25f, 0});
    }
}

TEST(AnimationPlayer, SpeedScaleAndSeekMoveClipTime) {
    Body b;
    b.add("Rise", 4.0, {track(TrackKind::position, "Armature/Skeleton:Hips", {0, 4}, {{0, 0, 0, 0}, {0, 4, 0, 0}})});
    b.player->play("Rise");
    b.player->set_speed_scale(2.0);
    // Half a second at double speed is 1.0 of clip time, and the hips rise one unit per unit of
    // clip time.
    b.player->advance(0.5);
    expect_near(b.hips(), {0, 1, 0});
    // Seek takes clip time, so the speed scale does not apply to it. The step of 0.0 writes the
    // pose for the new time.
    b.player->seek(3.0);
    b.player->advance(0.0);
    expect_near(b.hips(), {0, 3, 0});
    // A time past the end is held at the clip's length, 4.0.
    b.player->seek(99.0);
    EXPECT_DOUBLE_EQ(b.player->current_position(), 4.0);
}

TEST(AnimationPlayer, PlayingTheCurrentClipGoesOnAndSeekRestartsIt) {
    Body b;
    b.add("Chop", 1.0, {track(TrackKind::position, "Armature/Skeleton:Hips", {0, 1}, {{0, 0, 0, 0}, {0, 1, 0, 0}})});
    b.player->play("Chop");
    b.player->advance(0.5);
    // Asking for the running clip, even with a fade time, must leave its position at 0.5.
    b.player->play("Chop", 0.1);
    EXPECT_DOUBLE_EQ(b.player->current_position(), 0.5);
    b.player->seek(0.0);
    b.player->advance(0.0);
    expect_near(b.hips(), {0, 0, 0});
    // Once it has ended, asking again starts it over.
    b.player->advance(2.0);
    b.player->play("Chop");
    EXPECT_DOUBLE_EQ(b.player->current_position(), 0.0);
    EXPECT_TRUE(b.player->is_playing());
}

TEST(AnimationPlayer, UnknownClipIsIgnored) {
    Body b;
    b.add("Idle", 1.0, {});
    b.player->play("Idle");
    b.player->play("Nope");
    EXPECT_EQ(b.player->current_clip(), "Idle");
}

TEST(AnimationPlayer, CrossFadeWeightsRiseLinearlyAndMixThePoses) {
    Body b;
    // Single-key tracks hold one value throughout, so any change in the pose comes from the blend
    // weight alone. The length of 10 keeps both clips from ending during the fade.
    b.add("Low", 10.0, {track(TrackKind::position, "Armature/Skeleton:Hips", {0}, {{0, 0, 0, 0}}),
                        track(TrackKind::rotation, "Armature/Skeleton:Head", {0}, {q(turn_y(80))})});
    b.add("High", 10.0, {track(TrackKind::position, "Armature/Skeleton:Hips", {0}, {{0, 2, 0, 0}})});
    b.player->play("Low");
    b.player->advance(0.1);
    b.player->play("High", 0.4);
    EXPECT_DOUBLE_EQ(b.player->blend_weight(), 0.0);
    // Weight is elapsed time over the fade time: 0.1 / 0.4 = 0.25. The hips then stand at 0.25 * 2
    // = 0.5 and the head keeps 0.75 of its 80 degrees, which is 60. The fifth row checks that the
    // weight stays at 1 once the fade is over.
    const struct {
        double dt;
        double weight;
        float hips_y;
        float head_degrees;  // only the old clip turns the head: it returns to rest
    } steps[] = {{0.1, 0.25, 0.5f, 60.0f}, {0.1, 0.5, 1.0f, 40.0f}, {0.1, 0.75, 1.5f, 20.0f}, {0.1, 1.0, 2.0f, 0.0f},
                 {0.1, 1.0, 2.0f, 0.0f}};
    for (const auto& s : steps) {
        b.player->advance(s.dt);
        EXPECT_NEAR(b.player->blend_weight(), s.weight, 1e-9);
        EXPECT_NEAR(b.hips().y, s.hips_y, 1e-4f);
        EXPECT_NEAR(glm::degrees(glm::angle(b.skeleton->bone_pose(1).rotation)), s.head_degrees, 1e-2f);
    }
    EXPECT_EQ(b.player->current_clip(), "High");
}

TEST(AnimationPlayer, InstantSwitchReturnsBonesTheNewClipDoesNotMoveToRest) {
    Body b;
    b.add("Nod", 1.0, {track(TrackKind::rotation, "Armature/Skeleton:Head", {0}, {q(turn_y(45))})});
    b.add("Still", 1.0, {track(TrackKind::position, "Armature/Skeleton:Hips", {0}, {{0, 1, 0, 0}})});
    b.player->play("Nod");
    b.player->advance(0.1);
    // Without a fade time the new clip has full weight at once. It has no head track, so the 45
    // degree nod must not linger.
    b.player->play("Still");
    b.player->advance(0.1);
    EXPECT_NEAR(glm::angle(b.skeleton->bone_pose(1).rotation), 0.0f, 1e-5f);
}

TEST(AnimationPlayer, RepointedAndRemovedTracksTakeEffectOnTheNextFrame) {
    Body b;
    auto* other = b.root.make_child<Node3D>("Other");
    auto clip = b.add("Move", 1.0, {track(TrackKind::position, "Flag", {0}, {{7, 0, 0, 0}}),
                                    track(TrackKind::position, "Armature/Skeleton:Hips", {0}, {{0, 5, 0, 0}})});
    b.player->play("Move");
    b.player->advance(0.1);
    expect_near(b.flag->position(), {7, 0, 0});

    clip->set_track_path(0, "Other");
    // Moved off 7 by hand: if the track still drove the flag, the next step would pull it back
    // there.
    b.flag->set_position({3, 0, 0});
    b.player->advance(0.1);
    expect_near(other->position(), {7, 0, 0});
    expect_near(b.flag->position(), {3, 0, 0});

    clip->remove_track(1);
    // Starts the hips from rest, so a removed track that still wrote would show as height 5.
    b.skeleton->reset_pose();
    b.player->advance(0.1);
    expect_near(b.hips(), {0, 1, 0});
}

TEST(AnimationPlayer, BoneTrackWhoseSkeletonPathDoesNotResolveUsesTheRootsFirstSkeleton) {
    Body b;
    // The first track's node path is wrong but its bone exists, so it still plays. The other two
    // name a missing bone and a missing node; their height of 9 must not reach the hips.
    b.add("Jump", 1.0, {track(TrackKind::position, "Rig/Skeleton3D:Hips", {0}, {{0, 3, 0, 0}}),
                        track(TrackKind::position, "Armature/Skeleton:Tail", {0}, {{0, 9, 0, 0}}),
                        track(TrackKind::position, "Nowhere", {0}, {{0, 9, 0, 0}})});
    b.player->play("Jump");
    b.player->advance(0.1);
    expect_near(b.hips(), {0, 3, 0});
}

TEST(AnimationPlayer, RootPathChoosesWhereTracksStart) {
    Body b;
    b.add("Wave", 1.0, {track(TrackKind::position, "Skeleton:Hips", {0}, {{0, 4, 0, 0}})});
    // The path is taken from the player itself, whose sibling is the armature. Track paths then
    // begin below the armature, hence "Skeleton:Hips".
    b.player->set_root_path("../Armature");
    b.player->play("Wave");
    b.player->advance(0.1);
    expect_near(b.hips(), {0, 4, 0});
}

TEST(AnimationPlayer, DuplicateSharesLibrariesButNotPlayback) {
    Body b;
    b.add("Idle", 1.0, {});
    b.player->play("Idle");
    const std::unique_ptr<Node3D> copy = b.root.duplicate();
    AnimationPlayer* p = nullptr;
    for (const auto& child : copy->children())
        if (auto* found = dynamic_cast<AnimationPlayer*>(child.get())) p = found;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->library(), b.library);
    EXPECT_FALSE(p->is_playing());
    // The copied player must drive the copied body; a root kept from the source would animate the
    // wrong scene.
    EXPECT_EQ(p->root(), copy.get());
}

}  // namespace
}  // namespace olg
