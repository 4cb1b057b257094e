/*
 * Reads the standard steady and wall clocks, and hands out the installed clock or, without one, a
 * shared SystemClock.
 */
#include "engine/core/clock.h"

#include <chrono>

namespace olg {
namespace {

int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const Clock* installed = nullptr;

}  // namespace

SystemClock::SystemClock() : start_ns_(steady_ns()) {}

// Whole milliseconds, cut off: 1'999'999 ns after the start reads as 1.
int64_t SystemClock::ticks_ms() const { return (steady_ns() - start_ns_) / 1'000'000; }

int64_t SystemClock::unix_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const Clock& clock() {
    static const SystemClock system;
    return installed ? *installed : system;
}

// Only the pointer is kept, so the clock must outlive its installation.
void set_clock(const Clock* c) { installed = c; }

}  // namespace olg
