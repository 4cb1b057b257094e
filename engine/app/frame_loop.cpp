/*
 * Paces, times and runs frames until the window or the tree asks to quit. The quit requests are
 * read at the end of a step, so the frame in which one arrives is still drawn, presented and has
 * its deferred frees flushed.
 */
#include "engine/app/frame_loop.h"

#include <thread>

#include "engine/core/clock.h"
#include "engine/gfx/gl_state.h"
#include "engine/gfx/render_target.h"

namespace olg {

FrameLoop::FrameLoop(Window& window, SceneTree& tree) : window_(window), tree_(tree) {}

int FrameLoop::run() {
    while (step()) {
    }
    return tree_.exit_code();
}

bool FrameLoop::step() {
    if (frame_cap_ > 0) {
        // Real time, not the game clock: this paces the machine, not the game.
        const auto period = std::chrono::microseconds(1'000'000 / frame_cap_);
        const auto next = frame_start_ + period;
        if (std::chrono::steady_clock::now() < next) std::this_thread::sleep_until(next);
        // Taken again after any sleep, so a late frame shifts the schedule instead of making later
        // frames hurry to catch up.
        frame_start_ = std::chrono::steady_clock::now();
    }
    const int64_t now = clock().ticks_ms();
    // The first step has no earlier reading and gets 0. Readings of 1000 and then 1016 ms give
    // 0.016.
    const double dt = last_ms_ < 0 ? 0.0 : double(now - last_ms_) / 1000.0;
    last_ms_ = now;

    events_.clear();
    window_.poll_events(events_);
    if (window_.size_changed()) resized.emit(window_.drawable_size());
    for (InputEvent& e : events_) tree_.dispatch_input(e);

    tree_.poll();
    tree_.process(dt);
    tree_.advance(dt);

    const glm::ivec2 size = window_.drawable_size();
    RenderTarget::bind_default(size);
    set_viewport({0, 0, size.x, size.y});
    clear_colour_depth(clear_);
    tree_.run_stages();
    window_.swap();
    tree_.flush_frees();

    return !(window_.quit_requested() || tree_.quit_requested());
}

}  // namespace olg
