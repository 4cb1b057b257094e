// What the benchmark programs share: the CPU time of the calling thread, a hidden GL window,
// whole measured frames (the interface into the GL canvas or the recording canvas), the budget
// report, and the programs' main.
//
// A benchmark's figure is all of this thread's CPU for a whole frame — the GL submission
// (end_frame, uploads, draw calls) and the present included — after one warm-up frame that is
// not counted. The GPU's own work is not ours: llvmpipe rasterises on its own threads.
//
//   void BM_Thing(benchmark::State& state) {
//       auto window = olg::bench::open_window(state);
//       if (!window) return;
//       ...
//       const double cpu = olg::bench::frames_cpu_ms(state, [&](int n) { change(n); draw_whole_frame(); });
//       olg::bench::report_frame_cpu(state, cpu, kBudgetMs, true);
//   }
//   OLG_BENCHMARK_MAIN();
#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/vec2.hpp>

#include "engine/app/process_memory.h"
#include "engine/app/window.h"
#include "engine/gfx/gl_state.h"
#include "engine/gfx/render_target.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/recording_canvas.h"
#include "engine/ui/ui_root.h"

namespace olg::bench {

inline double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double thread_cpu_us() { return thread_cpu_ms() * 1e3; }

// The whole process's CPU, every thread's: with Mesa's llvmpipe this holds the software GPU's own
// work, a figure that other programs on a busy machine do not disturb the way wall time is.
inline double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr glm::ivec2 kWindowSize{1280, 720};

// A hidden 1280×720 window on the offscreen driver; null (and the benchmark skipped) without GL.
inline std::unique_ptr<Window> open_window(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("LP_NUM_THREADS", "2", 0);
    auto window = Window::create({.title = "bench", .width = kWindowSize.x, .height = kWindowSize.y, .hidden = true, .vsync = false});
    if (!window) state.SkipWithError("no GL context (SDL offscreen driver with Mesa)");
    return window;
}

// This thread's CPU milliseconds for `frame(n)`, n = 1, 2, ... once per iteration, after a
// warm-up frame(0) that is not counted (it compiles shaders, rasterises glyphs, uploads).
template <typename Frame>
double frames_cpu_ms(benchmark::State& state, Frame&& frame) {
    int n = 0;
    frame(n++);
    double cpu = 0.0;
    for (auto _ : state) {
        const double t0 = thread_cpu_ms();
        frame(n++);
        cpu += thread_cpu_ms() - t0;
    }
    return cpu;
}

// The start of a frame into the window, as the frame loop does it.
inline void start_gl_frame() {
    RenderTarget::bind_default(kWindowSize);
    set_viewport({0, 0, kWindowSize.x, kWindowSize.y});
    clear_colour_depth({0.0f, 0.0f, 0.0f, 1.0f});
}

// The end of a frame into the window: the present, then a wait until GL is done, so frames do
// not pile up in the driver's queue (waiting costs this thread no CPU).
inline void present_gl_frame(Window& window) {
    window.swap();
    glFinish();
}

// The interface's whole frame into the GL canvas: layout, recording what changed, drawing, the
// submission and the present.
inline void ui_gl_frame(Window& window, UiRoot& ui, CanvasRenderer& canvas) {
    ui.layout();
    start_gl_frame();
    canvas.begin_frame(kWindowSize, ui.interface_scale());
    ui.draw(canvas);
    canvas.end_frame();
    present_gl_frame(window);
}

// Measured interface frames into the GL canvas: `change(n)`, then the whole frame.
template <typename Change>
double ui_gl_frames_cpu_ms(benchmark::State& state, Window& window, UiRoot& ui, CanvasRenderer& canvas,
                           Change&& change) {
    return frames_cpu_ms(state, [&](const int n) {
        change(n);
        ui_gl_frame(window, ui, canvas);
    });
}

// The same frames into the recording canvas: the controls' own cost without the GL canvas.
template <typename Change>
double recorded_frames_cpu_ms(benchmark::State& state, UiRoot& ui, Change&& change) {
    RecordingCanvas canvas;
    return frames_cpu_ms(state, [&](const int n) {
        change(n);
        ui.layout();
        canvas.clear();
        ui.draw(canvas);
    });
}

// What the GL canvas's last frame cost the driver, as counters.
inline void report_canvas(benchmark::State& state, const CanvasRenderer& canvas) {
    state.counters["draw_calls"] = double(canvas.last_draw_calls());
    state.counters["vertices"] = double(canvas.batch().vertices().size());
    state.counters["triangles"] = double(canvas.batch().indices().size() / 3);
}

// Google Benchmark first runs a benchmark for a frame or two to learn how many frames fill its
// time, then runs it for those: the budget is held by runs of at least this many frames (the
// renderer's caches settle over the first frames after the warm-up).
constexpr int64_t kLeastBudgetedFrames = 10;

// CPU milliseconds per frame as a counter, and an error when a run of enough frames is over the
// budget.
inline void report_frame_cpu(benchmark::State& state, double cpu_ms, double budget_ms, bool check_budget) {
    const double per_frame = state.iterations() ? cpu_ms / double(state.iterations()) : 0.0;
    state.counters["cpu_ms_per_frame"] = per_frame;
    state.counters["budget_ms"] = budget_ms;
    if (check_budget && state.iterations() >= kLeastBudgetedFrames && per_frame > budget_ms)
        state.SkipWithError(fmt::format("{:.3f} ms: over the {:g} ms CPU budget per frame", per_frame, budget_ms).c_str());
}

// An error when the last frame of a run of enough frames made more draw calls than the budget
// allows.
inline void report_draw_calls(benchmark::State& state, const CanvasRenderer& canvas, int budget) {
    report_canvas(state, canvas);
    state.counters["draw_call_budget"] = double(budget);
    if (state.iterations() >= kLeastBudgetedFrames && canvas.last_draw_calls() > budget)
        state.SkipWithError(
            fmt::format("{} draw calls: over the budget of {} per frame", canvas.last_draw_calls(), budget).c_str());
}

}  // namespace olg::bench

// A benchmark program's main: the heap keeps what it frees, as in the client.
#define OLG_BENCHMARK_MAIN()                                      \
    int main(int argc, char** argv) {                             \
        olg::keep_freed_memory();                                 \
        benchmark::Initialize(&argc, argv);                       \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) { \
            return 1;                                             \
        }                                                         \
        benchmark::RunSpecifiedBenchmarks();                      \
        benchmark::Shutdown();                                    \
        return 0;                                                 \
    }                                                             \
    int main(int, char**)
