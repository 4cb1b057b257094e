/*
 * Samples and edits keyframe tracks. A sample goes through locate, which turns a time into a key
 * and a fraction, and vector_at or rotation_at then reads or blends the stored vec4 values.
 * add_track and set_key_value check their input, so sampling can rely on matching counts and
 * ascending times. Edits to the track list take a fresh revision from one shared counter, which is
 * how a player learns that its bindings are stale; name, length and loop changes leave it alone.
 */
#include "engine/scene3d/animation_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"

namespace olg {

namespace {

bool finite(const glm::vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// The key at or before `time` and how far it is toward the next one (0 on and before the first key).
void locate(const std::vector<float>& times, const float time, size_t& key, float& t) {
    // Written as !(time > front) so that a NaN time also lands on the first key.
    if (times.size() < 2 || !(time > times.front())) {
        key = 0;
        t = 0.0f;
        return;
    }
    if (time >= times.back()) {
        key = times.size() - 1;
        t = 0.0f;
        return;
    }
    // upper_bound finds the first key later than time, so the one before it is at or before time.
    // With times 0, 0.5, 1 and time 0.25 it finds index 1, giving key 0 and t 0.5. Where two keys
    // share a time, the later one wins.
    key = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    const float span = times[key + 1] - times[key];
    t = span > 0.0f ? (time - times[key]) / span : 0.0f;
}

// glm's constructor takes w first, while the tracks store it last.
glm::quat as_quat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

const AnimationTrack kEmptyTrack{};

// Revisions are unique across all clips, so (clip, revision) never names two different track sets.
uint64_t next_revision() {
    // The first value handed out is 1, so 0 is free to mean "not bound yet" in a player's layer.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace

glm::vec3 AnimationTrack::key_vector(const size_t key) const {
    return key < values.size() ? glm::vec3(values[key]) : glm::vec3(0.0f);
}

glm::quat AnimationTrack::key_rotation(const size_t key) const {
    return key < values.size() ? as_quat(values[key]) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 AnimationTrack::vector_at(const float time) const {
    // A track without keys gives the neutral value of its kind: 1 for scale, since 0 would
    // collapse the target.
    if (values.empty()) return kind == TrackKind::scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
    size_t key;
    float t;
    locate(times, time, key, t);
    // The t == 0 test also protects the read of key + 1 below: on the last key locate returns t 0,
    // and there is no next value.
    if (interpolation == Interpolation::step || t == 0.0f) return glm::vec3(values[key]);
    return glm::mix(glm::vec3(values[key]), glm::vec3(values[key + 1]), t);
}

glm::quat AnimationTrack::rotation_at(const float time) const {
    if (values.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    size_t key;
    float t;
    locate(times, time, key, t);
    if (interpolation == Interpolation::step || t == 0.0f) return glm::normalize(as_quat(values[key]));
    return glm::normalize(glm::slerp(as_quat(values[key]), as_quat(values[key + 1]), t));
}

std::string AnimationTrack::node_path() const {
    const size_t colon = path.find(':');
    return colon == std::string::npos ? path : path.substr(0, colon);
}

std::string AnimationTrack::bone_name() const {
    const size_t colon = path.find(':');
    return colon == std::string::npos ? std::string() : path.substr(colon + 1);
}

AnimationClip::AnimationClip(std::string name, const double length)
    : name_(std::move(name)), revision_(next_revision()) {
    set_length(length);
}

void AnimationClip::set_length(const double seconds) { length_ = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

// The reference points into tracks_, so adding or removing a track can invalidate it.
const AnimationTrack& AnimationClip::track(const size_t index) const {
    return index < tracks_.size() ? tracks_[index] : kEmptyTrack;
}

int AnimationClip::find_track(const TrackKind kind, const std::string& path) const {
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i].kind == kind && tracks_[i].path == path) return static_cast<int>(i);
    return -1;
}

int AnimationClip::add_track(AnimationTrack track) {
    const char* fault = nullptr;
    if (track.times.empty()) fault = "no keys";
    else if (track.times.size() != track.values.size()) fault = "times and values differ in count";
    // A fault found above stops this loop before it starts, so values is not indexed when the
    // counts differ. Equal neighbouring times pass; they make a jump.
    for (size_t i = 0; !fault && i < track.times.size(); ++i) {
        if (!std::isfinite(track.times[i]) || (i > 0 && track.times[i] < track.times[i - 1])) fault = "bad key times";
        else if (!finite(track.values[i])) fault = "values that are not finite";
    }
    if (fault) {
        logf_error("AnimationClip {}: track {} refused: {}", escape_log(name_), escape_log(track.path), fault);
        return -1;
    }
    tracks_.push_back(std::move(track));
    revision_ = next_revision();
    return static_cast<int>(tracks_.size() - 1);
}

bool AnimationClip::remove_track(const size_t index) {
    if (index >= tracks_.size()) return false;
    // Later tracks move down by one, so indices held by callers shift; the new revision makes
    // players rebuild theirs.
    tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(index));
    revision_ = next_revision();
    return true;
}

bool AnimationClip::set_track_path(const size_t index, std::string path) {
    if (index >= tracks_.size()) return false;
    tracks_[index].path = std::move(path);
    revision_ = next_revision();
    return true;
}

bool AnimationClip::set_key_value(const size_t track, const size_t key, const glm::vec4 value) {
    if (track >= tracks_.size() || key >= tracks_[track].values.size() || !finite(value)) return false;
    tracks_[track].values[key] = value;
    revision_ = next_revision();
    return true;
}

std::shared_ptr<AnimationClip> AnimationClip::duplicate() const {
    auto copy = std::make_shared<AnimationClip>(*this);
    // The copy constructor also copied the revision, which must stay unique to one track set.
    copy->revision_ = next_revision();
    return copy;
}

}  // namespace olg
