/*
 * Turns playing clips into node and bone poses. play pushes a Layer; each advance steps the
 * layers' clocks, and apply binds tracks to entries in targets_, samples them, mixes the layers
 * oldest to newest and writes the result. Bindings are indices into targets_, so that table may
 * grow but not shrink or reorder while layers exist. Once the newest layer has full weight the
 * older ones are dropped, and a lone clip that has ended sets held_, which stops further writing
 * until play, seek or stop.
 */
#include "engine/scene3d/animation_player.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/scene3d/node3d.h"

namespace olg {

namespace {

// One bit per property, so a target's moved properties combine in a mask: position and scale give
// 5.
constexpr unsigned kPosition = 1;
constexpr unsigned kRotation = 2;
constexpr unsigned kScale = 4;

unsigned bit_of(const TrackKind kind) {
    switch (kind) {
    case TrackKind::position: return kPosition;
    case TrackKind::rotation: return kRotation;
    case TrackKind::scale: return kScale;
    }
    return 0;
}

// Depth first, with the node itself tested before its children. The node must not be null.
Skeleton* first_skeleton(Node* node) {
    if (auto* s = dynamic_cast<Skeleton*>(node)) return s;
    for (const auto& child : node->children())
        if (Skeleton* s = first_skeleton(child.get())) return s;
    return nullptr;
}

BonePose pose_of(const Node3D& node) {
    const Transform3D& t = node.transform();
    BonePose p;
    p.position = t.origin;
    p.scale = basis_scale(t.basis);
    // quat_cast needs a pure rotation, so the scale is taken out of the basis first.
    p.rotation = glm::normalize(glm::quat_cast(basis_orthonormalized(t.basis)));
    return p;
}

void set_pose(Node3D& node, const BonePose& p) {
    Transform3D t;
    t.origin = p.position;
    // Scale applies first, then rotation, matching the way pose_of takes a transform apart.
    t.basis = glm::mat3_cast(p.rotation) * basis_from_scale(p.scale);
    node.set_transform(t);
}

// Sets just the property the track moves; the rest of `out` keeps what the caller put there, which
// is the target's base.
void sample_into(const AnimationTrack& track, const float time, BonePose& out) {
    switch (track.kind) {
    case TrackKind::position: out.position = track.vector_at(time); break;
    case TrackKind::rotation: out.rotation = track.rotation_at(time); break;
    case TrackKind::scale: out.scale = track.vector_at(time); break;
    }
}

BonePose mix(const BonePose& a, const BonePose& b, const float w, const unsigned bits) {
    BonePose out = a;
    if (bits & kPosition) out.position = glm::mix(a.position, b.position, w);
    if (bits & kRotation) out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, w));
    if (bits & kScale) out.scale = glm::mix(a.scale, b.scale, w);
    return out;
}

// `pose` with the properties `bits` names taken from `value`.
BonePose overlay(BonePose pose, const BonePose& value, const unsigned bits) {
    if (bits & kPosition) pose.position = value.position;
    if (bits & kRotation) pose.rotation = value.rotation;
    if (bits & kScale) pose.scale = value.scale;
    return pose;
}

// current_clip returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoClip;

}  // namespace

AnimationPlayer::AnimationPlayer(std::string name) : Node(std::move(name)) {}

void AnimationPlayer::set_root_path(std::string path) {
    root_path_ = std::move(path);
    // No clip has revision 0, so this makes the next apply bind each layer against the new root.
    for (Layer& layer : layers_) layer.bound_revision = 0;
}

Node* AnimationPlayer::root() const { return root_path_.empty() ? nullptr : get_node(root_path_); }

