/*
 * Builds each shape as lists of vertices and triangles that become a one-surface mesh. The curved
 * solids and the plane write rows of vertices and have grid join them, flat shapes and cylinder
 * caps go through flat_ring, and the box places its faces directly. Winding is worked out from the
 * vertex normals, so vertices with correct outward normals must be added before the triangles that
 * use them. Around the Y axis, angles start at +Z and turn towards +X (x from the sine, z from the
 * cosine).
 */
#include "engine/scene3d/primitives.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace olg {

namespace {

constexpr float kTau = 6.28318530717958647692f;

// Collects one surface; triangles are wound to face along their vertex normals, so every shape
// comes out counter-clockwise from the front whatever order its loops run in.
class SurfaceBuilder {
public:
    // The three arrays grow together, so the returned index is good for all of them.
    uint32_t vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        s_.positions.push_back(position);
        s_.normals.push_back(normal);
        s_.uvs.push_back(uv);
        return uint32_t(s_.positions.size() - 1);
    }
    // The index the next vertex will get; shapes read it before their first row and pass it to
    // grid.
    uint32_t next() const { return uint32_t(s_.positions.size()); }
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3 pa = s_.positions[a], pb = s_.positions[b], pc = s_.positions[c];
        const glm::vec3 face = glm::cross(pb - pa, pc - pa);
        // The squared length of the cross product is four times the squared area. The limit is
        // absolute, so a right triangle with both legs under about 0.0003 units is dropped as
        // well.
        if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole, a zero radius)
        // Only the sign of the dot product matters, so the sum of the normals needs no scaling.
        // Swapping two corners turns the triangle over.
        const glm::vec3 normal = s_.normals[a] + s_.normals[b] + s_.normals[c];
        if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
        s_.indices.insert(s_.indices.end(), {a, b, c});
    }
    // Corners must go round the edge in order, either way; the split runs from a to c.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // Rows of (columns + 1) vertices, joined into quads row by row.
    void grid(uint32_t first, int rows, int columns) {
        // Rows do not wrap round: a closed shape repeats its first column at the end, so the seam
        // can have u = 0 on one side and 1 on the other. With 4 columns the stride is 5, and row
        // 1, column 2 joins vertices 7, 12, 13 and 8, counted from first.
        const uint32_t stride = uint32_t(columns + 1);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const uint32_t a = first + uint32_t(r) * stride + uint32_t(c);
                quad(a, a + stride, a + stride + 1, a + 1);
            }
        }
    }
    // Moves the collected surface out, so it must be the last call on a builder.
    std::shared_ptr<Mesh> finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->add_surface(std::move(s_));
        return mesh;
    }

private:
    MeshSurface s_;
};

// A flat disc or ring cap at height y, facing up or down.
void flat_ring(SurfaceBuilder& b, float inner, float outer, float y, bool up, int segments, float start = 0.0f,
               float sweep = kTau) {
    const glm::vec3 normal(0, up ? 1.0f : -1.0f, 0);
    // Fits the outer circle into the UV square: with outer = 2 the scale is 0.25, so x = 2 gives u
    // = 1 and x = -2 gives 0. A zero radius puts every UV at the middle instead of dividing by
    // zero.
    const float uv_scale = outer > 0.0f ? 0.5f / outer : 0.0f;
    auto uv_of = [uv_scale](float x, float z) { return glm::vec2(0.5f + x * uv_scale, 0.5f + z * uv_scale); };
    // Without a hole the inner points would all coincide, so the triangles fan out from one shared
    // centre.
    if (inner <= 0.0f) {
        const uint32_t centre = b.vertex({0, y, 0}, normal, {0.5f, 0.5f});
        uint32_t previous = 0;
        // One more rim vertex than segments: it closes a full turn, or ends an open sector.
        // segments must be at least 1, which the callers ensure.
        for (int i = 0; i <= segments; ++i) {
            const float a = start + sweep * float(i) / float(segments);
            const float x = std::sin(a) * outer, z = std::cos(a) * outer;
            const uint32_t rim = b.vertex({x, y, z}, normal, uv_of(x, z));
            if (i > 0) b.triangle(centre, previous, rim);
            previous = rim;
        }
        return;
    }
    uint32_t last_in = 0, last_out = 0;
    for (int i = 0; i <= segments; ++i) {
        const float a = start + sweep * float(i) / float(segments);
        const float s = std::sin(a), c = std::cos(a);
        const uint32_t in = b.vertex({s * inner, y, c * inner}, normal, uv_of(s * inner, c * inner));
        const uint32_t out = b.vertex({s * outer, y, c * outer}, normal, uv_of(s * outer, c * outer));
        if (i > 0) b.quad(last_in, last_out, out, in);
        last_in = in;
        last_out = out;
    }
}

