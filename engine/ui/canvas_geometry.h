// Geometry the canvases share: triangulating simple polygons (ear clipping) and turning arcs,
// rounded rectangles and stroked polylines into points and triangles. Pure functions on the CPU.
//
//   std::vector<uint32_t> tris = triangulate_polygon(points);   // 3 indices per triangle
//   auto outline = rounded_rect_points(rect, radii, 8);          // clockwise on screen
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/canvas.h"

namespace olg {

// Twice the signed area: positive for clockwise on screen (y down).
float polygon_area2(std::span<const glm::vec2> points);
// Triangles of a simple polygon (convex or not, either winding) as indices into `points`,
// three per triangle; repeated and collinear points are tolerated. Fewer than 3 points, or a
// degenerate polygon, gives none.
std::vector<uint32_t> triangulate_polygon(std::span<const glm::vec2> points);

// Points on an arc from start to end angle (radians, clockwise on screen), both ends included.
std::vector<glm::vec2> arc_points(glm::vec2 center, float radius, float start_angle, float end_angle, int segments);
// Segments for a circle or arc of this radius in window pixels so that it looks round.
int arc_segments(float radius_px, float sweep);

// The outline of a rectangle with rounded corners (radii: top left, top right, bottom right,
// bottom left; clamped so they fit), clockwise on screen from the top left corner. A corner of
// radius 0 is one point, or corner_segments + 1 repeated points with `fixed_count` (so outlines
// of one rectangle at different radii pair up point by point).
std::vector<glm::vec2> rounded_rect_points(const Rect2& rect, glm::vec4 radii, int corner_segments,
                                           bool fixed_count = false);

}  // namespace olg
