// A plain lit stage for 3D screenshots and benchmarks: a grass ground, a shadowing sun, a sky
// colour with ambient light, and a current camera.
//
//   Camera3D* camera = olg::test::add_lit_stage(*world, 30.0f, 20.0f);
//   camera->look_at_from_position({0, 1.4f, 4.6f}, {0, 0.95f, 0});
#pragma once

#include <memory>

#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"

namespace olg::test {

inline Camera3D* add_lit_stage(Node3D& world, float ground_side, float shadow_reach, float fov = 40.0f) {
    auto* ground = world.make_child<MeshInstance3D>("Ground");
    ground->set_mesh(plane_mesh({ground_side, ground_side}));
    auto grass = std::make_shared<StandardMaterial>();
    grass->albedo = colour_from_hex("#6f8f44");
    ground->set_material_override(grass);
    auto* sun = world.make_child<DirectionalLight3D>("Sun");
    sun->set_rotation_degrees({-50, 30, 0});
    sun->colour = colour_from_hex("#fff1d8");
    sun->shadow.enabled = true;
    sun->shadow.max_distance = shadow_reach;
    auto env = std::make_shared<Environment>();
    env->background = Background::colour;
    env->background_colour = colour_from_hex("#8fb8e0");
    env->ambient_colour = colour_from_hex("#b8c4d0");
    env->ambient_energy = 0.5f;
    world.make_child<WorldEnvironment>()->environment = env;
    auto* camera = world.make_child<Camera3D>("Camera");
    camera->set_fov(fov);
    camera->make_current();
    return camera;
}

}  // namespace olg::test
