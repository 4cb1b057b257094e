#include "engine/scene3d/shadow_fit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/light3d.h"

namespace olg {

bool ShadowCascade::covers(const Aabb& world_box) const {
    const Aabb b = world_box.transformed(Transform3D::from_mat4(view));
    const glm::vec3 lo = light_box.position, hi = light_box.end();
    return b.position.x <= hi.x && b.end().x >= lo.x && b.position.y <= hi.y && b.end().y >= lo.y &&
           b.end().z >= lo.z;
}

namespace {

ShadowCascade fit_cascade(const Camera3D& camera, const Transform3D& eye, const glm::mat3& light_basis, float near_d,
                          float far_d, int map_size, std::span<const Aabb> casters, int index, int count) {
    const glm::ivec2 vp = camera.viewport_size();
    const float aspect = float(vp.x) / float(vp.y);
    const float tan_half = std::tan(glm::radians(camera.fov()) * 0.5f);
    glm::vec3 corners[8];
    int k = 0;
    for (const float d : {near_d, far_d}) {
        const float h = d * tan_half, w = h * aspect;
        for (const glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            corners[k++] = eye.xform({s.x * w, s.y * h, -d});
        }
    }
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // A radius in steps of 1/16 unit keeps the texel size fixed while the camera turns.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    ShadowCascade out;
    out.near_depth = near_d;
    out.far_depth = far_d;
    const Transform3D light_frame{light_basis, glm::vec3(0.0f)};
    out.view = light_frame.affine_inverse().to_mat4();
    glm::vec3 lc = glm::vec3(out.view * glm::vec4(centre, 1.0f));
    out.texel_world = 2.0f * radius / float(map_size);
    lc.x = std::floor(lc.x / out.texel_world) * out.texel_world;
    lc.y = std::floor(lc.y / out.texel_world) * out.texel_world;

    // Depth: the slice's sphere, pulled toward the light to take in every caster over the box.
    float z_low = lc.z - radius, z_high = lc.z + radius;
    for (const Aabb& box : casters) {
        const Aabb b = box.transformed(light_frame.affine_inverse());
        if (b.position.x > lc.x + radius || b.end().x < lc.x - radius || b.position.y > lc.y + radius ||
            b.end().y < lc.y - radius || b.end().z < z_low) {
            continue;
        }
        z_high = std::max(z_high, b.end().z);
    }
    z_low -= 1.0f;
    z_high += 1.0f;
    out.light_box = Aabb::from_corners({lc.x - radius, lc.y - radius, z_low}, {lc.x + radius, lc.y + radius, z_high});
    out.depth_range = z_high - z_low;
    // The light looks along its -Z: near and far are distances along -Z.
    out.projection = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, -z_high, -z_low);

    const float width = 1.0f / float(count);
    out.rect = {width * float(index), 0.0f, width * float(index + 1), 1.0f};
    glm::mat4 to_atlas(1.0f);
    to_atlas[0][0] = 0.5f * width;
    to_atlas[1][1] = 0.5f;
    to_atlas[2][2] = 0.5f;
    to_atlas[3] = glm::vec4(width * float(index) + 0.5f * width, 0.5f, 0.5f, 1.0f);
    out.sample = to_atlas * out.projection * out.view;
    return out;
}

}  // namespace

ShadowFit fit_shadow(const Camera3D& camera, glm::vec3 light_direction, const DirectionalShadow& settings, int map_size,
                     std::span<const Aabb> caster_boxes) {
    ShadowFit fit;
    const float len = glm::length(light_direction);
    if (len < 1e-6f || map_size < 16) return fit;
    const float max_d = std::max(settings.max_distance, camera.near() * 2.0f);
    Transform3D eye = camera.global_transform();
    eye.basis = basis_orthonormalized(eye.basis);
    // The light's frame: -Z along the light, Y as close to the world's up as the light allows.
    const glm::vec3 forward = light_direction / len;
    const Transform3D frame = Transform3D::looking_at(glm::vec3(0.0f), forward, {0, 1, 0});
    if (settings.mode == ShadowMode::two_splits) {
        const float split = std::clamp(settings.split, 0.05f, 0.95f) * max_d;
        fit.cascades = 2;
        fit.cascade[0] = fit_cascade(camera, eye, frame.basis, camera.near(), split, map_size, caster_boxes, 0, 2);
        fit.cascade[1] = fit_cascade(camera, eye, frame.basis, split, max_d, map_size, caster_boxes, 1, 2);
    } else {
        fit.cascades = 1;
        fit.cascade[0] = fit_cascade(camera, eye, frame.basis, camera.near(), max_d, map_size, caster_boxes, 0, 1);
    }
    return fit;
}

}  // namespace olg
