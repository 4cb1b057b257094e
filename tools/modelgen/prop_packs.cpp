// Scenery packs: each named part is a top-level node with vertex-coloured meshes. The town pack holds
// the buildings, the well, the hill and windmill, rocks, trees, fences and wall pieces; the nature pack
// holds the wild scenes' trees, rocks and small plants. Fences and walls run along their own z axis.
#include "tools/modelgen/models.h"

#include <cmath>

#include "tools/modelgen/gltf_builder.h"
#include "tools/modelgen/humanoid_motion.h"

namespace olg::modelgen {

namespace {

// Models scenery out of boxes, tubes, prisms, ellipsoids and rough rocks, and packs it into two
// GLBs. Each part function returns a mesh around its own origin, with y = 0 as the ground, and
// city_pack and nature_pack hand these to a Pack, which gives each part a named node. Sizes and
// places are plain numbers, tuned so that neighbouring pieces overlap or stand slightly proud of
// one another; moving one piece usually means moving those that rest on it. Rocks and leaf clumps
// take a fixed seed in place of a random one.
constexpr float kPi = 3.14159265f;
// Scenery has no skeleton, so the shapes carry no bone weights.
const Weights kNone = Weights::none();

Paint p(const std::uint32_t rgb) { return Paint::of(rgb); }

class Pack {
public:
    // Parts stand in a row along x so the pack reads well when opened whole.
    int part(const std::string& name, const ShapeMesh& m, const float width) {
        // x_ is the left edge of the free space. A part is centred in its width and a gap of 1
        // follows: with two widths of 5 the first stands at 2.5, x_ becomes 6, and the second
        // stands at 8.5. The width only spaces the row; it neither scales the mesh nor is checked
        // against it.
        x_ += width * 0.5f;
        const int node = b_.add_node(name, -1, {x_, 0.0f, 0.0f});
        b_.set_mesh(node, b_.add_mesh(name, m, MeshPaint::vertex_colours, false));
        x_ += width * 0.5f + 1.0f;
        return node;
    }
    // The position is relative to the parent, unlike the row position that part() works out. A
    // piece gets a node of its own this way, so it can be turned without its parent.
    void child(const int parent, const std::string& name, const ShapeMesh& m, const glm::vec3 at) {
        b_.set_mesh(b_.add_node(name, parent, at), b_.add_mesh(name, m, MeshPaint::vertex_colours, false));
    }
    std::vector<std::uint8_t> glb() { return b_.glb(); }

private:
    GltfBuilder b_;
    float x_ = 0.0f;
};

// The position is the middle of the threshold on a wall facing +z. The leaf's front lies 0.08 out
// and the frame's 0.05, so the two faces never share a plane and flicker.
void door(ShapeMesh& m, const glm::vec3 at, const float w = 0.9f, const float h = 1.6f) {
    m.box(at + glm::vec3(0, h * 0.5f, 0), {w + 0.16f, h + 0.1f, 0.1f}, p(0x5a3a22), kNone);
    m.box(at + glm::vec3(0, h * 0.5f, 0.04f), {w, h, 0.08f}, p(0x8a5a30), kNone);
    m.ellipsoid(at + glm::vec3(w * 0.3f, h * 0.5f, 0.1f), glm::vec3(0.05f), p(0xd8b040), kNone);
}

// The position is the window's centre. The pane's offset is turned along with the box, so it stays
// 0.02 proud of the frame on a leaning wall too.
void window(ShapeMesh& m, const glm::vec3 at, const glm::quat turn = glm::quat(1, 0, 0, 0)) {
    m.box(at, {0.8f, 0.7f, 0.08f}, p(0x5a3a22), kNone, turn);
    m.box(at + turn * glm::vec3(0, 0, 0.03f), {0.62f, 0.52f, 0.06f}, p(0x8ab8e0), kNone, turn);
}

// A plain house: walls, gabled roof with the ridge along x, a door and windows on the front (+z).
ShapeMesh house(const glm::vec3 size, const std::uint32_t walls, const std::uint32_t roof, const float roof_h) {
    ShapeMesh m;
    m.box({0, size.y * 0.5f, 0}, size, p(walls), kNone);
    // The prism's length runs along its own z, so its size is given as (depth, height, width) and
    // a quarter turn lays the ridge along x. The extra 0.5 gives eaves of 0.25 on each side, and
    // the centre is raised by half the roof's height so that it rests on the walls.
    m.prism({0, size.y + roof_h * 0.5f, 0}, {size.z + 0.5f, roof_h, size.x + 0.5f}, p(roof), kNone, rot_y(90.0f));
    door(m, {0, 0, size.z * 0.5f});
    window(m, {-size.x * 0.3f, size.y * 0.6f, size.z * 0.5f + 0.02f});
    window(m, {size.x * 0.3f, size.y * 0.6f, size.z * 0.5f + 0.02f});
    return m;
}

ShapeMesh shop() {
    ShapeMesh m = house({4.0f, 2.6f, 3.2f}, 0xe8d8b0, 0xa83a2a, 1.6f);
    // Six strips of 0.6 make an awning 3.6 wide, centred on the door; the positive tilt lowers its
    // outer edge.
    for (int i = 0; i < 6; ++i)
        m.box({-1.5f + 0.6f * static_cast<float>(i), 2.15f, 1.95f}, {0.6f, 0.06f, 0.8f}, p(i % 2 ? 0xf0f0e8 : 0xc83a2a),
              kNone, rot_x(20.0f));
    m.tube({0.9f, 1.8f, 1.65f}, {0.9f, 1.8f, 2.2f}, 0.04f, 0.04f, p(0x3a2a1a), kNone, 6);
    m.box({0.9f, 1.55f, 2.2f}, {0.9f, 0.4f, 0.06f}, p(0xd8b040), kNone);
    return m;
}

ShapeMesh forge() {
    ShapeMesh m = house({4.4f, 2.4f, 3.4f}, 0x8a8a8a, 0x4a4e5a, 1.4f);
    // The chimney starts at 1.1, inside the house, and rises through the roof to 4.1, where the
    // cap overlaps it slightly. The ember plate's top lies 0.03 above the cap, so it shows from
    // above.
    m.box({-1.6f, 2.6f, -1.0f}, {0.8f, 3.0f, 0.8f}, p(0x6a6a6a), kNone);
    m.box({-1.6f, 4.15f, -1.0f}, {0.85f, 0.12f, 0.85f}, p(0x1e1e1e), kNone);
    m.box({-1.6f, 4.22f, -1.0f}, {0.5f, 0.04f, 0.5f}, p(0xff7a1a), kNone);
    m.tube({1.2f, 0.0f, 2.4f}, {1.2f, 0.5f, 2.4f}, 0.3f, 0.28f, p(0x6a4424), kNone, 10);
    m.box({1.2f, 0.62f, 2.4f}, {0.7f, 0.24f, 0.3f}, p(0x2a2a2e), kNone);
    m.box({1.55f, 0.66f, 2.4f}, {0.3f, 0.12f, 0.18f}, p(0x2a2a2e), kNone);
    return m;
}

ShapeMesh market() {
    ShapeMesh m;
    for (const float x : {-2.0f, 2.0f})
        for (const float z : {-1.4f, 1.4f}) m.tube({x, 0, z}, {x, 2.6f, z}, 0.08f, 0.08f, p(0x7a5230), kNone, 8);
    // Nine strips of 0.5 cover 4.5, a quarter unit past the posts at each end.
    for (int i = 0; i < 9; ++i)
        m.box({-2.0f + 0.5f * static_cast<float>(i), 2.75f, 0.0f}, {0.5f, 0.08f, 3.2f},
              p(i % 2 ? 0xf0e8d0 : 0x3a7a4a), kNone, rot_x(8.0f));
    m.box({0, 0.5f, 0.9f}, {3.6f, 1.0f, 0.8f}, p(0x9a6a3a), kNone);
    const std::uint32_t fruit[3] = {0xc8302a, 0xf09a2a, 0x7ab83a};
    // The colour repeats every three pieces and the row every two, which hides the pattern. The
    // fruit sinks 0.03 into the counter, whose top is at 1.0, so none of it seems to float.
    for (int i = 0; i < 12; ++i)
        m.ellipsoid({-1.5f + 0.27f * static_cast<float>(i), 1.1f, 0.9f + 0.15f * static_cast<float>(i % 2)},
                    glm::vec3(0.13f), p(fruit[i % 3]), kNone);
    m.box({-1.4f, 0.3f, -0.6f}, {0.6f, 0.6f, 0.6f}, p(0xb88a50), kNone);
    m.box({-0.7f, 0.25f, -0.8f}, {0.5f, 0.5f, 0.5f}, p(0xa87a40), kNone, rot_y(20.0f));
    return m;
}

ShapeMesh tower() {
    ShapeMesh m;
    m.tube({0, 0, 0}, {0, 7.0f, 0}, 1.7f, 1.5f, p(0x9a968c), kNone, 16);
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
        // Turning by minus the angle points a block's own x axis away from the centre: at 90
        // degrees the block sits at +z and its x axis does too. Its x size is therefore the
        // thickness and its z size the width along the ring. The arena and the well use the same
        // rule.
        m.box({std::cos(a) * 1.55f, 7.25f, std::sin(a) * 1.55f}, {0.5f, 0.5f, 0.4f}, p(0x8a867c), kNone,
              rot_y(-glm::degrees(a)));
    }
    m.tube({0, 7.0f, 0}, {0, 10.0f, 0}, 1.35f, 0.0f, p(0x3a4a8a), kNone, 16);
    door(m, {0, 0, 1.68f}, 1.0f, 1.9f);
    for (const float y : {3.0f, 5.0f}) m.box({0, y, 1.62f}, {0.25f, 0.8f, 0.1f}, p(0x1e1e22), kNone);
    m.tube({0, 10.0f, 0}, {0, 11.0f, 0}, 0.04f, 0.04f, p(0x3a2a1a), kNone, 6);
    m.box({0.3f, 10.8f, 0}, {0.6f, 0.35f, 0.03f}, p(0xc83a2a), kNone);
    return m;
}

ShapeMesh arena() {
    ShapeMesh m;
    m.tube({0, 0, 0}, {0, 0.1f, 0}, 4.2f, 4.2f, p(0xd8c08a), kNone, 24);
    for (int i = 0; i < 20; ++i) {
        // Block 5 of 20 is at 90 degrees, which is +z. The index is a quarter of the count, so the
        // two change together.
        if (i == 5) continue;  // the entrance faces +z
        const float a = 2.0f * kPi * static_cast<float>(i) / 20.0f;
        // At radius 4.3 the blocks are about 1.35 apart and 1.4 wide, so the ring closes without
        // slits. Fewer blocks would need to be wider.
        m.box({std::cos(a) * 4.3f, 0.9f, std::sin(a) * 4.3f}, {0.5f, 1.8f, 1.4f}, p(i % 2 ? 0xb8a080 : 0xa89070), kNone,
              rot_y(-glm::degrees(a)));
    }
    const std::uint32_t flags[4] = {0xc83a2a, 0x2f4f9a, 0xc83a2a, 0x2f4f9a};
    for (int i = 0; i < 4; ++i) {
        // The half step puts the flags on the diagonals, away from the entrance.
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / 4.0f;
        const glm::vec3 at(std::cos(a) * 4.3f, 0.0f, std::sin(a) * 4.3f);
        m.tube(at, at + glm::vec3(0, 4.0f, 0), 0.06f, 0.05f, p(0x5a3a22), kNone, 6);
        m.box(at + glm::vec3(0.45f, 3.6f, 0), {0.9f, 0.55f, 0.03f}, p(flags[i]), kNone);
    }
    return m;
}

ShapeMesh guild() {
    ShapeMesh m = house({6.0f, 3.2f, 4.0f}, 0xa07850, 0x3a6a3a, 2.0f);
    for (const float x : {-1.2f, 1.2f}) m.tube({x, 0, 2.4f}, {x, 3.2f, 2.4f}, 0.18f, 0.18f, p(0xe8e0d0), kNone, 10);
    m.box({0, 3.4f, 2.3f}, {3.0f, 0.3f, 0.6f}, p(0xe8e0d0), kNone);
    m.box({0, 2.2f, 2.03f}, {1.0f, 1.6f, 0.04f}, p(0x2f6a3a), kNone);
    m.ellipsoid({0, 2.3f, 2.07f}, {0.3f, 0.3f, 0.03f}, p(0xd8b040), kNone);
    return m;
}

// Not based on house(), because the upper storey juts out by 0.1 on each side. The front is at z =
// 1.8 below and 1.9 above, hence the two different depths for the windows.
ShapeMesh tavern() {
    ShapeMesh m;
    m.box({0, 1.0f, 0}, {5.0f, 2.0f, 3.6f}, p(0x9a8a7a), kNone);
    m.box({0, 2.9f, 0}, {5.2f, 1.8f, 3.8f}, p(0xf0e8d8), kNone);
    for (const float x : {-2.55f, -0.9f, 0.9f, 2.55f}) m.box({x, 2.9f, 1.92f}, {0.14f, 1.8f, 0.06f}, p(0x5a3a22), kNone);
    m.box({0, 3.75f, 1.92f}, {5.2f, 0.12f, 0.06f}, p(0x5a3a22), kNone);
    // The roof's base is at 4.6 - 0.8 = 3.8, exactly the top of the upper storey.
    m.prism({0, 4.6f, 0}, {4.3f, 1.6f, 5.6f}, p(0x7a4a2a), kNone, rot_y(90.0f));
    door(m, {0, 0, 1.8f});
    window(m, {-1.6f, 1.1f, 1.82f});
    window(m, {1.6f, 1.1f, 1.82f});
    window(m, {-1.7f, 2.9f, 1.93f});
    window(m, {1.7f, 2.9f, 1.93f});
    m.box({0.9f, 2.2f, 2.3f}, {0.7f, 0.5f, 0.05f}, p(0x3a2a1a), kNone);
    m.tube({0.8f, 2.0f, 2.34f}, {0.8f, 2.35f, 2.34f}, 0.12f, 0.12f, p(0xe8b830), kNone, 8);
    for (const float x : {-2.0f, -1.4f})
        m.tube({x, 0, 2.3f}, {x, 0.8f, 2.3f}, 0.28f, 0.28f, p(0x8a5a2a), kNone, 10);
    return m;
}

ShapeMesh cottage(const std::uint32_t walls, const std::uint32_t roof, const bool flowers) {
    ShapeMesh m = house({3.0f, 2.0f, 2.6f}, walls, roof, 1.4f);
    m.box({0.8f, 3.2f, -0.4f}, {0.4f, 1.2f, 0.4f}, p(0x7a6a5a), kNone);
    // The blossoms dip slightly into the flower box, whose top is at 0.99, so they look planted.
    if (flowers) {
        m.box({-0.9f, 0.9f, 1.42f}, {0.9f, 0.18f, 0.2f}, p(0x6a4424), kNone);
        for (int i = 0; i < 4; ++i)
            m.ellipsoid({-1.2f + 0.2f * static_cast<float>(i), 1.06f, 1.44f}, glm::vec3(0.08f),
                        p(i % 2 ? 0xe84a6a : 0xf0d040), kNone);
    }
    return m;
}

ShapeMesh well() {
    ShapeMesh m;
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
        m.box({std::cos(a) * 0.95f, 0.45f, std::sin(a) * 0.95f}, {0.36f, 0.9f, 0.55f}, p(i % 2 ? 0x9a968c : 0x8a867c),
              kNone, rot_y(-glm::degrees(a)));
    }
    // The water disc's radius of 0.8 reaches just into the stones, whose inner faces are at 0.77,
    // so no gap shows around it.
    m.tube({0, 0.6f, 0}, {0, 0.65f, 0}, 0.8f, 0.8f, p(0x3a78a8), kNone, 16);
    for (const float x : {-1.0f, 1.0f}) m.box({x, 1.3f, 0}, {0.16f, 2.6f, 0.16f}, p(0x7a5230), kNone);
    m.tube({-1.1f, 2.2f, 0}, {1.1f, 2.2f, 0}, 0.06f, 0.06f, p(0x7a5230), kNone, 8);
    m.prism({0, 2.9f, 0}, {1.9f, 0.9f, 2.6f}, p(0xa83a2a), kNone, rot_y(90.0f));
    m.tube({0, 2.2f, 0}, {0, 1.5f, 0}, 0.015f, 0.015f, p(0xc8b898), kNone, 4);
    // The bucket's rim is at 1.5, where the rope ends; lowering one means lengthening the other.
    m.tube({0, 1.2f, 0}, {0, 1.5f, 0}, 0.16f, 0.19f, p(0x8a5a2a), kNone, 10);
    return m;
}

