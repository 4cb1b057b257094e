/*
 * Turns boxes, tubes, ellipsoids, prisms and rocks into triangles in one shared vertex list and
 * one index list. The solids send their points through add_vertex, which normalises the normal,
 * works out the bone weights and returns the index that the triangles refer to. Corners run
 * counter-clockwise seen from outside: box, tube and ellipsoid get this from the order in which
 * they list their points, while prism and rock test against the solid's middle and flip. Calls
 * only add to the mesh, so solids can be built in whatever order suits.
 */
#include "tools/modelgen/shape_mesh.h"

#include <algorithm>
#include <cmath>

namespace olg::modelgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Undoes the sRGB curve for one channel in [0, 1]: a straight line near black, a power curve above
// it. For example, 0.5 comes out at about 0.214.
float srgb_to_linear(const float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// A seeded value in [-1, 1] for one lattice point, the same on every run.
float hash_unit(std::uint32_t seed, const int i, const int j) {
    std::uint32_t h = seed * 747796405u + static_cast<std::uint32_t>(i) * 2891336453u +
                      static_cast<std::uint32_t>(j) * 1181783497u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // The low 16 bits span 0 to 65535, so the division gives 0 to 2 and the subtraction -1 to 1,
    // both ends included.
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

}  // namespace

glm::vec4 linear_colour(const std::uint32_t rgb) {
    const float r = static_cast<float>((rgb >> 16) & 0xffu) / 255.0f;
    const float g = static_cast<float>((rgb >> 8) & 0xffu) / 255.0f;
    const float b = static_cast<float>(rgb & 0xffu) / 255.0f;
    return {srgb_to_linear(r), srgb_to_linear(g), srgb_to_linear(b), 1.0f};
}

// A solid without a bone (a below 0) keeps the defaults of ShapeVertex, joint 0 at full weight.
// The normal may have another length than 1 but must not be zero, which has no direction to
// normalise.
std::uint32_t ShapeMesh::add_vertex(const glm::vec3 position, const glm::vec3 normal, const Paint& paint,
                                    const Weights& weights) {
    ShapeVertex v;
    v.position = position;
    v.normal = glm::normalize(normal);
    v.paint = paint;
    if (weights.a >= 0 && weights.b < 0) {
        v.joints = glm::u16vec4(static_cast<std::uint16_t>(weights.a), 0, 0, 0);
        v.weights = {1.0f, 0.0f, 0.0f, 0.0f};
    } else if (weights.a >= 0) {
        const glm::vec3 span = weights.to - weights.from;
        // The floor avoids a division by zero when from equals to; t is then 0 and the vertex
        // follows bone a alone.
        const float len2 = std::max(glm::dot(span, span), 1e-8f);
        const float t = std::clamp(glm::dot(position - weights.from, span) / len2, 0.0f, 1.0f);
        // Smoothstep flattens the blend at both ends: t = 0.25 gives s = 0.15625, and t = 0.5
        // stays 0.5.
        const float s = t * t * (3.0f - 2.0f * t);
        v.joints = glm::u16vec4(static_cast<std::uint16_t>(weights.a), static_cast<std::uint16_t>(weights.b), 0, 0);
        // Rounding could carry s past 1 and make the first weight negative, so that end is written
        // exactly.
        v.weights = s >= 1.0f ? glm::vec4(0.0f, 1.0f, 0.0f, 0.0f) : glm::vec4(1.0f - s, s, 0.0f, 0.0f);
    }
    vertices_.push_back(v);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

// Splits the quad along a-c. Both triangles keep the order of the corners, so these must go round
// counter-clockwise seen from outside.
void ShapeMesh::add_quad(const std::uint32_t a, const std::uint32_t b, const std::uint32_t c, const std::uint32_t d) {
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
}

// Gives every face four vertices of its own, 24 in total, because a corner shared by three faces
// could not carry three flat normals.
void ShapeMesh::box(const glm::vec3 centre, const glm::vec3 size, const Paint& paint, const Weights& weights,
                    const glm::quat turn) {
    const glm::vec3 half = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // v is "up" on the face, u "right", so u x v = n and the corners run counter-clockwise.
        const glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, -n.y) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::cross(v, n);
        // Corners are in units of the half size: for n = (1, 0, 0), v is (0, 1, 0), u is (0, 0,
        // -1) and the first corner is (1, -1, 1).
        const glm::vec3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
        std::uint32_t ids[4];
        for (int i = 0; i < 4; ++i)
            ids[i] = add_vertex(centre + turn * (corners[i] * half), turn * n, paint, weights);
        add_quad(ids[0], ids[1], ids[2], ids[3]);
    }
}

