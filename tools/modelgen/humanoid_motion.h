// The humanoid clips as functions of time: each gives the local rotation of every rig bone and the
// hips' offset from rest. The animation pack samples them on the humanoid rig; the kit bodies sample
// the same motion on the kit rig's matching bones.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tools/modelgen/humanoid_rig.h"

namespace olg::modelgen {

struct HumanPose {
    glm::vec3 hips{0.0f};  // metres on a 0.98 m hip height
    std::array<glm::quat, kHumanBoneCount> rotation;

    HumanPose() { rotation.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
};

struct MotionClip {
    std::string name;
    float length = 1.0f;
    std::function<void(float time, HumanPose& pose)> pose;
};

const std::vector<MotionClip>& humanoid_clips();

// Rotations in degrees about the parent's axes.
glm::quat rot_x(float degrees);
glm::quat rot_y(float degrees);
glm::quat rot_z(float degrees);

// Piecewise smooth interpolation through (time, value) keys; clamped outside them.
float ease_keys(float t, std::initializer_list<std::pair<float, float>> keys);

}  // namespace olg::modelgen