// A dome from stacked rings, so the part's base is flat on the ground.
ShapeMesh hill() {
    ShapeMesh m;
    const int steps = 6;
    for (int i = 0; i < steps; ++i) {
        // The angle goes from 0 to 90 degrees, with the radius following its cosine and the height
        // its sine. Each ring starts where the last one ended: the first narrows from 3.0 to about
        // 2.9 while rising to 0.31, and the last closes to a point at 1.2.
        const float a0 = 0.5f * kPi * static_cast<float>(i) / steps;
        const float a1 = 0.5f * kPi * static_cast<float>(i + 1) / steps;
        m.tube({0, 1.2f * std::sin(a0), 0}, {0, 1.2f * std::sin(a1), 0}, 3.0f * std::cos(a0), 3.0f * std::cos(a1),
               p(i % 2 ? 0x6a9a4a : 0x629244), kNone, 20);
    }
    return m;
}

ShapeMesh windmill_tower() {
    ShapeMesh m;
    m.tube({0, 0, 0}, {0, 5.0f, 0}, 1.4f, 0.95f, p(0xe8e0d0), kNone, 14);
    m.tube({0, 5.0f, 0}, {0, 6.6f, 0}, 1.15f, 0.0f, p(0x8a3a2a), kNone, 14);
    door(m, {0, 0, 1.38f});
    // The tower narrows by 0.45 over a height of 5, a lean of about 5 degrees, and at 3.2 its
    // radius is about 1.11. The window's tilt and depth come from that and change with the taper.
    window(m, {0, 3.2f, 1.12f}, rot_x(-5.0f));
    // The axle ends at z = 1.25, where the hub of the sails begins: their node is at 1.3 and the
    // hub starts 0.05 behind it.
    m.tube({0, 5.2f, 0.9f}, {0, 5.2f, 1.25f}, 0.12f, 0.12f, p(0x4a3a2a), kNone, 8);
    return m;
}

