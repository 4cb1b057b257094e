/*
 * Runs a timer, a tween, a delayed call and a waiting coroutine together through ten simulated
 * minutes and compares the order in which they log. Game time is the sum of the dt values given to
 * SceneTree::frame, while the ManualClock is advanced by hand beside it. A second test checks that
 * the random generators repeat for equal seeds and stay within their ranges.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"

namespace olg {
namespace {

Task<void> every_minute(std::vector<std::string>& log) {
    for (int m = 1; m <= 10; ++m) {
        co_await wait(60.0);
        log.push_back("wait " + std::to_string(m));
    }
}

// Ten minutes of game time at 60 frames a second, with no real waiting.
TEST(VirtualTime, TenMinutesOfTimersTweensAndWaitsFireInOrder) {
    ManualClock fake;
    // Declared before the tree, so the fake clock is still in place while the tree is destroyed.
    ClockScope scope(fake);
    SceneTree tree;
    auto* owner = tree.root()->make_child<Node>("Owner");
    std::vector<std::string> log;

    // With false the timer repeats, which gives ticks at about 150, 300, 450 and 600 s.
    auto* ticker = owner->make_child<Timer>(150.0, false);
    int ticks = 0;
    ticker->timeout.connect([&] { log.push_back("tick " + std::to_string(++ticks)); });
    ticker->start();
    after(owner, 90.0, [&] { log.push_back("after 90"); });
    float fade = 0.f;
    auto tw = create_tween(owner);
    tw->tween_method<float>([&](float v) { fade = v; }, 0.f, 1.f, 300.0);
    tw->tween_callback([&] { log.push_back("fade done"); });
    spawn(owner, every_minute(log));

    const double dt = 1.0 / 60.0;
    // Each wait resumes on the first frame past its deadline, so ten chained waits end up to ten
    // frames late; run a little past ten minutes.
    const int frames = 600 * 60 + 30;
    for (int frame = 0; frame < frames; ++frame) {
        fake.advance_ms(16);
        tree.frame(dt);
        // Just past 150 s, half of the 300 s fade.
        if (frame == 150 * 60) {
            EXPECT_NEAR(fade, 0.5f, 0.01f);
        }
    }
    // Near 300 s three things fall due: tick 2, the end of the fade and wait 5. Wait 5 comes last
    // because each chained wait starts from the slightly late end of the one before.
    const std::vector<std::string> expected = {
        "wait 1", "after 90", "wait 2", "tick 1", "wait 3", "wait 4", "tick 2", "fade done", "wait 5",
        "wait 6", "wait 7", "tick 3", "wait 8", "wait 9", "tick 4", "wait 10"};
    EXPECT_EQ(log, expected);
    // The 36030 frames make 600.5 s of game time but only 576480 ms on the clock, so these two
    // checks tell the time sources apart.
    EXPECT_NEAR(tree.game_time(), frames * dt, 1e-6);
    EXPECT_EQ(fake.ticks_ms(), int64_t(frames) * 16);
}

TEST(Rng, GeneratorsAreReproducible) {
    ParkMiller pm(11);
    EXPECT_NEAR(pm.next(), 184877.0 / 2147483647.0, 1e-15);  // 11 * 16807
    Lcg lcg(5381);
    // The LL suffix makes the product 64 bits wide, so it does not overflow before the mask cuts
    // it to 31 bits.
    EXPECT_NEAR(lcg.next(), double((5381LL * 1103515245 + 12345) & 2147483647) / 2147483647.0, 1e-15);
    Rng32 a(29), b(29), c(30);
    const uint32_t first = a.next_u32();
    EXPECT_EQ(first, b.next_u32());
    EXPECT_NE(first, c.next_u32());
    for (int i = 0; i < 1000; ++i) {
        const float f = a.randf();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
        const int r = a.randi_range(-3, 3);
        ASSERT_GE(r, -3);
        ASSERT_LE(r, 3);
    }
}

}  // namespace
}  // namespace olg
