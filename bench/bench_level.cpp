// The level: its build and its frames.
// - BM_TownPlan, BM_ForestPlan: the decisions alone (ground textures, scenery plans from the seeded
//   generator, painted shadows, the info picture) of the stand-in's town and forest.
// - BM_TownBuild, BM_ForestBuild: the whole build of a Level node with the models in the registry
//   (downloaded and imported before; the build places copies of them). Budget 15 ms each.
// - BM_SetQCycle: levels 0 → 1 → 2 on the atmosphere and the level, one level per frame, without
//   the drawing. Budget 0.5 ms.
// - BM_TownFrame/<lv>: the town under the atmosphere at quality level lv from the world's camera at
//   the spawn, 1280×720: the tree's step and the 3D frame into the window with its submission and
//   present. Budgets 12 ms at level 0, 14 ms at 1 and 2. The wall time with glFinish is reported as
//   fps, and every thread's CPU per frame (the software GPU's work with ours), as figures, not gates.
#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/source_json.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/renderer3d.h"
#include "game/launch_options.h"
#include "game/world/atmo.h"
#include "game/world/camera_rig.h"
#include "game/world/gr.h"
#include "game/world/ground_maps.h"
#include "game/world/level.h"
#include "game/world/quality_params.h"
#include "game/world/scatter.h"
#include "tests/support/generated_models.h"

namespace {

using namespace olg;
using namespace olg::game;

constexpr double kBuildBudgetMs = 15.0;
constexpr double kSetQBudgetMs = 0.5;
constexpr double kFrameBudgetMs[3] = {12.0, 14.0, 14.0};

using bench::source_json;

struct Scene {
    nlohmann::json looks = source_json("tools/standin/data/looks.json");
    nlohmann::json sc;
    explicit Scene(const std::string& file) : sc(source_json("tools/standin/data/scenes/" + file + ".json")) {}
    const nlohmann::json& look() const { return obj(obj(looks, "look"), str(sc, "look")); }
    const nlohmann::json& nat() const { return obj(looks, "nat"); }
};

// One build's decisions; parts measure 0.8 × 0.8 at unit height, about what the packs hold.
size_t plan_and_paint(const Scene& s) {
    const nlohmann::json& lay = obj(s.sc, "lay");
    GroundMaps maps(LevelMask(arr(s.sc, "mask")), s.look(), {.city = !lay.empty(), .shadows = false});
    const Scatter::Plan plan = lay.empty() ? Scatter::nature(maps.mask(), obj(s.nat(), str(s.sc, "look")), s.sc)
                                           : Scatter::town(maps.mask(), lay, 0.48f);
    for (const Scatter::Step& step : plan) Scatter::paint(step, {.k = 1, .sx = 0.8f, .sz = 0.8f}, maps);
    const Image info = maps.info_image();
    return plan.size() + info.rgba.size();
}

void run_plan(benchmark::State& state, const char* file) {
    const Scene s(file);
    benchmark::DoNotOptimize(plan_and_paint(s));  // warm-up
    double cpu = 0;
    for (auto _ : state) {
        const double start = bench::thread_cpu_ms();
        benchmark::DoNotOptimize(plan_and_paint(s));
        cpu += bench::thread_cpu_ms() - start;
    }
    bench::report_frame_cpu(state, cpu, kBuildBudgetMs, true);
}

void BM_TownPlan(benchmark::State& state) { run_plan(state, "city"); }
BENCHMARK(BM_TownPlan)->Unit(benchmark::kMillisecond);

void BM_ForestPlan(benchmark::State& state) { run_plan(state, "land_les"); }
BENCHMARK(BM_ForestPlan)->Unit(benchmark::kMillisecond);

// A tree with the registry over the generated models, as the world has it.
struct Stage {
    test::ModelServer shop;
    SceneTree tree;
    Models* models = nullptr;

    explicit Stage(const std::vector<std::string>& packs) {
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"bench_level"}));
        Gr::reset_for_tests();
        ContentFs::init(OLG_BUILD_DIR "/content");
        models = shop.open(tree, packs);
    }

    // Frames (real time for the loopback answers) until the level is built; false after ~5 s.
    bool build(Level* level, const Scene& s, const bool wait_real_time) {
        spawn(level, level->build(models, s.sc, s.look(), s.nat()));
        for (int i = 0; i < 5000 && !level->built(); ++i) {
            tree.frame(0.005);
            if (wait_real_time) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return level->built();
    }
};

