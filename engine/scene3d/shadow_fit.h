// Fitting directional shadow maps to a view: one map (orthogonal) or two cascades, each an
// orthographic box along the light that covers its slice of the camera's view out to the shadow's
// maximum distance and reaches back to every caster that can throw a shadow into it. Given the box
// round everything the view sees, a box covers only the part of its slice inside it (a view down
// onto flat ground sees a thin layer of its slice), so fewer casters reach it and its texels are
// finer; else, or when that is no smaller, it is sized by the slice's bounding sphere, which keeps
// the texel size while the camera turns. Boxes move in whole texels and their sides change in whole
// steps, so shadows stay still while the camera moves. CPU only; the renderer draws the maps.
//
//   ShadowFit fit = fit_shadow(camera, light_direction, sun->shadow, 2048, caster_boxes, &seen_box);
//   for (int c = 0; c < fit.cascades; ++c) if (fit.cascade[c].covers(box)) draw(...);
#pragma once

#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/scene3d/aabb.h"

namespace olg {

class Camera3D;
struct DirectionalShadow;

struct ShadowCascade {
    glm::mat4 view{1.0f};        // world to light space (looking along the light)
    glm::mat4 projection{1.0f};  // light space to clip space
    glm::mat4 sample{1.0f};      // world to atlas coordinates and depth, all 0..1
    glm::vec4 rect{0.0f};        // the cascade's part of the atlas: low corner, high corner
    Aabb light_box;              // the volume in light space
    float texel_world = 0.0f;    // world units per texel
    float depth_range = 1.0f;    // world units from the near to the far plane
    float near_depth = 0.0f;     // of the camera slice it serves
    float far_depth = 0.0f;

    // A world box that can cast into this cascade.
    bool covers(const Aabb& world_box) const;
};

struct ShadowFit {
    int cascades = 0;  // 0: nothing to draw
    ShadowCascade cascade[2];
};

ShadowFit fit_shadow(const Camera3D& camera, glm::vec3 light_direction, const DirectionalShadow& settings,
                     int map_size, std::span<const Aabb> caster_boxes, const Aabb* seen = nullptr);

}  // namespace olg
