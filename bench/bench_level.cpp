// The level's build, the part that decides what it shows: the ground textures of the stand-in's
// town and forest, their scenery plans from the seeded generator, every placed object's painted
// shadow and the info picture's upload form. The models themselves come from the registry's cache.
// - BM_TownPlan, BM_ForestPlan: budget 15 ms of this thread's CPU per build (the whole build's).
#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "engine/io/json_read.h"
#include "game/world/ground_maps.h"
#include "game/world/scatter.h"
#include "bench/bench_support.h"

namespace {

using namespace olg;
using namespace olg::game;

constexpr double kBuildBudgetMs = 15.0;

nlohmann::json source_json(const std::string& rel) {
    std::ifstream in(std::string(OLG_SOURCE_DIR) + "/" + rel);
    std::stringstream text;
    text << in.rdbuf();
    return parse_json(text.str()).value_or(nlohmann::json());
}

// One build's decisions; parts measure 0.8 × 0.8 at unit height, about what the packs hold.
size_t plan_and_paint(const nlohmann::json& sc, const nlohmann::json& look, const nlohmann::json& nat) {
    const nlohmann::json& lay = obj(sc, "lay");
    GroundMaps maps(LevelMask(arr(sc, "mask")), look, {.city = !lay.empty(), .shadows = false});
    const Scatter::Plan plan = lay.empty() ? Scatter::nature(maps.mask(), obj(nat, str(sc, "look")), sc)
                                           : Scatter::town(maps.mask(), lay, 0.48f);
    for (const Scatter::Step& step : plan) Scatter::paint(step, {.k = 1, .sx = 0.8f, .sz = 0.8f}, maps);
    const Image info = maps.info_image();
    return plan.size() + info.rgba.size();
}

void run_build(benchmark::State& state, const char* scene) {
    const nlohmann::json looks = source_json("tools/standin/data/looks.json");
    const nlohmann::json sc = source_json(std::string("tools/standin/data/scenes/") + scene + ".json");
    const nlohmann::json& look = obj(obj(looks, "look"), str(sc, "look"));
    benchmark::DoNotOptimize(plan_and_paint(sc, look, obj(looks, "nat")));  // warm-up
    double cpu = 0;
    for (auto _ : state) {
        const double start = bench::thread_cpu_ms();
        benchmark::DoNotOptimize(plan_and_paint(sc, look, obj(looks, "nat")));
        cpu += bench::thread_cpu_ms() - start;
    }
    bench::report_frame_cpu(state, cpu, kBuildBudgetMs, true);
}

void BM_TownPlan(benchmark::State& state) { run_build(state, "city"); }
BENCHMARK(BM_TownPlan)->Unit(benchmark::kMillisecond);

void BM_ForestPlan(benchmark::State& state) { run_build(state, "land_les"); }
BENCHMARK(BM_ForestPlan)->Unit(benchmark::kMillisecond);

}  // namespace

OLG_BENCHMARK_MAIN();
