// Camera3D: a perspective camera; it looks along its -Z with Y up on the screen.
//
//   auto* cam = world->make_child<Camera3D>();
//   cam->set_fov(32);                          // vertical, degrees
//   cam->look_at_from_position({0, 1, 4.6f}, {0, 0.95f, 0});
//   cam->make_current();                       // the view draws through the current camera
//   glm::vec2 px = cam->world_to_screen(head);     // pixels of the view, top-left origin
//   if (cam->is_behind(head)) ...
//   glm::vec3 from = cam->screen_ray_origin(tap), dir = cam->screen_ray_direction(tap);
//
// The renderer tells the camera the size of the view it drew last (viewport_size()); the screen
// functions use it, so game code can ask them at any time. A camera may carry its own
// Environment, which then wins over a WorldEnvironment of its world.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/scene3d/frustum.h"
#include "engine/scene3d/node3d.h"

namespace olg {

class Environment;

class Camera3D : public Node3D {
public:
    explicit Camera3D(std::string name = "Camera3D");

    float fov() const { return fov_; }
    void set_fov(float degrees);  // clamped to 1..179
    float near() const { return near_; }
    float far() const { return far_; }
    void set_near(float near);
    void set_far(float far);

    // The current camera of a world is the one made current last; with none, the first camera found.
    void make_current();
    void clear_current() { current_order_ = 0; }
    bool is_current() const { return current_order_ != 0; }
    uint64_t current_order() const { return current_order_; }

    const std::shared_ptr<Environment>& environment() const { return environment_; }
    void set_environment(std::shared_ptr<Environment> environment) { environment_ = std::move(environment); }

    glm::ivec2 viewport_size() const { return viewport_size_; }
    void set_viewport_size(glm::ivec2 size);

    glm::mat4 projection_matrix() const;  // for viewport_size()'s aspect
    glm::mat4 projection_matrix(float aspect) const;
    glm::mat4 view_matrix() const;  // world to camera
    Frustum frustum() const;

    // Where a world point falls in the view, in pixels. A point behind the camera gives its
    // mirrored position, as the projection does (see is_behind).
    glm::vec2 world_to_screen(glm::vec3 world) const;
    bool is_behind(glm::vec3 world) const;  // closer than the near plane along the view
    glm::vec3 screen_ray_origin(glm::vec2 screen) const;
    glm::vec3 screen_ray_direction(glm::vec2 screen) const;  // unit length
    // The point `depth` along the view direction under a screen point.
    glm::vec3 screen_to_world(glm::vec2 screen, float depth) const;

    std::unique_ptr<Node> clone_node() const override;

private:
    float fov_ = 75.0f;
    float near_ = 0.05f;
    float far_ = 4000.0f;
    uint64_t current_order_ = 0;
    glm::ivec2 viewport_size_{1280, 720};
    std::shared_ptr<Environment> environment_;
};

}  // namespace olg
