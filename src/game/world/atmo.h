// Atmo: the world's environment: sky, sun, ambient light, fog, glow, the colour grade and the
// hero's torch. It takes a land look on every scene entry and the quality parameters on start and
// on every change; every frame it steps the fog with the camera distance and the torch's flicker.
// The values come from AtmoLook; this node hands them to the environment and the lights.
//
//   auto* atmo = world->make_child<Atmo>();
//   atmo->set_q(quality->get_q());
//   atmo->set_look(look);                 // each scene entry
//   atmo->frame(dt, cam_distance);        // each frame
//   renderer->set_settings(atmo->render_settings());
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/weak.h"
#include "engine/scene3d/node3d.h"
#include "engine/scene3d/render_settings.h"
#include "game/world/atmo_look.h"
#include "game/world/quality_params.h"

namespace olg {
class DirectionalLight3D;
class Environment;
class OmniLight3D;
class ShaderMaterial;
}  // namespace olg

namespace olg::game {

class Atmo : public Node3D {
public:
    static constexpr const char* SKY = "sky";
    static constexpr const char* GRADE = "grade";
    static constexpr glm::vec3 TORCH_AT{0.0f, 2.6f, 0.4f};
    static constexpr float TORCH_RANGE = 15.0f, TORCH_ATTENUATION = 1.6f;
    static constexpr float SHADOW_BLUR = 1.6f, SHADOW_BIAS = 0.3f, SHADOW_NORMAL_BIAS = 3.0f, SHADOW_OPACITY = 0.82f;

    Atmo() : Node3D("Atmo") {}
    ~Atmo() override;

    static glm::vec3 sun_dir() { return AtmoLook::sun_dir(); }

    // Hangs the torch on the hero's actor, keeping its place relative to its holder.
    void attach(Node3D* hero);
    void set_look(const nlohmann::json& look);
    void set_q(const QualityParams& q);
    void frame(double dt, float cam_d);

    const std::shared_ptr<Environment>& env() const { return env_; }
    DirectionalLight3D* sun() const;
    OmniLight3D* torch() const;
    // The 3D render scale, upscaler and multisampling the quality asks for.
    const RenderSettings& render_settings() const { return settings_; }
    const AtmoLook::Look& values() const { return look_; }

protected:
    void ready() override;

private:
    void apply_grade();

    std::shared_ptr<Environment> env_;
    std::shared_ptr<ShaderMaterial> sky_;
    std::shared_ptr<ShaderMaterial> grade_;
    Weak<DirectionalLight3D> sun_;
    Weak<OmniLight3D> torch_;
    AtmoLook::Look look_ = AtmoLook::of(nlohmann::json::object());
    AtmoLook::Post post_;
    RenderSettings settings_;
    double torch_t_ = 0;
};

}  // namespace olg::game
