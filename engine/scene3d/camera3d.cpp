/*
 * Turns the camera's transform and lens settings into matrices, and maps points between the world
 * and the pixels of the view. The matrices take the inverse of the global transform without its
 * scale; the screen functions depend on the viewport size stored last. Which camera is current is
 * decided by a rising number, not by a pointer.
 */
#include "engine/scene3d/camera3d.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"

namespace olg {

namespace {
// Incremented before use, so the first order handed out is 1 and 0 stays free for "not current".
uint64_t g_current_counter = 0;
}

Camera3D::Camera3D(std::string name) : Node3D(std::move(name)) {}

void Camera3D::set_fov(float degrees) { fov_ = std::clamp(degrees, 1.0f, 179.0f); }

void Camera3D::set_near(float near) {
    // Written as a negation so that NaN is refused too. To move both planes beyond the old range,
    // say from 0.05..4000 to 5000..9000, set the far plane first.
    if (!(near > 0.0f) || near >= far_) {
        logf_error("camera: near plane {} refused (far {})", near, far_);
        return;
    }
    near_ = near;
}

void Camera3D::set_far(float far) {
    if (!(far > near_)) {
        logf_error("camera: far plane {} refused (near {})", far, near_);
        return;
    }
    far_ = far;
}

void Camera3D::make_current() { current_order_ = ++g_current_counter; }

void Camera3D::set_viewport_size(glm::ivec2 size) { viewport_size_ = glm::max(size, glm::ivec2(1)); }

glm::mat4 Camera3D::projection_matrix() const {
    return projection_matrix(float(viewport_size_.x) / float(viewport_size_.y));
}

glm::mat4 Camera3D::projection_matrix(float aspect) const {
    return glm::perspective(glm::radians(fov_), std::max(aspect, 1e-4f), near_, far_);
}

glm::mat4 Camera3D::view_matrix() const {
    // A scaled parent must not scale the view.
    Transform3D t = global_transform();
    t.basis = basis_orthonormalized(t.basis);
    return t.affine_inverse().to_mat4();
}

Frustum Camera3D::frustum() const { return Frustum::from_matrix(projection_matrix() * view_matrix()); }

glm::vec2 Camera3D::world_to_screen(glm::vec3 world) const {
    const glm::vec4 clip = projection_matrix() * view_matrix() * glm::vec4(world, 1.0f);
    // A point in the camera's own plane has w 0; the floor keeps the division finite.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * float(viewport_size_.x), (0.5f - ndc.y * 0.5f) * float(viewport_size_.y)};
}

bool Camera3D::is_behind(glm::vec3 world) const {
    const Transform3D t = global_transform();
    const glm::vec3 forward = -glm::normalize(t.basis[2]);
    return glm::dot(forward, world - t.origin) < near_;
}

glm::vec3 Camera3D::screen_ray_origin(glm::vec2) const { return global_position(); }

glm::vec3 Camera3D::screen_ray_direction(glm::vec2 screen) const {
    const float aspect = float(viewport_size_.x) / float(viewport_size_.y);
    const float ndc_x = screen.x / float(viewport_size_.x) * 2.0f - 1.0f;
    const float ndc_y = 1.0f - screen.y / float(viewport_size_.y) * 2.0f;
    const float tan_half = std::tan(glm::radians(fov_) * 0.5f);
    // A point on the plane one unit ahead: with a 90 degree fov and aspect 2, the right edge gives
    // x = 2.
    const glm::vec3 local(ndc_x * tan_half * aspect, ndc_y * tan_half, -1.0f);
    const Transform3D t = global_transform();
    return glm::normalize(basis_orthonormalized(t.basis) * local);
}

glm::vec3 Camera3D::screen_to_world(glm::vec2 screen, float depth) const {
    const Transform3D t = global_transform();
    const glm::vec3 forward = -glm::normalize(t.basis[2]);
    const glm::vec3 dir = screen_ray_direction(screen);
    const float along = glm::dot(dir, forward);
    // Depth counts along the view axis, so a ray 60 degrees off it (along = 0.5) travels 20 units
    // for depth 10.
    return t.origin + dir * (depth / std::max(along, 1e-6f));
}

std::unique_ptr<Node> Camera3D::clone_node() const {
    // The copy shares the environment but is not current, as current_order_ is left at 0.
    auto copy = std::make_unique<Camera3D>(name());
    copy->copy_node3d_state(*this);
    copy->fov_ = fov_;
    copy->near_ = near_;
    copy->far_ = far_;
    copy->viewport_size_ = viewport_size_;
    copy->environment_ = environment_;
    return copy;
}

}  // namespace olg