void ShapeMesh::tube(const glm::vec3 p0, const glm::vec3 p1, const float r0, const float r1, const Paint& paint,
                     const Weights& weights, const int sides, const bool caps) {
    const glm::vec3 span = p1 - p0;
    const float length = glm::length(span);
    if (length < 1e-6f || sides < 3) return;
    const glm::vec3 axis = span / length;
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero and e1 would lose its direction; near-vertical tubes therefore use x.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 e1 = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 e2 = glm::cross(axis, e1);
    // Tilts the side normals towards the narrower end: radii 0.2 and 0.1 over a length of 1 give
    // 0.1, a cylinder gives 0.
    const float slope = (r0 - r1) / length;

    std::vector<std::uint32_t> bottom, top;
    for (int i = 0; i <= sides; ++i) {
        // The extra column at i = sides wraps to angle 0, so the closing edge has exactly the
        // positions of the first one.
        const float a = 2.0f * kPi * static_cast<float>(i % sides) / static_cast<float>(sides);
        const glm::vec3 dir = std::cos(a) * e1 + std::sin(a) * e2;
        const glm::vec3 n = dir + axis * slope;
        bottom.push_back(add_vertex(p0 + dir * r0, n, paint, weights));
        top.push_back(add_vertex(p1 + dir * r1, n, paint, weights));
    }
    for (int i = 0; i < sides; ++i) add_quad(bottom[i], bottom[i + 1], top[i + 1], top[i]);
    if (!caps) return;

    // A cone's tip has no disc to close. A cap repeats the rim points because the side vertices
    // already carry outward normals.
    if (r0 > 1e-5f) {
        const std::uint32_t c = add_vertex(p0, -axis, paint, weights);
        std::vector<std::uint32_t> ring;
        // add_vertex takes the position by value; a reference into vertices_ would dangle once
        // push_back moved the storage.
        for (int i = 0; i <= sides; ++i) ring.push_back(add_vertex(vertices_[bottom[i]].position, -axis, paint, weights));
        for (int i = 0; i < sides; ++i) indices_.insert(indices_.end(), {c, ring[i + 1], ring[i]});
    }
    if (r1 > 1e-5f) {
        const std::uint32_t c = add_vertex(p1, axis, paint, weights);
        std::vector<std::uint32_t> ring;
        for (int i = 0; i <= sides; ++i) ring.push_back(add_vertex(vertices_[top[i]].position, axis, paint, weights));
        for (int i = 0; i < sides; ++i) indices_.insert(indices_.end(), {c, ring[i], ring[i + 1]});
    }
}

// Lays out (rings + 1) rows of (segments + 1) vertices from pole to pole, 117 with the defaults.
// The radii must be non-zero, since the normal divides by them.
void ShapeMesh::ellipsoid(const glm::vec3 centre, const glm::vec3 radii, const Paint& paint, const Weights& weights,
                          const glm::quat turn, const int rings, const int segments) {
    const std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
            const glm::vec3 u(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            add_vertex(centre + turn * (u * radii), turn * (u / radii), paint, weights);
        }
    }
    const auto at = [&](const int i, const int j) {
        return first + static_cast<std::uint32_t>(i * (segments + 1) + j);
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) add_quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
}

void ShapeMesh::prism(const glm::vec3 centre, const glm::vec3 size, const Paint& paint, const Weights& weights,
                      const glm::quat turn) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 l0(-h.x, -h.y, -h.z), r0(h.x, -h.y, -h.z), t0(0, h.y, -h.z);
    const glm::vec3 l1(-h.x, -h.y, h.z), r1(h.x, -h.y, h.z), t1(0, h.y, h.z);
    const std::vector<std::vector<glm::vec3>> faces = {
        {l0, r0, r1, l1}, {l1, t1, t0, l0}, {r0, t0, t1, r1}, {l1, r1, t1}, {r0, l0, t0}};
    for (const auto& face : faces) {
        // Orient every face away from the solid's middle (the solid is convex).
        glm::vec3 mid(0.0f);
        for (const glm::vec3& p : face) mid += p;
        mid /= static_cast<float>(face.size());
        glm::vec3 n = glm::cross(face[1] - face[0], face[2] - face[0]);
        // Points are still relative to the prism's middle here, so a normal that opposes the
        // face's own centre points inward. The index order is reversed along with the normal to
        // keep the two in agreement.
        const bool flip = glm::dot(n, mid) < 0.0f;
        if (flip) n = -n;
        std::vector<std::uint32_t> ids;
        for (const glm::vec3& p : face) ids.push_back(add_vertex(centre + turn * p, turn * n, paint, weights));
        if (flip) std::reverse(ids.begin(), ids.end());
        if (ids.size() == 4) add_quad(ids[0], ids[1], ids[2], ids[3]);
        else indices_.insert(indices_.end(), {ids[0], ids[1], ids[2]});
    }
}

// Shapes a grid of points first, then emits triangles with three vertices of their own, which
// gives flat facets. With rough below 1 the push stays positive, which the outward test relies on;
// 0.2 scales a point by 0.8 to 1.2.
void ShapeMesh::rock(const glm::vec3 centre, const glm::vec3 radii, const float rough, const std::uint32_t seed,
                     const Paint& paint, const Weights& weights) {
    constexpr int rings = 5;
    constexpr int segments = 7;
    std::vector<glm::vec3> grid;
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * static_cast<float>(i) / rings;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j % segments) / segments;
            const glm::vec3 u(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            // Poles and the seam share one displacement so the surface stays closed.
            const int key_j = (i == 0 || i == rings) ? 0 : j % segments;
            const float push = 1.0f + rough * hash_unit(seed, i, key_j);
            grid.push_back(u * radii * push);
        }
    }
    const auto at = [&](const int i, const int j) { return grid[static_cast<size_t>(i * (segments + 1) + j)]; };
    const auto triangle = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        glm::vec3 n = glm::cross(b - a, c - a);
        // The top row is a single point, so one triangle of each cell there has no area and no
        // normal.
        if (glm::length(n) < 1e-9f) return;
        if (glm::dot(n, (a + b + c) / 3.0f) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        const std::uint32_t ia = add_vertex(centre + a, n, paint, weights);
        const std::uint32_t ib = add_vertex(centre + b, n, paint, weights);
        const std::uint32_t ic = add_vertex(centre + c, n, paint, weights);
        indices_.insert(indices_.end(), {ia, ib, ic});
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
}

void ShapeMesh::append(const ShapeMesh& other) {
    // Has to be read before the insert: with 24 vertices already here, index 3 of other becomes
    // 27. other must be a different mesh, as the loop grows indices_ while reading other's.
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (const std::uint32_t i : other.indices_) indices_.push_back(base + i);
}

}  // namespace olg::modelgen
