// SkeletonModifier: a child node of a Skeleton that changes the final pose every frame after the
// clips have set it (the rider's leg bend, look-at, foot placement). Switch one off with
// set_process(false).
//
//   class BendLegs : public SkeletonModifier {
//       void modify(Skeleton& s) override {
//           const int thigh = s.find_bone("mixamorig_LeftUpLeg");
//           s.set_bone_global_pose(thigh, turn * s.bone_global_pose(thigh));
//       }
//   };
//   skeleton->make_child<BendLegs>();
#pragma once

#include <string>

#include "engine/core/node.h"

namespace olg {

class Skeleton;

class SkeletonModifier : public Node {
public:
    explicit SkeletonModifier(std::string name = "SkeletonModifier") : Node(std::move(name)) {}

protected:
    friend class Skeleton;
    // Reads final poses with bone_global_pose and changes them with set_bone_global_pose.
    virtual void modify(Skeleton& skeleton) = 0;
};

}  // namespace olg
