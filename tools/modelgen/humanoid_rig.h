// The humanoid rig shared by the own hero bodies and the animation pack: bone names (written as
// "mixamorig_" + name), parents and rest offsets for a body's proportions. Rest rotations are all
// identity (a T pose facing +z, the character's left at +x), so clip rotations carry over unchanged
// between every body and the pack.
#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

namespace olg::modelgen {

enum HumanBone : int {
    kHips, kSpine, kSpine1, kSpine2, kNeck, kHead,
    kLeftShoulder, kLeftArm, kLeftForeArm, kLeftHand, kLeftHandMiddle1,
    kRightShoulder, kRightArm, kRightForeArm, kRightHand, kRightHandMiddle1,
    kLeftUpLeg, kLeftLeg, kLeftFoot, kLeftToeBase,
    kRightUpLeg, kRightLeg, kRightFoot, kRightToeBase,
    kHumanBoneCount
};

const char* human_bone_name(int bone);
std::string mixamo_name(int bone);

// Factors against a 1.8 m adult.
struct BodyProportions {
    float legs = 1.0f;      // hip height
    float torso = 1.0f;     // hips to neck
    float shoulders = 1.0f; // shoulder width
    float hips = 1.0f;      // hip width
    float arms = 1.0f;      // arm length
    float girth = 1.0f;     // thickness of limbs and trunk
    float head = 1.0f;      // head size
};

struct HumanRig {
    std::array<int, kHumanBoneCount> parent{};
    std::array<glm::vec3, kHumanBoneCount> offset{};  // rest translation against the parent

    glm::vec3 global(int bone) const;  // rest position in the rig's space
};

HumanRig humanoid_rig(const BodyProportions& p);

}  // namespace olg::modelgen
