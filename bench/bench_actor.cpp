// Fifty own-body characters on the carried-over animation pack, each following a target that moves
// every frame, with name tags, ground shadows and the sun's shadow, at 1280×720. One frame = the
// tree's step (following, clip choice, the players, the skeletons) and the 3D frame into the window
// with its submission and present. Budgets: the whole frame under 8 ms of this thread's CPU; the
// actors' step alone under 1 ms.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/renderer3d.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/world_environment.h"
#include "game/launch_options.h"
#include "game/net/api.h"
#include "game/world/actor.h"
#include "game/world/models.h"
#include "tests/support/lit_stage.h"
#include "tests/support/generated_models.h"

namespace {

using namespace olg;
using namespace olg::game;

constexpr int kActors = 50;
constexpr double kFrameBudgetMs = 8.0;
constexpr double kStepBudgetMs = 1.0;

// The scene, the registry over the generated models and the fifty actors, loaded and idling.
struct Crowd {
    test::ModelServer shop;
    SceneTree tree;
    Node3D* world = nullptr;
    std::vector<Actor*> actors;

    bool load() {
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"bench_actor"}));
        ContentFs::init(OLG_BUILD_DIR "/content");
        Models* models = shop.open(tree, {"kk_knight", "m3_body_human_m", "m3_anim_mx"});

        world = tree.root()->make_child<Node3D>("World");
        Camera3D* camera = test::add_lit_stage(*world, 64.0f, 35.0f, 50.0f);
        camera->look_at_from_position({0, 14, 20}, {0, 0, 0});

        for (int i = 0; i < kActors; ++i) {
            auto* a = world->make_child<Actor>("Actor" + std::to_string(i));
            a->set_position({float(i % 10) * 2.0f - 9.0f, 0, float(i / 10) * 2.5f - 5.0f});
            a->pos_to(a->position().x, a->position().z, 0.0f);
            spawn(a, a->setup(models, Actor::KNIGHT, 1.9f));
            actors.push_back(a);
        }
        for (int i = 0; i < 5000 && !all_idle(); ++i) {
            tree.frame(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (size_t i = 0; i < actors.size(); ++i) actors[i]->set_tag("Герой " + std::to_string(i), ui::T::NAME_ME);
        return all_idle();
    }

    bool all_idle() const {
        for (const Actor* a : actors)
            if (!a->model() || (a->model()->find_first<Skeleton>() && a->cur().empty())) return false;
        return true;
    }

    // Every target moves round its own small circle.
    void move_targets(int n) {
        for (size_t i = 0; i < actors.size(); ++i) {
            const float t = float(n) * 0.016f + float(i);
            const float x = float(i % 10) * 2.0f - 9.0f + std::cos(t) * 0.6f;
            const float y = float(i / 10) * 2.5f - 5.0f + std::sin(t) * 0.6f;
            actors[i]->pos_to(x, y, t + 1.57f);
        }
    }
};

// The crowd's frames: the tree's step alone, or with the 3D frame into the window.
void crowd_frames(benchmark::State& state, const bool draw, const double budget_ms) {
    const auto window = bench::open_window(state);
    if (!window) return;
    Crowd crowd;
    if (!crowd.load()) {
        state.SkipWithError("the actors did not load");
        return;
    }
    Renderer3D renderer;
    const double cpu = bench::frames_cpu_ms(state, [&](int n) {
        crowd.move_targets(n);
        crowd.tree.frame(1.0 / 60.0);
        if (!draw) return;
        bench::start_gl_frame();
        renderer.render(*crowd.world, bench::kWindowSize);
        bench::present_gl_frame(*window);
    });
    if (draw) {
        state.counters["draw_calls"] = double(renderer.stats().draw_calls);
        state.counters["shadow_draw_calls"] = double(renderer.stats().shadow_draw_calls);
    }
    bench::report_frame_cpu(state, cpu, budget_ms, true);
}

void BM_ActorsWholeFrame(benchmark::State& state) { crowd_frames(state, true, kFrameBudgetMs); }
BENCHMARK(BM_ActorsWholeFrame)->Unit(benchmark::kMillisecond);

void BM_ActorsStep(benchmark::State& state) { crowd_frames(state, false, kStepBudgetMs); }
BENCHMARK(BM_ActorsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