int at_least(int value, int low) { return std::max(value, low); }

}  // namespace

// Each face has four corners of its own, 24 in all, because corners shared between faces could not
// hold a flat normal and a full UV square for each.
std::shared_ptr<Mesh> box_mesh(glm::vec3 size) {
    struct Face {
        glm::vec3 n, u, v;
    };
    // u x v = n, so (-u -v), (+u -v), (+u +v), (-u +v) runs counter-clockwise from outside.
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    const glm::vec3 half = size * 0.5f;
    SurfaceBuilder b;
    for (const Face& f : faces) {
        uint32_t corner[4];
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            // Picks a corner of the cube from -1 to 1 and scales it per axis. For size {2, 4, 6}
            // the first corner of the +X face is (1, -1, 1) times (1, 2, 3), so (1, -2, 3), with
            // UV (0, 1); v grows downwards on the side faces.
            const glm::vec3 p = (f.n + f.u * su[k] + f.v * sv[k]) * half;
            corner[k] = b.vertex(p, f.n, {0.5f + 0.5f * su[k], 0.5f - 0.5f * sv[k]});
        }
        b.quad(corner[0], corner[1], corner[2], corner[3]);
    }
    return b.finish("Box");
}

std::shared_ptr<Mesh> cylinder_mesh(float top_radius, float bottom_radius, float height, int radial_segments,
                                    int rings, bool caps) {
    radial_segments = at_least(radial_segments, 3);
    rings = at_least(rings, 1);
    const float half = height * 0.5f;
    // The upward part of the wall's normal for one unit outwards. Radii of 0.1 at the top and 0.2
    // at the bottom over a height of 2 give 0.05, so a wall that widens downwards faces slightly
    // up.
    const float slope = height > 0.0f ? (bottom_radius - top_radius) / height : 0.0f;
    SurfaceBuilder b;
    const uint32_t first = b.next();
    for (int i = 0; i <= rings; ++i) {
        const float t = float(i) / float(rings);
        const float y = half - height * t;
        const float r = top_radius + (bottom_radius - top_radius) * t;
        for (int j = 0; j <= radial_segments; ++j) {
            const float a = kTau * float(j) / float(radial_segments);
            const glm::vec3 n = glm::normalize(glm::vec3(std::sin(a), slope, std::cos(a)));
            b.vertex({std::sin(a) * r, y, std::cos(a) * r}, n, {float(j) / float(radial_segments), t});
        }
    }
    b.grid(first, rings, radial_segments);
    if (caps) {
        // Caps add their own rim vertices, since their normals point along Y while the wall's
        // point outwards.
        if (top_radius > 0.0f) flat_ring(b, 0.0f, top_radius, half, true, radial_segments);
        if (bottom_radius > 0.0f) flat_ring(b, 0.0f, bottom_radius, -half, false, radial_segments);
    }
    return b.finish("Cylinder");
}

std::shared_ptr<Mesh> capsule_mesh(float radius, float height, int radial_segments, int rings) {
    radial_segments = at_least(radial_segments, 3);
    rings = at_least(rings, 1);
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below twice
    // the radius gives 0, which makes a sphere.
    const float middle = std::max(0.0f, height - 2.0f * radius) * 0.5f;
    const float total = middle * 2.0f + radius * 2.0f;
    SurfaceBuilder b;
    const uint32_t first = b.next();
    // Rows from the top pole down the upper half sphere, then from the equator of the lower one.
    int row_count = 0;
    // Both halves write an equator row, one at +middle and one at -middle, and the quads between
    // those two rows are the straight wall. If middle is 0 the rows coincide and triangle drops
    // those quads.
    for (int half_sphere = 0; half_sphere < 2; ++half_sphere) {
        for (int i = 0; i <= rings; ++i) {
            const float theta = float(M_PI_2) * (float(half_sphere) + float(i) / float(rings));
            const float y_centre = half_sphere == 0 ? middle : -middle;
            const float y = y_centre + std::cos(theta) * radius;
            const float r = std::sin(theta) * radius;
            for (int j = 0; j <= radial_segments; ++j) {
                const float a = kTau * float(j) / float(radial_segments);
                const glm::vec3 n(std::sin(theta) * std::sin(a), std::cos(theta), std::sin(theta) * std::cos(a));
                // v follows height, not angle, so a texture runs evenly from 0 at the top to 1 at
                // the bottom along the wall.
                const float v = total > 0.0f ? (total * 0.5f - y) / total : 0.0f;
                b.vertex({std::sin(a) * r, y, std::cos(a) * r}, n, {float(j) / float(radial_segments), v});
            }
            ++row_count;
        }
    }
    // With 8 rings there are 18 rows of vertices, so 17 rows of quads.
    b.grid(first, row_count - 1, radial_segments);
    return b.finish("Capsule");
}

