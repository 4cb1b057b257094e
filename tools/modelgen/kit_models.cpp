// The modular character kit: chunky big-headed bodies on the kit rig (dotted bone names such as
// "upperarm.l"), split into the named pieces that dressing swaps ("<Prefix>_Body", "_ArmLeft", ...),
// with props (weapons, shields, hats, the cape) as plain meshes under the "handslot.r", "handslot.l",
// "head" and "chest" joints. The knight carries the humanoid clips, played on the kit rig's matching bones.
//
// Kit units: the body is about 2.6 tall and its head about 1.1 wide; props use the same units with
// their own up axis (+y, along a weapon) and front (+z).
#include "tools/modelgen/models.h"

#include <array>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "tools/modelgen/gltf_builder.h"
#include "tools/modelgen/humanoid_gltf.h"

namespace olg::modelgen {

namespace {

// One row of the kit skeleton. The offset is relative to the parent, in kit units, and parent is a
// row index that must be lower than the row's own.
struct KitBone {
    const char* name;
    int parent;
    glm::vec3 offset;
    int human;  // the humanoid bone whose motion it plays, or -1
};

// The order is load-bearing. These values index kit_bones() and the skin's joint list, parents
// come before children, and each limb runs from its root outward so that the piece builders can
// reach the next joint with up + 1, up + 2 and up + 3.
enum KitBoneId : int {
    kRoot, kKHips, kKSpine, kKChest, kKHead,
    kUpperArmL, kLowerArmL, kWristL, kHandL, kSlotL,
    kUpperArmR, kLowerArmR, kWristR, kHandR, kSlotR,
    kUpperLegL, kLowerLegL, kFootL, kToesL,
    kUpperLegR, kLowerLegR, kFootR, kToesR,
    kKitBoneCount
};

// Rows must stay in KitBoneId order. Hands and slots play no human bone, so they simply follow the
// wrist. Summed down the chain, the left hand rests at (1.05, 1.5, 0): x is 0.38 + 0.32 + 0.28 +
// 0.07, y is 0.95 + 0.2 + 0.2 + 0.15.
const std::array<KitBone, kKitBoneCount>& kit_bones() {
    static const std::array<KitBone, kKitBoneCount> bones = {{
        {"root", -1, {0.0f, 0.0f, 0.0f}, -1},
        {"hips", kRoot, {0.0f, 0.95f, 0.0f}, kHips},
        {"spine", kKHips, {0.0f, 0.2f, 0.0f}, kSpine},
        {"chest", kKSpine, {0.0f, 0.2f, 0.0f}, kSpine2},
        {"head", kKChest, {0.0f, 0.2f, 0.0f}, kHead},
        {"upperarm.l", kKChest, {0.38f, 0.15f, 0.0f}, kLeftArm},
        {"lowerarm.l", kUpperArmL, {0.32f, 0.0f, 0.0f}, kLeftForeArm},
        {"wrist.l", kLowerArmL, {0.28f, 0.0f, 0.0f}, kLeftHand},
        {"hand.l", kWristL, {0.07f, 0.0f, 0.0f}, -1},
        {"handslot.l", kHandL, {0.08f, 0.0f, 0.0f}, -1},
        {"upperarm.r", kKChest, {-0.38f, 0.15f, 0.0f}, kRightArm},
        {"lowerarm.r", kUpperArmR, {-0.32f, 0.0f, 0.0f}, kRightForeArm},
        {"wrist.r", kLowerArmR, {-0.28f, 0.0f, 0.0f}, kRightHand},
        {"hand.r", kWristR, {-0.07f, 0.0f, 0.0f}, -1},
        {"handslot.r", kHandR, {-0.08f, 0.0f, 0.0f}, -1},
        {"upperleg.l", kKHips, {0.2f, -0.08f, 0.0f}, kLeftUpLeg},
        {"lowerleg.l", kUpperLegL, {0.0f, -0.4f, 0.0f}, kLeftLeg},
        {"foot.l", kLowerLegL, {0.0f, -0.35f, 0.0f}, kLeftFoot},
        {"toes.l", kFootL, {0.0f, -0.08f, 0.2f}, kLeftToeBase},
        {"upperleg.r", kKHips, {-0.2f, -0.08f, 0.0f}, kRightUpLeg},
        {"lowerleg.r", kUpperLegR, {0.0f, -0.4f, 0.0f}, kRightLeg},
        {"foot.r", kLowerLegR, {0.0f, -0.35f, 0.0f}, kRightFoot},
        {"toes.r", kFootR, {0.0f, -0.08f, 0.2f}, kRightToeBase},
    }};
    return bones;
}

// The hand slots turn so that a prop's own up axis points ahead out of the right fist, and so that a
// shield's front faces outward from the left forearm while the arms hang.
glm::quat slot_rest(const int bone) {
    // A quarter turn about x takes the prop's +y to +z. An arm swinging down from the T pose turns
    // about z, which leaves that direction ahead.
    if (bone == kSlotR) return rot_x(90.0f);
    // The columns are where the prop's x, y and z axes go: -z, -x and +y. When the left arm drops
    // from +x to -y, +y swings to +x and -x to +y, so the shield faces outward and stands upright.
    // The columns must stay a right-handed set for the cast to give a rotation.
    if (bone == kSlotL) return glm::quat_cast(glm::mat3(glm::vec3(0, 0, -1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)));
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

struct KitRig {
    std::array<glm::vec3, kKitBoneCount> at{};  // rest positions (slot turns do not move them)
};

// Accumulates offsets in one pass, which works because a parent's position is already filled in
// when its child reads it, and because only the slots turn and they have no children. The chest
// comes out at y = 1.35, the head joint at 1.55 and the ankles at 0.12.
KitRig kit_rig() {
    KitRig rig;
    for (int b = 0; b < kKitBoneCount; ++b) {
        const KitBone& bone = kit_bones()[static_cast<size_t>(b)];
        rig.at[static_cast<size_t>(b)] =
            bone.offset + (bone.parent >= 0 ? rig.at[static_cast<size_t>(bone.parent)] : glm::vec3(0.0f));
    }
    return rig;
}

enum class Look { knight, rogue, mage, barbarian, skeleton };

// Filled by position in colours_of, so reordering the fields silently recolours every look. The
// metal flag reaches the torso, arms, legs and boots, while the hip box and hands stay non-metal.
struct Colours {
    std::uint32_t torso, trim, arms, hands, legs, boots, skin, cape;
    bool metal = false;
    bool robe = false;
};

// Flags left off the end of a list stay false. The mage has to write out false for metal to get to
// robe. The empty return after the switch only serves a value outside the enum and gives zero
// colours.
Colours colours_of(const Look look) {
    switch (look) {
    case Look::knight: return {0x9aa0a8, 0x2f4f9a, 0x9aa0a8, 0x6a6e76, 0x5a5e66, 0x3a3a40, 0xe8b898, 0x2f4f9a, true};
    case Look::rogue: return {0x6a4a32, 0x2f4a30, 0x5a3e2a, 0x3a2a1e, 0x3e3226, 0x2a1e16, 0xe0b08a, 0x2f4a30};
    case Look::mage: return {0x5a3a8a, 0xd8b040, 0x5a3a8a, 0xe0b08a, 0x3a2a4a, 0x2a1e2a, 0xe0b08a, 0x3a2458, false, true};
    case Look::barbarian: return {0xd8a07a, 0x8a6a4a, 0xd8a07a, 0xd8a07a, 0x6a4a2a, 0x3a2a1e, 0xd8a07a, 0x8a6a4a};
    case Look::skeleton: return {0xe8e0cc, 0x6a6458, 0xe8e0cc, 0xe8e0cc, 0xe8e0cc, 0xb8b0a0, 0xe8e0cc, 0x4a4450};
    }
    return {};
}

Paint paint_of(const std::uint32_t rgb, const bool metal) { return metal ? Paint::metal(rgb, 0.4f) : Paint::of(rgb); }

// How finely round solids are cut. Heroes' kit pieces keep the fine cut; skeleton monsters come in
// crowds, and software GL pays per triangle in each pass, so theirs is lean and their tubes open
// (every tube end sits inside a joint ball, a box or the skull).
struct Facets {
    int head_rings, head_segments;
    int rings, segments;
    int sides;
    bool caps;
};
// Fields are head rings and segments, then rings and segments of the smaller balls, then tube
// sides and caps. Lean parts must keep each tube end buried in another solid, because an uncapped
// end would show as a hole.
constexpr Facets kFine{10, 16, 8, 12, 10, true};
constexpr Facets kLean{6, 10, 4, 6, 6, false};
// The identity turn, written out in calls that set ring and segment counts, since those arguments
// come after the turn.
const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

// Builds the trunk in rest position around the joints in KitRig. Parts between spine and chest
// blend the two bones so the waist can bend; hip and chest blocks are rigid. Skeletons return
// early with bones instead of cloth, and that branch uses kLean directly, so the function takes no
// Facets.
ShapeMesh body_piece(const KitRig& r, const Colours& c, const Look look) {
    ShapeMesh m;
    const auto& at = r.at;
    const Paint torso = paint_of(c.torso, c.metal);
    if (look == Look::skeleton) {
        const Paint bone = Paint::of(c.torso, 0.6f);
        m.tube(at[kKHips], at[kKHead], 0.07f, 0.07f, bone, Weights::blend(kKSpine, kKChest, at[kKSpine], at[kKChest]),
               kLean.sides, kLean.caps);
        // Four ribs rise from y = 1.21 to 1.51 in steps of 0.1 and narrow from 0.5 to 0.38 wide.
        // They share the spine tube's blend, so they bend along with it.
        for (int i = 0; i < 4; ++i) {
            const float y = at[kKSpine].y + 0.06f + 0.1f * static_cast<float>(i);
            m.box({0.0f, y, 0.02f}, {0.5f - 0.04f * static_cast<float>(i), 0.05f, 0.34f}, bone,
                  Weights::blend(kKSpine, kKChest, at[kKSpine], at[kKChest]));
        }
        m.box(at[kKHips] + glm::vec3(0, -0.02f, 0), {0.5f, 0.16f, 0.26f}, bone, Weights::rigid(kKHips));
        m.box(at[kKChest] + glm::vec3(0, 0.13f, 0), {0.78f, 0.08f, 0.2f}, bone, Weights::rigid(kKChest));
        return m;
    }
    // Box sizes are full extents about the centre. This one spans y 0.78 to 1.08 and the torso box
    // 0.99 to 1.55, so the two overlap and no gap opens when the waist bends.
    m.box(at[kKHips] + glm::vec3(0, -0.02f, 0), {0.66f, 0.3f, 0.44f}, paint_of(c.legs, false), Weights::rigid(kKHips));
    m.box({0.0f, at[kKSpine].y + 0.12f, 0.0f}, {0.72f, 0.56f, 0.46f}, torso,
          Weights::blend(kKSpine, kKChest, at[kKSpine], at[kKChest]));
    m.box({0.0f, at[kKChest].y + 0.08f, 0.0f}, {0.8f, 0.22f, 0.48f}, torso, Weights::rigid(kKChest));
    // The trim panel's front lies at z = 0.245, just ahead of the torso's 0.23 and the chest
    // block's 0.24, so it shows without flickering against them. It uses the torso's weights to
    // keep to that surface as it bends.
    m.box({0.0f, at[kKSpine].y + 0.1f, 0.235f}, {0.4f, 0.5f, 0.02f}, Paint::of(c.trim),
          Weights::blend(kKSpine, kKChest, at[kKSpine], at[kKChest]));
    // The belt spans y 1.05 to 1.13 and is slightly wider and deeper than the torso, which hides
    // the upper edge of the hip box at 1.08.
    m.box(at[kKHips] + glm::vec3(0, 0.14f, 0), {0.74f, 0.08f, 0.5f}, Paint::of(0x3a2614), Weights::rigid(kKHips));
    // The skirt flares from radius 0.4 to 0.55 and follows the hips alone, so the legs move inside
    // it without bending it.
    if (c.robe)
        m.tube(at[kKHips] + glm::vec3(0, 0.1f, 0), at[kKHips] - glm::vec3(0, 0.62f, 0), 0.4f, 0.55f, torso,
               Weights::rigid(kKHips), 14);
    // The strap is 0.5 deep against the chest block's 0.48, so it shows on both front and back.
    if (look == Look::barbarian)
        m.box({0.0f, at[kKChest].y + 0.02f, 0.0f}, {0.2f, 0.7f, 0.5f}, Paint::of(c.trim), Weights::rigid(kKChest),
              rot_z(35.0f));
    return m;
}

// Builds either arm from one description. The side is +1 for left and -1 for right; it picks the
// first bone and mirrors the blend points, while joint positions already carry their own sign.
ShapeMesh arm_piece(const KitRig& r, const Colours& c, const float side, const Look look, const Facets& f) {
    ShapeMesh m;
    const auto& at = r.at;
    const int up = side > 0 ? kUpperArmL : kUpperArmR;
    const glm::vec3 sh = at[up], el = at[up + 1], wr = at[up + 2], ha = at[up + 3];
    const float thin = look == Look::skeleton ? 0.45f : 1.0f;
    const Paint sleeve = paint_of(c.arms, c.metal);
    // The ball covers the inner end of the sleeve tube, which starts at the shoulder joint.
    m.ellipsoid(sh, glm::vec3(0.19f * thin), sleeve, Weights::rigid(up), kNoTurn, f.rings, f.segments);
    // Influence passes from upper to lower arm over 0.06 on each side of the elbow: 0.64 to 0.76
    // on the left, whose elbow is at 0.70. Without the side factor, the right arm's range would
    // run towards the body.
    m.tube(sh, el, 0.14f * thin, 0.12f * thin, sleeve,
           Weights::blend(up, up + 1, el - glm::vec3(side * 0.06f, 0, 0), el + glm::vec3(side * 0.06f, 0, 0)), f.sides,
           f.caps);
    m.tube(el, wr, 0.12f * thin, 0.1f * thin, sleeve,
           Weights::blend(up + 1, up + 2, wr - glm::vec3(side * 0.05f, 0, 0), wr), f.sides, f.caps);
    // The hand keeps its full size on a skeleton too. It reaches from x = 0.92 to 1.18 on the
    // left, so it covers the forearm's end at the wrist, 0.98.
    m.ellipsoid(ha, {0.13f, 0.12f, 0.13f}, paint_of(c.hands, false), Weights::rigid(up + 3), kNoTurn, f.rings,
                f.segments);
    return m;
}

// Works like arm_piece, but legs run down y on both sides, so the side only selects the bones and
// the blend points need no mirroring.
ShapeMesh leg_piece(const KitRig& r, const Colours& c, const float side, const Look look, const Facets& f) {
    ShapeMesh m;
    const auto& at = r.at;
    const int up = side > 0 ? kUpperLegL : kUpperLegR;
    const glm::vec3 hp = at[up], kn = at[up + 1], an = at[up + 2], to = at[up + 3];
    const float thin = look == Look::skeleton ? 0.45f : 1.0f;
    const Paint cloth = paint_of(c.legs, c.metal);
    // The thigh starts 0.06 above its joint, at y = 0.93, inside the hip box of either body style.
    // The knee is at 0.47 and the blend runs from 0.53 down to 0.41.
    m.tube(hp + glm::vec3(0, 0.06f, 0), kn, 0.17f * thin, 0.14f * thin, cloth,
           Weights::blend(up, up + 1, kn + glm::vec3(0, 0.06f, 0), kn - glm::vec3(0, 0.06f, 0)), f.sides, f.caps);
    // The shin stops 0.05 above the ankle, at y = 0.17, which is just inside the boot's top at
    // 0.18. Lowering the boot or raising this end would expose an open tube on lean bodies.
    m.tube(kn, an + glm::vec3(0, 0.05f, 0), 0.14f * thin, 0.12f * thin, cloth,
           Weights::blend(up + 1, up + 2, an + glm::vec3(0, 0.1f, 0), an), f.sides, f.caps);
    const Paint boot = paint_of(c.boots, c.metal);
    // Boot and toe cap have different heights and centres but both reach down to y = -0.02: 0.08 -
    // 0.1 and 0.04 - 0.06. Change them together to keep the sole level.
    m.box({an.x, an.y - 0.04f, an.z + 0.04f}, {0.26f, 0.2f, 0.34f}, boot, Weights::rigid(up + 2));
    m.box({to.x, to.y + 0.0f, to.z}, {0.24f, 0.12f, 0.16f}, boot, Weights::rigid(up + 3));
    return m;
}

// Everything here is rigid to the head joint and placed relative to the skull's centre. The hood
// is added over the complete face and hair, so a hooded head still needs the look's own parts.
ShapeMesh head_piece(const KitRig& r, const Colours& c, const Look look, const bool hooded, const Facets& f) {
    ShapeMesh m;
    // The centre is 0.5 above the joint and the skull's vertical radius is 0.5, so the skull rests
    // on the joint. Hats rely on the same placement in the joint's space.
    const glm::vec3 hc = r.at[kKHead] + glm::vec3(0.0f, 0.5f, 0.02f);
    const Weights w = Weights::rigid(kKHead);
    const Paint skin = Paint::of(c.skin, 0.7f);
    m.ellipsoid(hc, {0.55f, 0.5f, 0.5f}, skin, w, kNoTurn, f.head_rings, f.head_segments);
    const Paint eye = Paint::of(0x1c1c1c, 0.4f);
    for (const float s : {1.0f, -1.0f}) {
        if (look == Look::skeleton) {
            // Large dark sockets, cut with the caller's facets to stay lean. Their centres lie
            // inside the skull and only the front part stands out of it.
            m.ellipsoid(hc + glm::vec3(s * 0.2f, 0.02f, 0.42f), {0.13f, 0.14f, 0.1f}, eye, w, kNoTurn, f.rings, f.segments);
        } else {
            m.ellipsoid(hc + glm::vec3(s * 0.2f, 0.02f, 0.46f), {0.07f, 0.1f, 0.05f}, eye, w);
            // Ears are centred at 0.53, just inside the skull's side at 0.55, and reach out to
            // 0.60.
            m.ellipsoid(hc + glm::vec3(s * 0.53f, -0.02f, 0.0f), {0.07f, 0.14f, 0.1f}, skin, w);
        }
    }
    if (look == Look::skeleton) {
        // The nose narrows from 0.06 to a point as it goes up, so the far end needs no cap; the
        // wide end is closed only when the facets ask for it.
        m.tube(hc + glm::vec3(0, -0.2f, 0.46f), hc + glm::vec3(0, -0.08f, 0.49f), 0.06f, 0.0f, eye, w, 5, f.caps);
        // Five teeth, 0.05 wide at a spacing of 0.07, leave gaps of 0.02 and centre on the face.
        for (int i = -2; i <= 2; ++i)
            m.box(hc + glm::vec3(0.07f * static_cast<float>(i), -0.34f, 0.42f), {0.05f, 0.08f, 0.05f},
                  Paint::of(0xf4eee0, 0.5f), w);
    } else {
        m.box(hc + glm::vec3(0, -0.22f, 0.47f), {0.16f, 0.04f, 0.04f}, Paint::of(0x7a3a2a), w);
    }
    // Hair is a shell larger than the skull but shifted up and back. Its front reaches z = 0.44
    // from the centre, behind the skull's 0.5, so the face stays uncovered; the shell used for
    // rogue and mage ends at the same depth.
    if (look == Look::barbarian) m.ellipsoid(hc + glm::vec3(0, 0.18f, -0.08f), {0.58f, 0.42f, 0.52f}, Paint::of(0xa8481c), w);
    if (look == Look::rogue || look == Look::mage)
        m.ellipsoid(hc + glm::vec3(0, 0.22f, -0.06f), {0.57f, 0.36f, 0.5f}, Paint::of(look == Look::mage ? 0xd8d0c0 : 0x4a2e1a), w);
    // The hood uses the same trick: its front reaches 0.48, so the middle of the face still comes
    // through. Its top, at 0.70, clears the rogue's hair at 0.58. The tapering tube forms the tail
    // behind.
    if (hooded) {
        const Paint hood = Paint::of(0x2f4a30, 0.95f);
        m.ellipsoid(hc + glm::vec3(0, 0.08f, -0.1f), {0.64f, 0.62f, 0.58f}, hood, w);
        m.tube(hc + glm::vec3(0, 0.5f, -0.3f), hc + glm::vec3(0, 0.3f, -0.85f), 0.2f, 0.0f, hood, w, 8);
    }
    return m;
}

// A skeleton's outline for the sun's shadow map: boxes and open four-sided tubes on the same bones,
// about a sixth of its triangles.
ShapeMesh skeleton_shadow(const KitRig& r) {
    // Each part follows the same bones as the visible one it stands for, so the shadow moves with
    // the body. Sizes are copied by hand from the skeleton's pieces and must be changed along with
    // them.
    const auto& at = r.at;
    const Paint flat = Paint::of(0x000000);
    constexpr int kShadowSides = 4;
    ShapeMesh m;
    m.box(at[kKHips] + glm::vec3(0, -0.02f, 0), {0.5f, 0.16f, 0.26f}, flat, Weights::rigid(kKHips));
    // One box stands in for the spine tube and all four ribs.
    m.box({0.0f, at[kKSpine].y + 0.16f, 0.02f}, {0.48f, 0.36f, 0.34f}, flat,
          Weights::blend(kKSpine, kKChest, at[kKSpine], at[kKChest]));
    m.box(at[kKChest] + glm::vec3(0, 0.13f, 0), {0.78f, 0.08f, 0.2f}, flat, Weights::rigid(kKChest));
    // The skull's bounding box: its radii 0.55, 0.5 and 0.5 doubled, about the same centre as in
    // head_piece.
    m.box(r.at[kKHead] + glm::vec3(0.0f, 0.5f, 0.02f), {1.1f, 1.0f, 1.0f}, flat, Weights::rigid(kKHead));
    for (const float side : {1.0f, -1.0f}) {
        const int arm = side > 0 ? kUpperArmL : kUpperArmR;
        const glm::vec3 sh = at[arm], el = at[arm + 1], ha = at[arm + 3];
        // Radii are the sleeve's after thinning: 0.14 and 0.12 times 0.45 give 0.063 and 0.054.
        m.tube(sh, el, 0.063f, 0.054f, flat, Weights::blend(arm, arm + 1, el - glm::vec3(side * 0.06f, 0, 0), el),
               kShadowSides, false);
        // The forearm runs on to the hand joint and widens to 0.1, which replaces the separate
        // hand ball. The blend still ends at the wrist.
        m.tube(el, ha, 0.054f, 0.1f, flat, Weights::blend(arm + 1, arm + 2, at[arm + 2] - glm::vec3(side * 0.05f, 0, 0),
                                                         at[arm + 2]),
               kShadowSides, false);
        const int leg = side > 0 ? kUpperLegL : kUpperLegR;
        const glm::vec3 hp = at[leg], kn = at[leg + 1], an = at[leg + 2], to = at[leg + 3];
        m.tube(hp + glm::vec3(0, 0.06f, 0), kn, 0.077f, 0.063f, flat,
               Weights::blend(leg, leg + 1, kn + glm::vec3(0, 0.06f, 0), kn - glm::vec3(0, 0.06f, 0)), kShadowSides, false);
        m.tube(kn, an + glm::vec3(0, 0.05f, 0), 0.063f, 0.054f, flat,
               Weights::blend(leg + 1, leg + 2, an + glm::vec3(0, 0.1f, 0), an), kShadowSides, false);
        // One box covers boot and toe cap: centred at z = 0.1 and 0.5 deep, it spans -0.15 to
        // 0.35. It is rigid to the foot, so bending toes do not change the shadow.
        m.box({an.x, an.y - 0.04f, (an.z + to.z) * 0.5f}, {0.26f, 0.2f, to.z - an.z + 0.3f}, flat, Weights::rigid(leg + 2));
    }
    return m;
}

// The cape hangs from the chest joint as a prop, in the chest's own space.
ShapeMesh cape_piece(const KitRig& r, const Colours& c) {
    ShapeMesh m;
    const auto& at = r.at;
    const glm::vec3 top = glm::vec3(0, 0.15f, -0.27f);
    // Subtracting the rest positions expresses the hips in the chest's space, (0, -0.4, 0). That
    // is enough because neither joint has a rest rotation.
    const glm::vec3 bottom = at[kKHips] - at[kKChest] + glm::vec3(0, -0.55f, -0.42f);
    m.box((top + bottom) * 0.5f, {0.8f, glm::length(top - bottom), 0.05f}, Paint::of(c.cape, 0.95f), Weights::none(),
          rot_x(-8.0f));
    return m;
}

// Props, each in its own space: origin at the grip, +y along the weapon, +z its front.
ShapeMesh sword(const float blade = 1.3f, const float width = 0.14f) {
    ShapeMesh m;
    // Props hang from a joint's node and are not skinned, so they carry no bone weights.
    const Weights w = Weights::none();
    m.tube({0, -0.16f, 0}, {0, 0.16f, 0}, 0.05f, 0.05f, Paint::of(0x5a3a22), w, 8);
    m.ellipsoid({0, -0.2f, 0}, glm::vec3(0.07f), Paint::metal(0xd8b040), w);
    m.box({0, 0.19f, 0}, {0.46f, 0.07f, 0.1f}, Paint::metal(0xd8b040), w);
    // The blade starts at 0.22, within the guard, and the tip starts where it ends. A blade of 1.3
    // runs to 1.52 and its tip to 1.68; the 0.5 dagger ends at 0.88.
    m.box({0, 0.22f + blade * 0.5f, 0}, {width, blade, 0.035f}, Paint::metal(0xd0d4dc, 0.25f), w);
    m.prism({0, 0.22f + blade + 0.08f, 0}, {width, 0.16f, 0.035f}, Paint::metal(0xd0d4dc, 0.25f), w);
    return m;
}

// Layers stack forward along z from the grip at the origin: wood from 0.02 to 0.10, rim to 0.12,
// stripe to 0.13, and the boss out to 0.21. Nothing lies behind 0.02, which leaves the hand side
// clear.
ShapeMesh round_shield() {
    ShapeMesh m;
    const Weights w = Weights::none();
    m.tube({0, 0, 0.02f}, {0, 0, 0.1f}, 0.58f, 0.58f, Paint::of(0x8a5a2e), w, 18);
    m.tube({0, 0, 0.1f}, {0, 0, 0.12f}, 0.6f, 0.55f, Paint::metal(0x8a8e96), w, 18);
    m.ellipsoid({0, 0, 0.13f}, {0.14f, 0.14f, 0.08f}, Paint::metal(0xd8b040), w);
    m.box({0, 0, 0.125f}, {0.12f, 1.0f, 0.01f}, Paint::of(0x2f4f9a), w);
    return m;
}

ShapeMesh great_axe() {
    ShapeMesh m;
    const Weights w = Weights::none();
    m.tube({0, -0.7f, 0}, {0, 1.3f, 0}, 0.055f, 0.05f, Paint::of(0x6a4424), w, 8);
    // A prism's point is at its +y end, as on the sword's tip. Turning it by 90 degrees towards
    // the shaft puts the point at x = 0.05 and the broad cutting edge outside at 0.55, mirrored
    // for the other side.
    for (const float s : {1.0f, -1.0f})
        m.prism({s * 0.3f, 1.05f, 0}, {0.5f, 0.5f, 0.05f}, Paint::metal(0xc0c4cc, 0.3f), w, rot_z(s * 90.0f));
    return m;
}

// The parts overlap along y so no joint shows: the shaft ends at 1.2, the collar covers 1.15 to
// 1.3, and the orb begins at 1.28.
ShapeMesh staff() {
    ShapeMesh m;
    const Weights w = Weights::none();
    m.tube({0, -1.0f, 0}, {0, 1.2f, 0}, 0.045f, 0.055f, Paint::of(0x7a5230), w, 8);
    m.tube({0, 1.15f, 0}, {0, 1.3f, 0}, 0.09f, 0.05f, Paint::metal(0xd8b040), w, 8);
    m.ellipsoid({0, 1.42f, 0}, glm::vec3(0.14f), Paint::glow(0x7fe0ff, 0x3fb0ff), w);
    return m;
}

// Follows the sword's layout with a grip that reaches down to -0.42. The blade runs from 0.24 to
// 2.14 and its tip to 2.34.
ShapeMesh great_sword() {
    ShapeMesh m;
    const Weights w = Weights::none();
    m.tube({0, -0.42f, 0}, {0, 0.16f, 0}, 0.05f, 0.05f, Paint::of(0x3a2a1e), w, 8);
    m.ellipsoid({0, -0.46f, 0}, glm::vec3(0.08f), Paint::metal(0x8a8e96), w);
    m.box({0, 0.2f, 0}, {0.62f, 0.08f, 0.12f}, Paint::metal(0x8a8e96), w);
    m.box({0, 0.24f + 0.95f, 0}, {0.2f, 1.9f, 0.04f}, Paint::metal(0xd0d4dc, 0.25f), w);
    m.prism({0, 0.24f + 1.9f + 0.1f, 0}, {0.2f, 0.2f, 0.04f}, Paint::metal(0xd0d4dc, 0.25f), w);
    return m;
}

ShapeMesh wand() {
    ShapeMesh m;
    const Weights w = Weights::none();
    m.tube({0, -0.15f, 0}, {0, 0.55f, 0}, 0.035f, 0.025f, Paint::of(0xe8e0c8), w, 6);
    m.box({0, 0.1f, 0}, {0.075f, 0.06f, 0.075f}, Paint::of(0x2a2a2a), w);
    m.ellipsoid({0, 0.62f, 0}, glm::vec3(0.07f), Paint::glow(0xb8ff9a, 0x7fe05a), w);
    return m;
}

// The stock runs along +y from the grip; the bow lies across the front end.
ShapeMesh crossbow(const bool heavy) {
    ShapeMesh m;
    const Weights w = Weights::none();
    // Positions along the stock are fractions of its length, so both sizes share one layout. The
    // stock reaches from -0.15 to 0.85 of the length, which puts the bow at 0.82 near its front
    // end.
    const float len = heavy ? 1.0f : 0.6f, span = heavy ? 1.1f : 0.7f;
    m.box({0, len * 0.35f, 0}, {0.1f, len, 0.1f}, Paint::of(0x6a4424), w);
    m.box({0, len * 0.82f, 0}, {span, 0.07f, 0.06f}, Paint::metal(0x8a8e96), w);
    // Each half of the string runs from a bow end back to the middle of the stock at 0.55, giving
    // the V of a drawn string.
    m.tube({-span * 0.5f, len * 0.8f, 0}, {0, len * 0.55f, 0}, 0.008f, 0.008f, Paint::of(0xe8e0c8), w, 3);
    m.tube({span * 0.5f, len * 0.8f, 0}, {0, len * 0.55f, 0}, 0.008f, 0.008f, Paint::of(0xe8e0c8), w, 3);
    if (heavy) m.tube({0, len * 0.3f, -0.05f}, {0, len * 0.3f, -0.2f}, 0.05f, 0.05f, Paint::metal(0x5a5e66), w, 6);
    return m;
}

// A small throwing axe.
ShapeMesh throwable() {
    ShapeMesh m;
    const Weights w = Weights::none();
    m.tube({0, -0.2f, 0}, {0, 0.4f, 0}, 0.035f, 0.03f, Paint::of(0x7a5230), w, 6);
    // The same turn as the great axe's right-hand blade: the point sits in the shaft at x = 0.01
    // and the edge faces out at 0.23.
    m.prism({0.12f, 0.32f, 0}, {0.22f, 0.22f, 0.035f}, Paint::metal(0xc0c4cc, 0.3f), w, rot_z(90.0f));
    return m;
}

// Worn props have their origin at the head joint, not at a grip. The shell is bigger than the
// skull on every axis, with its top at 1.13 against 1.0, so the skull does not poke through.
ShapeMesh knight_helmet() {
    ShapeMesh m;
    const Weights w = Weights::none();
    m.ellipsoid({0, 0.55f, 0.02f}, {0.62f, 0.58f, 0.6f}, Paint::metal(0xa8aeb8), w, glm::quat(1, 0, 0, 0), 10, 16);
    // The visor is a dark bar on the surface, not a cut opening. It is centred at y = 0.52, level
    // with the eyes behind it.
    m.box({0, 0.52f, 0.58f}, {0.6f, 0.08f, 0.08f}, Paint::of(0x1c1c1c), w);
    m.box({0, 1.12f, -0.05f}, {0.08f, 0.22f, 0.7f}, Paint::of(0xb83a2a), w);
    return m;
}

ShapeMesh mage_hat() {
    ShapeMesh m;
    const Weights w = Weights::none();
    // The brim lies at y 0.8 to 0.86, below the skull's top at 1.0, so the crown of the head sits
    // up inside the cone.
    m.tube({0, 0.8f, 0}, {0, 0.86f, 0}, 0.85f, 0.85f, Paint::of(0x4a2e78), w, 18);
    m.tube({0, 0.86f, 0}, {0.08f, 1.9f, -0.15f}, 0.5f, 0.0f, Paint::of(0x4a2e78), w, 14);
    // The band tapers less than the cone, 0.47 against about 0.44 at its upper edge, so it stays
    // visible around it.
    m.tube({0, 0.86f, 0}, {0, 0.98f, 0}, 0.5f, 0.47f, Paint::of(0xd8b040), w, 14);
    return m;
}

struct Prop {
    std::string name;
    // The KitBoneId whose node carries the prop; the prop's mesh must be modelled in that joint's
    // space.
    int slot;
    ShapeMesh shape;
};

// Describes one output model. The key becomes the file name and index entry in main, so it must be
// unique, while the prefix only names nodes inside the model and may repeat, as the two rogues do.
struct Kit {
    std::string key;
    std::string prefix;
    Look look;
    std::vector<Prop> props;
    bool clips = false;
    bool only_hood = false;  // the hooded head model holds nothing else
};

// Assembles one model: joint nodes first, then the skin over them, then the body in one of three
// forms, then props and clips. Later steps refer to nodes by the numbers returned earlier, so the
// order cannot be swapped.
std::vector<std::uint8_t> kit_glb(const Kit& kit) {
    const KitRig rig = kit_rig();
    const Colours c = colours_of(kit.look);
    GltfBuilder b;
    const int armature = b.add_node("Armature");
    std::array<int, kKitBoneCount> nodes{};
    for (int i = 0; i < kKitBoneCount; ++i) {
        const KitBone& bone = kit_bones()[static_cast<size_t>(i)];
        // A parent's node must already exist here, which the bone order ensures; the root goes
        // under the armature. The slot turns enter at this point and so act on the props, not on
        // the body.
        nodes[static_cast<size_t>(i)] = b.add_node(bone.name, bone.parent < 0 ? armature : nodes[static_cast<size_t>(bone.parent)],
                                                  bone.offset, slot_rest(i));
    }
    // Joints are listed in KitBoneId order, so the bone numbers stored in the pieces' weights
    // match the skin's joints.
    const int skin = b.add_skin("Rig", std::vector<int>(nodes.begin(), nodes.end()));
    const auto piece = [&](const std::string& name, const ShapeMesh& m) {
        const int node = b.add_node(name, armature);
        b.set_mesh(node, b.add_mesh(name, m, MeshPaint::materials, true));
        b.set_skin(node, skin);
    };
    // This file holds just the hooded head, yet keeps the full joint tree and skin, so its weights
    // use the same joint numbers as the other kits.
    if (kit.only_hood) {
        piece(kit.prefix + "_Head_Hooded", head_piece(rig, c, kit.look, true, kFine));
    } else if (kit.look == Look::skeleton) {
        // Nothing dresses a monster: the whole skeleton is one lean vertex-coloured mesh, one draw,
        // and casts through a coarse stand-in.
        ShapeMesh whole = body_piece(rig, c, kit.look);
        for (const float side : {1.0f, -1.0f}) {
            whole.append(arm_piece(rig, c, side, kit.look, kLean));
            whole.append(leg_piece(rig, c, side, kit.look, kLean));
        }
        whole.append(head_piece(rig, c, kit.look, false, kLean));
        const int node = b.add_node(kit.prefix, armature);
        const int mesh = b.add_mesh(kit.prefix, whole, MeshPaint::vertex_colours, true);
        b.set_shadow_mesh(mesh, b.add_mesh(kit.prefix + "_Shadow", skeleton_shadow(rig), MeshPaint::vertex_colours, true));
        b.set_mesh(node, mesh);
        b.set_skin(node, skin);
    } else {
        piece(kit.prefix + "_Body", body_piece(rig, c, kit.look));
        piece(kit.prefix + "_ArmLeft", arm_piece(rig, c, 1.0f, kit.look, kFine));
        piece(kit.prefix + "_ArmRight", arm_piece(rig, c, -1.0f, kit.look, kFine));
        piece(kit.prefix + "_LegLeft", leg_piece(rig, c, 1.0f, kit.look, kFine));
        piece(kit.prefix + "_LegRight", leg_piece(rig, c, -1.0f, kit.look, kFine));
        piece(kit.prefix + "_Head", head_piece(rig, c, kit.look, false, kFine));
        // The cape is a child of the chest joint and has no skin, so it swings rigidly with the
        // chest.
        const int cape = b.add_node(kit.prefix + "_Cape", nodes[kKChest]);
        b.set_mesh(cape, b.add_mesh(kit.prefix + "_Cape", cape_piece(rig, c), MeshPaint::vertex_colours, false));
    }
    // All props are attached at once, even when several share a slot, as the rogue's four do in
    // the right hand. Choosing which to show is left to the user of the model.
    for (const Prop& prop : kit.props) {
        const int node = b.add_node(prop.name, nodes[static_cast<size_t>(prop.slot)]);
        b.set_mesh(node, b.add_mesh(prop.name, prop.shape, MeshPaint::vertex_colours, false));
    }
    if (kit.clips) {
        std::array<int, kHumanBoneCount> mapped;
        // Human bones without a kit counterpart keep -1: the middle spine bone, the neck, both
        // shoulders and both middle fingers.
        mapped.fill(-1);
        for (int i = 0; i < kKitBoneCount; ++i) {
            const int human = kit_bones()[static_cast<size_t>(i)].human;
            if (human >= 0) mapped[static_cast<size_t>(human)] = nodes[static_cast<size_t>(i)];
        }
        // Clip hip offsets are made for a 0.98 hip height and the kit's hips are at 0.95, so the
        // factor is about 0.97; a dip of 0.10 corresponds to about 0.097 here.
        const float hips_scale = kit_bones()[kKHips].offset.y / humanoid_rig(BodyProportions{}).offset[kHips].y;
        for (const MotionClip& clip : humanoid_clips())
            add_motion_clip(b, clip, mapped, kit_bones()[kKHips].offset, hips_scale);
    }
    return b.glb();
}

}  // namespace

std::vector<ModelFile> kit_models() {
    // Trailing fields fall back to their defaults, so only the knight asks for clips. The hooded
    // rogue has to spell out false for clips in order to reach only_hood.
    const std::vector<Kit> kits = {
        {"kk_knight", "Knight", Look::knight,
         {{"Guard_Sword", kSlotR, sword()}, {"Oak_Shield", kSlotL, round_shield()},
          {"Shishak_Helm", kKHead, knight_helmet()}},
         true},
        {"kk_rogue", "Rogue", Look::rogue,
         {{"Twin_Dagger", kSlotR, sword(0.5f, 0.1f)}, {"Hand_Crossbow", kSlotR, crossbow(false)},
          {"2H_Crossbow", kSlotR, crossbow(true)}, {"Throwable", kSlotR, throwable()}}},
        {"kk_mage", "Mage", Look::mage,
         {{"Oak_Staff", kSlotR, staff()}, {"Birch_Wand", kSlotR, wand()}, {"Volkhv_Hat", kKHead, mage_hat()}}},
        {"kk_barbarian", "Barbarian", Look::barbarian, {{"2H_Axe", kSlotR, great_axe()}, {"2H_Sword", kSlotR, great_sword()}}},
        {"kk_rogue_hood", "Rogue", Look::rogue, {}, false, true},
        {"kk_skel_minion", "Skeleton_Minion", Look::skeleton, {}},
        {"kk_skel_warrior", "Skeleton_Warrior", Look::skeleton,
         {{"Skeleton_Blade", kSlotR, sword()}, {"Skeleton_Shield", kSlotL, round_shield()}}},
        {"kk_skel_rogue", "Skeleton_Rogue", Look::skeleton, {{"Skeleton_Dagger", kSlotR, sword(0.5f, 0.1f)}}},
        {"kk_skel_mage", "Skeleton_Mage", Look::skeleton, {{"Skeleton_Staff", kSlotR, staff()}}},
    };
    std::vector<ModelFile> out;
    // Models come out in table order, one per kit.
    for (const Kit& kit : kits) out.push_back({kit.key, kit_glb(kit)});
    return out;
}

}  // namespace olg::modelgen
