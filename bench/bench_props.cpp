// Ground props and grass: their builds, a live quality switch, and whole frames of the stand-in's
// town and forest at level 2 with the level, its props and the grass under the atmosphere.
// - BM_DecorBuildForest: budget 5 ms of this thread's CPU per build.
// - BM_GrassBuild55000: the forest's field of 55,000 tufts, budget 10 ms per build.
// - BM_ForestSwitch1To2: the level, atmosphere and a grass rebuild going from 1 to 2, budget 15 ms.
// - BM_TownFrameLevel2: whole frame, 33,000 tufts and the props, budget 30 ms.
// - BM_ForestFrameLevel2: whole frame, reported with its counters.
// Counters: instances drawn and left out by cell culling (every pass), instances in sets the frustum
// cut whole, draw calls, and the props' sets.
#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/source_json.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/multimesh.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/renderer3d.h"
#include "game/launch_options.h"
#include "game/world/atmo.h"
#include "game/world/decor.h"
#include "game/world/gr.h"
#include "game/world/grass.h"
#include "game/world/level.h"
#include "game/world/quality_params.h"
#include "tests/support/generated_models.h"

namespace {

using namespace olg;
using namespace olg::game;

constexpr double kDecorBudgetMs = 5.0;
constexpr double kGrassBudgetMs = 10.0;
constexpr double kSwitchBudgetMs = 15.0;
constexpr double kTownFrameBudgetMs = 30.0;

using bench::source_json;

struct Scene {
    nlohmann::json looks = source_json("tools/standin/data/looks.json");
    nlohmann::json sc;
    nlohmann::json look;
    explicit Scene(const std::string& file)
        : sc(source_json("tools/standin/data/scenes/" + file + ".json")), look(obj(obj(looks, "look"), str(sc, "look"))) {
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"bench_props", "--gr=1"}));
        Gr::reset_for_tests();
        ContentFs::init(OLG_BUILD_DIR "/content");
    }
    int tufts(const int lv) const { return Grass::count(QualityParams::of(lv, false).grass, num(look, "gn", 0.0)); }
};

// The level built from the generated models, its atmosphere, and the camera where the world's stands.
struct Stage {
    Scene scene;
    test::ModelServer shop;
    SceneTree tree;
    Atmo* atmo = nullptr;
    Level* level = nullptr;
    Grass* grass = nullptr;

    explicit Stage(const std::string& file) : scene(file) {}

    bool load(const glm::vec3 eye, const glm::vec3 at) {
        const bool town = !obj(scene.sc, "lay").empty();
        Models* models = shop.open(tree, {town ? "m3_city2" : "m3_nature"});
        atmo = tree.root()->make_child<Atmo>();
        atmo->set_look(scene.look);
        level = tree.root()->make_child<Level>();
        spawn(level, level->build(models, scene.sc, scene.look, obj(scene.looks, "nat")));
        for (int i = 0; i < 8000 && !level->built(); ++i) {
            tree.frame(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto* cam = tree.root()->make_child<Camera3D>();
        cam->set_fov(40);
        cam->set_far(220);
        cam->look_at_from_position(eye, at);
        cam->make_current();
        atmo->frame(0.016, glm::distance(eye, at));
        return level->built();
    }
    // What the world does on a quality change.
    void set_q(const int lv) {
        atmo->set_q(QualityParams::of(lv, false));
        level->set_q(lv);
        if (grass) grass->queue_free();
        grass = nullptr;
        if (const int n = scene.tufts(lv); n > 0) {
            grass = level->make_child<Grass>();
            grass->build(scene.sc, scene.look, n);
        }
    }
};

void report_sets(benchmark::State& state, const Stage& stage, const RenderStats& stats) {
    state.counters["instances_drawn"] = double(stats.instances);
    state.counters["instances_culled"] = double(stats.instances_culled);
    state.counters["instances_in_culled_sets"] = double(stats.instances_in_culled_sets);
    state.counters["draw_calls"] = double(stats.draw_calls);
    state.counters["shadow_draw_calls"] = double(stats.shadow_draw_calls);
    state.counters["tufts"] = double(stage.grass ? stage.grass->placed() : 0);
    if (const Decor* d = stage.level->decor()) {
        state.counters["prop_sets"] = double(d->sets().size());
        size_t props = 0;
        for (const Decor::Set& s : d->sets()) props += s.mm->drawn_count();
        state.counters["prop_instances"] = double(props);
    }
}

void BM_DecorBuildForest(benchmark::State& state) {
    const Scene scene("land_les");
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = bench::thread_cpu_ms();
        Decor decor;
        decor.build(scene.sc, scene.look);
        benchmark::DoNotOptimize(decor.sets().size());
        cpu += bench::thread_cpu_ms() - t0;
    }
    bench::report_frame_cpu(state, cpu, kDecorBudgetMs, true);
}
BENCHMARK(BM_DecorBuildForest)->Unit(benchmark::kMillisecond);

void BM_GrassBuild55000(benchmark::State& state) {
    const Scene scene("land_les");
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = bench::thread_cpu_ms();
        Grass grass;
        grass.build(scene.sc, scene.look, 55000);
        benchmark::DoNotOptimize(grass.placed());
        cpu += bench::thread_cpu_ms() - t0;
    }
    bench::report_frame_cpu(state, cpu, kGrassBudgetMs, true);
}
BENCHMARK(BM_GrassBuild55000)->Unit(benchmark::kMillisecond);

