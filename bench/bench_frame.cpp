// One frame of the scene tree: 10,000 processing nodes and 1,000 running tweens.
// Budget: at most 1 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"

namespace {

constexpr double kBudgetMs = 1.0;

class Spinner : public olg::Node {
public:
    Spinner() : Node("Spinner") {}
    float angle = 0.0f;

protected:
    // One addition per node, so the measured time is mostly the tree's own walk and dispatch.
    void process(double dt) override { angle += float(dt); }
};

void BM_Frame(benchmark::State& state) {
    olg::SceneTree tree;
    // 100 groups of 100 spinners give the 10,000 processing nodes; the groups themselves come on
    // top.
    for (int g = 0; g < 100; ++g) {
        auto* group = tree.root()->make_child<olg::Node>("Group");
        for (int i = 0; i < 100; ++i) group->make_child<Spinner>();
    }
    // The tween callbacks hold this vector by reference and index it unchecked, so it must keep
    // its 1,000 elements while frames run.
    std::vector<float> values(1000);
    auto* owner = tree.root()->make_child<olg::Node>("Tweens");
    for (int i = 0; i < 1000; ++i) {
        auto tw = olg::create_tween(owner);
        tw->set_loops(0);
        // Durations run from 1 to 7 seconds by index (i = 9 gives 1 + 2 = 3), so the tweens do not
        // all reach their ends in the same frame.
        tw->tween_method<float>([&values, i](float v) { values[size_t(i)] = v; }, 0.f, 1.f, 1.0 + i % 7)
            .set_trans(olg::Trans::back)
            .set_ease(olg::Ease::out);
    }
    const double cpu_ms = olg::bench::frames_cpu_ms(state, [&](int) {
        // The fixed step keeps animation progress independent of how fast the machine runs the
        // frames.
        tree.frame(1.0 / 60.0);
        benchmark::DoNotOptimize(values.data());
    });
    olg::bench::report_frame_cpu(state, cpu_ms, kBudgetMs, true);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
