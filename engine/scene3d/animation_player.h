// AnimationPlayer: plays clips from its libraries on the nodes and skeleton bones below its root,
// with cross-fades between clips. Libraries are shared (several players may hold one); the clips'
// loop flags live in the clips, so they hold for every player.
//
//   auto* player = body->make_child<AnimationPlayer>();    // root: the player's parent
//   player->add_library("", library);                     // clips of the default library: "Idle"
//   player->play("Walking_A", 0.18);                      // cross-fade over 0.18 s
//   player->set_speed_scale(1.2);
//   player->play("Hit_A", 0.1);  player->seek(0.0);       // restart a clip that is playing
//   for (const std::string& n : player->clip_names()) ... // sorted; "lib/clip" for named libraries
//
// Each frame (process) the player advances the clips and writes their values to the targets; a clip
// that does not loop stops at its end and holds its last frame (finished is emitted once). During a
// cross-fade the clip being left keeps running and its weight falls as the new one's rises; a value
// that only one of the clips animates blends with the target's rest (bones) or its value when the
// player first moved it (nodes). Fades run in real seconds, clips in seconds times the speed scale.
//
// Track paths resolve against the root: "A/B" is the Node3D at A/B, "A/B:bone" a bone of the
// Skeleton at A/B; when A/B is not a skeleton, the first Skeleton under the root (or the root
// itself) stands in. Targets that do not resolve are skipped.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/scene3d/animation_clip.h"
#include "engine/scene3d/animation_library.h"
#include "engine/scene3d/cloneable.h"
#include "engine/scene3d/skeleton.h"

namespace olg {

class Node3D;

class AnimationPlayer : public Node, public Cloneable {
public:
    static constexpr size_t kMaxBlendedClips = 4;  // clips mixed at once; the oldest drops out first

    explicit AnimationPlayer(std::string name = "AnimationPlayer");

    // The node track paths start from, as a path from this player; ".." (the parent) by default.
    const std::string& root_path() const { return root_path_; }
    void set_root_path(std::string path);
    Node* root() const;

    // Libraries by name; "" is the default library. Adding under a taken name replaces it.
    void add_library(const std::string& name, std::shared_ptr<AnimationLibrary> library);
    void remove_library(const std::string& name);
    std::shared_ptr<AnimationLibrary> library(const std::string& name = {}) const;
    std::vector<std::string> library_names() const;  // sorted

    // Clip names across libraries, sorted: "clip" for the default library, "lib/clip" for others.
    std::vector<std::string> clip_names() const;
    bool has_clip(std::string_view name) const { return clip(name) != nullptr; }
    std::shared_ptr<AnimationClip> clip(std::string_view name) const;

    // Starts a clip from its beginning, fading from what plays over cross_fade seconds. Asking for
    // the clip that is playing (and has not ended) changes nothing. An unknown name is logged and
    // ignored.
    void play(const std::string& name, double cross_fade = 0.0);
    // Ends playback; the targets keep the pose they have.
    void stop();
    // Moves the current clip to a time (clamped to its length, wrapped for a looping clip); shown
    // at the next advance.
    void seek(double seconds);
    double speed_scale() const { return speed_scale_; }
    void set_speed_scale(double scale);

    bool is_playing() const;
    const std::string& current_clip() const;  // "" when nothing has been played or after stop
    double current_position() const;
    double current_length() const;
    // The weight of the current clip in a cross-fade: 0 at its start, 1 once the fade is over.
    double blend_weight() const;

    // Advances by dt seconds and writes the pose; process() calls it each frame.
    void advance(double dt);

    Signal<std::string> finished;  // the name of a clip that does not loop, when it reaches its end

    std::unique_ptr<Node> clone_node() const override;

protected:
    void process(double dt) override { advance(dt); }

private:
    struct Target {
        Weak<Node3D> node;
        Weak<Skeleton> skeleton;
        int bone = -1;
        BonePose base;  // what a clip without a track for this target blends toward
        BonePose value;
        unsigned written = 0;  // property bits this frame
    };
    struct Binding {
        size_t track;
        size_t target;
    };
    struct Layer {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        double time = 0.0;
        double fade = 0.0;
        double faded = 0.0;
        bool ended = false;
        uint64_t bound_revision = 0;
        std::vector<Binding> bindings;
        double weight() const { return fade > 0.0 ? std::min(1.0, faded / fade) : 1.0; }
    };

    void bind(Layer& layer);
    size_t target_for(const AnimationTrack& track, Node* root);
    void step(Layer& layer, double dt);
    void apply();

    std::string root_path_ = "..";
    std::vector<std::pair<std::string, std::shared_ptr<AnimationLibrary>>> libraries_;
    std::vector<Layer> layers_;  // oldest first; the last is the current clip
    std::vector<Target> targets_;
    std::vector<BonePose> sampled_;  // one layer's poses while clips are mixed, kept between frames
    double speed_scale_ = 1.0;
    bool playing_ = false;
    bool held_ = false;  // the one clip left has ended and its last frame is written
};

}  // namespace olg