// Modelled around the hub at the origin, so turning the node about z spins the sails in place.
ShapeMesh windmill_sails() {
    ShapeMesh m;
    m.tube({0, 0, -0.05f}, {0, 0, 0.2f}, 0.22f, 0.18f, p(0x4a3a2a), kNone, 10);
    for (int i = 0; i < 4; ++i) {
        // The start at 45 degrees makes an X at rest. A spar reaches 3.3 from the hub, which
        // leaves 1.9 above the ground with the hub at 5.2.
        const glm::quat turn = rot_z(45.0f + 90.0f * static_cast<float>(i));
        m.box(turn * glm::vec3(0, 1.7f, 0.1f), {0.12f, 3.2f, 0.08f}, p(0x6a4a2a), kNone, turn);
        m.box(turn * glm::vec3(0.32f, 1.9f, 0.12f), {0.55f, 2.6f, 0.03f}, p(0xf0ece0), kNone, turn);
    }
    return m;
}

// Every size except the trunk's thickness scales with the height. The trunk ends at 0.55 of it,
// inside the lowest clump, so its top is hidden. The clumps use seed, seed + 1 and seed + 2.
ShapeMesh leafy_tree(const float height, const std::uint32_t leaves, const std::uint32_t seed) {
    ShapeMesh m;
    m.tube({0, 0, 0}, {0, height * 0.55f, 0}, 0.2f, 0.13f, p(0x6a4a2a), kNone, 8);
    const float r = height * 0.24f;
    m.rock({0, height * 0.62f, 0}, glm::vec3(r * 1.15f, r, r * 1.15f), 0.15f, seed, p(leaves), kNone);
    // Adding 0x080808 lightens each channel by 8. A channel above 0xf7 would carry into its
    // neighbour and change the hue, so the base colour must leave room.
    m.rock({r * 0.5f, height * 0.78f, r * 0.2f}, glm::vec3(r * 0.8f), 0.15f, seed + 1, p(leaves + 0x080808), kNone);
    m.rock({-r * 0.45f, height * 0.74f, -r * 0.3f}, glm::vec3(r * 0.75f), 0.15f, seed + 2, p(leaves), kNone);
    return m;
}

