// The server's fight clock: wall-clock milliseconds that can run faster for tests.
//
//   GameClock clock(olg::clock());
//   clock.now();           // fight-clock ms (starts at the wall clock)
//   clock.set_scale(20);   // from here on it runs 20 times faster, without a jump
// Fights, respawns and regrowth use now(); rate limits use real_ms(), which never scales.
#pragma once

#include <cstdint>

#include "engine/core/clock.h"

namespace olg::standin {

class GameClock {
public:
    explicit GameClock(const olg::Clock& clock) : clock_(clock), base_wall_(clock.unix_ms()), base_game_(base_wall_) {}

    int64_t now() const {
        return base_game_ + static_cast<int64_t>(static_cast<double>(clock_.unix_ms() - base_wall_) * scale_);
    }
    int64_t real_ms() const { return clock_.ticks_ms(); }
    int64_t wall_ms() const { return clock_.unix_ms(); }
    double scale() const { return scale_; }

    void set_scale(double scale) {
        const int64_t at = now();
        base_wall_ = clock_.unix_ms();
        base_game_ = at;
        scale_ = scale;
    }

private:
    const olg::Clock& clock_;
    int64_t base_wall_;
    int64_t base_game_;
    double scale_ = 1.0;
};

}  // namespace olg::standin