void BM_ForestSwitch1To2(benchmark::State& state) {
    Stage stage("land_les");
    if (!stage.load({32, 11, 44}, {32, 1, 32})) {
        state.SkipWithError("the level did not build");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        stage.set_q(1);
        stage.tree.frame(0.0);
        const double t0 = bench::thread_cpu_ms();
        stage.set_q(2);
        cpu += bench::thread_cpu_ms() - t0;
        stage.tree.frame(0.0);
    }
    bench::report_frame_cpu(state, cpu, kSwitchBudgetMs, true);
}
BENCHMARK(BM_ForestSwitch1To2)->Unit(benchmark::kMillisecond);

int tuft_lighting = 0;  // 0 as the game draws them, 1 no shadows received, 2 unshaded

void whole_frames(benchmark::State& state, const char* file, const glm::vec3 eye, const glm::vec3 at, const double budget,
                  const bool check) {
    const auto window = bench::open_window(state);
    if (!window) return;
    Stage stage(file);
    if (!stage.load(eye, at)) {
        state.SkipWithError("the level did not build");
        return;
    }
    stage.set_q(2);
    if (tuft_lighting && stage.grass) {
        auto* tufts = dynamic_cast<MultiMeshInstance3D*>(stage.grass->get_node("Tufts"));
        auto look = std::static_pointer_cast<ShaderMaterial>(tufts->material_override()->copy_material());
        look->receive_shadows = false;
        look->unshaded = tuft_lighting == 2;
        tufts->set_material_override(look);
    }
    Renderer3D renderer;
    renderer.set_settings(stage.atmo->render_settings());
    const double cpu = bench::frames_cpu_ms(state, [&](const int) {
        stage.tree.frame(1.0 / 60.0);
        bench::start_gl_frame();
        renderer.render(*stage.tree.root(), bench::kWindowSize);
        bench::present_gl_frame(*window);
    });
    report_sets(state, stage, renderer.stats());
    bench::report_frame_cpu(state, cpu, budget, check);
}

void BM_TownFrameLevel2(benchmark::State& state) { whole_frames(state, "city", {32, 11, 57}, {32, 1, 45}, kTownFrameBudgetMs, true); }
BENCHMARK(BM_TownFrameLevel2)->Unit(benchmark::kMillisecond);

void BM_ForestFrameLevel2(benchmark::State& state) { whole_frames(state, "land_les", {32, 11, 18}, {32, 1, 6}, 0.0, false); }
BENCHMARK(BM_ForestFrameLevel2)->Unit(benchmark::kMillisecond);

// What lighting costs the tufts: the town frame with them unlit, or lit without receiving shadows.
void BM_TownFrameTuftLighting(benchmark::State& state) {
    tuft_lighting = int(state.range(0));
    whole_frames(state, "city", {32, 11, 57}, {32, 1, 45}, 0.0, false);
    tuft_lighting = 0;
}
BENCHMARK(BM_TownFrameTuftLighting)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

OLG_BENCHMARK_MAIN();