ShapeMesh conifer(const float height, const std::uint32_t needles, const int tiers) {
    ShapeMesh m;
    m.tube({0, 0, 0}, {0, height * 0.3f, 0}, 0.18f, 0.14f, p(0x5a3a22), kNone, 8);
    for (int i = 0; i < tiers; ++i) {
        // k is 0 for the lowest cone and stays below 1. For three tiers the cones start at 0.22,
        // 0.40 and 0.59 of the height and end at 0.72, 0.85 and 0.99, so they overlap and the tree
        // ends close to the requested height. More tiers make it denser, hardly taller.
        const float k = static_cast<float>(i) / static_cast<float>(tiers);
        const float base = height * (0.22f + 0.55f * k);
        const float radius = height * (0.32f - 0.22f * k);
        m.tube({0, base, 0}, {0, base + height * (0.5f - 0.15f * k), 0}, radius, 0.0f,
               p(i % 2 ? needles : needles + 0x060a06), kNone, 10);
    }
    return m;
}

ShapeMesh dead_tree() {
    ShapeMesh m;
    const Paint bark = p(0x5a5048);
    m.tube({0, 0, 0}, {0.1f, 3.2f, 0}, 0.2f, 0.08f, bark, kNone, 7);
    // The branches start on the leaning trunk's axis, which moves 0.1 sideways over 3.2: at 1.6
    // that is 0.05. Their roots are buried in the wood.
    m.tube({0.05f, 1.6f, 0}, {0.9f, 2.6f, 0.2f}, 0.09f, 0.03f, bark, kNone, 6);
    m.tube({0.07f, 2.2f, 0}, {-0.7f, 3.1f, -0.3f}, 0.08f, 0.02f, bark, kNone, 6);
    m.tube({0.09f, 2.8f, 0}, {0.4f, 3.8f, 0.4f}, 0.05f, 0.01f, bark, kNone, 6);
    return m;
}

