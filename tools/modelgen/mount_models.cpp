// Riding animals on a four-legged rig: a skinned barrel body, neck, head, tail and legs, with a
// saddle on the "torso2" bone (the middle of the back, where the rider sits) and looping "Idle",
// "Walk" and "Gallop" clips.
#include "tools/modelgen/models.h"

#include <array>
#include <cmath>
#include <functional>

#include "tools/modelgen/humanoid_motion.h"
#include "tools/modelgen/rig_clips.h"

namespace olg::modelgen {

namespace {

// Builds riding animals from one parametrised skeleton and returns each as its own GLB. An Animal
// supplies proportions and colours; mount_rig turns the proportions into joint positions, and
// mount_mesh reads those positions, so the body follows the skeleton when a leg length changes.
// The clips are shared, since they are written as joint angles and small hip shifts. Each clip's
// length appears both in its pose function and in mount_glb, and the loops close only while the
// two agree.
constexpr float kTau = 6.28318530718f;

// Upper leg, lower leg and hoof are consecutive for each leg; the rig, the mesh and legs() all
// step through them with + 1 and + 2.
enum MountBone : int {
    kMRoot, kMHips, kMTorso2, kMChest, kMNeck, kMHead, kMTail,
    kFLUpper, kFLLower, kFLHoof, kFRUpper, kFRLower, kFRHoof,
    kBLUpper, kBLLower, kBLHoof, kBRUpper, kBRLower, kBRHoof,
    kMountBoneCount
};

// mount_models fills this by position. The five colours share one type, so swapping two of them
// compiles and only shows in the picture.
struct Animal {
    std::string key;
    float leg = 1.0f;       // leg length factor
    // Scales only the height of the ear tip above its base: 0.18 for the horse, 0.18 * 2.2 = 0.396
    // for the donkey.
    float ears = 1.0f;      // ear length factor
    std::uint32_t coat, mane, hoof, saddle, trim;
};

using MountRig = Rig<kMountBoneCount>;
using MountPose = RigPose<kMountBoneCount>;

MountRig mount_rig(const Animal& a) {
    MountRig r;
    // The 0.84 is the two leg segments of 0.42, and the 0.23 is 0.15 from hips down to the leg
    // joint plus 0.08 for the hoof below its own joint. With leg = 0.82 the hips stand at about
    // 0.92 instead of 1.07. Change the segments, the joint offset or the hoof box, and this has to
    // follow.
    const float lift = 0.84f * a.leg + 0.23f;  // the hind hooves' soles then touch the ground
    const auto set = [&r](const int b, const char* name, const int parent, const glm::vec3 offset) {
        r.set(b, name, parent, offset);
    };
    set(kMRoot, "root", -1, {0.0f, 0.0f, 0.0f});
    set(kMHips, "hips", kMRoot, {0.0f, lift, -0.5f});
    set(kMTorso2, "torso2", kMHips, {0.0f, 0.02f, 0.5f});
    set(kMChest, "chest", kMTorso2, {0.0f, 0.0f, 0.48f});
    set(kMNeck, "neck", kMChest, {0.0f, 0.12f, 0.2f});
    set(kMHead, "head", kMNeck, {0.0f, 0.45f, 0.25f});
    set(kMTail, "tail", kMHips, {0.0f, 0.1f, -0.2f});
    const float upper = 0.42f * a.leg, lower = 0.42f * a.leg;
    for (const float s : {1.0f, -1.0f}) {
        const bool left = s > 0;
        const int f = left ? kFLUpper : kFRUpper;
        const int h = left ? kBLUpper : kBRUpper;
        set(f, left ? "leg_fl_upper" : "leg_fr_upper", kMChest, {s * 0.17f, -0.15f, 0.05f});
        set(f + 1, left ? "leg_fl_lower" : "leg_fr_lower", f, {0.0f, -upper, 0.0f});
        set(f + 2, left ? "hoof_fl" : "hoof_fr", f + 1, {0.0f, -lower, 0.0f});
        set(h, left ? "leg_bl_upper" : "leg_br_upper", kMHips, {s * 0.17f, -0.15f, 0.0f});
        set(h + 1, left ? "leg_bl_lower" : "leg_br_lower", h, {0.0f, -upper, 0.0f});
        set(h + 2, left ? "hoof_bl" : "hoof_br", h + 1, {0.0f, -lower, 0.0f});
    }
    return r;
}

ShapeMesh mount_mesh(const MountRig& r, const Animal& a) {
    ShapeMesh m;
    const auto& at = r.at;
    const Paint coat = Paint::of(a.coat, 0.8f);
    const Paint mane = Paint::of(a.mane, 0.9f);
    const Paint dark = Paint::of(0x141414, 0.4f);
    const float y = at[kMTorso2].y;
    // The barrel is two ellipsoids that overlap around the middle of the back. Both blend towards
    // the torso2 bone there, so the halves stay together when hips and chest turn differently.
    m.ellipsoid({0.0f, y, -0.2f}, {0.3f, 0.3f, 0.55f}, coat, Weights::blend(kMHips, kMTorso2, at[kMHips], at[kMTorso2]), glm::quat(1, 0, 0, 0), 5, 9);
    m.ellipsoid({0.0f, y + 0.01f, 0.2f}, {0.3f, 0.31f, 0.53f}, coat,
                Weights::blend(kMTorso2, kMChest, at[kMTorso2], at[kMChest]), glm::quat(1, 0, 0, 0), 5, 9);
    // The neck starts inside the front ellipsoid, which hides where the two shapes meet.
    const glm::vec3 neck0 = at[kMChest] + glm::vec3(0, 0.08f, 0.08f);
    const glm::vec3 head = at[kMHead];
    m.tube(neck0, head, 0.17f, 0.12f, coat, Weights::blend(kMNeck, kMHead, at[kMNeck], head), 7, false);
    // The mane's 34 degrees follow the neck, which goes 0.49 up and 0.37 forward, a slope of about
    // 37 degrees. It is a fixed angle, so moving the head joint means adjusting it too.
    m.box((neck0 + head) * 0.5f + glm::vec3(0, 0.12f, -0.1f), {0.06f, 0.62f, 0.12f}, mane,
          Weights::blend(kMNeck, kMHead, at[kMNeck], head), rot_x(34.0f));
    // The tilt points the muzzle down. It is applied to the offsets as well as the boxes, so the
    // muzzle tip and the eyes stay in place on the tilted head.
    const glm::quat nod = rot_x(35.0f);
    m.box(head + nod * glm::vec3(0, 0.0f, 0.2f), {0.22f, 0.24f, 0.52f}, coat, Weights::rigid(kMHead), nod);
    m.box(head + nod * glm::vec3(0, -0.02f, 0.45f), {0.2f, 0.2f, 0.1f}, Paint::of(0x3a2a22, 0.7f), Weights::rigid(kMHead),
          nod);
    for (const float s : {1.0f, -1.0f}) {
        m.ellipsoid(head + nod * glm::vec3(s * 0.11f, 0.06f, 0.08f), glm::vec3(0.035f), dark, Weights::rigid(kMHead), glm::quat(1, 0, 0, 0), 2, 4);
        m.tube(head + glm::vec3(s * 0.07f, 0.1f, -0.04f), head + glm::vec3(s * 0.1f, 0.1f + 0.18f * a.ears, -0.08f),
               0.04f, 0.0f, coat, Weights::rigid(kMHead), 4);
    }
    m.tube(at[kMTail], at[kMTail] + glm::vec3(0, -0.45f, -0.2f), 0.07f, 0.03f, mane, Weights::rigid(kMTail), 5, false);
    for (const int upper : {kFLUpper, kFRUpper, kBLUpper, kBRUpper}) {
        // The leg begins 0.1 above its joint, inside the barrel, so no gap opens at the top when
        // it swings.
        const glm::vec3 p0 = at[upper] + glm::vec3(0, 0.1f, 0), p1 = at[upper + 1], p2 = at[upper + 2];
        // The blend covers only the last 0.05 above the joint, so the segment stays stiff and
        // bends just at the knee, where the leshiy's limbs bend along their whole length.
        m.tube(p0, p1, 0.09f, 0.06f, coat, Weights::blend(upper, upper + 1, p1 + glm::vec3(0, 0.05f, 0), p1), 6, false);
        m.tube(p1, p2, 0.06f, 0.05f, coat, Weights::blend(upper + 1, upper + 2, p2 + glm::vec3(0, 0.05f, 0), p2), 6, false);
        m.box(p2 + glm::vec3(0, -0.04f, 0.01f), {0.12f, 0.08f, 0.13f}, Paint::of(a.hoof, 0.5f), Weights::rigid(upper + 2));
    }
    // The saddle sits on the middle of the back.
    const glm::vec3 seat = at[kMTorso2] + glm::vec3(0, 0.29f, -0.04f);
    // The saddle pieces are rigid on the rider's bone, so seat and rider move as one and the
    // saddle does not stretch with the barrel.
    m.box(seat, {0.62f, 0.025f, 0.7f}, Paint::of(a.trim, 0.9f), Weights::rigid(kMTorso2));
    m.box(seat + glm::vec3(0, 0.04f, 0), {0.48f, 0.06f, 0.56f}, Paint::of(a.saddle, 0.6f), Weights::rigid(kMTorso2));
    m.box(seat + glm::vec3(0, 0.1f, 0.24f), {0.3f, 0.1f, 0.06f}, Paint::of(a.saddle, 0.6f), Weights::rigid(kMTorso2));
    return m;
}

// phase offsets of the four legs in a cycle: front left, front right, back left, back right
void legs(MountPose& p, const float phase01, const std::array<float, 4> offset, const float swing, const float knee) {
    const int uppers[4] = {kFLUpper, kFRUpper, kBLUpper, kBRUpper};
    for (int i = 0; i < 4; ++i) {
        // The offsets are fractions of a cycle. A leg is furthest forward when its phase reaches
        // 0.25, so a larger offset means it gets there earlier.
        const float a = (phase01 + offset[static_cast<size_t>(i)]) * kTau;
        const float s = std::sin(a);
        p.rotation[static_cast<size_t>(uppers[i])] = rot_x(-swing * s);
        // The knee folds only while the leg swings forward, which lifts the hoof on its way to the
        // next step.
        p.rotation[static_cast<size_t>(uppers[i] + 1)] = rot_x(knee * std::max(0.0f, std::cos(a)));
    }
}

void mount_idle(const float t, MountPose& p) {
    const float a = t / 2.4f * kTau;
    p.rotation[kMNeck] = rot_x(3.0f * std::sin(a));
    p.rotation[kMHead] = rot_x(-2.0f * std::sin(a));
    p.rotation[kMTail] = rot_y(15.0f * std::sin(2.0f * a)) * rot_x(8.0f);
    p.hips = {0.0f, 0.006f * std::sin(a), 0.0f};
}

void mount_walk(const float t, MountPose& p) {
    const float u = t / 1.2f;
    // The legs come forward a quarter cycle apart, in the order front left, back left, front
    // right, back right.
    legs(p, u, {0.25f, 0.75f, 0.0f, 0.5f}, 20.0f, 35.0f);
    p.rotation[kMNeck] = rot_x(4.0f * std::sin(2.0f * u * kTau));
    p.rotation[kMTail] = rot_y(8.0f * std::sin(u * kTau)) * rot_x(10.0f);
    p.hips = {0.0f, 0.012f * std::cos(2.0f * u * kTau), 0.0f};
}

void mount_gallop(const float t, MountPose& p) {
    const float u = t / 0.55f;
    // The front pair and the back pair work half a cycle apart, and within each pair the right leg
    // leads the left by a tenth.
    legs(p, u, {0.0f, 0.1f, 0.5f, 0.6f}, 38.0f, 55.0f);
    const float a = u * kTau;
    p.rotation[kMHips] = rot_x(5.0f * std::sin(a));
    // The chest takes back 4 of the 5 degrees of hip pitch, so the forequarters rock by only about
    // 1 degree while the back carries the full swing.
    p.rotation[kMChest] = rot_x(-4.0f * std::sin(a));
    // The range is -20 to 0 degrees, so the neck never dips forward of its rest pose; the 0.8
    // radians put it ahead of the body's rock.
    p.rotation[kMNeck] = rot_x(10.0f * std::sin(a + 0.8f) - 10.0f);
    p.rotation[kMTail] = rot_x(35.0f + 10.0f * std::sin(a));
    p.hips = {0.0f, 0.06f * std::sin(a), 0.0f};
}

std::vector<std::uint8_t> mount_glb(const Animal& a) {
    const MountRig rig = mount_rig(a);
    GltfBuilder b;
    const auto nodes = add_rigged_mesh(b, rig, "Body", mount_mesh(rig, a), MeshPaint::vertex_colours);
    add_rig_clip<kMountBoneCount>(b, "Idle", 2.4f, mount_idle, rig, nodes, kMHips);
    add_rig_clip<kMountBoneCount>(b, "Walk", 1.2f, mount_walk, rig, nodes, kMHips);
    add_rig_clip<kMountBoneCount>(b, "Gallop", 0.55f, mount_gallop, rig, nodes, kMHips);
    return b.glb();
}

}  // namespace

std::vector<ModelFile> mount_models() {
    return {
        {"m3_mnt_horse", mount_glb({"m3_mnt_horse", 1.0f, 1.0f, 0x7a4a2a, 0x2a1a10, 0x2a2420, 0x5a2a1a, 0xc8962e})},
        {"m3_mnt_donkey", mount_glb({"m3_mnt_donkey", 0.82f, 2.2f, 0x8a8478, 0x3a3630, 0x2a2420, 0x6a4a2a, 0x3a6a8a})},
    };
}

}  // namespace olg::modelgen