std::shared_ptr<Mesh> sphere_mesh(float radius, int radial_segments, int rings) {
    return sphere_mesh(radius, 2.0f * radius, radial_segments, rings);
}

std::shared_ptr<Mesh> sphere_mesh(float radius, float height, int radial_segments, int rings) {
    radial_segments = at_least(radial_segments, 3);
    // With a single ring both rows would be poles and no surface would be left between them.
    rings = at_least(rings, 2);
    const glm::vec3 axes(radius, height * 0.5f, radius);
    SurfaceBuilder b;
    const uint32_t first = b.next();
    for (int i = 0; i <= rings; ++i) {
        const float theta = float(M_PI) * float(i) / float(rings);
        for (int j = 0; j <= radial_segments; ++j) {
            const float a = kTau * float(j) / float(radial_segments);
            const glm::vec3 u(std::sin(theta) * std::sin(a), std::cos(theta), std::sin(theta) * std::cos(a));
            // An ellipsoid's normal is the unit point divided by its axes.
            const glm::vec3 n = glm::length(u / axes) > 0.0f ? glm::normalize(u / axes) : u;
            b.vertex(u * axes, n, {float(j) / float(radial_segments), float(i) / float(rings)});
        }
    }
    // Two corners of each quad touching a pole coincide, so one of its triangles is dropped:
    // radius 1 with 32 segments and 16 rings gives 960 triangles, not 1024.
    b.grid(first, rings, radial_segments);
    return b.finish("Sphere");
}

std::shared_ptr<Mesh> plane_mesh(glm::vec2 size, int subdivide_x, int subdivide_z) {
    // The arguments count extra cuts: 0 gives one quad across and 3 gives four. Negative values
    // also end up as one.
    const int columns = at_least(subdivide_x + 1, 1), rows = at_least(subdivide_z + 1, 1);
    SurfaceBuilder b;
    const uint32_t first = b.next();
    for (int r = 0; r <= rows; ++r) {
        const float v = float(r) / float(rows);
        for (int c = 0; c <= columns; ++c) {
            const float u = float(c) / float(columns);
            b.vertex({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    }
    b.grid(first, rows, columns);
    return b.finish("Plane");
}

std::shared_ptr<Mesh> torus_mesh(float inner_radius, float outer_radius, int rings, int ring_segments) {
    rings = at_least(rings, 3);
    ring_segments = at_least(ring_segments, 3);
    const float major = (inner_radius + outer_radius) * 0.5f;
    // The tube's own radius, while major is the distance from the axis to its centre: radii 0.5
    // and 1 give 0.25 and 0.75. The sum and the absolute value make the order of the two radii
    // irrelevant.
    const float minor = std::abs(outer_radius - inner_radius) * 0.5f;
    SurfaceBuilder b;
    const uint32_t first = b.next();
    for (int i = 0; i <= rings; ++i) {
        const float u = kTau * float(i) / float(rings);
        const glm::vec3 out(std::sin(u), 0, std::cos(u));
        for (int j = 0; j <= ring_segments; ++j) {
            const float v = kTau * float(j) / float(ring_segments);
            // Turns from straight outwards at v = 0 to +Y after a quarter turn; as a unit vector
            // it serves as both the offset direction and the normal.
            const glm::vec3 n = out * std::cos(v) + glm::vec3(0, std::sin(v), 0);
            b.vertex(out * major + n * minor, n, {float(i) / float(rings), float(j) / float(ring_segments)});
        }
    }
    b.grid(first, rings, ring_segments);
    return b.finish("Torus");
}

std::shared_ptr<Mesh> annulus_mesh(float inner_radius, float outer_radius, int segments) {
    SurfaceBuilder b;
    // A negative inner radius becomes 0, which makes flat_ring build a full disc.
    flat_ring(b, std::max(0.0f, inner_radius), outer_radius, 0.0f, true, at_least(segments, 3));
    return b.finish("Annulus");
}

std::shared_ptr<Mesh> fan_mesh(float radius, float angle, int segments) {
    SurfaceBuilder b;
    // Starting half the angle before +Z centres the sector there: 120 degrees runs from -60 to
    // +60. One segment is enough for an open sector, while a full circle needs three.
    flat_ring(b, 0.0f, radius, 0.0f, true, at_least(segments, 1), -angle * 0.5f, angle);
    return b.finish("Fan");
}

std::shared_ptr<Mesh> disc_mesh(float radius, int segments) {
    SurfaceBuilder b;
    flat_ring(b, 0.0f, radius, 0.0f, true, at_least(segments, 3));
    return b.finish("Disc");
}

}  // namespace olg
