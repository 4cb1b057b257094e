// Mount: a riding animal under its rider (or parked beside the hero). Built from the catalogue's
// "mnt" entry: the model it names ("f", else "m3_" + id) fitted to a height with its middle under the
// rider, or, without one, a horse of boxes. It knows its seat's height and moves its legs at the
// rider's speed: by the model's own idle, walk and run clips, or by swinging the box figure's legs.
//
//   auto* m = actor->make_child<Mount>();
//   co_await m->build(models, "gnedko", entry);   // must be in the scene tree
//   m->step(dt, speed);                           // every frame
//   float lift = m->seat - hip;
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/scene3d/node3d.h"

namespace olg {
class AnimationPlayer;
}

namespace olg::game {

class Models;

class Mount : public Node3D {
public:
    static constexpr float SIT_Z = -0.14f;  // where the model's middle stands, along its length
    static constexpr float H = 1.75f;
    static constexpr float ST = 0.58f;
    static constexpr float FIG_SEAT = 1.24f;
    static constexpr float RUN_AT = 3.2f;
    static constexpr float WALK_AT = 0.3f;
    static constexpr double FADE = 0.2;

    Mount() : Node3D("Mount") {}

    Task<void> build(Models* models, std::string mount_id, nlohmann::json entry);
    void step(double dt, float speed);

    // Gait kind → clip for a model's clip names: the first sorted match of each kind's pattern; walk
    // falls back to run, then idle; run to walk.
    static std::map<std::string, std::string> gait_map(std::vector<std::string> names);
    // A size from the catalogue; def when it is not a finite number above 0.
    static float size_of(const nlohmann::json& entry, const char* key, float def);

    std::string id;
    float seat = FIG_SEAT;
    AnimationPlayer* ap() const;
    const std::map<std::string, std::string>& anims() const { return anims_; }
    const std::string& cur() const { return cur_; }
    // The box figure's leg pivots: front left, front right, back left, back right; null on a model.
    Node3D* leg(int i) const;

private:
    void fit_model(std::unique_ptr<Node3D> model, const nlohmann::json& entry);
    void figure(const nlohmann::json& entry);

    Weak<AnimationPlayer> ap_;
    std::map<std::string, std::string> anims_;
    std::string cur_;
    std::array<Weak<Node3D>, 4> legs_;
    double ph_ = 0.0;
};

}  // namespace olg::game