ShapeMesh willow() {
    ShapeMesh m;
    m.tube({0, 0, 0}, {0, 2.6f, 0}, 0.28f, 0.18f, p(0x5a4630), kNone, 8);
    m.rock({0, 3.1f, 0}, {1.6f, 0.9f, 1.6f}, 0.12f, 31, p(0x6a8a3a), kNone);
    for (int i = 0; i < 10; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 10.0f;
        // The strands start at radius 1.3, inside the crown of 1.6, so their tops are hidden; they
        // drift outward by 0.3 and end 1.0 above the ground.
        const glm::vec3 top(std::cos(a) * 1.3f, 3.0f, std::sin(a) * 1.3f);
        m.tube(top, top + glm::vec3(std::cos(a) * 0.3f, -2.0f, std::sin(a) * 0.3f), 0.16f, 0.04f, p(0x7a9a44), kNone, 5);
    }
    return m;
}

ShapeMesh bush(const std::uint32_t leaves, const std::uint32_t seed) {
    ShapeMesh m;
    m.rock({0, 0.35f, 0}, {0.55f, 0.38f, 0.5f}, 0.2f, seed, p(leaves), kNone);
    m.rock({0.3f, 0.3f, 0.2f}, glm::vec3(0.32f), 0.2f, seed + 1, p(leaves + 0x0a0a04), kNone);
    for (int i = 0; i < 3; ++i)
        m.ellipsoid({-0.2f + 0.2f * static_cast<float>(i), 0.62f, 0.32f}, glm::vec3(0.06f), p(0xd83a4a), kNone);
    return m;
}

