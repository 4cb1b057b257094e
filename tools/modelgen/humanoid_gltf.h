// Writing the humanoid rig and its clips into a glTF scene: the joint nodes ("mixamorig_" + bone)
// and one glTF animation per motion clip, sampled at a fixed rate.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/modelgen/gltf_builder.h"
#include "tools/modelgen/humanoid_motion.h"
#include "tools/modelgen/humanoid_rig.h"

namespace olg::modelgen {

inline constexpr float kClipRate = 24.0f;  // keys per second

// Node index of every bone, created under `parent`.
std::array<int, kHumanBoneCount> add_humanoid_joints(GltfBuilder& b, int parent, const HumanRig& rig,
                                                     const std::string& prefix = "mixamorig_");

// One glTF animation of `clip`: rotation tracks for each mapped bone that moves (node -1: not
// written) and a translation track for the hips, whose offset is scaled by `hips_scale` onto
// `hips_rest`.
void add_motion_clip(GltfBuilder& b, const MotionClip& clip, const std::array<int, kHumanBoneCount>& nodes,
                     glm::vec3 hips_rest, float hips_scale);

// Key times of a clip: 0, 1/rate, ... and the length itself.
std::vector<float> clip_times(float length);

}  // namespace olg::modelgen
