// The 3D renderer's hot paths on a world like a level.
// - BM_BuildDrawList: the CPU side of a frame (walking the tree, culling, sorting) over 2,000 mesh
//   instances (props, rocks, trees) and a 50,000-instance multimesh (grass) under a shadowing sun
//   with sky and fog. Budget: under 2 ms.
// - BM_RenderFrame: a whole frame of that world at 1280x720 on this machine's GPU (Mesa's software
//   renderer under the offscreen driver), waited for with glFinish; reported, not budgeted.
// - BM_ProbeFrame/<shadows>: the scene the renderer is compared with other engines on: 400 meshes,
//   a 4,000-instance multimesh and a lit ground plane, with or without sun shadow maps;
//   BM_GroundAlone/<lit>: the full-screen ground plane by itself. Wall time (wall_ms) and this
//   thread's CPU (cpu_ms) per frame as counters, not budgeted.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/core/rng.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/render_list.h"
#include "engine/scene3d/renderer3d.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"
#include "bench/bench_support.h"

namespace {

using namespace olg;

constexpr double kDrawListBudgetMs = 2.0;
constexpr int kMeshInstances = 2000;
constexpr int kGrass = 50000;

std::shared_ptr<Mesh> tuft_mesh() {
    MeshSurface s;
    for (int b = 0; b < 3; ++b) {
        const float a = 2.1f * float(b) + 0.3f, c = std::cos(a), sn = std::sin(a);
        const float o = float(b - 1) * 0.05f, w = 0.05f, l = 0.12f * float(b - 1);
        s.positions.insert(s.positions.end(), {{o - w * c, 0, -w * sn}, {o + w * c, 0, w * sn}, {o + l * sn, 1, -l * c}});
    }
    s.normals.assign(s.positions.size(), {0, 1, 0});
    auto m = std::make_shared<StandardMaterial>();
    m->cull = CullMode::none;
    s.material = m;
    auto mesh = std::make_shared<Mesh>("Tuft");
    mesh->add_surface(std::move(s));
    return mesh;
}

// What is in the world: the level-like default, the probe's fewer meshes with a tree-sized
// multimesh, or the ground alone.
struct Shape {
    int meshes = kMeshInstances;
    int instances = kGrass;
    bool shadows = true;
    bool lit_ground = true;
    bool ground_only = false;
};

struct World {
    Node3D root{"World"};
    Camera3D* camera = nullptr;

