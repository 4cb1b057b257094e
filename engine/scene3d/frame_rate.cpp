/*
 * Counts ticks in windows of at least one second and publishes the rate when a window closes.
 */
#include "engine/scene3d/frame_rate.h"

#include "engine/core/clock.h"

namespace olg {

void FrameRate::tick() { tick_at(clock().ticks_ms()); }

void FrameRate::tick_at(int64_t now_ms) {
    ++frames_;
    // The first tick only opens the window, so intervals are counted, not ticks.
    if (window_start_ms_ < 0) {
        window_start_ms_ = now_ms;
        frames_in_window_ = 0;
        return;
    }
    ++frames_in_window_;
    const int64_t elapsed = now_ms - window_start_ms_;
    if (elapsed >= 1000) {
        fps_ = double(frames_in_window_) * 1000.0 / double(elapsed);
        window_start_ms_ = now_ms;
        frames_in_window_ = 0;
    }
}

}  // namespace olg