void AnimationPlayer::add_library(const std::string& name, std::shared_ptr<AnimationLibrary> library) {
    if (!library || name.find('/') != std::string::npos) {
        log_error("AnimationPlayer: a library needs a name without '/' and a library");
        return;
    }
    for (auto& entry : libraries_) {
        if (entry.first == name) {
            entry.second = std::move(library);
            return;
        }
    }
    libraries_.emplace_back(name, std::move(library));
    // Kept sorted by name, which library_names relies on.
    std::sort(libraries_.begin(), libraries_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void AnimationPlayer::remove_library(const std::string& name) {
    std::erase_if(libraries_, [&](const auto& entry) { return entry.first == name; });
}

std::shared_ptr<AnimationLibrary> AnimationPlayer::library(const std::string& name) const {
    for (const auto& entry : libraries_)
        if (entry.first == name) return entry.second;
    return nullptr;
}

std::vector<std::string> AnimationPlayer::library_names() const {
    std::vector<std::string> out;
    for (const auto& entry : libraries_) out.push_back(entry.first);
    return out;
}

std::vector<std::string> AnimationPlayer::clip_names() const {
    std::vector<std::string> out;
    for (const auto& [lib_name, lib] : libraries_)
        for (const std::string& clip : lib->names()) out.push_back(lib_name.empty() ? clip : lib_name + "/" + clip);
    // Walking the libraries in order is not enough: the default library's "Walk" comes out before
    // "A/Run" of library "A", yet sorts after it.
    std::sort(out.begin(), out.end());
    return out;
}

std::shared_ptr<AnimationClip> AnimationPlayer::clip(const std::string_view name) const {
    // Splits at the first slash: "kit/Idle" is clip "Idle" in library "kit", and plain "Idle"
    // looks in the default library "".
    const size_t slash = name.find('/');
    const std::string lib_name(slash == std::string_view::npos ? std::string_view() : name.substr(0, slash));
    const std::string clip_name(slash == std::string_view::npos ? name : name.substr(slash + 1));
    const std::shared_ptr<AnimationLibrary> lib = library(lib_name);
    return lib ? lib->get(clip_name) : nullptr;
}

void AnimationPlayer::play(const std::string& name, const double cross_fade) {
    // An ended clip passes this test, so playing it again adds a new layer that can fade in from
    // the held last frame.
    if (!layers_.empty() && playing_ && layers_.back().name == name && !layers_.back().ended) return;
    std::shared_ptr<AnimationClip> found = clip(name);
    if (!found) {
        logf_error("AnimationPlayer {}: no clip {}", escape_log(this->name()), escape_log(name));
        return;
    }
    // Without layers no binding points into targets_, so it can be emptied, and base poses are
    // then captured afresh.
    if (layers_.empty()) targets_.clear();
    Layer layer;
    layer.name = name;
    layer.clip = std::move(found);
    // With nothing to fade from, the fade is 0 and the clip has full weight at once.
    layer.fade = !layers_.empty() && std::isfinite(cross_fade) && cross_fade > 0.0 ? cross_fade : 0.0;
    layers_.push_back(std::move(layer));
    // The next oldest layer then becomes the bottom one, which apply takes at full weight whatever
    // its own fade says.
    if (layers_.size() > kMaxBlendedClips) layers_.erase(layers_.begin());
    playing_ = true;
    held_ = false;
}

void AnimationPlayer::stop() {
    layers_.clear();
    targets_.clear();
    playing_ = false;
    held_ = false;
}

void AnimationPlayer::seek(const double seconds) {
    if (layers_.empty() || !std::isfinite(seconds)) return;
    Layer& layer = layers_.back();
    const double length = layer.clip->length();
    if (layer.clip->loop() && length > 0.0) {
        // fmod keeps the sign of its input, hence the correction below. For a length of 1, seeking
        // to 2.5 gives 0.5 and seeking to -0.25 gives 0.75.
        layer.time = std::fmod(seconds, length);
        if (layer.time < 0.0) layer.time += length;
    } else {
        layer.time = std::clamp(seconds, 0.0, length);
    }
    // Both flags must be cleared: step skips an ended layer, and advance returns early while held_
    // is set.
    layer.ended = false;
    playing_ = true;
    held_ = false;
}

// A negative scale plays backwards; 0 freezes the clips while fades go on.
void AnimationPlayer::set_speed_scale(const double scale) {
    if (!std::isfinite(scale)) return;
    speed_scale_ = scale;
}

bool AnimationPlayer::is_playing() const { return playing_ && !layers_.empty() && !layers_.back().ended; }

const std::string& AnimationPlayer::current_clip() const { return layers_.empty() ? kNoClip : layers_.back().name; }

double AnimationPlayer::current_position() const { return layers_.empty() ? 0.0 : layers_.back().time; }

double AnimationPlayer::current_length() const { return layers_.empty() ? 0.0 : layers_.back().clip->length(); }

double AnimationPlayer::blend_weight() const { return layers_.empty() ? 0.0 : layers_.back().weight(); }

// Finds or creates the targets_ entry for a track and returns its index, or SIZE_MAX when the path
// leads to no usable node or bone. The root must not be null.
size_t AnimationPlayer::target_for(const AnimationTrack& track, Node* root) {
    const std::string path = track.node_path();
    Node* node = path.empty() || path == "." ? root : root->get_node(path);
    Target wanted;
    const bool is_bone = track.path.find(':') != std::string::npos;
    if (is_bone) {
        auto* skeleton = dynamic_cast<Skeleton*>(node);
        if (!skeleton) skeleton = first_skeleton(root);
        if (!skeleton) return SIZE_MAX;
        wanted.bone = skeleton->find_bone(track.bone_name());
        if (wanted.bone < 0) return SIZE_MAX;
        wanted.skeleton = Weak<Skeleton>(skeleton);
    } else {
        auto* node3d = dynamic_cast<Node3D*>(node);
        if (!node3d) return SIZE_MAX;
        wanted.node = Weak<Node3D>(node3d);
    }
    // Tracks that move the same bone or node share one entry, across layers too. That is what lets
    // two clips blend on it, and it keeps the base captured first.
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Target& t = targets_[i];
        if (t.bone == wanted.bone && t.skeleton == wanted.skeleton && t.node == wanted.node) return i;
    }
    // A node's base is its pose at this moment, before the player has written to it through this
    // entry; a bone has its rest pose to use instead.
    if (Skeleton* s = wanted.skeleton.get()) wanted.base = s->bone_rest(wanted.bone);
    else wanted.base = pose_of(*wanted.node.get());
    targets_.push_back(wanted);
    return targets_.size() - 1;
}

void AnimationPlayer::bind(Layer& layer) {
    layer.bindings.clear();
    // Recorded even if the root or some targets are not found, so a clip is bound once per
    // revision rather than on each frame.
    layer.bound_revision = layer.clip->revision();
    Node* r = root();
    if (!r) return;
    for (size_t i = 0; i < layer.clip->track_count(); ++i) {
        const size_t target = target_for(layer.clip->track(i), r);
        if (target != SIZE_MAX) layer.bindings.push_back({i, target});
    }
}

void AnimationPlayer::step(Layer& layer, const double dt) {
    // Counted before the ended test, so a short clip that stops during its fade still reaches full
    // weight. It uses plain dt, leaving the speed scale out of fades.
    layer.faded += dt;
    if (layer.ended) return;
    const double length = layer.clip->length();
    layer.time += dt * speed_scale_;
    if (layer.clip->loop() && length > 0.0) {
        layer.time = std::fmod(layer.time, length);
        if (layer.time < 0.0) layer.time += length;
    } else if (layer.time >= length) {
        layer.time = length;
        layer.ended = true;
    } else if (layer.time < 0.0) {
        layer.time = 0.0;
        layer.ended = true;
    }
}

void AnimationPlayer::apply() {
    // Binding comes first because it can add targets, and the loops and sampled_ below are sized
    // by targets_.
    for (Layer& layer : layers_)
        if (layer.bound_revision != layer.clip->revision()) bind(layer);

    // Which properties of which targets any clip moves: only those are written.
    for (Target& t : targets_) t.written = 0;
    for (const Layer& layer : layers_)
        for (const Binding& b : layer.bindings) targets_[b.target].written |= bit_of(layer.clip->track(b.track).kind);

    if (layers_.size() == 1) {
        const Layer& layer = layers_.front();
        for (Target& t : targets_) t.value = t.base;
        for (const Binding& b : layer.bindings)
            sample_into(layer.clip->track(b.track), static_cast<float>(layer.time), targets_[b.target].value);
    } else {
        // Oldest first: each newer clip is mixed over what the older ones made, by its weight.
        sampled_.resize(targets_.size());
        for (size_t li = 0; li < layers_.size(); ++li) {
            const Layer& layer = layers_[li];
            // Starting from base means a property this layer has no track for pulls toward base
            // rather than toward an older layer's value.
            for (size_t i = 0; i < targets_.size(); ++i) sampled_[i] = targets_[i].base;
            for (const Binding& b : layer.bindings)
                sample_into(layer.clip->track(b.track), static_cast<float>(layer.time), sampled_[b.target]);
            // Weights stack: with a second layer at 0.5 and a third at 0.25, the first two end up
            // with 0.375 each and the third with 0.25.
            const float w = li == 0 ? 1.0f : static_cast<float>(layer.weight());
            for (size_t i = 0; i < targets_.size(); ++i)
                targets_[i].value = li == 0 ? sampled_[i] : mix(targets_[i].value, sampled_[i], w, targets_[i].written);
        }
    }

    for (Target& t : targets_) {
        if (!t.written) continue;
        if (Skeleton* s = t.skeleton.get()) {
            // Laid over the current pose, so properties that no clip moves keep what other code
            // gave them. A target whose node is gone matches neither branch and is skipped.
            s->set_bone_pose(t.bone, overlay(s->bone_pose(t.bone), t.value, t.written));
        } else if (Node3D* n = t.node.get()) {
            set_pose(*n, overlay(pose_of(*n), t.value, t.written));
        }
    }
}

void AnimationPlayer::advance(const double dt) {
    if (layers_.empty() || !std::isfinite(dt) || dt < 0.0) return;
    // A clip that has ended and been written holds by itself; writing it again each frame would
    // only cost time (and undo what code did to those bones since).
    if (held_) return;
    const bool was_running = is_playing();
    if (playing_)
        for (Layer& layer : layers_) step(layer, dt);
    apply();
    // Once the newest clip is fully in, the older ones have nothing left to give.
    if (layers_.back().weight() >= 1.0) layers_.erase(layers_.begin(), layers_.end() - 1);
    held_ = layers_.size() == 1 && layers_.back().ended;
    if (was_running && layers_.back().ended) {
        // A copy, because a handler may call play or stop and change layers_. The signal goes out
        // last, when nothing below depends on the layers.
        const std::string name = layers_.back().name;
        finished.emit(name);
    }
}

// The copy shares the library objects but takes no layers or targets, so it starts idle and binds
// to its own surroundings.
std::unique_ptr<Node> AnimationPlayer::clone_node() const {
    auto copy = std::make_unique<AnimationPlayer>(name());
    copy->root_path_ = root_path_;
    copy->libraries_ = libraries_;
    copy->speed_scale_ = speed_scale_;
    return copy;
}

}  // namespace olg