ShapeMesh fern() {
    ShapeMesh m;
    for (int i = 0; i < 7; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 7.0f;
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        // A frond's long side is its z axis, so the turn is 90 degrees minus the angle, where the
        // rings of blocks point their x axis outward with minus the angle. The tilt applies first
        // and lifts the outer end.
        m.box(dir * 0.3f + glm::vec3(0, 0.25f, 0), {0.12f, 0.03f, 0.62f}, p(0x4a8a3a), kNone,
              rot_y(90.0f - glm::degrees(a)) * rot_x(-35.0f));
    }
    return m;
}

ShapeMesh reeds() {
    ShapeMesh m;
    for (int i = 0; i < 9; ++i) {
        // Steps of 2.3 radians, about 132 degrees, scatter the stems without random numbers, so
        // each run gives the same clump.
        const float a = 2.3f * static_cast<float>(i);
        const float r = 0.1f + 0.05f * static_cast<float>(i % 3);
        const glm::vec3 base(std::cos(a) * r, 0, std::sin(a) * r);
        const float h = 0.7f + 0.1f * static_cast<float>(i % 4);
        m.tube(base, base + glm::vec3(std::cos(a) * 0.08f, h, std::sin(a) * 0.08f), 0.02f, 0.01f, p(0x8a9a4a), kNone, 4);
        // The same i % 3 picks the radius, so the stems with brown heads are the three innermost
        // ones.
        if (i % 3 == 0)
            m.tube(base + glm::vec3(0, h * 0.8f, 0), base + glm::vec3(std::cos(a) * 0.07f, h * 1.0f, std::sin(a) * 0.07f),
                   0.035f, 0.035f, p(0x6a4424), kNone, 5);
    }
    return m;
}

