// LootView: the figures of the scene's loot bags (Loot): a sack with its knot, a glow disc in the
// tier colour of the best item left, and "Ваше!" over a bag the player may take from; every bag
// turns slowly.
//
//   auto* v = world->make_child<LootView>();
//   v->sync(model->loot, dt);    // each frame
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/weak.h"
#include "engine/scene3d/node3d.h"
#include "game/world/loot.h"

namespace olg {
class Label3D;
class Mesh;
class StandardMaterial;
}  // namespace olg

namespace olg::game {

class LootView : public Node3D {
public:
    static constexpr float SPIN = 0.6f;  // rad/s
    static constexpr float SACK_R = 0.3f, SACK_H = 0.5f, SACK_DEPTH = 0.9f, SACK_UP = 0.25f;
    static constexpr float KNOT_TOP = 0.05f, KNOT_BOTTOM = 0.1f, KNOT_H = 0.16f, KNOT_UP = 0.55f;
    static constexpr float GLOW_R = 0.55f, GLOW_H = 0.02f, GLOW_UP = 0.02f;
    static constexpr float LABEL_UP = 1.0f, LABEL_PX = 0.006f;

    LootView() : Node3D("Loot") {}

    void sync(const Loot& loot, double dt);
    Node3D* figure(int64_t id) const;

private:
    struct Figure {
        Weak<Node3D> node;
        uint64_t gen = 0;
        uint64_t rev = 0;
        std::shared_ptr<StandardMaterial> glow;
        Weak<Label3D> label;
    };
    Figure make(const Loot::Bag& bag);

    std::map<int64_t, Figure> figures_;
    std::shared_ptr<Mesh> sack_, knot_, disc_;
    std::shared_ptr<StandardMaterial> sack_look_, knot_look_;
};

}  // namespace olg::game