    explicit World(const Shape shape = Shape()) {
        Lcg rng(11);
        const std::shared_ptr<Mesh> meshes[] = {box_mesh({0.8f, 1.2f, 0.8f}), sphere_mesh(0.5f, 16, 8),
                                                cylinder_mesh(0.1f, 0.3f, 1.5f, 12), capsule_mesh(0.3f, 1.2f, 12, 4)};
        std::shared_ptr<Material> materials[8];
        for (int i = 0; i < 8; ++i) {
            auto m = std::make_shared<StandardMaterial>();
            m->albedo = {0.3f + 0.08f * float(i), 0.6f - 0.05f * float(i), 0.3f, 1.0f};
            m->roughness = 0.9f;
            materials[i] = m;
        }
        for (int i = 0; i < (shape.ground_only ? 0 : shape.meshes); ++i) {
            auto* mi = root.make_child<MeshInstance3D>();
            mi->set_mesh(meshes[i % 4]);
            mi->set_material_override(materials[i % 8]);
            mi->set_position({float(rng.next() * 64.0), 0.5f, float(rng.next() * 64.0)});
            mi->set_rotation({0, float(rng.next() * 6.28), 0});
        }
        auto grass = std::make_shared<MultiMesh>(shape.instances == kGrass ? tuft_mesh() : box_mesh({0.3f, 0.6f, 0.3f}));
        const int count = shape.ground_only ? 0 : shape.instances;
        grass->set_instance_count(size_t(count));
        for (int i = 0; i < count; ++i) {
            Transform3D t;
            t.basis = basis_from_euler_yxz({0, float(rng.next() * 6.28), 0}) * basis_from_scale(glm::vec3(0.3f));
            t.origin = {float(rng.next() * 64.0), 0, float(rng.next() * 64.0)};
            grass->set_instance_transform(size_t(i), t);
            grass->set_instance_colour(size_t(i), {0.45f, 0.6f, 0.25f, 1.0f});
        }
        grass->set_custom_aabb({{0, 0, 0}, {64, 1, 64}});
        auto* field = root.make_child<MultiMeshInstance3D>("Grass");
        field->set_multimesh(grass);
        field->set_cast_shadow(false);
        auto* ground = root.make_child<MeshInstance3D>("Ground");
        ground->set_mesh(plane_mesh({64, 64}));
        ground->set_position({32, 0, 32});
        ground->set_cast_shadow(false);
        if (!shape.lit_ground) {
            auto plain = std::make_shared<StandardMaterial>();
            plain->unshaded = true;
            ground->set_material_override(plain);
        }

        auto* sun = root.make_child<DirectionalLight3D>("Sun");
        sun->set_rotation_degrees({-52, 35, 0});
        sun->sky_sun = true;
        sun->shadow.enabled = shape.shadows;
        sun->shadow.mode = ShadowMode::two_splits;
        sun->shadow.max_distance = 35;
        auto env = std::make_shared<Environment>();
        env->background = Background::sky;
        env->sky = std::make_shared<ShaderMaterial>(std::make_shared<Shader3D>(
            "bench sky", "void sky() { COLOUR = mix(vec3(0.6, 0.7, 0.8), vec3(0.2, 0.4, 0.8), max(EYEDIR.y, 0.0)); }",
            ShaderKind::sky));
        env->ambient_colour = colour_from_hex("#a0b0c0");
        env->ambient_energy = 0.5f;
        env->fog = {.enabled = true, .colour = colour_from_hex("#d8dccf"), .density = 0.0018f};
        env->tonemap = ToneMap::aces;
        root.make_child<WorldEnvironment>()->environment = env;

        camera = root.make_child<Camera3D>("Camera");
        camera->set_fov(50);
        camera->set_viewport_size({1280, 720});
        camera->look_at_from_position({32, 12.5f, 43}, {32, 1, 32});
        camera->make_current();
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    World world;
    RenderList list;
    const double cpu = bench::frames_cpu_ms(state, [&](int) {
        list.build(world.root, *world.camera);
        benchmark::DoNotOptimize(list.opaque().data());
    });
    const double per_frame = cpu / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = per_frame;
    state.counters["budget_ms"] = kDrawListBudgetMs;
    state.counters["items"] = static_cast<double>(list.opaque().size() + list.transparent().size());
    state.counters["culled"] = static_cast<double>(list.culled());
    if (per_frame > kDrawListBudgetMs) state.SkipWithError("building the draw list is over its 2 ms budget");
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// Whole frames of `shape` into a 1280x720 target, each waited for with glFinish.
void render_frames(benchmark::State& state, const Shape shape) {
    const auto window = bench::open_window(state);
    if (!window) return;
    {
        World world(shape);
        Renderer3D renderer;
        if (!renderer.valid()) {
            state.SkipWithError("the renderer's programs do not build");
            return;
        }
        RenderTarget target = RenderTarget::create(1280, 720, {.depth = false});
        // The first frame builds the programs and uploads every mesh: not a steady frame.
        renderer.render_to(world.root, target);
        glFinish();
        double cpu = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            const double t0 = bench::thread_cpu_ms();
            renderer.render_to(world.root, target);
            glFinish();
            cpu += bench::thread_cpu_ms() - t0;
        }
        const double frames = double(std::max<int64_t>(state.iterations(), 1));
        state.counters["wall_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
        state.counters["cpu_ms"] = cpu / frames;
        state.counters["draw_calls"] = static_cast<double>(renderer.stats().draw_calls);
        state.counters["shadow_draw_calls"] = static_cast<double>(renderer.stats().shadow_draw_calls);
        state.counters["instances"] = static_cast<double>(renderer.stats().instances);
        state.counters["instances_culled"] = static_cast<double>(renderer.stats().instances_culled);
        state.counters["folded"] = static_cast<double>(renderer.stats().folded_views);
        state.SetLabel(Renderer3D::gpu_name());
    }
}

void BM_RenderFrame(benchmark::State& state) { render_frames(state, {}); }
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProbeFrame(benchmark::State& state) {
    render_frames(state, {.meshes = 400, .instances = 4000, .shadows = state.range(0) != 0});
}
BENCHMARK(BM_ProbeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GroundAlone(benchmark::State& state) {
    render_frames(state, {.shadows = false, .lit_ground = state.range(0) != 0, .ground_only = true});
}
BENCHMARK(BM_GroundAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

OLG_BENCHMARK_MAIN();
