/*
 * Checks triangulate_polygon, rounded_rect_points and arc_points by measuring their output instead
 * of comparing it with stored point lists. Triangulations go through two independent helpers, one
 * summing triangle areas and one testing points against the outline, so the result may be cut up
 * in whatever way the algorithm picks. Coordinates have y pointing down, so a positive
 * polygon_area2 means clockwise on screen.
 */
#include "engine/ui/canvas_geometry.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace olg {
namespace {

// Adds absolute areas, so the winding of a triangle does not matter, and overlapping triangles
// count twice and push the sum above the polygon's area. Writing i + 2 < size, with no
// subtraction, keeps an empty index list from wrapping around.
float triangles_area(const std::vector<glm::vec2>& pts, const std::vector<uint32_t>& idx) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec2 a = pts[idx[i]], b = pts[idx[i + 1]], c = pts[idx[i + 2]];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

// Even-odd test: counts the edges crossed by a ray going right from p. The strict > on both ends
// skips horizontal edges, so the division has a non-zero divisor, and counts a shared vertex once.
bool inside_polygon(const std::vector<glm::vec2>& poly, const glm::vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

struct PolygonCase {
    const char* name;
    std::vector<glm::vec2> points;
};

class TriangulateTest : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(TriangulateTest, CoversTheNonConvexPolygonExactlyWithTriangles) {
    const auto& pts = GetParam().points;
    const auto idx = triangulate_polygon(pts);
    ASSERT_EQ(idx.size() % 3, 0u);
    // n points give n - 2 triangles (collinear points may give fewer).
    EXPECT_LE(idx.size() / 3, pts.size() - 2);
    // polygon_area2 is twice the signed area, hence the half and the fabs for cases of either
    // winding. For the comb that is 50 * 40 less two notches of 10 * 30, or 1400.
    EXPECT_NEAR(triangles_area(pts, idx), std::fabs(polygon_area2(pts)) * 0.5f, 1e-3f);
    // Every triangle's centre lies inside the polygon: no triangle covers a notch.
    for (size_t i = 0; i < idx.size(); i += 3) {
        const glm::vec2 c = (pts[idx[i]] + pts[idx[i + 1]] + pts[idx[i + 2]]) / 3.0f;
        EXPECT_TRUE(inside_polygon(pts, c)) << "triangle " << i / 3;
    }
}

// Growing angles run clockwise when y points down; reversing the points gives the other winding of
// the same shape.
std::vector<glm::vec2> star(const bool clockwise) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = std::numbers::pi_v<float> * 2.0f * static_cast<float>(i) / 10.0f;
        const float r = i % 2 == 0 ? 50.0f : 20.0f;
        pts.emplace_back(100 + std::cos(a) * r, 100 + std::sin(a) * r);
    }
    if (!clockwise) std::reverse(pts.begin(), pts.end());
    return pts;
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, TriangulateTest,
    ::testing::Values(PolygonCase{"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
                      PolygonCase{"l_shape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}},
                      PolygonCase{"l_shape_ccw", {{0, 30}, {10, 30}, {10, 10}, {20, 10}, {20, 0}, {0, 0}}},
                      PolygonCase{"star_cw", star(true)},
                      PolygonCase{"star_ccw", star(false)},
                      PolygonCase{"comb", {{0, 0}, {50, 0}, {50, 40}, {40, 40}, {40, 10}, {30, 10}, {30, 40},
                                           {20, 40}, {20, 10}, {10, 10}, {10, 40}, {0, 40}}},
                      PolygonCase{"collinear_and_repeated", {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
                      PolygonCase{"arrow", {{0, 10}, {30, 10}, {30, 0}, {50, 20}, {30, 40}, {30, 30}, {0, 30}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriangulateDegenerateTest, DegeneratePolygonsGiveNoTriangles) {
    EXPECT_TRUE(triangulate_polygon(std::vector<glm::vec2>{}).empty());
    EXPECT_TRUE(triangulate_polygon(std::vector<glm::vec2>{{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(triangulate_polygon(std::vector<glm::vec2>{{0, 0}, {5, 5}, {10, 10}}).empty());
    EXPECT_TRUE(triangulate_polygon(std::vector<glm::vec2>{{3, 3}, {3, 3}, {3, 3}, {3, 3}}).empty());
}

TEST(RoundedRectTest, CornersStayInsideAndRadiiShrinkToFit) {
    const Rect2 r(10, 20, 100, 40);
    const auto pts = rounded_rect_points(r, glm::vec4(10, 0, 30, 5), 6);
    for (const glm::vec2 p : pts) {
        EXPECT_GE(p.x, r.position.x - 1e-4f);
        EXPECT_LE(p.x, r.end().x + 1e-4f);
        EXPECT_GE(p.y, r.position.y - 1e-4f);
        EXPECT_LE(p.y, r.end().y + 1e-4f);
    }
    EXPECT_GT(polygon_area2(pts), 0.0f) << "clockwise on screen";
    // A square corner is its own point.
    EXPECT_EQ(pts.size(), 3u * 7u + 1u);
    // With the last argument true the square corner also gives 7 points, so the count no longer
    // depends on the radii: 28 against 22.
    EXPECT_EQ(rounded_rect_points(r, glm::vec4(10, 0, 30, 5), 6, true).size(), 4u * 7u);
    // Radii of 100 on a 40-high box shrink to 20: the left edge becomes a half circle.
    const auto pill = rounded_rect_points(r, glm::vec4(100), 8);
    float min_x = 1e9f;
    for (const glm::vec2 p : pill) min_x = std::min(min_x, p.x);
    EXPECT_NEAR(min_x, 10.0f, 1e-3f);
    // A 60 by 40 middle plus two half circles of radius 20, about 3657. The outline is made of
    // chords and loses about 8 of that, which the tolerance covers.
    EXPECT_NEAR(std::fabs(polygon_area2(pill)) * 0.5f, 60 * 40 + std::numbers::pi_v<float> * 400, 20.0f);
}

TEST(ArcTest, PointsRunClockwiseFromTwelveOClock) {
    const auto pts = arc_points({0, 0}, 10, -std::numbers::pi_v<float> / 2, 0.0f, 2);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(pts[0].y, -10.0f, 1e-5f);
    EXPECT_NEAR(pts[2].x, 10.0f, 1e-5f);
    EXPECT_NEAR(pts[2].y, 0.0f, 1e-5f);
    // The segment count grows with both radius and sweep, and stays at least 2 even for radius 0.
    EXPECT_GT(arc_segments(200.0f, 6.3f), arc_segments(10.0f, 6.3f));
    EXPECT_LT(arc_segments(50.0f, 1.0f), arc_segments(50.0f, 6.0f));
    EXPECT_GE(arc_segments(0.0f, 1.0f), 2);
}

}  // namespace
}  // namespace olg