ShapeMesh boulder(const glm::vec3 radii, const std::uint32_t colour, const std::uint32_t seed, const bool moss) {
    ShapeMesh m;
    // The centre is at 0.8 of the vertical radius, which sinks the lowest fifth of that radius
    // into the ground and keeps the uneven underside from hovering.
    m.rock({0, radii.y * 0.8f, 0}, radii, 0.22f, seed, p(colour), kNone);
    // The moss is a flat cap centred at 1.55 and reaching 1.8 times the vertical radius, the same
    // top as the rock's before the roughness of either.
    if (moss) m.rock({0, radii.y * 1.55f, 0}, {radii.x * 0.7f, radii.y * 0.25f, radii.z * 0.7f}, 0.2f, seed + 7, p(0x4a7a34), kNone);
    return m;
}

ShapeMesh stalagmites(const std::uint32_t seed) {
    ShapeMesh m = boulder({0.9f, 0.5f, 0.8f}, 0x5a5048, seed, false);
    for (int i = 0; i < 3; ++i) {
        // The seed also turns the ring of spikes, so seeds 1 and 2 differ in layout as well as in
        // the rock.
        const float a = 2.1f * static_cast<float>(i) + static_cast<float>(seed);
        const glm::vec3 base(std::cos(a) * 0.45f, 0.4f, std::sin(a) * 0.4f);
        // The spikes start at the boulder's centre height and end at 1.5, 1.25 and 1.0, all above
        // its nominal top of 0.9.
        m.tube(base, base + glm::vec3(0, 1.1f - 0.25f * static_cast<float>(i), 0), 0.22f, 0.0f, p(0x6a6058), kNone, 7);
    }
    return m;
}

ShapeMesh fence(const bool gate) {
    ShapeMesh m;
    const Paint wood = p(0xa07a4a);
    // The posts are 2.3 apart, so pieces stepped by 2.3 along z share a post position. The gate
    // keeps the same spacing and can replace any straight piece.
    const float half = 1.15f;
    for (const float z : {-half, half}) m.box({0, 0.55f, z}, {gate ? 0.18f : 0.12f, 1.1f, gate ? 0.18f : 0.12f}, wood, kNone);
    if (!gate) {
        for (const float y : {0.42f, 0.85f}) m.box({0, y, 0}, {0.06f, 0.1f, 2.3f}, p(0xb88a58), kNone);
        return m;
    }
    for (int i = 0; i < 8; ++i)
        m.box({0.03f, 0.5f, -0.95f + 0.27f * static_cast<float>(i)}, {0.05f, 0.85f, 0.22f}, p(0xb88a58), kNone);
    // The brace rises towards +z and lies on the outside of the planks, on the +x face.
    m.box({0.07f, 0.5f, 0}, {0.05f, 0.1f, 2.3f}, p(0x7a5a34), kNone, rot_x(-20.0f));
    m.box({0.07f, 0.88f, 0}, {0.05f, 0.1f, 2.1f}, p(0x7a5a34), kNone);
    return m;
}

// A thick rampart piece with a square footprint, so pieces stepped by its width join up.
ShapeMesh wall(const bool gate) {
    ShapeMesh m;
    const Paint stone = p(0x9a948a);
    if (!gate) {
        m.box({0, 1.4f, 0}, {2.2f, 2.8f, 2.2f}, stone, kNone);
        // Battlements stand on both edges, so the piece looks the same from either side.
        for (const float z : {-0.8f, 0.0f, 0.8f})
            for (const float x : {-0.95f, 0.95f}) m.box({x, 3.0f, z}, {0.3f, 0.4f, 0.45f}, p(0x8a847a), kNone);
        return m;
    }
    // The gate is longer than a straight piece: the towers span 1.7 to 3.5 on each side, which
    // makes 7.0 in all. The lintel's 3.4 exactly fills the opening, which is 2.6 high.
    for (const float z : {-2.6f, 2.6f}) {
        m.box({0, 1.8f, z}, {2.6f, 3.6f, 1.8f}, stone, kNone);
        for (const float x : {-0.9f, 0.0f, 0.9f}) m.box({x, 3.8f, z}, {0.45f, 0.4f, 1.8f}, p(0x8a847a), kNone);
    }
    m.box({0, 3.1f, 0}, {2.4f, 1.0f, 3.4f}, stone, kNone);
    for (const float z : {-1.45f, 1.45f}) m.box({1.05f, 1.2f, z}, {0.9f, 2.4f, 0.1f}, p(0x6a4424), kNone, rot_y(z < 0 ? -30.0f : 30.0f));
    m.box({1.32f, 2.0f, 0}, {0.05f, 0.6f, 0.9f}, p(0x2f4f9a), kNone);
    return m;
}

