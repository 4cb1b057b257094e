/*
 * Builds a ready-to-draw world for screenshot tests: coloured primitives on a ground plane, a
 * shadowing sun, a gradient sky with fog, and a camera. One helper adds each mesh with its own
 * material, and the scene function adds the light, environment and camera to the same root. The
 * result owns that root, while its camera pointer is valid only as long as the root lives.
 */
#include "test_scenes.h"

#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"

namespace olg::test {

// The exponents below 1 make the colour change fastest near the horizon: at h = 0.5 the upper
// blend is already about 0.66 of the way to top. Both pow() bases are kept from going negative,
// where GLSL leaves the result undefined. The power of 600 keeps the sun small: about 0.91 of its
// strength remains 1 degree off centre and about 0.10 at 5 degrees.
std::shared_ptr<Shader3D> gradient_sky_shader() {
    return std::make_shared<Shader3D>("test sky", R"(
        uniform vec3 top : colour = vec3(0.30, 0.50, 0.85);
        uniform vec3 hz : colour = vec3(0.85, 0.87, 0.80);
        uniform vec3 bot : colour = vec3(0.37, 0.54, 0.23);
        uniform float sun_k = 1.0;
        void sky() {
            float h = EYEDIR.y;
            vec3 c = h > 0.0 ? mix(hz, top, pow(h, 0.6)) : mix(hz, bot, pow(-h, 0.4));
            float d = max(dot(EYEDIR, SUN_DIRECTION), 0.0);
            c += SUN_COLOUR * pow(d, 600.0) * 6.0 * sun_k * SUN_VISIBLE;
            COLOUR = c;
        }
    )", ShaderKind::sky);
}

namespace {

// Each call makes a new material, so changing one object's look leaves the others alone. The
// returned pointer belongs to root.
MeshInstance3D* place(Node3D& root, std::shared_ptr<Mesh> mesh, glm::vec3 at, const char* colour, float rough = 0.8f) {
    auto* mi = root.make_child<MeshInstance3D>();
    mi->set_mesh(std::move(mesh));
    mi->set_position(at);
    auto m = std::make_shared<StandardMaterial>();
    m->albedo = colour_from_hex(colour);
    m->roughness = rough;
    mi->set_material_override(m);
    return mi;
}

}  // namespace

LitScene lit_primitives_scene() {
    LitScene s;
    s.root = std::make_unique<Node3D>("World");
    // The reference stays good when s is returned, because moving a unique_ptr does not move the
    // node it owns.
    Node3D& root = *s.root;
    place(root, plane_mesh({40, 40}), {0, 0, 0}, "#7a9a5a", 1.0f)->set_name("Ground");
    place(root, box_mesh({1, 2, 1}), {0, 1, 0}, "#c8a070")->set_name("Tower");
    place(root, sphere_mesh(0.7f), {2.4f, 0.7f, 0.6f}, "#d05040", 0.35f);
    place(root, cylinder_mesh(0.3f, 0.6f, 1.5f), {-2.4f, 0.75f, 0.6f}, "#5070c0");
    place(root, torus_mesh(0.35f, 0.7f), {0.6f, 0.18f, 2.6f}, "#e0c040", 0.5f);
    place(root, capsule_mesh(0.3f, 1.4f), {-1.2f, 0.7f, 2.4f}, "#a060c0");

    auto* sun = root.make_child<DirectionalLight3D>("Sun");
    // Light travels along about (-0.35, -0.79, -0.50), so the 2 m tower throws a shadow about 0.9
    // m towards -X and 1.3 m towards -Z, away from the camera.
    sun->set_rotation_degrees({-52, 35, 0});
    sun->colour = colour_from_hex("#fff1d8");
    sun->energy = 1.0f;
    sun->sky_sun = true;
    sun->shadow.enabled = true;
    sun->shadow.mode = ShadowMode::two_splits;
    sun->shadow.max_distance = 35;
    sun->shadow.blur = 1.6f;
    sun->shadow.bias = 0.3f;
    sun->shadow.normal_bias = 3.0f;
    sun->shadow.opacity = 0.82f;

    auto env = std::make_shared<Environment>();
    env->background = Background::sky;
    env->sky = std::make_shared<ShaderMaterial>(gradient_sky_shader());
    env->ambient_colour = colour_from_hex("#a8b8c8");
    env->ambient_energy = 0.45f;
    env->fog = {.enabled = true, .colour = colour_from_hex("#d8dccf"), .density = 0.012f};
    root.make_child<WorldEnvironment>()->environment = env;

    s.camera = root.make_child<Camera3D>("Camera");
    s.camera->set_fov(50);
    s.camera->look_at_from_position({-4, 3.5f, 9}, {0, 0.9f, 0});
    s.camera->make_current();
    return s;
}

}  // namespace olg::test
