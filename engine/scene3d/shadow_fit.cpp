#include "engine/scene3d/shadow_fit.h"

#include <algorithm>
#include <array>
#include <vector>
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

// Steps of the fitted map's side in world units: the texel size changes only when the seen part
// grows or shrinks by a whole step, so shadows do not crawl as the camera walks.
constexpr float kSideStep = 1.0f;

// The slice's corners: near face, then far face, each turning the same way.
std::array<glm::vec3, 8> slice_corners(const Camera3D& camera, const Transform3D& eye, float near_d, float far_d) {
    const glm::ivec2 vp = camera.viewport_size();
    const float aspect = float(vp.x) / float(vp.y);
    const float tan_half = std::tan(glm::radians(camera.fov()) * 0.5f);
    std::array<glm::vec3, 8> corners;
    int k = 0;
    for (const float d : {near_d, far_d}) {
        const float h = d * tan_half, w = h * aspect;
        for (const glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            corners[size_t(k++)] = eye.xform({s.x * w, s.y * h, -d});
        }
    }
    return corners;
}

// The corners of the part of the slice inside the box: the slice's faces cut by the box's six
// planes, and the box's corners that lie inside the slice.
std::vector<glm::vec3> slice_inside(const std::array<glm::vec3, 8>& c, const Aabb& box, const Camera3D& camera,
                                    const Transform3D& eye, float near_d, float far_d) {
    static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    const glm::vec3 lo = box.position, hi = box.end();
    std::vector<glm::vec3> out;
    std::vector<glm::vec3> poly, next;
    for (const auto& face : kFaces) {
        poly.assign({c[size_t(face[0])], c[size_t(face[1])], c[size_t(face[2])], c[size_t(face[3])]});
        for (int axis = 0; axis < 3 && !poly.empty(); ++axis) {
            for (const float sign : {1.0f, -1.0f}) {
                // Keep sign * (p[axis] - bound) >= 0.
                const float bound = sign > 0 ? lo[axis] : hi[axis];
                next.clear();
                for (size_t i = 0; i < poly.size(); ++i) {
                    const glm::vec3& a = poly[i];
                    const glm::vec3& b = poly[(i + 1) % poly.size()];
                    const float da = sign * (a[axis] - bound), db = sign * (b[axis] - bound);
                    if (da >= 0) next.push_back(a);
                    if ((da >= 0) != (db >= 0)) next.push_back(a + (b - a) * (da / (da - db)));
                }
                poly.swap(next);
                if (poly.empty()) break;
            }
        }
        out.insert(out.end(), poly.begin(), poly.end());
    }
    const glm::ivec2 vp = camera.viewport_size();
    const float aspect = float(vp.x) / float(vp.y);
    const float tan_half = std::tan(glm::radians(camera.fov()) * 0.5f);
    const Transform3D to_eye = eye.affine_inverse();
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 e = to_eye.xform(p);
        const float d = -e.z;
        if (d >= near_d && d <= far_d && std::abs(e.y) <= d * tan_half && std::abs(e.x) <= d * tan_half * aspect) {
            out.push_back(p);
        }
    }
    return out;
}

ShadowCascade fit_cascade(const Camera3D& camera, const Transform3D& eye, const glm::mat3& light_basis, float near_d,
                          float far_d, int map_size, std::span<const Aabb> casters, const Aabb* seen, int index,
                          int count) {
    const std::array<glm::vec3, 8> corners = slice_corners(camera, eye, near_d, far_d);
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // A radius in steps of 1/16 unit keeps the texel size fixed while the camera turns.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    const Transform3D light_frame{light_basis, glm::vec3(0.0f)};
    const Transform3D to_light = light_frame.affine_inverse();
    // Light-space rectangle: the square round the slice's bounding sphere, or the smaller one round
    // the part of the slice that holds anything seen (a view over flat ground sees far less).
    glm::vec2 low = glm::vec2(to_light.xform(centre)) - radius, side(2.0f * radius);
    float z_low = to_light.xform(centre).z - radius, z_high = z_low + 2.0f * radius;
    if (seen) {
        const std::vector<glm::vec3> inside = slice_inside(corners, *seen, camera, eye, near_d, far_d);
        if (!inside.empty()) {
            glm::vec3 lo(INFINITY), hi(-INFINITY);
            for (const glm::vec3& p : inside) {
                const glm::vec3 l = to_light.xform(p);
                lo = glm::min(lo, l);
                hi = glm::max(hi, l);
            }
            const glm::vec2 fitted = (glm::ceil(glm::vec2(hi - lo) / kSideStep) + 1.0f) * kSideStep;
            if (fitted.x * fitted.y < side.x * side.y) {
                low = glm::vec2(lo);
                side = glm::min(fitted, side);
                z_low = lo.z;
                z_high = hi.z;
            }
        }
    }

    ShadowCascade out;
    out.near_depth = near_d;
    out.far_depth = far_d;
    out.view = to_light.to_mat4();
    const glm::vec2 texel = side / float(map_size);
    out.texel_world = std::max(texel.x, texel.y);
    low = glm::floor(low / texel) * texel;
    const glm::vec2 high = low + side;

    // Depth: pulled toward the light to take in every caster over the rectangle.
    for (const Aabb& box : casters) {
        const Aabb b = box.transformed(to_light);
        if (b.position.x > high.x || b.end().x < low.x || b.position.y > high.y || b.end().y < low.y ||
            b.end().z < z_low) {
            continue;
        }
        z_high = std::max(z_high, b.end().z);
    }
    z_low -= 1.0f;
    z_high += 1.0f;
    out.light_box = Aabb::from_corners({low.x, low.y, z_low}, {high.x, high.y, z_high});
    out.depth_range = z_high - z_low;
    // The light looks along its -Z: near and far are distances along -Z.
    out.projection = glm::ortho(low.x, high.x, low.y, high.y, -z_high, -z_low);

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
                     std::span<const Aabb> caster_boxes, const Aabb* seen) {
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
        fit.cascade[0] = fit_cascade(camera, eye, frame.basis, camera.near(), split, map_size, caster_boxes, seen, 0, 2);
        fit.cascade[1] = fit_cascade(camera, eye, frame.basis, split, max_d, map_size, caster_boxes, seen, 1, 2);
    } else {
        fit.cascades = 1;
        fit.cascade[0] = fit_cascade(camera, eye, frame.basis, camera.near(), max_d, map_size, caster_boxes, seen, 0, 1);
    }
    return fit;
}

}  // namespace olg
