// The one clock of the engine: monotonic milliseconds since start and wall-clock milliseconds.
//
// Everything that measures time asks olg::clock(). Tests install a ManualClock and advance it, so
// minutes of game time run in milliseconds:
//   olg::ManualClock fake;  olg::ClockScope scope(fake);  fake.advance_ms(1000);
#pragma once

#include <cstdint>

namespace olg {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t ticks_ms() const = 0;  // monotonic, since start
    virtual int64_t unix_ms() const = 0;   // wall clock, since the epoch
};

class SystemClock final : public Clock {
public:
    SystemClock();
    int64_t ticks_ms() const override;
    int64_t unix_ms() const override;

private:
    int64_t start_ns_;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t unix_start_ms = 1'700'000'000'000) : unix_start_ms_(unix_start_ms) {}
    int64_t ticks_ms() const override { return ticks_ms_; }
    int64_t unix_ms() const override { return unix_start_ms_ + ticks_ms_; }
    void advance_ms(int64_t ms) { ticks_ms_ += ms; }
    // The wall clock alone is set forward or back (a clock change), the monotonic one runs on.
    void jump_wall_ms(int64_t ms) { unix_start_ms_ += ms; }

private:
    int64_t unix_start_ms_;
    int64_t ticks_ms_ = 0;
};

const Clock& clock();
void set_clock(const Clock* clock);  // nullptr restores the system clock

// Installs a clock for a scope (tests).
class ClockScope {
public:
    explicit ClockScope(const Clock& clock) { set_clock(&clock); }
    ~ClockScope() { set_clock(nullptr); }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;
};

}  // namespace olg
