// StageLight: the studio set of the hero previews (creation and pick): an environment on the
// preview's camera, a shadowed key light, a fill and a rim light, and an 8 × 8 floor that draws
// nothing but a soft half-dark shadow, so the figure stands over whatever the screen shows below.
//
//   auto* view = screen->make_child<SubView3D>("Preview");
//   auto* cam = view->make_child<Camera3D>();  cam->make_current();
//   StageLight::build(view, cam);
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace olg {
class Camera3D;
class SubView3D;
}  // namespace olg

namespace olg::game {

class StageLight {
public:
    StageLight() = delete;

    static constexpr glm::vec4 KEY{1.0f, 0.94f, 0.84f, 1.0f};
    static constexpr glm::vec4 FILL{0.62f, 0.74f, 1.0f, 1.0f};
    static constexpr glm::vec4 RIM{1.0f, 0.82f, 0.55f, 1.0f};
    static constexpr glm::vec4 AMBIENT{0.86f, 0.8f, 0.72f, 1.0f};
    static constexpr float AMBIENT_ENERGY = 0.38f;
    static constexpr float EXPOSURE = 0.92f;
    static constexpr float SATURATION = 1.05f;
    static constexpr float CONTRAST = 1.06f;
    static constexpr float SHADOW_BLUR = 2.0f;
    static constexpr float SHADOW_DISTANCE = 12.0f;
    static constexpr float FLOOR_SIDE = 8.0f;
    static constexpr float SHADOW_ALPHA = 0.5f;

    struct Light {
        const char* name;
        glm::vec3 rotation_degrees;  // about x, y, z
        glm::vec4 colour;
        float energy;
        bool shadow;
    };
    static constexpr Light LIGHTS[] = {{"Key", {-38.0f, 32.0f, 0.0f}, KEY, 0.95f, true},
                                       {"Fill", {-12.0f, -65.0f, 0.0f}, FILL, 0.3f, false},
                                       {"Rim", {-18.0f, 168.0f, 0.0f}, RIM, 0.7f, false}};

    // Adds the set to the view (lights and floor as its children) and the environment to the camera.
    static void build(SubView3D* view, Camera3D* cam);
};

}  // namespace olg::game
