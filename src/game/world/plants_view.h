// PlantsView: the figures of the scene's berry bushes (Plants): three leaf clumps and four berries
// each, shown and scaled by the bushes' growth every frame.
//
//   auto* v = world->make_child<PlantsView>();
//   v->build(model->plants);     // on every scene entry
//   v->sync(model->plants);      // each frame
#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/scene3d/node3d.h"
#include "game/world/plants.h"

namespace olg::game {

class PlantsView : public Node3D {
public:
    static constexpr float LEAF_ROUGH = 0.9f;
    static constexpr float BERRY_GLOW = 0.6f;  // the berries emit their colour darkened by this

    PlantsView() : Node3D("Plants") {}

    void build(const Plants& plants);
    void sync(const Plants& plants);
    Node3D* figure(size_t i) const { return i < figures_.size() ? figures_[i].get() : nullptr; }

private:
    std::vector<Weak<Node3D>> figures_;
};

}  // namespace olg::game
