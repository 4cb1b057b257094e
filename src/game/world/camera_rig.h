// CameraRig: where the world's camera stands. It follows the hero from above and behind (towards
// growing map y) at a fixed angle; only its position eases, so the view direction never changes.
// Portrait screens pull it further out, by up to 1.6 at the aspect 1 / 1.6² and narrower.
//
//   CameraRig rig;
//   rig.snap(pos, zoom, viewport);            // on every scene entry
//   rig.step(dt, pos, zoom, viewport);        // every frame
//   cam->look_at_from_position(rig.eye(), rig.target());
//   if (auto g = CameraRig::ground_hit(cam->screen_ray_origin(sp), cam->screen_ray_direction(sp))) ...
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace olg::game {

class CameraRig {
public:
    static constexpr float FOV = 40.0f;   // vertical, degrees
    static constexpr float NEAR = 0.1f;
    static constexpr float FAR = 220.0f;
    static constexpr float ZOOM_MIN = 0.6f;
    static constexpr float ZOOM_MAX = 1.6f;
    static constexpr float PORTRAIT_CAP = 1.6f;
    static constexpr float UP = 13.0f;     // offset above the hero at zoom 1
    static constexpr float BACK = 10.5f;   // offset towards growing map y at zoom 1
    static constexpr float EASE = 6.0f;    // 1 − e^(−EASE dt) of the way per frame

    // The offset from the hero's ground point for a zoom and the visible viewport's size.
    static glm::vec3 offset(float zoom, glm::vec2 viewport);
    static float clamp_zoom(float zoom);

    void snap(glm::vec2 pos, float zoom, glm::vec2 viewport);
    void step(double dt, glm::vec2 pos, float zoom, glm::vec2 viewport);

    glm::vec3 eye() const { return eye_; }
    // The point the camera looks at: its own position minus the offset, one metre up.
    glm::vec3 target() const { return target_; }

    // Where a ray meets the ground (height 0), as a map point; nothing when the ray does not point
    // down (its height component above −0.0001).
    static std::optional<glm::vec2> ground_hit(glm::vec3 from, glm::vec3 dir);

private:
    glm::vec3 eye_{0.0f};
    glm::vec3 target_{0.0f, 1.0f, 0.0f};
};

}  // namespace olg::game
