// Primitive meshes built in code, each one surface with normals and UVs and no material (the
// instance or a surface override gives one). Y is up; solids are centred on the origin, flat
// shapes lie in the XZ plane at y = 0 facing +Y.
//
//   auto box  = box_mesh({1, 0.02f, 1});                 // size along x, y, z
//   auto pole = cylinder_mesh(0.1f, 0.2f, 2.0f);         // top radius, bottom radius, height
//   auto ring = annulus_mesh(0.93f, 1.0f, 64);           // inner, outer radius
//   auto fan  = fan_mesh(1.0f, glm::radians(120.0f), 24); // middle along +Z
#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene3d/mesh.h"

namespace olg {

std::shared_ptr<Mesh> box_mesh(glm::vec3 size);
// Height along Y from -height/2 to +height/2; a radius of 0 makes a cone without that cap.
std::shared_ptr<Mesh> cylinder_mesh(float top_radius, float bottom_radius, float height, int radial_segments = 32,
                                    int rings = 1, bool caps = true);
// Total height including the two half spheres (at least 2 * radius).
std::shared_ptr<Mesh> capsule_mesh(float radius, float height, int radial_segments = 32, int rings = 8);
std::shared_ptr<Mesh> sphere_mesh(float radius, int radial_segments = 32, int rings = 16);
// An upright ellipsoid: radius across, `height` from bottom to top.
std::shared_ptr<Mesh> sphere_mesh(float radius, float height, int radial_segments, int rings);
// Size along X and Z. UV (0, 0) at the -X -Z corner, (1, 1) at +X +Z.
std::shared_ptr<Mesh> plane_mesh(glm::vec2 size, int subdivide_x = 0, int subdivide_z = 0);
// Around the Y axis, between the two radii.
std::shared_ptr<Mesh> torus_mesh(float inner_radius, float outer_radius, int rings = 64, int ring_segments = 32);
// A flat ring between the two radii.
std::shared_ptr<Mesh> annulus_mesh(float inner_radius, float outer_radius, int segments = 64);
// A flat sector from the centre, `angle` wide (radians), its middle along +Z.
std::shared_ptr<Mesh> fan_mesh(float radius, float angle, int segments = 24);
// A flat circle.
std::shared_ptr<Mesh> disc_mesh(float radius, int segments = 40);

}  // namespace olg
