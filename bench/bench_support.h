// What the benchmark programs share: the CPU time of the calling thread, a hidden GL window, and
// the per-frame budget report.
#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/app/window.h"

namespace olg::bench {

inline double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double thread_cpu_us() { return thread_cpu_ms() * 1e3; }

// A hidden 1280×720 window on the offscreen driver; null (and the benchmark skipped) without GL.
inline std::unique_ptr<Window> open_window(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("LP_NUM_THREADS", "2", 0);
    auto window = Window::create({.title = "bench", .width = 1280, .height = 720, .hidden = true, .vsync = false});
    if (!window) state.SkipWithError("no GL context (SDL offscreen driver with Mesa)");
    return window;
}

// CPU milliseconds per iteration as a counter, and an error when over the budget.
inline void report_frame_cpu(benchmark::State& state, double cpu_ms, double budget_ms, bool check_budget) {
    const double per_frame = state.iterations() ? cpu_ms / double(state.iterations()) : 0.0;
    state.counters["cpu_ms_per_frame"] = per_frame;
    state.counters["budget_ms"] = budget_ms;
    if (check_budget && per_frame > budget_ms) state.SkipWithError("layout and drawing over the 2 ms budget");
}

}  // namespace olg::bench
