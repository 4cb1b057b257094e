// FrameRate: the measured frame rate: frames drawn over the last whole second, from the engine
// clock (so tests drive it with a ManualClock).
//
//   rate.tick();                 // once per drawn frame
//   double fps = rate.fps();     // 0 until the first second has passed
#pragma once

#include <cstdint>

namespace olg {

class FrameRate {
public:
    void tick();
    void tick_at(int64_t now_ms);
    double fps() const { return fps_; }
    uint64_t frames() const { return frames_; }

private:
    int64_t window_start_ms_ = -1;
    int frames_in_window_ = 0;
    double fps_ = 0.0;
    uint64_t frames_ = 0;
};

}  // namespace olg