std::vector<std::uint8_t> city_pack() {
    Pack pack;
    pack.part("house_shop", shop(), 5.0f);
    pack.part("house_forge", forge(), 5.0f);
    pack.part("house_market", market(), 5.0f);
    pack.part("house_tower", tower(), 4.0f);
    pack.part("house_arena", arena(), 9.0f);
    pack.part("house_guild", guild(), 7.0f);
    pack.part("house_tavern", tavern(), 6.0f);
    pack.part("house_small_A", cottage(0xf0e8d8, 0xc8a858, false), 4.0f);
    pack.part("house_small_B", cottage(0xb88a5a, 0x8a3a2a, true), 4.0f);
    pack.part("well", well(), 3.0f);
    pack.part("hill_single_A", hill(), 6.0f);
    const int mill = pack.part("windmill", windmill_tower(), 3.0f);
    // The index returned for the tower makes the sails its child, so they move with it and their
    // height is measured from its base.
    pack.child(mill, "sails", windmill_sails(), {0.0f, 5.2f, 1.3f});
    pack.part("rock_single_C", boulder({0.6f, 0.4f, 0.5f}, 0x8a8680, 11, false), 1.5f);
    pack.part("tree_single_A", leafy_tree(4.0f, 0x4a8a3a, 3), 3.0f);
    pack.part("tree_single_B", conifer(4.4f, 0x2f6a3a, 3), 3.0f);
    pack.part("fence_wood_straight", fence(false), 1.0f);
    pack.part("fence_wood_straight_gate", fence(true), 1.0f);
    pack.part("wall_straight", wall(false), 2.5f);
    pack.part("wall_straight_gate", wall(true), 3.0f);
    return pack.glb();
}

// The seeds are spaced so that no two rocks share one, counting those derived inside the part
// functions: the oak takes 17 to 19, the mossy rock 25 and 32. A new part should keep clear of
// these ranges.
std::vector<std::uint8_t> nature_pack() {
    Pack pack;
    pack.part("tree_pine_A", conifer(6.0f, 0x2a5e34, 4), 3.0f);
    pack.part("tree_pine_B", conifer(5.2f, 0x34663a, 3), 3.0f);
    pack.part("tree_oak_A", leafy_tree(4.6f, 0x3f7a30, 17), 3.5f);
    pack.part("tree_dead_A", dead_tree(), 2.0f);
    pack.part("tree_willow_A", willow(), 4.0f);
    pack.part("rock_big_A", boulder({1.0f, 0.7f, 0.8f}, 0x8a8680, 21, false), 2.2f);
    pack.part("rock_big_B", boulder({0.8f, 0.9f, 0.9f}, 0x7a766e, 23, false), 2.0f);
    pack.part("rock_moss_A", boulder({0.9f, 0.6f, 0.8f}, 0x6e6a60, 25, true), 2.0f);
    pack.part("rock_cave_A", stalagmites(1), 2.0f);
    pack.part("rock_cave_B", stalagmites(2), 2.0f);
    pack.part("rock_sand_A", boulder({1.0f, 0.5f, 0.7f}, 0xc8a070, 27, false), 2.2f);
    pack.part("bush_small_A", bush(0x4a8a3a, 41), 1.2f);
    pack.part("fern_A", fern(), 1.0f);
    pack.part("reed_A", reeds(), 0.6f);
    return pack.glb();
}

}  // namespace

std::vector<ModelFile> prop_pack_models() {
    return {{"m3_city2", city_pack()}, {"m3_nature", nature_pack()}};
}

}  // namespace olg::modelgen