// Builds of a fresh level each; the first (uncounted) one downloads and imports the models.
void run_build(benchmark::State& state, const char* file, const char* pack) {
    const auto window = bench::open_window(state);
    if (!window) return;
    const Scene s(file);
    Stage stage({pack});
    auto fresh_build = [&](const bool warm_up) {
        auto* level = stage.tree.root()->make_child<Level>();
        const bool built = stage.build(level, s, warm_up);
        level->queue_free();
        return built;
    };
    if (!fresh_build(true)) {
        state.SkipWithError("the level did not build");
        return;
    }
    stage.tree.frame(0);
    double cpu = 0;
    for (auto _ : state) {
        const double start = bench::thread_cpu_ms();
        const bool built = fresh_build(false);
        cpu += bench::thread_cpu_ms() - start;
        state.PauseTiming();
        stage.tree.frame(0);  // frees the level outside the count
        state.ResumeTiming();
        if (!built) {
            state.SkipWithError("a build waited for something");
            return;
        }
    }
    bench::report_frame_cpu(state, cpu, kBuildBudgetMs, true);
}

void BM_TownBuild(benchmark::State& state) { run_build(state, "city", "m3_city2"); }
BENCHMARK(BM_TownBuild)->Unit(benchmark::kMillisecond);

void BM_ForestBuild(benchmark::State& state) { run_build(state, "land_les", "m3_nature"); }
BENCHMARK(BM_ForestBuild)->Unit(benchmark::kMillisecond);

// The town built under its atmosphere, seen from where the world's camera stands at the spawn.
struct Town {
    Stage stage{{"m3_city2"}};
    Scene scene{"city"};
    Atmo* atmo = nullptr;
    Level* level = nullptr;
    Camera3D* camera = nullptr;

    bool load() {
        Node* root = stage.tree.root();
        atmo = root->make_child<Atmo>();
        atmo->set_look(scene.look());
        level = root->make_child<Level>();
        if (!stage.build(level, scene, true)) return false;
        const nlohmann::json& spawn_at = arr(scene.sc, "spawn");
        const auto at = [&](const size_t i) { return spawn_at.size() > i ? as_num(spawn_at[i], 32.0f) : 32.0f; };
        const glm::vec3 hero(at(0) + 0.5f, 0.0f, at(1) + 0.5f);
        camera = root->make_child<Camera3D>();
        camera->set_fov(CameraRig::FOV);
        camera->set_near(CameraRig::NEAR);
        camera->set_far(CameraRig::FAR);
        const glm::vec3 eye = hero + glm::vec3(0.0f, CameraRig::UP, CameraRig::BACK);
        camera->look_at_from_position(eye, hero + glm::vec3(0, 1, 0));
        camera->make_current();
        atmo->frame(0.016, glm::distance(eye, hero + glm::vec3(0, 1, 0)));
        return true;
    }

    void set_q(const int lv) {
        atmo->set_q(QualityParams::of(lv, false));
        level->set_q(lv);
    }
};

void BM_SetQCycle(benchmark::State& state) {
    const auto window = bench::open_window(state);
    if (!window) return;
    Town town;
    if (!town.load()) {
        state.SkipWithError("the town did not build");
        return;
    }
    const double cpu = bench::frames_cpu_ms(state, [&](const int n) { town.set_q(n % 3); });
    bench::report_frame_cpu(state, cpu, kSetQBudgetMs, true);
}
BENCHMARK(BM_SetQCycle)->Unit(benchmark::kMicrosecond);

void BM_TownFrame(benchmark::State& state) {
    const int lv = int(state.range(0));
    const auto window = bench::open_window(state);
    if (!window) return;
    Town town;
    if (!town.load()) {
        state.SkipWithError("the town did not build");
        return;
    }
    town.set_q(lv);
    Renderer3D renderer;
    renderer.set_settings(town.atmo->render_settings());
    int64_t walled = -1;
    auto wall_from = std::chrono::steady_clock::now();
    double all_from = 0;
    const double cpu = bench::frames_cpu_ms(state, [&](int) {
        if (walled++ == 0) {
            wall_from = std::chrono::steady_clock::now();
            all_from = bench::process_cpu_ms();
        }
        town.stage.tree.frame(1.0 / 60.0);
        bench::start_gl_frame();
        renderer.render(*town.stage.tree.root(), bench::kWindowSize);
        bench::present_gl_frame(*window);
    });
    const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_from).count();
    if (walled > 0) {
        state.counters["fps"] = double(walled) / wall_s;
        state.counters["all_threads_cpu_ms"] = (bench::process_cpu_ms() - all_from) / double(walled);
    }
    state.counters["draw_calls"] = double(renderer.stats().draw_calls);
    state.counters["shadow_draw_calls"] = double(renderer.stats().shadow_draw_calls);
    state.counters["instances"] = double(renderer.stats().instances);
    state.counters["folded"] = double(renderer.stats().folded_views);
    bench::report_frame_cpu(state, cpu, kFrameBudgetMs[lv], true);
}
BENCHMARK(BM_TownFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

OLG_BENCHMARK_MAIN();
