/*
 * Samples tracks at known times and edits the tracks of a clip, comparing with values worked out
 * by hand. A track holds its keys as two parallel lists, times and four-component values, of which
 * positions use the first three. AnimationClip::add_track returns the new track's index, or -1 for
 * a track it refuses, and later edits name the track by that index.
 */
#include "engine/scene3d/animation_clip.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace olg {
namespace {

// Values hold x, y, z, w, while the glm::quat constructor takes w first: the identity glm::quat(1,
// 0, 0, 0) becomes (0, 0, 0, 1).
glm::vec4 q(const glm::quat r) { return {r.x, r.y, r.z, r.w}; }

// The keys are unevenly spaced on purpose of the arithmetic: time 2 is (2 - 1) / (3 - 1) = 0.5 of
// the second span, so z is 8 × 0.5 = 4. Sampling that took the keys as evenly spaced would miss
// this.
AnimationTrack position_track(Interpolation interpolation) {
    AnimationTrack t{TrackKind::position, "Arm", interpolation};
    t.times = {0.0f, 1.0f, 3.0f};
    t.values = {{0, 0, 0, 0}, {2, 4, 0, 0}, {2, 4, 8, 0}};
    return t;
}

TEST(AnimationTrack, LinearPositionsAtKnownTimes) {
    const AnimationTrack t = position_track(Interpolation::linear);
    const struct {
        float time;
        glm::vec3 want;
    } cases[] = {
        {-1.0f, {0, 0, 0}},  // before the first key: the first value
        {0.0f, {0, 0, 0}},
        {0.5f, {1, 2, 0}},
        {1.0f, {2, 4, 0}},
        {2.0f, {2, 4, 4}},
        {3.0f, {2, 4, 8}},
        {9.0f, {2, 4, 8}},  // after the last: the last value
    };
    for (const auto& c : cases) {
        const glm::vec3 v = t.vector_at(c.time);
        EXPECT_NEAR(v.x, c.want.x, 1e-5f) << c.time;
        EXPECT_NEAR(v.y, c.want.y, 1e-5f) << c.time;
        EXPECT_NEAR(v.z, c.want.z, 1e-5f) << c.time;
    }
}

TEST(AnimationTrack, StepHoldsTheEarlierKeyUntilTheNext) {
    const AnimationTrack t = position_track(Interpolation::step);
    // The new value starts exactly at its key's time: 0.99 still gives the first key and 1.0
    // already the second.
    EXPECT_EQ(t.vector_at(0.99f), glm::vec3(0, 0, 0));
    EXPECT_EQ(t.vector_at(1.0f), glm::vec3(2, 4, 0));
    EXPECT_EQ(t.vector_at(2.9f), glm::vec3(2, 4, 0));
}

TEST(AnimationTrack, RotationsSlerpAtConstantSpeed) {
    AnimationTrack t{TrackKind::rotation, "Skeleton:Hips"};
    t.times = {0.0f, 1.0f};
    t.values = {q(glm::quat(1, 0, 0, 0)), q(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)))};
    // A quarter of the way must give 22.5 degrees. Blending the components and normalising would
    // give about 21.6 there and agree only at the half, so the times 0.25 and 0.75 are the ones
    // that tell the two apart.
    for (const float time : {0.25f, 0.5f, 0.75f}) {
        const glm::quat r = t.rotation_at(time);
        EXPECT_NEAR(glm::degrees(glm::angle(r)), 90.0f * time, 1e-3f);
        EXPECT_NEAR(glm::length(glm::axis(r) - glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    }
}

TEST(AnimationTrack, SplitsBonePathsAtTheColon) {
    // The part after the colon names the bone. Without a colon the whole path is the node and the
    // bone name is empty, even if the last part looks like a bone.
    const AnimationTrack bone{TrackKind::rotation, "Armature/Skeleton:mixamorig_Hips"};
    EXPECT_EQ(bone.node_path(), "Armature/Skeleton");
    EXPECT_EQ(bone.bone_name(), "mixamorig_Hips");
    const AnimationTrack node{TrackKind::position, "Armature/mixamorig_Hips"};
    EXPECT_EQ(node.node_path(), "Armature/mixamorig_Hips");
    EXPECT_EQ(node.bone_name(), "");
}

TEST(AnimationClip, RefusesTracksThatCannotBeSampled) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<float> times;
        std::vector<glm::vec4> values;
    };
    // Each row breaks one rule, so a refusal can be traced to it. NaN compares false with any
    // number, so a check of the order alone could let it through; finiteness needs its own test.
    const Case cases[] = {
        {"no keys", {}, {}},
        {"counts differ", {0.0f, 1.0f}, {{0, 0, 0, 0}}},
        {"time runs back", {0.0f, 2.0f, 1.0f}, {{}, {}, {}}},
        {"time not finite", {0.0f, nan}, {{}, {}}},
        {"value not finite", {0.0f}, {{nan, 0, 0, 0}}},
    };
    AnimationClip clip("Walk", 1.0);
    for (const Case& c : cases) {
        AnimationTrack t{TrackKind::position, "A"};
        t.times = c.times;
        t.values = c.values;
        EXPECT_EQ(clip.add_track(t), -1) << c.what;
    }
    // The rows share one clip, so a count of 0 shows that no refused track was kept.
    EXPECT_EQ(clip.track_count(), 0u);
}

