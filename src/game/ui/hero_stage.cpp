/*
 * Renders a hero in a private 3D view and shows the result as a flat texture. The constructor
 * wires view, camera, lights and actor once; after that process replaces the texture handle when
 * the picture's size changes, and a left drag changes the actor's yaw.
 */
#include "game/ui/hero_stage.h"

#include "engine/core/input_event.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/sub_view3d.h"
#include "engine/ui/canvas_texture.h"
#include "game/ui/stage_light.h"
#include "game/world/actor.h"

namespace olg::game {

HeroStage::HeroStage(std::string name, const float fov, const glm::vec3 camera_at)
    : TextureRect(nullptr, std::move(name)) {
    set_stretch_mode(Stretch::scale);
    set_ignore_texture_size(true);
    // spin is a plain field, so setting it later leaves this filter as it is.
    set_mouse_filter(MouseFilter::ignore);
    view_ = make_child<SubView3D>("View");
    view_->transparent_background = true;
    view_->settings.msaa = MSAA;
    view_->update = SubView3D::Update::always;
    cam_ = view_->make_child<Camera3D>("Camera");
    cam_->set_fov(fov);
    cam_->look_at_from_position(camera_at, LOOK_AT);
    cam_->make_current();
    StageLight::build(view_, cam_);
    actor_ = view_->make_child<Actor>("Hero");
    actor_->follow = false;
}

void HeroStage::set_view_size(const glm::ivec2 pixels) { view_->set_size(pixels); }

// The view's texture exists only once drawn, and a drawing handle keeps the size it was made at.
void HeroStage::process(double) {
    const Texture& tex = view_->texture();
    if (!tex.valid()) return;
    const glm::ivec2 size(tex.width(), tex.height());
    // Pictures of an unchanged size go on through the handle already made.
    if (size == shown_) return;
    shown_ = size;
    set_texture(CanvasTexture::from_gl(&tex, name()));
}

bool HeroStage::gui_input(const InputEvent& event) {
    if (spin == 0.0f) return false;
    // Press and release are both consumed, though only motion turns the hero.
    if (event.kind == InputEvent::Kind::mouse_button && event.button == MouseButton::left) return true;
    if (event.kind != InputEvent::Kind::mouse_motion || !(event.button_mask & button_mask(MouseButton::left)))
        return false;
    glm::vec3 r = actor_->rotation();
    // With spin 0.01, a move of 50 pixels to the right adds 0.5 radians; the angle is not wrapped.
    r.y += event.relative.x * spin;
    actor_->set_rotation(r);
    return true;
}

}  // namespace olg::game
