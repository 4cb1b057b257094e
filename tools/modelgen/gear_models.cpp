// Own weapon models ("m3_" + weapon kind) that take a kit item's place in a hand, and the pets.
// Weapons lie along +y with the butt (the pommel, the haft's end) at the low end and their front at
// +z; they are drawn unlike the kit's props: a long dark-steel sword with a red grip and a disc
// pommel, its fifth-tier form with a gilded glowing blade, and a bearded one-bladed axe. The fox cub
// stands on a four-legged rig with "Idle", "Walk" and "Run"; the firefly is a plain mesh, no rig.
#include "tools/modelgen/models.h"

#include <cmath>

#include "tools/modelgen/humanoid_motion.h"
#include "tools/modelgen/rig_clips.h"

namespace olg::modelgen {

namespace {

// A full turn in radians, so that the gaits can count time in whole cycles.
constexpr float kTau = 6.28318530718f;

// Both forms share one shape and differ in paint alone. Parts are stacked from the butt at y = 0:
// pommel to 0.05, grip to 0.32, guard to 0.38, blade to 1.48 and the point to 1.66. Changing one
// height means moving everything above it.
ShapeMesh long_sword(const bool gilded) {
    ShapeMesh m;
    const Weights w = Weights::none();
    const Paint steel = gilded ? Paint::glow(0xf0c850, 0x6a4a08) : Paint::metal(0x5a6068, 0.3f);
    const Paint guard = gilded ? Paint::metal(0xf0c850, 0.25f) : Paint::metal(0x2a2c30, 0.4f);
    m.tube({0, 0.0f, 0}, {0, 0.05f, 0}, 0.07f, 0.07f, guard, w, 8);
    m.tube({0, 0.05f, 0}, {0, 0.32f, 0}, 0.04f, 0.045f, Paint::of(0xa02820, 0.7f), w, 8, false);
    m.box({0, 0.35f, 0}, {0.36f, 0.06f, 0.08f}, guard, w);
    for (const float s : {1.0f, -1.0f}) m.ellipsoid({s * 0.2f, 0.38f, 0}, glm::vec3(0.04f), guard, w, glm::quat(1, 0, 0, 0), 4, 6);
    m.box({0, 0.38f + 0.55f, 0}, {0.1f, 1.1f, 0.03f}, steel, w);
    // The groove strip spans z 0.014 to 0.018 while the blade's face is at 0.015, so it rises
    // 0.003 above the face instead of fighting with it for the same depth.
    m.box({0, 0.38f + 0.5f, 0.016f}, {0.025f, 0.95f, 0.004f}, Paint::of(gilded ? 0xfff0a0 : 0x202226), w);
    m.prism({0, 0.38f + 1.1f + 0.09f, 0}, {0.1f, 0.18f, 0.03f}, steel, w);
    return m;
}

ShapeMesh bearded_axe() {
    ShapeMesh m;
    const Weights w = Weights::none();
    m.tube({0, 0.0f, 0}, {0, 1.5f, 0}, 0.045f, 0.04f, Paint::of(0x3a2414, 0.9f), w, 8);
    m.tube({0, 0.0f, 0}, {0, 0.06f, 0}, 0.06f, 0.06f, Paint::metal(0x3a3c40), w, 8);
    const Paint iron = Paint::metal(0x4a4e54, 0.35f);
    m.box({0.1f, 1.36f, 0}, {0.2f, 0.14f, 0.05f}, iron, w);
    m.box({0.26f, 1.22f, 0}, {0.14f, 0.46f, 0.04f}, iron, w, rot_z(-12.0f));
    // The bright edge takes the blade's tilt so the two stay parallel. It overlaps the blade by
    // 0.01, and is slightly thicker (0.045 against 0.04) so that it shows on both sides.
    m.box({0.33f, 1.22f, 0}, {0.02f, 0.44f, 0.045f}, Paint::metal(0xd8dce4, 0.2f), w, rot_z(-12.0f));
    return m;
}

// Wraps a shape as a single node without a skin; the shape's origin, the butt, is therefore the
// model's origin.
std::vector<std::uint8_t> weapon_glb(const std::string& name, const ShapeMesh& shape) {
    GltfBuilder b;
    const int node = b.add_node(name);
    b.set_mesh(node, b.add_mesh(name, shape, MeshPaint::vertex_colours, false));
    return b.glb();
}

// The values index the rig, the pose and the vertices' joint numbers at once, so the order must
// match everywhere. The last entry is the number of bones and has to stay last.
enum FoxBone : int { kFRoot, kFBody, kFHead, kFTail, kFLegFL, kFLegFR, kFLegBL, kFLegBR, kFoxBoneCount };
using FoxRig = Rig<kFoxBoneCount>;
using FoxPose = RigPose<kFoxBoneCount>;

// Offsets are relative to the parent bone. The body is at height 0.3 and the legs 0.06 below it,
// at 0.24; the paws in fox_mesh reach 0.225 + 0.015 = 0.24 down from there, so the cub stands
// exactly on y = 0.
FoxRig fox_rig() {
    FoxRig r;
    r.set(kFRoot, "root", -1, {0, 0, 0});
    r.set(kFBody, "body", kFRoot, {0, 0.3f, 0});
    r.set(kFHead, "head", kFBody, {0, 0.1f, 0.22f});
    r.set(kFTail, "tail", kFBody, {0, 0.04f, -0.2f});
    r.set(kFLegFL, "leg_fl", kFBody, {0.08f, -0.06f, 0.14f});
    r.set(kFLegFR, "leg_fr", kFBody, {-0.08f, -0.06f, 0.14f});
    r.set(kFLegBL, "leg_bl", kFBody, {0.08f, -0.06f, -0.14f});
    r.set(kFLegBR, "leg_br", kFBody, {-0.08f, -0.06f, -0.14f});
    return r;
}

// Each part hangs rigidly on a single bone. The joints look closed because the parts overlap, so
// keep that overlap when changing sizes.
ShapeMesh fox_mesh(const FoxRig& r) {
    ShapeMesh m;
    const auto& at = r.at;
    const Paint fur = Paint::of(0xd8682a, 0.9f), white = Paint::of(0xf4ece0, 0.9f), dark = Paint::of(0x1c1410, 0.5f);
    m.ellipsoid(at[kFBody], {0.1f, 0.1f, 0.2f}, fur, Weights::rigid(kFBody), glm::quat(1, 0, 0, 0), 4, 7);
    // Pushed down and forward, the white patch reaches 0.10 below the body's centre where the fur
    // reaches about 0.095, so it shows on the chest and belly alone.
    m.ellipsoid(at[kFBody] + glm::vec3(0, -0.04f, 0.06f), {0.07f, 0.06f, 0.12f}, white, Weights::rigid(kFBody), glm::quat(1, 0, 0, 0), 4, 7);
    const glm::vec3 h = at[kFHead] + glm::vec3(0, 0.04f, 0.04f);
    m.ellipsoid(h, {0.1f, 0.09f, 0.09f}, fur, Weights::rigid(kFHead), glm::quat(1, 0, 0, 0), 4, 7);
    m.tube(h + glm::vec3(0, -0.02f, 0.06f), h + glm::vec3(0, -0.03f, 0.17f), 0.05f, 0.015f, white, Weights::rigid(kFHead), 5, false);
    m.ellipsoid(h + glm::vec3(0, -0.03f, 0.17f), glm::vec3(0.018f), dark, Weights::rigid(kFHead), glm::quat(1, 0, 0, 0), 2, 4);
    for (const float s : {1.0f, -1.0f}) {
        m.tube(h + glm::vec3(s * 0.05f, 0.06f, 0), h + glm::vec3(s * 0.08f, 0.17f, -0.01f), 0.035f, 0.0f, fur,
               Weights::rigid(kFHead), 4);
        m.ellipsoid(h + glm::vec3(s * 0.045f, 0.02f, 0.08f), glm::vec3(0.015f), dark, Weights::rigid(kFHead), glm::quat(1, 0, 0, 0), 2, 4);
    }
    m.tube(at[kFTail], at[kFTail] + glm::vec3(0, 0.06f, -0.2f), 0.05f, 0.07f, fur, Weights::rigid(kFTail), 5);
    m.ellipsoid(at[kFTail] + glm::vec3(0, 0.07f, -0.25f), glm::vec3(0.05f), white, Weights::rigid(kFTail), glm::quat(1, 0, 0, 0), 4, 7);
    for (const int leg : {kFLegFL, kFLegFR, kFLegBL, kFLegBR}) {
        // Begins 0.04 above the leg's joint, inside the body, so the open top stays hidden while
        // the leg swings.
        m.tube(at[leg] + glm::vec3(0, 0.04f, 0), at[leg] + glm::vec3(0, -0.22f, 0), 0.03f, 0.025f, fur,
               Weights::rigid(leg), 4, false);
        m.box(at[leg] + glm::vec3(0, -0.225f, 0.01f), {0.05f, 0.03f, 0.06f}, dark, Weights::rigid(leg));
    }
    return m;
}

// Swings the legs by a sine over the cycle u, each shifted by its own fraction of a cycle; the
// offset arrays follow the order of legs. Walking moves diagonal pairs together: at u = 0.25 and
// swing 30, front left and back right are at +30 degrees, the other two at -30. Bounding moves the
// front pair, then the back pair half a cycle later, with 0.1 between left and right.
void fox_legs(FoxPose& p, const float u, const float swing, const bool bound) {
    const int legs[4] = {kFLegFL, kFLegFR, kFLegBL, kFLegBR};
    const float walk_off[4] = {0.0f, 0.5f, 0.5f, 0.0f}, bound_off[4] = {0.0f, 0.1f, 0.5f, 0.6f};
    for (int i = 0; i < 4; ++i) {
        const float a = (u + (bound ? bound_off[i] : walk_off[i])) * kTau;
        p.rotation[static_cast<size_t>(legs[i])] = rot_x(swing * std::sin(a));
    }
}

void fox_idle(const float t, FoxPose& p) {
    // The divisor is the length given to the clip in fox_glb. Terms in a and 2a both finish whole
    // cycles in that time, so the loop closes without a jump.
    const float a = t / 2.0f * kTau;
    p.rotation[kFHead] = rot_y(10.0f * std::sin(a)) * rot_x(4.0f * std::sin(2.0f * a));
    p.rotation[kFTail] = rot_y(25.0f * std::sin(a));
    p.hips = {0.0f, 0.004f * std::sin(2.0f * a), 0.0f};
}

void fox_walk(const float t, FoxPose& p) {
    const float u = t / 0.7f;
    fox_legs(p, u, 30.0f, false);
    p.rotation[kFTail] = rot_y(12.0f * std::sin(u * kTau));
    // Two bobs per stride. The cosine peaks at u = 0 and 0.5, just when the legs pass upright, so
    // the body is highest then.
    p.hips = {0.0f, 0.01f * std::cos(2.0f * u * kTau), 0.0f};
}

void fox_run(const float t, FoxPose& p) {
    const float u = t / 0.4f;
    fox_legs(p, u, 50.0f, true);
    p.rotation[kFBody] = rot_x(6.0f * std::sin(u * kTau));
    p.rotation[kFTail] = rot_x(-20.0f);
    // The absolute value gives two hops per cycle and keeps the body from sinking below its rest
    // height.
    p.hips = {0.0f, 0.04f * std::abs(std::sin(u * kTau)), 0.0f};
}

std::vector<std::uint8_t> fox_glb() {
    const FoxRig rig = fox_rig();
    GltfBuilder b;
    const auto nodes = add_rigged_mesh(b, rig, "Fox", fox_mesh(rig), MeshPaint::vertex_colours);
    // Each length must equal the divisor in its pose function (2.0, 0.7, 0.4); otherwise the clip
    // is cut off mid-cycle or runs on into the next one.
    add_rig_clip<kFoxBoneCount>(b, "Idle", 2.0f, fox_idle, rig, nodes, kFBody);
    add_rig_clip<kFoxBoneCount>(b, "Walk", 0.7f, fox_walk, rig, nodes, kFBody);
    add_rig_clip<kFoxBoneCount>(b, "Run", 0.4f, fox_run, rig, nodes, kFBody);
    return b.glb();
}

std::vector<std::uint8_t> firefly_glb() {
    ShapeMesh m;
    const Weights w = Weights::none();
    m.ellipsoid({0, 0.1f, -0.06f}, {0.07f, 0.07f, 0.1f}, Paint::glow(0xffe68a, 0xffc830), w);
    m.ellipsoid({0, 0.12f, 0.06f}, {0.05f, 0.05f, 0.06f}, Paint::of(0x2a2418, 0.6f), w);
    for (const float s : {1.0f, -1.0f}) {
        // Wings are ellipsoids flattened to 0.01; multiplying the angle by s mirrors their tilt.
        m.ellipsoid({s * 0.1f, 0.18f, 0.02f}, {0.1f, 0.01f, 0.05f}, Paint::of(0xdce8f0, 0.3f), w, rot_z(s * 20.0f));
        m.tube({s * 0.02f, 0.16f, 0.1f}, {s * 0.05f, 0.22f, 0.16f}, 0.006f, 0.004f, Paint::of(0x2a2418), w, 4);
    }
    GltfBuilder b;
    const int node = b.add_node("Firefly");
    // Gives each paint its own material, which is what carries the body's glow into the file;
    // vertex colours would keep just the plain colour.
    b.set_mesh(node, b.add_mesh("Firefly", m, MeshPaint::materials, false));
    return b.glb();
}

}  // namespace

// The name is given twice, for the file and for the node and mesh inside it; keep the two the
// same.
std::vector<ModelFile> own_weapon_models() {
    return {
        {"m3_sword", weapon_glb("m3_sword", long_sword(false))},
        {"m3_sword_t5", weapon_glb("m3_sword_t5", long_sword(true))},
        {"m3_axe", weapon_glb("m3_axe", bearded_axe())},
    };
}

std::vector<ModelFile> pet_models() {
    return {
        {"m3_pet_lisenok", fox_glb()},
        {"m3_pet_svetlyachok", firefly_glb()},
    };
}

}  // namespace olg::modelgen
