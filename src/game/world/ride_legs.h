// RideLegs: bends a seated rider's thighs forward and outward every frame after the clips, so the
// rider sits astride whatever clip plays. The actor adds one to its body's skeleton while mounted.
// It knows the kit rig ("upperleg.l") and the humanoid rig ("mixamorig_LeftUpLeg"); it finds the
// thighs on its first frame and keeps them (a skeleton with neither is looked at again each frame).
//
//   skeleton->make_child<RideLegs>();
#pragma once

#include <vector>

#include "engine/scene3d/skeleton_modifier.h"

namespace olg::game {

class RideLegs : public SkeletonModifier {
public:
    static constexpr float DN = 1.0f;   // forward bend on the kit rig, radians
    static constexpr float FW = 1.1f;   // forward bend on the humanoid rig, applied as -FW
    static constexpr float OUT = 0.6f;  // outward spread, radians

    struct Thigh {
        int bone;
        float side;  // +1 left, -1 right
        float bend;
    };

    RideLegs() : SkeletonModifier("RideLegs") {}
    const std::vector<Thigh>& thighs() const { return thighs_; }

protected:
    void modify(Skeleton& skeleton) override;

private:
    std::vector<Thigh> thighs_;
};

}  // namespace olg::game
