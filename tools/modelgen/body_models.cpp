// The game's own hero bodies: one skinned mesh on the humanoid rig per race and sex, with the race's
// build, colours and features (ears, snout, tusks, beard, tail) so each is told apart at a glance.
#include "tools/modelgen/models.h"

#include <cmath>

#include "tools/modelgen/gltf_builder.h"
#include "tools/modelgen/humanoid_gltf.h"
#include "tools/modelgen/humanoid_motion.h"

namespace olg::modelgen {

namespace {

// Picks the ear shape in add_head: a flat ellipsoid at the side, a cone pointing outwards, a cone
// on top with a dark tip, or a darker disc on top.
enum class Ears { human, pointy_side, pointy_top, round_top };

// One row of the race table. races() fills it by position, so a field added or moved in the middle
// shifts the values of the rows after it; add new fields at the end.
struct Race {
    std::string id;
    BodyProportions build;
    // Colours are 0xRRGGBB. The shirt is picked by sex in body_glb, and the female one also
    // colours the skirt.
    std::uint32_t skin, shirt_m, shirt_f, trousers;
    Ears ears = Ears::human;
    bool snout = false;
    bool tusks = false;
    bool beard = false;
    bool tail = false;
    bool mask = false;          // a dark band over the eyes
    bool striped_tail = false;
    // Because 0 is the marker for "none", a pure black muzzle cannot be asked for.
    std::uint32_t muzzle = 0;   // snout colour; 0 takes the skin's
};

// Built on the first call and shared afterwards, so the references handed out stay valid. The id
// goes into the model's file name, so changing one renames both of that race's bodies. The flags
// after the ears read snout, tusks, beard, tail, mask, striped tail: the fox's true, false, false,
// true gives it a snout and a tail.
const std::vector<Race>& races() {
    static const std::vector<Race> list = {
        {"human", {}, 0xe0b08a, 0x3f6ea8, 0xa8443f, 0x5a4632},
        {"tusk", {1.02f, 1.05f, 1.18f, 1.1f, 1.05f, 1.22f, 1.0f}, 0x7fa05a, 0x6a4a2a, 0x7a5a3a, 0x4a3a2a,
         Ears::pointy_side, false, true},
        {"stub", {0.72f, 0.92f, 1.12f, 1.1f, 0.9f, 1.28f, 1.08f}, 0xe8b898, 0x8a2a2a, 0x2a6a4a, 0x4a3a5a,
         Ears::human, false, false, true},
        {"fox", {1.0f, 0.98f, 0.95f, 1.0f, 1.0f, 0.92f, 1.0f}, 0xd8742c, 0x4a6a3a, 0x3a5a7a, 0x5a4632,
         Ears::pointy_top, true, false, false, true, false, false, 0xf0e6d8},
        {"cat", {0.98f, 0.98f, 0.92f, 1.0f, 1.0f, 0.9f, 1.0f}, 0x9a8a78, 0x6a4a8a, 0x8a4a6a, 0x4a4a4a,
         Ears::pointy_top, true, false, false, true, false, false, 0xd8ccc0},
        {"coon", {0.94f, 0.96f, 1.0f, 1.05f, 0.95f, 1.08f, 1.02f}, 0x8a8a8a, 0x8a6a3a, 0x3a7a7a, 0x4a4036,
         Ears::round_top, true, false, false, true, true, true, 0xd0d0d0},
    };
    return list;
}

constexpr std::uint32_t kBoots = 0x3a2a1e;
constexpr std::uint32_t kBelt = 0x2a1e14;
constexpr std::uint32_t kEye = 0x1c1c1c;
constexpr std::uint32_t kBeard = 0x8a4a20;

// Few facets: software GL pays per triangle, twice (colour and shadow), for every hero on screen.
constexpr int kSides = 6;                 // limbs, neck, ears, tusks, tail
// The head gets the finest mesh of the body, as its outline is the roundest large shape.
constexpr int kHeadRings = 6, kHeadSegments = 10;
constexpr int kRoundRings = 4, kRoundSegments = 6;  // shoulders, ears, snout, beard
constexpr int kSmallRings = 3, kSmallSegments = 5;  // human ears
constexpr int kDotRings = 2, kDotSegments = 4;      // eyes and nose tips
// glm's quaternion constructor takes w first, so this is the identity.
const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

// Scales each colour channel by itself and drops the fraction: 0x8a8a8a at 0.6 gives 138 * 0.6 =
// 82.8, cut to 82, so 0x525252. k has to stay within 0 to 1, since a channel pushed past 255 would
// spill into the next one's bits.
std::uint32_t darker(const std::uint32_t rgb, const float k) {
    const auto ch = [&](const int shift) {
        return static_cast<std::uint32_t>(static_cast<float>((rgb >> shift) & 0xffu) * k) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

// Builds the head from parts that all hang rigidly on the head bone, so nothing on the face
// stretches when the neck bends. Offsets and sizes are multiples of r, which keeps the features in
// place for any head_scale. Ellipsoids take radii, boxes full sizes.
void add_head(ShapeMesh& m, const HumanRig& rig, const Race& race, const float head_scale) {
    const glm::vec3 hb = rig.global(kHead);
    const float r = 0.11f * head_scale;
    // The centre sits r above the joint while the half-height is 1.08 r, so the skull reaches 0.08
    // r below the joint and covers the top of the neck.
    const glm::vec3 hc = hb + glm::vec3(0.0f, r, 0.01f);
    const Weights w = Weights::rigid(kHead);
    const Paint skin = Paint::of(race.skin, 0.7f);
    const Paint dark = Paint::of(kEye, 0.4f);
    m.ellipsoid(hc, {r * 0.92f, r * 1.08f, r}, skin, w, kNoTurn, kHeadRings, kHeadSegments);
    // s mirrors each part across x; +1 is the left side, as with the limbs in body_glb.
    for (const float s : {1.0f, -1.0f}) {
        // The skull's surface here is about 0.91 r forward. An eye centred at 0.86 r with radius
        // 0.13 r sinks in but still shows, out to 0.99 r.
        m.ellipsoid(hc + glm::vec3(s * 0.36f * r, 0.12f * r, 0.86f * r), glm::vec3(0.13f * r), dark, w, kNoTurn,
                    kDotRings, kDotSegments);
        switch (race.ears) {
        case Ears::human:
            m.ellipsoid(hc + glm::vec3(s * 0.92f * r, 0.0f, 0.0f), {0.12f * r, 0.25f * r, 0.18f * r}, skin, w, kNoTurn,
                        kSmallRings, kSmallSegments);
            break;
        case Ears::pointy_side:
            m.tube(hc + glm::vec3(s * 0.85f * r, 0.05f * r, 0.0f), hc + glm::vec3(s * 1.5f * r, 0.35f * r, -0.1f * r),
                   0.2f * r, 0.0f, skin, w, kSides, false);
            break;
        case Ears::pointy_top:
            m.tube(hc + glm::vec3(s * 0.5f * r, 0.7f * r, 0.0f), hc + glm::vec3(s * 0.66f * r, 1.5f * r, -0.05f * r),
                   0.28f * r, 0.0f, skin, w, kSides, false);
            // The dark tip must be wider than the ear around it to be seen. At height 1.3 r the
            // ear has narrowed to a quarter of 0.28 r, which is 0.07 r, and the tip starts at 0.08
            // r; it also ends slightly higher, at 1.52 r against 1.5 r.
            m.tube(hc + glm::vec3(s * 0.62f * r, 1.3f * r, -0.04f * r),
                   hc + glm::vec3(s * 0.66f * r, 1.52f * r, -0.05f * r), 0.08f * r, 0.0f, dark, w, kSides, false);
            break;
        case Ears::round_top:
            m.ellipsoid(hc + glm::vec3(s * 0.55f * r, 0.85f * r, -0.05f * r), {0.25f * r, 0.25f * r, 0.1f * r},
                        Paint::of(darker(race.skin, 0.6f)), w, kNoTurn, kRoundRings, kRoundSegments);
            break;
        }
    }
    if (race.snout) {
        const Paint muzzle = Paint::of(race.muzzle ? race.muzzle : race.skin, 0.7f);
        m.ellipsoid(hc + glm::vec3(0.0f, -0.28f * r, 0.82f * r), {0.36f * r, 0.28f * r, 0.45f * r}, muzzle, w, kNoTurn,
                    kRoundRings, kRoundSegments);
        // The snout ends at 0.82 r + 0.45 r = 1.27 r, so a nose centred at 1.26 r sits half out of
        // its end.
        m.ellipsoid(hc + glm::vec3(0.0f, -0.14f * r, 1.26f * r), glm::vec3(0.1f * r), dark, w, kNoTurn, kDotRings,
                    kDotSegments);
    } else {
        // Without a snout the face gets a nose block, a shade darker than the skin so that it
        // stands out, and a flat dark mouth.
        m.box(hc + glm::vec3(0.0f, -0.1f * r, 0.98f * r), {0.2f * r, 0.28f * r, 0.22f * r},
              Paint::of(darker(race.skin, 0.9f)), w);
        m.box(hc + glm::vec3(0.0f, -0.48f * r, 0.9f * r), {0.36f * r, 0.06f * r, 0.1f * r}, dark, w);
    }
    // The band's front is at 0.95 r, behind the eyes' 0.99 r, so the eyes still stand out in
    // relief although they share its paint.
    if (race.mask) m.box(hc + glm::vec3(0.0f, 0.12f * r, 0.8f * r), {1.5f * r, 0.28f * r, 0.3f * r}, dark, w);
    if (race.tusks) {
        for (const float s : {1.0f, -1.0f})
            m.tube(hc + glm::vec3(s * 0.3f * r, -0.58f * r, 0.82f * r), hc + glm::vec3(s * 0.36f * r, -0.2f * r, 0.98f * r),
                   0.08f * r, 0.0f, Paint::of(0xf2ecd8, 0.5f), w, kSides, false);
    }
}

// The body's outline for the sun's shadow map: trunk, head and limbs as a few boxes and open
// four-sided tubes on the same bones, about a sixth of the body's triangles.
ShapeMesh shadow_caster(const HumanRig& rig, const BodyProportions& build, const bool female, const bool tail) {
    // Positions are those of the rest pose, the same ones body_glb uses, so the outline lies over
    // the visible body and follows it in every clip.
    const auto at = [&](const int bone) { return rig.global(bone); };
    const float g = build.girth;
    const Paint flat = Paint::of(0x000000);
    constexpr int kShadowSides = 4;
    ShapeMesh m;
    const glm::vec3 hips = at(kHips);
    m.box(hips, {0.3f * build.hips * g, 0.2f, 0.19f * g}, flat, Weights::rigid(kHips));
    // One box replaces the belly and chest of the full body, blended over the lower spine so that
    // a bow still shows in the shadow.
    m.box((at(kSpine) + at(kNeck)) * 0.5f, {0.34f * build.shoulders * g, at(kNeck).y - at(kSpine).y + 0.04f, 0.2f * g},
          flat, Weights::blend(kSpine, kSpine2, at(kSpine), at(kSpine2)));
    // This radius and the 0.01 offset repeat add_head's numbers, and the box is twice the skull's
    // radii (0.92, 1.08, 1). Change them together, or the shadow no longer fits the head.
    const float r = 0.11f * build.head;
    m.box(at(kHead) + glm::vec3(0.0f, r, 0.01f), {r * 1.84f, r * 2.16f, r * 2.0f}, flat, Weights::rigid(kHead));
    for (const float s : {1.0f, -1.0f}) {
        const int arm = s > 0 ? kLeftArm : kRightArm;
        const glm::vec3 sh = at(arm), el = at(arm + 1), wr = at(arm + 2), fi = at(arm + 3);
        m.tube(sh, el, 0.058f * g, 0.05f * g, flat, Weights::blend(arm, arm + 1, el - glm::vec3(s * 0.04f, 0, 0), el),
               kShadowSides, false);
        // Runs past the wrist to the finger joint, so this tube stands in for the hand as well.
        m.tube(el, fi, 0.047f * g, 0.035f, flat, Weights::blend(arm + 1, arm + 2, wr - glm::vec3(s * 0.03f, 0, 0), wr),
               kShadowSides, false);
        const int up = s > 0 ? kLeftUpLeg : kRightUpLeg;
        const glm::vec3 hp = at(up), kn = at(up + 1), an = at(up + 2), to = at(up + 3);
        m.tube(hp + glm::vec3(0, 0.04f, 0), kn, 0.085f * g, 0.062f * g, flat,
               Weights::blend(up, up + 1, kn + glm::vec3(0, 0.05f, 0), kn - glm::vec3(0, 0.05f, 0)), kShadowSides, false);
        m.tube(kn, an, 0.062f * g, 0.048f * g, flat, Weights::blend(up + 1, up + 2, an + glm::vec3(0, 0.08f, 0), an),
               kShadowSides, false);
        // Heel and toe are one box on the foot bone, so the shadow ignores the bend of the toes.
        m.box({(an.x + to.x) * 0.5f, an.y - 0.02f, (an.z + to.z) * 0.5f + 0.02f}, {0.11f * g, 0.1f, to.z - an.z + 0.14f},
              flat, Weights::rigid(up + 2));
    }
    // Same size and bone as the skirt in body_glb, with fewer sides and open ends.
    if (female)
        m.tube(hips + glm::vec3(0, 0.06f, 0), hips - glm::vec3(0, 0.36f * build.legs, 0), 0.17f * build.hips * g,
               0.25f * build.hips * g, flat, Weights::rigid(kHips), 6, false);
    if (tail) {
        const glm::vec3 base = hips + glm::vec3(0, -0.04f, -0.1f);
        // A straight line between the ends of the body's two-part tail: down 0.22 - 0.02 = 0.2 and
        // back 0.28 + 0.26 = 0.54. Moving that tail means changing these sums too.
        m.tube(base, base + glm::vec3(0, -0.2f, -0.54f), 0.06f, 0.05f, flat, Weights::rigid(kHips), kShadowSides, false);
    }
    return m;
}

// Makes one complete model file: adjusts the build for the sex, derives the rig from it, hangs
// shapes on the rest-pose joints, then writes nodes, mesh, shadow mesh and skin through
// GltfBuilder. It holds no clips; those come from the animation pack by bone name.
std::vector<std::uint8_t> body_glb(const Race& race, const bool female) {
    BodyProportions build = race.build;
    // These factors multiply the race's own build, so a broad race stays broad in both sexes. They
    // must be applied before the rig is made, as the joints and the shapes both read this build.
    if (female) {
        build.shoulders *= 0.9f;
        build.hips *= 1.12f;
        build.girth *= 0.92f;
        build.legs *= 0.98f;
        build.torso *= 0.96f;
    }
    const HumanRig rig = humanoid_rig(build);
    const auto at = [&](const int bone) { return rig.global(bone); };
    const float g = build.girth;
    const Paint skin = Paint::of(race.skin, 0.7f);
    const Paint shirt = Paint::of(female ? race.shirt_f : race.shirt_m, 0.9f);
    const Paint trousers = Paint::of(race.trousers, 0.9f);
    const Paint boots = Paint::of(kBoots, 0.6f);

    ShapeMesh m;
    // Trunk: pelvis, belly and chest, each blended into the next spine bone.
    const glm::vec3 hips = at(kHips);
    m.box(hips + glm::vec3(0, -0.02f, 0), {0.3f * build.hips * g, 0.16f, 0.19f * g}, trousers, Weights::rigid(kHips));
    // The belt is a little wider and deeper than the pelvis (0.31 against 0.3, 0.2 against 0.19),
    // so its faces do not coincide with the trousers' and flicker.
    m.box(hips + glm::vec3(0, 0.055f, 0), {0.31f * build.hips * g, 0.04f, 0.2f * g}, Paint::of(kBelt),
          Weights::rigid(kHips));
    // The extra 0.04 of height reaches 0.02 past each joint, so belly, belt and chest overlap and
    // no gap opens when the spine bends.
    m.box((at(kSpine) + at(kSpine1)) * 0.5f, {0.28f * g, at(kSpine1).y - at(kSpine).y + 0.04f, 0.18f * g}, shirt,
          Weights::blend(kSpine, kSpine1, at(kSpine), at(kSpine1)));
    const glm::vec3 chest = (at(kSpine1) + at(kNeck)) * 0.5f;
    m.box(chest, {0.36f * build.shoulders * g, at(kNeck).y - at(kSpine1).y + 0.02f, 0.21f * g}, shirt,
          Weights::blend(kSpine1, kSpine2, at(kSpine1), at(kSpine2)));
    // The tube is open, so both ends have to be hidden: it starts 0.02 inside the chest and ends
    // 0.03 above the head joint, inside the skull.
    m.tube(at(kNeck) - glm::vec3(0, 0.02f, 0), at(kHead) + glm::vec3(0, 0.03f, 0), 0.05f * g, 0.045f * g, skin,
           Weights::blend(kNeck, kHead, at(kNeck), at(kHead)), kSides, false);
    add_head(m, rig, race, build.head);
    if (race.beard && !female)
        m.ellipsoid(at(kHead) + glm::vec3(0, 0.02f, 0.08f) * build.head, glm::vec3(0.075f, 0.07f, 0.05f) * build.head,
                    Paint::of(kBeard), Weights::rigid(kHead), kNoTurn, kRoundRings, kRoundSegments);

    for (const float s : {1.0f, -1.0f}) {
        // The offsets from arm and up need each limb's bones to be consecutive in the bone enum:
        // arm - 1 is the bone before the upper arm, + 1 the elbow, + 2 the wrist, + 3 the finger.
        // Legs run hip, knee, ankle, toe in the same way.
        const int arm = s > 0 ? kLeftArm : kRightArm;
        const glm::vec3 sh = at(arm), el = at(arm + 1), wr = at(arm + 2), fi = at(arm + 3);
        // Covers the open end of the sleeve, and blends from the bone before the arm so that it
        // follows a raised arm without tearing off the chest.
        m.ellipsoid(sh, glm::vec3(0.075f * g), shirt, Weights::blend(arm - 1, arm, sh - glm::vec3(s * 0.06f, 0, 0), sh),
                    kNoTurn, kSmallRings, kRoundSegments);
        // The blend runs along the arm from 0.04 before the elbow to 0.04 past it, so the end of
        // the sleeve bends partway with the forearm. s turns the direction round for the right
        // arm.
        m.tube(sh, el, 0.058f * g, 0.05f * g, shirt,
               Weights::blend(arm, arm + 1, el - glm::vec3(s * 0.04f, 0, 0), el + glm::vec3(s * 0.04f, 0, 0)), kSides, false);
        m.tube(el, wr, 0.047f * g, 0.038f * g, skin,
               Weights::blend(arm + 1, arm + 2, wr - glm::vec3(s * 0.03f, 0, 0), wr + glm::vec3(s * 0.02f, 0, 0)), kSides, false);
        // Palm and fingers in one block: at a hero's size on screen the fingers' bend does not show.
        m.box({(wr.x + fi.x) * 0.5f + s * 0.0325f, wr.y - 0.002f, wr.z + 0.005f},
              {std::abs(fi.x - wr.x) + 0.065f, 0.032f, 0.075f}, skin, Weights::rigid(arm + 2));

        const int up = s > 0 ? kLeftUpLeg : kRightUpLeg;
        const glm::vec3 hp = at(up), kn = at(up + 1), an = at(up + 2), to = at(up + 3);
        m.tube(hp + glm::vec3(0, 0.04f, 0), kn, 0.085f * g, 0.062f * g, trousers,
               Weights::blend(up, up + 1, kn + glm::vec3(0, 0.05f, 0), kn - glm::vec3(0, 0.05f, 0)), kSides, false);
        // The shin stops 0.05 above the ankle, exactly where the boot's top is: centre -0.01 plus
        // half of 0.12.
        m.tube(kn, an + glm::vec3(0, 0.05f, 0), 0.062f * g, 0.048f * g, trousers,
               Weights::blend(up + 1, up + 2, an + glm::vec3(0, 0.08f, 0), an), kSides, false);
        m.box({an.x, an.y - 0.01f, an.z + 0.02f}, {0.11f * g, 0.12f, 0.17f}, boots, Weights::rigid(up + 2));
        // A separate box on the toe bone lets the boot's front bend as the foot rolls.
        m.box({to.x, to.y + 0.02f, to.z + 0.02f}, {0.1f * g, 0.06f, 0.1f}, boots, Weights::rigid(up + 3));
    }
    if (female) {
        // Hangs rigidly on the hips and widens from 0.17 to 0.25, leaving room for the thighs,
        // which swing inside it on their own bones.
        m.tube(hips + glm::vec3(0, 0.06f, 0), hips - glm::vec3(0, 0.36f * build.legs, 0), 0.17f * build.hips * g,
               0.25f * build.hips * g, shirt, Weights::rigid(kHips), 8);
    }
    if (race.tail) {
        // The rig has no tail bones here, so the whole tail is fixed to the hips and sways with
        // them. Neighbouring pieces share their radii (0.075, then 0.07), so the open tubes join
        // without a step.
        const glm::vec3 base = hips + glm::vec3(0, -0.04f, -0.1f);
        const glm::vec3 mid = base + glm::vec3(0, -0.22f, -0.28f);
        const glm::vec3 tip = mid + glm::vec3(0, 0.02f, -0.26f);
        const Paint fur = Paint::of(race.skin, 0.9f);
        // A striped tail is dark from its middle to the tip; the others take the muzzle's colour,
        // on the tapering tip alone.
        const Paint band = Paint::of(race.striped_tail ? 0x2a2a2a : (race.muzzle ? race.muzzle : race.skin), 0.9f);
        m.tube(base, mid, 0.05f, 0.075f, fur, Weights::rigid(kHips), kSides, false);
        m.tube(mid, mid + (tip - mid) * 0.5f, 0.075f, 0.07f, race.striped_tail ? band : fur, Weights::rigid(kHips), kSides, false);
        m.tube(mid + (tip - mid) * 0.5f, tip, 0.07f, 0.0f, band, Weights::rigid(kHips), kSides, false);
    }

    GltfBuilder b;
    const int armature = b.add_node("Armature");
    // The joints have to be in the builder before add_skin, which reads their rest transforms.
    const auto joints = add_humanoid_joints(b, armature, rig);
    const int body = b.add_node("Body", armature);
    const int mesh = b.add_mesh("Body", m, MeshPaint::vertex_colours, true);
    // No node refers to the shadow mesh; it is reached through the index stored on the body's
    // mesh, so a reader that ignores the note simply does not draw it.
    b.set_shadow_mesh(mesh, b.add_mesh("Body_Shadow", shadow_caster(rig, build, female, race.tail),
                                       MeshPaint::vertex_colours, true));
    b.set_mesh(body, mesh);
    // Vertices name their bones by enum value, and the file resolves those as positions in this
    // list, so it must keep the joints in bone order.
    b.set_skin(body, b.add_skin("Rig", std::vector<int>(joints.begin(), joints.end())));
    return b.glb();
}

}  // namespace

// Two files per race, male then female, so the six races give twelve models, such as
// "m3_body_fox_m".
std::vector<ModelFile> body_models() {
    std::vector<ModelFile> out;
    for (const Race& race : races()) {
        out.push_back({"m3_body_" + race.id + "_m", body_glb(race, false)});
        out.push_back({"m3_body_" + race.id + "_f", body_glb(race, true)});
    }
    return out;
}

}  // namespace olg::modelgen
