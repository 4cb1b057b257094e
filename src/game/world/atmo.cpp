/*
 * Turns a land look and a quality level into settings on one shared Environment, a sun and a
 * torch. ready() builds these; set_look() and set_q() each store their computed values and both
 * end in apply_grade(), because grade and glow depend on the two together. frame() then keeps up
 * what changes with time: the fog density and the torch's energy. The lights sit behind weak
 * handles, so each use checks for null.
 */
#include "game/world/atmo.h"

#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/world_environment.h"
#include "game/world/gr.h"
#include "game/world/level.h"
#include "game/world/world_shaders.h"

namespace olg::game {

Atmo::~Atmo() = default;

DirectionalLight3D* Atmo::sun() const { return sun_.get(); }

OmniLight3D* Atmo::torch() const { return torch_.get(); }

void Atmo::ready() {
    env_ = std::make_shared<Environment>();
    sky_ = std::make_shared<ShaderMaterial>(WorldShaders::get(SKY, ShaderKind::sky));
    grade_ = std::make_shared<ShaderMaterial>(WorldShaders::get(GRADE, ShaderKind::post));
    env_->background = Background::sky;
    env_->sky = sky_;
    env_->tonemap = Gr::on() && !Gr::compat() ? ToneMap::aces : ToneMap::linear;
    env_->exposure = AtmoLook::EXPO;
    env_->fog.enabled = true;
    make_child<WorldEnvironment>("Env")->environment = env_;

    auto* sun = make_child<DirectionalLight3D>("Sun");
    sun->set_rotation_degrees(AtmoLook::SUN_ROT);
    sun->colour = Level::hex(AtmoLook::SUN_COLOUR);
    sun->sky_sun = true;
    sun->shadow.enabled = Gr::shadows();
    sun->shadow.blur = SHADOW_BLUR;
    sun->shadow.bias = SHADOW_BIAS;
    sun->shadow.normal_bias = SHADOW_NORMAL_BIAS;
    sun->shadow.opacity = SHADOW_OPACITY;
    sun_ = sun;

    auto* torch = make_child<OmniLight3D>("Torch");
    torch->colour = Level::hex(AtmoLook::TORCH);
    torch->range = TORCH_RANGE;
    torch->attenuation = TORCH_ATTENUATION;
    torch->set_position(TORCH_AT);
    torch->hide();
    torch_ = torch;
    // Fills sky, fog and light values from the defaults. It also replaces a look given before
    // ready(), so owners pass theirs afterwards.
    set_look(nlohmann::json::object());
}

void Atmo::attach(Node3D* hero) {
    OmniLight3D* torch = torch_.get();
    if (!hero || !torch || torch->parent() == hero) return;
    const Transform3D local = torch->transform();
    // remove_child() hands over ownership, so moved keeps the torch alive until the hero takes it.
    // From then on the torch belongs to the hero's node and goes with it.
    std::unique_ptr<Node> moved = torch->parent()->remove_child(torch);
    hero->add_child(std::move(moved));
    torch->set_transform(local);
}

void Atmo::set_look(const nlohmann::json& look) {
    look_ = AtmoLook::of(look);
    if (!env_) return;
    sky_->set("top", look_.top);
    sky_->set("hz", look_.hz);
    sky_->set("bot", look_.bot);
    sky_->set("sun_k", look_.sun_k);
    env_->fog.colour = look_.fog;
    env_->ambient_colour = look_.ambient;
    env_->ambient_energy = look_.ambient_energy;
    if (DirectionalLight3D* sun = sun_.get()) sun->energy = look_.sun_energy;
    if (OmniLight3D* torch = torch_.get()) {
        torch->set_visible(look_.torch > 0);
        // torch_t_ runs on from one look to the next, so the flicker does not restart on a scene
        // entry.
        torch->energy = AtmoLook::torch_energy(look_.torch, torch_t_);
    }
    apply_grade();
}

// Call it after ready(): before that only post_ and settings_ are kept, and ready() does not pass
// on the reflections, shadow mode or shadow reach.
void Atmo::set_q(const QualityParams& q) {
    post_ = AtmoLook::post(q, Gr::compat());
    if (env_) env_->sky_reflections = post_.reflections;
    if (DirectionalLight3D* sun = sun_.get()) {
        sun->shadow.mode = post_.two_splits ? ShadowMode::two_splits : ShadowMode::orthogonal;
        sun->shadow.max_distance = post_.shadow_reach;
    }
    settings_.scale = post_.scale;
    settings_.upscale = post_.fsr ? Upscale::fsr1 : Upscale::bilinear;
    settings_.msaa = post_.msaa;
    apply_grade();
}

void Atmo::apply_grade() {
    if (!env_) return;
    grade_->set("sat", look_.sat);
    grade_->set("con", look_.con);
    grade_->set("warm", look_.warm);
    grade_->set("vig", look_.vig);
    // A null grade removes the layer; its parameters above are written either way.
    env_->grade = post_.grade ? grade_ : nullptr;
    env_->glow.enabled = post_.glow;
    env_->glow.intensity = look_.glow;
    env_->glow.hdr_threshold = look_.glow_threshold;
}

void Atmo::frame(const double dt, const float cam_d) {
    if (!env_) return;
    const float density = AtmoLook::fog_density(look_.fd, cam_d);
    // Small changes are left alone: with 0.00167 in place, a wanted 0.00169 is within 2% and
    // skipped, while 0.00180 is written.
    if (AtmoLook::fog_moved(env_->fog.density, density)) env_->fog.density = density;
    OmniLight3D* torch = torch_.get();
    if (torch && look_.torch > 0) {
        torch_t_ += dt;
        torch->energy = AtmoLook::torch_energy(look_.torch, torch_t_);
    }
}

}  // namespace olg::game
