// Monsters on rigs of their own. The leshiy, the swamp boss: a mossy wooden giant with long arms,
// a stump head with antler branches and root feet. Its clips carry its own names
// ("Leshiy_Idle_Sway", "Leshiy_Walk_Heavy", ...), so a player finds them only by their patterns;
// it has no run clip.
#include "tools/modelgen/models.h"

#include <array>
#include <cmath>
#include <functional>
#include <tuple>

#include "tools/modelgen/humanoid_motion.h"
#include "tools/modelgen/rig_clips.h"

namespace olg::modelgen {

namespace {

// Builds one skinned creature, with its bones, mesh and five clips, and returns it as a single
// GLB. leshiy_rig fixes where the bones rest, leshiy_mesh hangs shapes on them with weights for
// the same bone numbers, and the pose functions turn those bones over time. leshiy_glb joins the
// three: the mesh goes in first, because the clips need the nodes that add_rigged_mesh returns.
// Each pose function repeats its clip's length as a divisor, so the two numbers have to change
// together.
constexpr float kTau = 6.28318530718f;

// The three bones of a limb are consecutive, since the code below reaches them as arm + 1, arm +
// 2, leg + 1 and leg + 2. A bone inserted inside a limb would shift those onto the wrong joint.
enum LeshiyBone : int {
    kLRoot, kLHips, kLSpine, kLChest, kLHead,
    kLArmL, kLForeL, kLHandL, kLArmR, kLForeR, kLHandR,
    kLLegL, kLShinL, kLFootL, kLLegR, kLShinR, kLFootR,
    kLeshiyBoneCount
};

using LeshiyRig = Rig<kLeshiyBoneCount>;
using Pose = RigPose<kLeshiyBoneCount>;

// Offsets are relative to the parent, so heights add up: the crown rests at 1.05 + 0.45 + 0.5 =
// 2.0 and a foot joint at 1.05 - 0.05 - 0.5 - 0.45 = 0.05. The left side is +x and the front is
// +z.
LeshiyRig leshiy_rig() {
    LeshiyRig r;
    r.set(kLRoot, "root", -1, {0, 0, 0});
    r.set(kLHips, "pelvis", kLRoot, {0, 1.05f, 0});
    r.set(kLSpine, "trunk", kLHips, {0, 0.45f, 0});
    r.set(kLChest, "crown", kLSpine, {0, 0.5f, 0.05f});
    r.set(kLHead, "stump", kLChest, {0, 0.3f, 0.08f});
    for (const float s : {1.0f, -1.0f}) {
        const bool left = s > 0;
        const int arm = left ? kLArmL : kLArmR;
        r.set(arm, left ? "bough_l" : "bough_r", kLChest, {s * 0.38f, 0.05f, 0});
        r.set(arm + 1, left ? "branch_l" : "branch_r", arm, {s * 0.05f, -0.55f, 0});
        r.set(arm + 2, left ? "twigs_l" : "twigs_r", arm + 1, {0, -0.5f, 0.05f});
        const int leg = left ? kLLegL : kLLegR;
        r.set(leg, left ? "root_l" : "root_r", kLHips, {s * 0.2f, -0.05f, 0});
        r.set(leg + 1, left ? "shin_l" : "shin_r", leg, {0, -0.5f, 0});
        r.set(leg + 2, left ? "foot_l" : "foot_r", leg + 1, {0, -0.45f, 0.04f});
    }
    return r;
}

ShapeMesh leshiy_mesh(const LeshiyRig& r) {
    ShapeMesh m;
    const auto& at = r.at;
    const Paint bark = Paint::of(0x5a4632, 0.95f);
    const Paint moss = Paint::of(0x4f6a2a, 1.0f);
    const Paint eyes = Paint::glow(0xd8f06a, 0x8aa020);
    // The tube blends straight from hips to chest. The spine bone gets no weight in this mesh, but
    // turning it still bends the trunk, because the chest is its child.
    m.tube(at[kLHips], at[kLChest], 0.3f, 0.34f, bark, Weights::blend(kLHips, kLChest, at[kLHips], at[kLChest]), 9);
    m.ellipsoid(at[kLChest] + glm::vec3(0, 0.05f, 0.02f), {0.42f, 0.22f, 0.32f}, moss, Weights::rigid(kLChest));
    m.tube(at[kLHead] - glm::vec3(0, 0.08f, 0), at[kLHead] + glm::vec3(0, 0.32f, 0), 0.2f, 0.17f, bark,
           Weights::rigid(kLHead), 8);
    for (const float s : {1.0f, -1.0f}) {
        m.ellipsoid(at[kLHead] + glm::vec3(s * 0.08f, 0.15f, 0.16f), glm::vec3(0.035f), eyes, Weights::rigid(kLHead));
        const glm::vec3 antler0 = at[kLHead] + glm::vec3(s * 0.12f, 0.3f, 0);
        const glm::vec3 antler1 = antler0 + glm::vec3(s * 0.25f, 0.35f, -0.05f);
        m.tube(antler0, antler1, 0.04f, 0.015f, bark, Weights::rigid(kLHead), 6);
        // The side prong starts 0.1 in and 0.12 down from the antler's tip, close to its axis, so
        // the two tubes read as one fork.
        m.tube(antler1 - glm::vec3(s * 0.1f, 0.12f, 0), antler1 + glm::vec3(s * 0.12f, 0.02f, 0.05f), 0.025f, 0.01f, bark,
               Weights::rigid(kLHead), 5);
        const int arm = s > 0 ? kLArmL : kLArmR;
        m.tube(at[arm], at[arm + 1], 0.11f, 0.08f, bark, Weights::blend(arm, arm + 1, at[arm], at[arm + 1]), 7);
        m.tube(at[arm + 1], at[arm + 2], 0.08f, 0.05f, bark, Weights::blend(arm + 1, arm + 2, at[arm + 1], at[arm + 2]), 7);
        for (const float f : {-1.0f, 0.0f, 1.0f}) {
            m.tube(at[arm + 2], at[arm + 2] + glm::vec3(s * 0.05f * f, -0.28f, 0.08f * f + 0.05f), 0.03f, 0.005f, bark,
                   Weights::rigid(arm + 2), 5);
        }
        const int leg = s > 0 ? kLLegL : kLLegR;
        m.tube(at[leg], at[leg + 1], 0.14f, 0.11f, bark, Weights::blend(leg, leg + 1, at[leg], at[leg + 1]), 7);
        m.tube(at[leg + 1], at[leg + 2], 0.11f, 0.09f, bark, Weights::blend(leg + 1, leg + 2, at[leg + 1], at[leg + 2]), 7);
        m.box(at[leg + 2] + glm::vec3(0, -0.05f, 0.08f), {0.26f, 0.1f, 0.38f}, moss, Weights::rigid(leg + 2));
    }
    return m;
}

// The angle makes one full turn in 2.4 seconds, so the last pose equals the first and the loop
// closes without a jump.
void sway(const float t, Pose& p) {
    const float a = t / 2.4f * kTau;
    p.rotation[kLSpine] = rot_z(3.0f * std::sin(a));
    p.rotation[kLHead] = rot_z(-4.0f * std::sin(a)) * rot_x(2.0f * std::cos(a));
    p.rotation[kLArmL] = rot_z(6.0f + 4.0f * std::sin(a));
    p.rotation[kLArmR] = rot_z(-6.0f + 4.0f * std::sin(a));
}

void walk_heavy(const float t, Pose& p) {
    const float a = t / 1.4f * kTau;
    for (const int side : {0, 1}) {
        const float s = std::sin(a + side * kTau * 0.5f);
        const int leg = side == 0 ? kLLegL : kLLegR;
        // The arm is taken from the other side, so it swings forward together with the opposite
        // leg.
        const int arm = side == 0 ? kLArmR : kLArmL;
        p.rotation[static_cast<size_t>(leg)] = rot_x(-24.0f * s);
        // The cosine is positive while the leg swings forward, so the knee bends only then and is
        // straight on the way back.
        p.rotation[static_cast<size_t>(leg + 1)] = rot_x(28.0f * std::max(0.0f, std::cos(a + side * kTau * 0.5f)));
        p.rotation[static_cast<size_t>(arm)] = rot_x(-18.0f * s);
    }
    p.rotation[kLSpine] = rot_z(5.0f * std::sin(a)) * rot_x(6.0f);
    // The body bobs twice per cycle: highest as the legs pass each other, lowest when they are
    // furthest apart.
    p.hips = {0.0f, 0.05f * std::cos(2.0f * a), 0.0f};
}

void claw(const float t, Pose& p) {
    const float u = std::clamp(t / 1.0f, 0.0f, 1.0f);
    // The arm winds up over the first 40% and comes down over the rest. At u = 0.4 it stands at
    // -120 degrees; at 0.7 raise is 0.5 and strike 1, giving -60 + 60 = 0; at 1 both are 0, so the
    // clip ends in the rest pose.
    const float raise = u < 0.4f ? u / 0.4f : 1.0f - (u - 0.4f) / 0.6f;
    const float strike = u < 0.4f ? 0.0f : std::sin((u - 0.4f) / 0.6f * kTau * 0.5f);
    p.rotation[kLArmR] = rot_x(-120.0f * raise + 60.0f * strike);
    p.rotation[kLForeR] = rot_x(-30.0f * raise);
    p.rotation[kLSpine] = rot_x(10.0f * strike) * rot_y(-15.0f * raise);
}

void hurt(const float t, Pose& p) {
    const float k = std::sin(std::clamp(t / 0.5f, 0.0f, 1.0f) * kTau * 0.5f);
    p.rotation[kLSpine] = rot_x(-14.0f * k);
    p.rotation[kLHead] = rot_x(-12.0f * k);
}

void die(const float t, Pose& p) {
    const float u = std::clamp(t / 1.6f, 0.0f, 1.0f);
    // Smoothstep: the fall starts and stops gently (u = 0.25 gives about 0.16). Unlike hurt, it
    // stays at 1, so the clip ends lying down.
    const float fall = u * u * (3.0f - 2.0f * u);
    p.rotation[kLHips] = rot_x(-80.0f * fall);
    // The legs are children of the hips and turn back against their -80 degrees, which leaves -10
    // on the left and -20 on the right.
    p.rotation[kLLegL] = rot_x(70.0f * fall);
    p.rotation[kLLegR] = rot_x(60.0f * fall);
    p.hips = {0.0f, -0.75f * fall, -0.3f * fall};
}

std::vector<std::uint8_t> leshiy_glb() {
    const LeshiyRig rig = leshiy_rig();
    GltfBuilder b;
    const auto nodes = add_rigged_mesh(b, rig, "Leshiy", leshiy_mesh(rig), MeshPaint::materials);
    add_rig_clip<kLeshiyBoneCount>(b, "Leshiy_Idle_Sway", 2.4f, sway, rig, nodes, kLHips);
    add_rig_clip<kLeshiyBoneCount>(b, "Leshiy_Walk_Heavy", 1.4f, walk_heavy, rig, nodes, kLHips);
    add_rig_clip<kLeshiyBoneCount>(b, "Leshiy_Claw", 1.0f, claw, rig, nodes, kLHips);
    add_rig_clip<kLeshiyBoneCount>(b, "Leshiy_Hurt", 0.5f, hurt, rig, nodes, kLHips);
    add_rig_clip<kLeshiyBoneCount>(b, "Leshiy_Die", 1.6f, die, rig, nodes, kLHips);
    return b.glb();
}

}  // namespace

std::vector<ModelFile> monster_models() { return {{"m3_mon_leshiy", leshiy_glb()}}; }

}  // namespace olg::modelgen
