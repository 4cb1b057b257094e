// What the benchmark programs share: the CPU time of the calling thread, a hidden GL window, the
// interface's measured frames (into the GL canvas or the recording canvas), and the per-frame
// budget report.
#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <glm/vec2.hpp>

#include "engine/app/window.h"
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

constexpr glm::ivec2 kWindowSize{1280, 720};

// A hidden 1280×720 window on the offscreen driver; null (and the benchmark skipped) without GL.
inline std::unique_ptr<Window> open_window(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("LP_NUM_THREADS", "2", 0);
    auto window = Window::create({.title = "bench", .width = kWindowSize.x, .height = kWindowSize.y, .hidden = true, .vsync = false});
    if (!window) state.SkipWithError("no GL context (SDL offscreen driver with Mesa)");
    return window;
}

// One whole frame into the GL canvas. The first one rasterises every glyph and compiles the
// shaders, so a benchmark draws it before it measures steady frames.
inline void draw_gl_frame(UiRoot& ui, CanvasRenderer& canvas) {
    canvas.begin_frame(kWindowSize, ui.interface_scale());
    ui.draw(canvas);
    canvas.end_frame();
}

// One measured frame per iteration into the GL canvas: `change(n)` for frame n, the layout stage
// and drawing, counted in this thread's CPU milliseconds (the sum is returned); the GPU's own work
// (end_frame) is not counted.
template <typename Change>
double gl_frames_cpu_ms(benchmark::State& state, UiRoot& ui, CanvasRenderer& canvas, Change&& change) {
    double cpu = 0.0;
    int n = 0;
    for (auto _ : state) {
        const double t0 = thread_cpu_ms();
        change(n++);
        ui.layout();
        canvas.begin_frame(kWindowSize, ui.interface_scale());
        ui.draw(canvas);
        cpu += thread_cpu_ms() - t0;
        canvas.end_frame();
    }
    return cpu;
}

// The same frames into the recording canvas: the controls' own cost without the GL canvas.
template <typename Change>
double recorded_frames_cpu_ms(benchmark::State& state, UiRoot& ui, Change&& change) {
    RecordingCanvas canvas;
    double cpu = 0.0;
    int n = 0;
    for (auto _ : state) {
        const double t0 = thread_cpu_ms();
        change(n++);
        ui.layout();
        canvas.clear();
        ui.draw(canvas);
        cpu += thread_cpu_ms() - t0;
    }
    return cpu;
}

// CPU milliseconds per iteration as a counter, and an error when over the budget.
inline void report_frame_cpu(benchmark::State& state, double cpu_ms, double budget_ms, bool check_budget) {
    const double per_frame = state.iterations() ? cpu_ms / double(state.iterations()) : 0.0;
    state.counters["cpu_ms_per_frame"] = per_frame;
    state.counters["budget_ms"] = budget_ms;
    if (check_budget && per_frame > budget_ms)
        state.SkipWithError(fmt::format("over the {:g} ms CPU budget per frame", budget_ms).c_str());
}

}  // namespace olg::bench
