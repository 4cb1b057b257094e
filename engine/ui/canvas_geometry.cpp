/*
 * Turns outlines into points and triangle indices for drawing. The orientation tests rest on one
 * signed cross product, positive for a clockwise turn with y pointing down, and the triangulator
 * first brings its outline to that winding. Rounded rectangles are built from quarter arcs made by
 * arc_points. Nothing is kept between calls, and segment counts and sizes that are too small are
 * clamped rather than refused.
 */
#include "engine/ui/canvas_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace olg {

namespace {

float cross(const glm::vec2 a, const glm::vec2 b, const glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside or on the edge of the clockwise (screen) triangle abc.
bool in_triangle(const glm::vec2 p, const glm::vec2 a, const glm::vec2 b, const glm::vec2 c) {
    return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

}  // namespace

// Shoelace sum over the edges, the last one closing back to the first point. The square (0,0),
// (10,0), (10,10), (0,10) gives 0 + 100 + 100 + 0 = 200. An empty span skips the loop, so % n
// never divides by zero.
float polygon_area2(const std::span<const glm::vec2> points) {
    float sum = 0.0f;
    for (size_t i = 0, n = points.size(); i < n; ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<uint32_t> triangulate_polygon(const std::span<const glm::vec2> points) {
    std::vector<uint32_t> out;
    // Working ring of indices without repeated neighbours.
    std::vector<uint32_t> ring;
    ring.reserve(points.size());
    // A point equal to the last kept one is skipped, and the loop after this drops closing points
    // equal to the first, since a zero-length edge would make the turns at its ends zero.
    for (uint32_t i = 0; i < points.size(); ++i)
        if (ring.empty() || points[ring.back()] != points[i]) ring.push_back(i);
    while (ring.size() > 1 && points[ring.front()] == points[ring.back()]) ring.pop_back();
    if (ring.size() < 3) return out;

    float area = 0.0f;
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::vec2 a = points[ring[i]];
        const glm::vec2 b = points[ring[(i + 1) % ring.size()]];
        area += a.x * b.y - b.x * a.y;
    }
    if (area == 0.0f) return out;
    // Ears are found on a clockwise (screen) ring.
    if (area < 0.0f) std::reverse(ring.begin(), ring.end());
    out.reserve((ring.size() - 2) * 3);

    // Enough rounds for any ring: a corner is removed after at most n misses in a row, so this
    // count only backs up the loop's end.
    size_t guard = ring.size() * ring.size() + 8;
    size_t i = 0;
    size_t misses = 0;
    while (ring.size() > 3 && guard-- > 0) {
        const size_t n = ring.size();
        const size_t ip = (i + n - 1) % n, in = (i + 1) % n;
        const glm::vec2 a = points[ring[ip]], b = points[ring[i]], c = points[ring[in]];
        const float turn = cross(a, b, c);
        bool ear = turn > 0.0f;
        if (ear) {
            for (size_t k = 0; k < n && ear; ++k) {
                if (k == ip || k == i || k == in) continue;
                const glm::vec2 p = points[ring[k]];
                // Compared by value, because an outline that touches itself holds the same
                // position under two indices, and that must not block the ear.
                if (p == a || p == b || p == c) continue;
                if (in_triangle(p, a, b, c)) ear = false;
            }
        }
        // Collinear points add nothing; after a full round without an ear the polygon is not
        // simple, and clipping anyway still ends with triangles that cover it.
        const bool forced = misses >= n;
        // For a clockwise square 0 1 2 3 the first test takes corner 0, writes 3 0 1 and leaves 1
        // 2 3 for the last step below.
        if (ear || turn == 0.0f || forced) {
            if (turn != 0.0f) out.insert(out.end(), {ring[ip], ring[i], ring[in]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moves the next corner into place i, so i wraps only when the ring's last
            // entry went.
            if (i >= ring.size()) i = 0;
            misses = 0;
        } else {
            i = in;
            ++misses;
        }
    }
    if (ring.size() == 3 && cross(points[ring[0]], points[ring[1]], points[ring[2]]) != 0.0f)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

std::vector<glm::vec2> arc_points(const glm::vec2 center, const float radius, const float start_angle,
                                  const float end_angle, const int segments) {
    const int n = std::max(1, segments);
    std::vector<glm::vec2> pts;
    pts.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float t = start_angle + (end_angle - start_angle) * static_cast<float>(i) / static_cast<float>(n);
        pts.emplace_back(center.x + std::cos(t) * radius, center.y + std::sin(t) * radius);
    }
    return pts;
}

int arc_segments(const float radius_px, const float sweep) {
    const float full = 2.0f * std::numbers::pi_v<float>;
    const float fraction = std::clamp(std::fabs(sweep) / full, 0.0f, 1.0f);
    if (!(radius_px > 0.5f)) return std::max(2, static_cast<int>(std::ceil(8.0f * fraction)));
    // Chord error of at most a quarter pixel.
    const float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.25f / radius_px));
    // A radius of 100 gives a step of about 0.1415 radians and 44.4 steps, so 45 for a full
    // circle; a quarter sweep then takes 11.25, rounded up to 12.
    const int whole = std::clamp(static_cast<int>(std::ceil(full / step)), 12, 256);
    return std::max(2, static_cast<int>(std::ceil(static_cast<float>(whole) * fraction)));
}

std::vector<glm::vec2> rounded_rect_points(const Rect2& rect, glm::vec4 radii, const int corner_segments,
                                           const bool fixed_count) {
    const float w = std::max(rect.size.x, 0.0f), h = std::max(rect.size.y, 0.0f);
    radii = glm::max(radii, glm::vec4(0.0f));
    // Shrink all radii together until neighbours fit on every edge.
    float k = 1.0f;
    // Each edge is shared by two corners, and one factor for all four keeps their proportions:
    // radii of 80 and 80 on a width of 100 give k = 100 / 160 = 0.625, so 50 each.
    const float sums[4] = {radii[0] + radii[1], radii[1] + radii[2], radii[2] + radii[3], radii[3] + radii[0]};
    const float lengths[4] = {w, h, w, h};
    for (int e = 0; e < 4; ++e)
        if (sums[e] > lengths[e] && sums[e] > 0.0f) k = std::min(k, lengths[e] / sums[e]);
    radii *= k;

    const float pi = std::numbers::pi_v<float>;
    const glm::vec2 p = rect.position;
    const glm::vec2 centres[4] = {{p.x + radii[0], p.y + radii[0]},
                                  {p.x + w - radii[1], p.y + radii[1]},
                                  {p.x + w - radii[2], p.y + h - radii[2]},
                                  {p.x + radii[3], p.y + h - radii[3]}};
    // Each start angle is where the outline enters that corner; at the top left the arc runs from
    // the left edge up to the top edge.
    const float starts[4] = {pi, -pi / 2.0f, 0.0f, pi / 2.0f};
    std::vector<glm::vec2> pts;
    pts.reserve(4 * (static_cast<size_t>(std::max(corner_segments, 1)) + 1));
    for (int c = 0; c < 4; ++c) {
        if (radii[c] <= 0.0f) {
            // With radius 0 the centre is the corner itself; the repeat count matches what
            // arc_points returns for the same segments.
            pts.insert(pts.end(), fixed_count ? static_cast<size_t>(std::max(corner_segments, 1)) + 1 : 1, centres[c]);
            continue;
        }
        const auto arc = arc_points(centres[c], radii[c], starts[c], starts[c] + pi / 2.0f, corner_segments);
        pts.insert(pts.end(), arc.begin(), arc.end());
    }
    return pts;
}

}  // namespace olg
