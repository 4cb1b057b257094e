// ArenaView: the arena's figures from the world's model: both flags (pole, cloth, ground ring and
// label) where their records or carriers stand, the power rune bobbing over its ring, and tomatoes
// in flight. Carriers and targets are looked up by id every frame, so one that leaves leaves no
// figure pointing at it.
//
//   auto* v = world->make_child<ArenaView>();
//   v->sync(*model);    // each frame, after the model's step
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/weak.h"
#include "engine/scene3d/node3d.h"

namespace olg {
class Mesh;
class StandardMaterial;
}  // namespace olg

namespace olg::game {

class WorldModel;

class ArenaView : public Node3D {
public:
    static constexpr float POLE_TOP = 0.05f, POLE_BOTTOM = 0.06f, POLE_H = 2.6f;
    static constexpr float FLAG_RING_IN = 1.5f, FLAG_RING_OUT = 1.65f, FLAG_RING_UP = 0.03f, FLAG_RING_A = 0.5f;
    static constexpr float FLAG_LABEL_UP = 3.0f;
    static constexpr glm::vec3 FLAG_CLOTH_AT{0.5f, 2.2f, 0.0f};
    static constexpr float RUNE_R = 0.45f, RUNE_UP = 0.9f, RUNE_BOB_HI = 0.25f, RUNE_BOB_LO = -0.1f;
    static constexpr double RUNE_BOB_S = 0.6;
    static constexpr float RUNE_RING_IN = 1.15f, RUNE_RING_OUT = 1.3f, RUNE_RING_A = 0.55f, RUNE_LABEL_UP = 0.9f;
    static constexpr float TOMATO_R = 0.13f;
    static constexpr float LABEL_PX = 0.0012f;

    ArenaView() : Node3D("Arena") {}

    void sync(const WorldModel& model);
    size_t flags_shown() const;
    Node3D* flag(size_t i) const { return i < flags_.size() ? flags_[i].get() : nullptr; }
    Node3D* rune() const { return rune_.get(); }
    size_t tomatoes_shown() const { return tomatoes_.size(); }

private:
    Node3D* make_flag(size_t i);
    Node3D* make_rune(const std::string& kind);
    std::shared_ptr<StandardMaterial> flat(glm::vec4 colour) const;

    std::vector<Weak<Node3D>> flags_;
    Weak<Node3D> rune_, rune_bob_;
    uint64_t rune_n_ = 0;
    std::map<uint64_t, Weak<Node3D>> tomatoes_;
    std::shared_ptr<Mesh> pole_, cloth_, flag_ring_, rune_ball_, rune_ring_, tomato_;
    std::shared_ptr<StandardMaterial> pole_look_, tomato_look_;
};

}  // namespace olg::game
