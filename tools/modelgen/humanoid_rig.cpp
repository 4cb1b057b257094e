/*
 * Turns a body's proportions into a skeleton: a parent index and a parent-relative rest offset for
 * each bone, in metres. Since rest rotations are identity, a rest position is the plain sum of
 * offsets up the parent chain. The bone enum's order carries the rest: names are looked up by
 * index, and limb bones are reached by counting on from the side's shoulder or upper leg.
 */
#include "tools/modelgen/humanoid_rig.h"

namespace olg::modelgen {

const char* human_bone_name(const int bone) {
    static const char* const names[kHumanBoneCount] = {
        "Hips", "Spine", "Spine1", "Spine2", "Neck", "Head",
        "LeftShoulder", "LeftArm", "LeftForeArm", "LeftHand", "LeftHandMiddle1",
        "RightShoulder", "RightArm", "RightForeArm", "RightHand", "RightHandMiddle1",
        "LeftUpLeg", "LeftLeg", "LeftFoot", "LeftToeBase",
        "RightUpLeg", "RightLeg", "RightFoot", "RightToeBase"};
    // An index outside the enum, -1 included, gives an empty string, so mixamo_name then returns
    // the bare prefix.
    return bone >= 0 && bone < kHumanBoneCount ? names[bone] : "";
}

std::string mixamo_name(const int bone) { return std::string("mixamorig_") + human_bone_name(bone); }

glm::vec3 HumanRig::global(const int bone) const {
    glm::vec3 p(0.0f);
    // The walk stops at the hips, whose parent is -1. With default factors the left upper leg
    // comes to (0.09, 0.93, 0).
    for (int b = bone; b >= 0; b = parent[static_cast<size_t>(b)]) p += offset[static_cast<size_t>(b)];
    return p;
}

HumanRig humanoid_rig(const BodyProportions& p) {
    HumanRig rig;
    const auto set = [&](const int bone, const int parent, const glm::vec3 offset) {
        rig.parent[static_cast<size_t>(bone)] = parent;
        rig.offset[static_cast<size_t>(bone)] = offset;
    };
    const float leg = p.legs;
    const float trunk = p.torso;
    set(kHips, -1, {0.0f, 0.98f * leg, 0.0f});
    set(kSpine, kHips, {0.0f, 0.10f * trunk, 0.0f});
    set(kSpine1, kSpine, {0.0f, 0.12f * trunk, 0.0f});
    set(kSpine2, kSpine1, {0.0f, 0.12f * trunk, 0.0f});
    set(kNeck, kSpine2, {0.0f, 0.16f * trunk, 0.0f});
    set(kHead, kNeck, {0.0f, 0.10f * p.head, 0.0f});
    // Leg drops share one factor with the hip height, so the toes stay just above y = 0: 0.98 -
    // 0.05 - 0.43 - 0.42 - 0.06 = 0.02, times legs.
    for (const float side : {1.0f, -1.0f}) {
        const bool left = side > 0.0f;
        const int shoulder = left ? kLeftShoulder : kRightShoulder;
        set(shoulder, kSpine2, {side * 0.06f * p.shoulders, 0.12f * trunk, 0.0f});
        set(shoulder + 1, shoulder, {side * 0.12f * p.shoulders, 0.0f, 0.0f});
        set(shoulder + 2, shoulder + 1, {side * 0.28f * p.arms, 0.0f, 0.0f});
        set(shoulder + 3, shoulder + 2, {side * 0.26f * p.arms, 0.0f, 0.0f});
        set(shoulder + 4, shoulder + 3, {side * 0.09f * p.arms, 0.0f, 0.0f});
        const int up = left ? kLeftUpLeg : kRightUpLeg;
        set(up, kHips, {side * 0.09f * p.hips, -0.05f * leg, 0.0f});
        set(up + 1, up, {0.0f, -0.43f * leg, 0.0f});
        set(up + 2, up + 1, {0.0f, -0.42f * leg, 0.0f});
        set(up + 3, up + 2, {0.0f, -0.06f * leg, 0.12f * leg});
    }
    return rig;
}

}  // namespace olg::modelgen
