// Hair models for the own bodies. The unit is about one head width and the origin sits where the
// dressing code holds hair (a little above the head bone), so the head's middle is near
// (0, 0.21, 0.12) and its radius near 0.39. Hair is hung without its node transforms, so every piece
// is written in the model's own space.
#include "tools/modelgen/models.h"

#include <cmath>

#include "tools/modelgen/gltf_builder.h"

namespace olg::modelgen {

namespace {

constexpr float kPi = 3.14159265f;
// The cap sits 0.09 above and 0.06 behind the head's middle, so its front ends at z 0.46 while the
// head reaches about 0.51, which leaves the face uncovered.
constexpr glm::vec3 kCapCentre{0.0f, 0.30f, 0.06f};

// Scales the radii about a fixed centre: a grow below 1 draws the shell in on all sides, and
// pieces placed from kCapCentre stay where they are.
void cap(ShapeMesh& m, const Paint& paint, const float grow = 1.0f) {
    m.ellipsoid(kCapCentre, glm::vec3(0.39f, 0.36f, 0.40f) * grow, paint, Weights::none());
}

std::vector<std::uint8_t> hair_glb(const ShapeMesh& m) {
    GltfBuilder b;
    const int node = b.add_node("Hair");
    // The mesh is added unskinned, so the shapes need no joint weights and use Weights::none().
    b.set_mesh(node, b.add_mesh("Hair", m, MeshPaint::materials, false));
    return b.glb();
}

ShapeMesh braid() {
    ShapeMesh m;
    const Paint hair = Paint::of(0xd8b060, 0.8f);
    cap(m, hair);
    for (int i = 0; i < 6; ++i) {
        const float k = static_cast<float>(i);
        // Centres step down by 0.17 while each bead is 0.22 tall, so neighbours overlap by about
        // 0.05 and join into one plait. The last bead, k = 5, is centred at y -0.80 and its half
        // width has shrunk from 0.12 to 0.08.
        m.ellipsoid({0.0f, 0.05f - 0.17f * k, -0.36f - 0.02f * k}, {0.12f - 0.008f * k, 0.11f, 0.11f - 0.008f * k},
                    hair, Weights::none());
    }
    m.tube({0.0f, -0.95f, -0.47f}, {0.0f, -1.05f, -0.48f}, 0.09f, 0.09f, Paint::of(0xa83a3a), Weights::none(), 8);
    return m;
}

ShapeMesh curls() {
    ShapeMesh m;
    const Paint hair = Paint::of(0x8a3a1a, 0.9f);
    cap(m, hair, 0.98f);
    for (int ring = 0; ring < 3; ++ring) {
        const int n = 8 - ring * 2;
        const float lift = 0.45f + 0.12f * static_cast<float>(ring);
        for (int i = 0; i < n; ++i) {
            // Each ring is shifted by half of its own step: ring 1 has 6 balls 60 degrees apart
            // and starts at 30 degrees.
            const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f * static_cast<float>(ring)) / static_cast<float>(n);
            const float spread = 0.36f - 0.1f * static_cast<float>(ring);
            m.ellipsoid({std::cos(a) * spread, lift, 0.04f + std::sin(a) * spread}, glm::vec3(0.13f), hair,
                        Weights::none());
        }
    }
    return m;
}

ShapeMesh spikes() {
    ShapeMesh m;
    const Paint hair = Paint::of(0x2a2018, 0.9f);
    cap(m, hair, 0.97f);
    for (int ring = 0; ring < 2; ++ring) {
        const int n = ring == 0 ? 8 : 4;
        for (int i = 0; i < n; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            const float tilt = ring == 0 ? 0.7f : 0.3f;
            const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a) * tilt, 1.0f, std::sin(a) * tilt));
            // Roots start 0.3 from the centre, inside the cap's smallest radius of about 0.35
            // (0.36 * 0.97), so no gap shows below a spike. The tips end at 0.52 with radius 0.
            const glm::vec3 base = kCapCentre + dir * 0.3f;
            m.tube(base, base + dir * 0.22f, 0.09f, 0.0f, hair, Weights::none(), 6);
        }
    }
    return m;
}

ShapeMesh beard() {
    ShapeMesh m;
    const Paint hair = Paint::of(0x6a4020, 0.9f);
    cap(m, hair, 0.96f);
    m.ellipsoid({0.0f, -0.2f, 0.3f}, {0.3f, 0.28f, 0.2f}, hair, Weights::none());
    m.ellipsoid({0.0f, -0.45f, 0.32f}, {0.2f, 0.18f, 0.14f}, hair, Weights::none());
    // The sign mirrors one tapering strand, and both halves start from the same point on the
    // centre line.
    for (const float s : {1.0f, -1.0f})
        m.tube({0.0f, 0.02f, 0.5f}, {s * 0.22f, -0.04f, 0.44f}, 0.05f, 0.02f, hair, Weights::none(), 6);
    return m;
}

}  // namespace

std::vector<ModelFile> hair_models() {
    return {
        {"m3_hair_kosa", hair_glb(braid())},
        {"m3_hair_kudri", hair_glb(curls())},
        {"m3_hair_ezhik", hair_glb(spikes())},
        {"m3_hair_borodach", hair_glb(beard())},
    };
}

}  // namespace olg::modelgen
