// HeroStage: the picture of a hero preview. It holds a world of its own (a SubView3D: transparent,
// 4x MSAA, redrawn every frame) with a camera, the studio lights of StageLight and an actor that
// stays put, and shows that world's picture stretched over itself, filtered linearly. With a spin
// set, a drag with the left button held turns the hero by the horizontal motion × spin radians
// per pixel; without one the picture lets the pointer through.
//
//   auto* stage = box->make_child<HeroStage>("Preview", 32.0f, glm::vec3(0, 1.0f, 4.6f));
//   stage->set_view_size({360, 260});
//   spawn(stage->actor(), stage->actor()->setup(models, Actor::KNIGHT, 1.9f));
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/texture_rect.h"

namespace olg {
class Camera3D;
class SubView3D;
}  // namespace olg

namespace olg::game {

class Actor;

class HeroStage : public TextureRect {
public:
    static constexpr glm::vec3 LOOK_AT{0.0f, 0.95f, 0.0f};
    static constexpr int MSAA = 4;

    HeroStage(std::string name, float fov, glm::vec3 camera_at);

    float spin = 0.0f;  // radians per pixel of a left drag; 0: the hero is not turned

    SubView3D* view() const { return view_; }
    Camera3D* cam() const { return cam_; }
    Actor* actor() const { return actor_; }
    void set_view_size(glm::ivec2 pixels);

protected:
    void process(double dt) override;
    bool gui_input(const InputEvent& event) override;

private:
    SubView3D* view_ = nullptr;
    Camera3D* cam_ = nullptr;
    Actor* actor_ = nullptr;
    glm::ivec2 shown_{0};  // the size of the picture handed to the drawing, 0 before the first draw
};

}  // namespace olg::game
