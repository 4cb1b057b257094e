// Seeded generators, each reproducible bit for bit on every machine.
//
//   ParkMiller r(11);  double u = r.next();   // (0, 1)
//   Lcg l(5381);       double v = l.next();   // [0, 1]
//   Rng32 g(29);       uint32_t n = g.next_u32(); float f = g.randf();
#pragma once

#include <cstdint>

namespace olg {

// Minimal standard generator: state = state * 16807 mod (2^31 - 1).
class ParkMiller {
public:
    explicit ParkMiller(int64_t seed);
    double next();  // state / 2147483647, in (0, 1)
    int64_t state() const { return state_; }

private:
    int64_t state_;
};

// state = (state * 1103515245 + 12345) & 0x7fffffff.
class Lcg {
public:
    explicit Lcg(int64_t seed) : state_(seed & 2147483647) {}
    double next();  // state / 2147483647, in [0, 1]
    int64_t state() const { return state_; }

private:
    int64_t state_;
};

// PCG32 (XSH RR) with a fixed stream: 32-bit whole numbers and unit-interval reals.
class Rng32 {
public:
    explicit Rng32(uint64_t seed);
    uint32_t next_u32();
    float randf();                                  // [0, 1]
    float randf_range(float from, float to);
    int32_t randi_range(int32_t from, int32_t to);  // inclusive

private:
    uint64_t state_ = 0;
    static constexpr uint64_t kIncrement = 1442695040888963407ull;
};

}  // namespace olg