TEST(AnimationClip, RewritingTracksChangesTheRevisionAndDuplicatesStayApart) {
    AnimationClip clip("Walk", 3.0);
    ASSERT_EQ(clip.add_track(position_track(Interpolation::linear)), 0);
    // Taken before the edits below, so the copy must still show the old path and values at the
    // end.
    const std::shared_ptr<AnimationClip> copy = clip.duplicate();

    // Only a change of the number is required, not a certain step, so it serves to notice edits
    // but not to count them.
    uint64_t rev = clip.revision();
    ASSERT_TRUE(clip.set_track_path(0, "Body/Arm"));
    EXPECT_NE(clip.revision(), rev);
    rev = clip.revision();
    ASSERT_TRUE(clip.set_key_value(0, 1, {5, 5, 5, 0}));
    EXPECT_NE(clip.revision(), rev);
    EXPECT_EQ(clip.track(0).vector_at(1.0f), glm::vec3(5, 5, 5));
    // The track has three keys, so index 7 does not exist. Like the infinite value below, it is
    // answered with false.
    EXPECT_FALSE(clip.set_key_value(0, 7, {}));
    EXPECT_FALSE(clip.set_key_value(0, 0, {std::numeric_limits<float>::infinity(), 0, 0, 0}));

    EXPECT_EQ(copy->track(0).path, "Arm");
    EXPECT_EQ(copy->track(0).vector_at(1.0f), glm::vec3(2, 4, 0));
    EXPECT_NE(copy->revision(), clip.revision());

    // Both the kind and the path must match, and the path is the one set by the edit above; -1
    // means no such track.
    EXPECT_EQ(clip.find_track(TrackKind::position, "Body/Arm"), 0);
    EXPECT_EQ(clip.find_track(TrackKind::rotation, "Body/Arm"), -1);
    ASSERT_TRUE(clip.remove_track(0));
    // Removing the only track leaves index 0 empty, so the same call now fails.
    EXPECT_FALSE(clip.remove_track(0));
    EXPECT_EQ(clip.track_count(), 0u);
    EXPECT_EQ(copy->track_count(), 1u);
}

TEST(AnimationClip, LengthIsNeverNegativeOrNan) {
    // The constructor and the setter both have to guard the length. NaN is not less than 0, so a
    // plain test for negative values would not catch it.
    AnimationClip clip("A", -2.0);
    EXPECT_EQ(clip.length(), 0.0);
    clip.set_length(std::nan(""));
    EXPECT_EQ(clip.length(), 0.0);
    clip.set_length(1.5);
    EXPECT_EQ(clip.length(), 1.5);
}

}  // namespace
}  // namespace olg
