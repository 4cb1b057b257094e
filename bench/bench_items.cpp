// The item widgets' hot path: a tray of 120 cells of every tier — pictures that lean, tier
// plates, notches, rune gems, worn and power badges, corner counts — laid out and drawn in the
// game's theme. Budget for the whole frame into the GL canvas (SDL's offscreen driver with Mesa's
// software GL at LP_NUM_THREADS=2): at most 4 ms of CPU.
#include <algorithm>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/ui/canvas_layer.h"
#include "ui/game_theme.h"
#include "ui/parts/tray.h"
#include "bench/bench_support.h"

namespace {

using namespace olg;
using nlohmann::json;

constexpr double kFrameBudgetMs = 4.0;
constexpr int kCells = 120;

json bag() {
    json list = json::array();
    for (int i = 0; i < kCells; ++i) {
        json e = {{"id", std::to_string(i)}, {"t", 1 + i % 5}, {"img", "res://ui/skin/fist.png"}};
        if (i % 3 != 2) e["gz"] = {{"g", 10 + i}, {"q", 1 + i % 5}, {"r", i % 4}};
        if (i % 7 == 0) e["eq"] = true;
        if (i % 4 == 1) e["up"] = true;
        if (i % 5 == 3) e["k"] = i;
        list.push_back(e);
    }
    return list;
}

struct Scene {
    SceneTree tree;
    UiRoot ui{tree};
    ui::Tray* tray = nullptr;

    Scene() {
        ContentFs::init(OLG_BUILD_DIR "/content");
        ui.set_window_size({1280, 720});
        auto* layer = tree.root()->make_child<CanvasLayer>("Ui");
        layer->set_theme(ui::GameTheme::load());
        tray = layer->make_child<ui::Tray>();
        tray->set_rect({20, 20, 1240, 680});
        tray->fill(bag(), [](ui::Cell* c, const json& e) {
            if (e.contains("k"))
                c->set_tile(e);
            else
                c->set_item(e);
        });
        // The fade-in is over before the frames are measured.
        for (int i = 0; i < 120; ++i) tree.frame(1.0 / 60.0);
        ui.layout();
    }
    bool sized_right(benchmark::State& state) const {
        if (tray->cells().size() == size_t(kCells)) return true;
        state.SkipWithError("the tray does not hold 120 cells");
        return false;
    }
    // A frame in which one cell changes: the hovered cell's look, as the pointer moves.
    void touch(const int n) { tray->cells()[size_t(n % kCells)]->queue_redraw(); }
};

void BM_TrayFrameGl(benchmark::State& state) {
    auto gl_window = olg::bench::open_window(state);
    if (!gl_window) return;
    Scene scene;
    if (!scene.sized_right(state)) return;
    CanvasRenderer canvas;
    const double cpu =
        olg::bench::ui_gl_frames_cpu_ms(state, *gl_window, scene.ui, canvas, [&](const int n) { scene.touch(n); });
    olg::bench::report_canvas(state, canvas);
    olg::bench::report_frame_cpu(state, cpu, kFrameBudgetMs, true);
}
BENCHMARK(BM_TrayFrameGl)->Unit(benchmark::kMicrosecond);

void BM_TrayFrameRecorded(benchmark::State& state) {
    Scene scene;
    if (!scene.sized_right(state)) return;
    const double cpu = olg::bench::recorded_frames_cpu_ms(state, scene.ui, [&](const int n) { scene.touch(n); });
    olg::bench::report_frame_cpu(state, cpu, kFrameBudgetMs, false);
}
BENCHMARK(BM_TrayFrameRecorded)->Unit(benchmark::kMicrosecond);

// The tray filled again: the bag changed after an action.
void BM_TrayRefill(benchmark::State& state) {
    Scene scene;
    if (!scene.sized_right(state)) return;
    const json list = bag();
    for (auto _ : state) {
        scene.tray->fill(list, [](ui::Cell* c, const json& e) { c->set_item(e); });
        scene.tree.frame(1.0 / 60.0);
        scene.ui.layout();
    }
}
BENCHMARK(BM_TrayRefill)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
