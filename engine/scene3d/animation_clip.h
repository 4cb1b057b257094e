// AnimationClip: one named motion, a set of tracks that each move one property of one target over
// time. Clips are shared by shared_ptr between libraries, players and model copies; duplicate() a
// clip before rewriting it for one user only.
//
//   auto clip = std::make_shared<AnimationClip>("Walk", 1.0);
//   AnimationTrack t{TrackKind::rotation, "Armature/Skeleton:mixamorig_LeftUpLeg"};
//   t.times = {0.0f, 0.5f, 1.0f};  t.values = {...};            // rotations as (x, y, z, w)
//   clip->add_track(std::move(t));
//   glm::quat q = clip->track(0).rotation_at(0.25f);
//   clip->set_track_path(0, "Body/Skeleton:mixamorig_LeftUpLeg");  // re-point
//   clip->remove_track(0);
//
// Paths are relative to the player's root: "A/B" moves the node A/B itself, "A/B:bone" moves a
// bone of the Skeleton at A/B. Between keys a linear track interpolates (slerp for rotations) and
// a step track holds the earlier key; before the first key the first value holds, after the last
// the last.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace olg {

enum class TrackKind { position, rotation, scale };
enum class Interpolation { step, linear };

struct AnimationTrack {
    TrackKind kind = TrackKind::position;
    std::string path;
    Interpolation interpolation = Interpolation::linear;
    std::vector<float> times;       // seconds, ascending
    std::vector<glm::vec4> values;  // position and scale: (x, y, z, 0); rotation: quaternion (x, y, z, w)

    size_t key_count() const { return times.size(); }
    glm::vec3 vector_at(float time) const;  // position and scale tracks
    glm::quat rotation_at(float time) const;
    glm::vec3 key_vector(size_t key) const;
    glm::quat key_rotation(size_t key) const;
    // "A/B:bone" → "A/B" and "bone"; a path without ':' is a node path with an empty bone.
    std::string node_path() const;
    std::string bone_name() const;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, double length = 0.0);

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    double length() const { return length_; }
    void set_length(double seconds);
    bool loop() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }

    size_t track_count() const { return tracks_.size(); }
    // An empty track for an index out of range.
    const AnimationTrack& track(size_t index) const;
    // Index of the first track of that kind and path, or -1.
    int find_track(TrackKind kind, const std::string& path) const;

    // Refuses (logs, returns -1) a track without keys, with times and values of different counts,
    // with times that go backwards or are not finite, or with values that are not finite.
    int add_track(AnimationTrack track);
    bool remove_track(size_t index);
    bool set_track_path(size_t index, std::string path);
    // Rewrites one key's value (same form as AnimationTrack::values); refused when not finite.
    bool set_key_value(size_t track, size_t key, glm::vec4 value);

    // A copy with its own tracks, for rewriting without touching the users of this one.
    std::shared_ptr<AnimationClip> duplicate() const;

    // Changes with every change to the tracks (unique across clips), so players know to bind again.
    uint64_t revision() const { return revision_; }

private:
    std::string name_;
    double length_ = 0.0;
    bool loop_ = false;
    std::vector<AnimationTrack> tracks_;
    uint64_t revision_ = 0;
};

}  // namespace olg
