#include "game/ui/stage_light.h"

#include <memory>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/shader3d.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/sub_view3d.h"

namespace olg::game {
namespace {

// Only the light blocked from the floor shows: the key light's shadow at half darkness.
std::shared_ptr<ShaderMaterial> shadow_catcher() {
    static const auto shader = std::make_shared<Shader3D>("stage shadow catcher", fmt::format(R"(
        void fragment() {{
            ALBEDO = vec3(0.0);
            ALPHA = clamp(1.0 - SHADOW, 0.0, 1.0) * {:.3f};
        }}
    )", StageLight::SHADOW_ALPHA));
    auto material = std::make_shared<ShaderMaterial>(shader);
    material->unshaded = true;
    material->transparency = Transparency::alpha_blend;
    material->depth_draw = DepthDraw::never;
    material->receive_shadows = true;
    return material;
}

}  // namespace

void StageLight::build(SubView3D* view, Camera3D* cam) {
    if (!view || !cam) {
        log_error("StageLight: no view or camera");
        return;
    }
    auto env = std::make_shared<Environment>();
    env->background = Background::clear;
    env->ambient_colour = AMBIENT;
    env->ambient_energy = AMBIENT_ENERGY;
    env->tonemap = ToneMap::filmic;
    env->exposure = EXPOSURE;
    env->adjustment = {.enabled = true, .contrast = CONTRAST, .saturation = SATURATION};
    cam->set_environment(std::move(env));

    for (const Light& spec : LIGHTS) {
        auto* light = view->make_child<DirectionalLight3D>(spec.name);
        light->set_rotation_degrees(spec.rotation_degrees);
        light->colour = spec.colour;
        light->energy = spec.energy;
        light->shadow.enabled = spec.shadow;
        light->shadow.blur = SHADOW_BLUR;
        light->shadow.max_distance = SHADOW_DISTANCE;
    }
    auto* floor = view->make_child<MeshInstance3D>("Floor");
    floor->set_mesh(plane_mesh({FLOOR_SIDE, FLOOR_SIDE}));
    floor->set_material_override(shadow_catcher());
    floor->set_cast_shadow(false);
}

}  // namespace olg::game
