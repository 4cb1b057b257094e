/*
 * Three independent generators, each repeating the same sequence for the same starting state.
 */
#include "engine/core/rng.h"

namespace olg {

// Seed 0 starts at 2147483646, seed -5 at 2147483641.
ParkMiller::ParkMiller(int64_t seed) : state_(seed % 2147483647) {
    if (state_ <= 0) state_ += 2147483646;  // zero would stick at zero forever
}

double ParkMiller::next() {
    state_ = (state_ * 16807) % 2147483647;
    return double(state_) / 2147483647.0;
}

double Lcg::next() {
    state_ = (state_ * 1103515245 + 12345) & 2147483647;
    return double(state_) / 2147483647.0;
}

Rng32::Rng32(uint64_t seed) {
    next_u32();
    state_ += seed;
    next_u32();
}

uint32_t Rng32::next_u32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + kIncrement;
    const auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = uint32_t(old >> 59u);
    // Rotates right by rot; the mask keeps the left shift at 0 when rot is 0, as shifting by 32 is
    // undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

// Top values round up as floats, so 1.0 can occur.
float Rng32::randf() { return float(next_u32()) / 4294967295.0f; }

float Rng32::randf_range(float from, float to) { return from + (to - from) * randf(); }

int32_t Rng32::randi_range(int32_t from, int32_t to) {
    if (to < from) return from;
    // Both ends count: 1 to 6 gives 6. The full int32 range gives 2^32, hence 64 bits.
    const uint64_t span = uint64_t(int64_t(to) - int64_t(from)) + 1;
    return int32_t(int64_t(from) + int64_t(next_u32() % span));
}

}  // namespace olg
