// ShapeMesh: a triangle soup built from simple solids (boxes, tubes, ellipsoids, prisms), each part
// with its own paint and its own bone weighting, ready to be written as one glTF mesh.
//
//   ShapeMesh m;
//   m.box({0, 1, 0}, {0.3f, 0.4f, 0.2f}, Paint::of(0x3a5fa8), Weights::rigid(spine));
//   m.tube({0.18f, 1.44f, 0}, {0.46f, 1.44f, 0}, 0.055f, 0.05f, shirt, Weights::blend(arm, fore, a, b));
//
// Every position is in the space the mesh will be written in; normals are computed per solid (flat
// for boxes and prisms, smooth for round surfaces).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace olg::modelgen {

// A surface look: sRGB colour as 0xRRGGBB plus the PBR knobs a material takes.
struct Paint {
    std::uint32_t rgb = 0xffffff;
    float metallic = 0.0f;
    float roughness = 0.85f;
    std::uint32_t emissive = 0x000000;

    static Paint of(std::uint32_t rgb, float roughness = 0.85f) { return Paint{rgb, 0.0f, roughness, 0}; }
    // Half metallic: without reflections around them, fully metallic surfaces read as black.
    static Paint metal(std::uint32_t rgb, float roughness = 0.35f) { return Paint{rgb, 0.5f, roughness, 0}; }
    static Paint glow(std::uint32_t rgb, std::uint32_t emissive) { return Paint{rgb, 0.0f, 0.6f, emissive}; }
    bool operator==(const Paint&) const = default;
};

// Linear colour of an sRGB hex value.
glm::vec4 linear_colour(std::uint32_t rgb);

// How a solid's vertices follow the rig: one bone, or two bones blended along a segment (bone a at
// `from`, bone b at `to`, linear in between). Bone numbers index the skin's joints; -1: no skin.
struct Weights {
    int a = -1;
    int b = -1;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

    static Weights none() { return {}; }
    static Weights rigid(int bone) { return Weights{bone, -1, {}, {}}; }
    static Weights blend(int bone_a, int bone_b, glm::vec3 from, glm::vec3 to) {
        return Weights{bone_a, bone_b, from, to};
    }
};

struct ShapeVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    Paint paint;
    glm::u16vec4 joints{0};
    glm::vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

class ShapeMesh {
public:
    // Axis-aligned box around `centre`, turned by `turn` about its centre.
    void box(glm::vec3 centre, glm::vec3 size, const Paint& paint, const Weights& weights,
             glm::quat turn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A tube (cylinder or cone frustum) from p0 to p1, capped unless its ends are hidden inside
    // other solids.
    void tube(glm::vec3 p0, glm::vec3 p1, float r0, float r1, const Paint& paint, const Weights& weights,
              int sides = 10, bool caps = true);
    // Ellipsoid with radii along its own axes, turned by `turn`.
    void ellipsoid(glm::vec3 centre, glm::vec3 radii, const Paint& paint, const Weights& weights,
                   glm::quat turn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), int rings = 8, int segments = 12);
    // A roof-like triangular prism: base `size.x` wide, `size.y` high (ridge along z), `size.z` long.
    void prism(glm::vec3 centre, glm::vec3 size, const Paint& paint, const Weights& weights,
               glm::quat turn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A lumpy ellipsoid: each vertex pushed in or out by a seeded amount up to `rough` of its radius.
    void rock(glm::vec3 centre, glm::vec3 radii, float rough, std::uint32_t seed, const Paint& paint,
              const Weights& weights);

    void append(const ShapeMesh& other);

    const std::vector<ShapeVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }

private:
    std::uint32_t add_vertex(glm::vec3 position, glm::vec3 normal, const Paint& paint, const Weights& weights);
    void add_quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    std::vector<ShapeVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace olg::modelgen
