/*
 * Checks the easing curves at known points and the way a Tween walks through its steps. A tween
 * made by create_tween is bound to a node and moves on when SceneTree::frame runs, so the tests
 * feed it chosen time steps and compare what its setters and callbacks received.
 */
#include "engine/core/tween.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

namespace olg {
namespace {

struct EaseCase {
    Trans trans;
    Ease ease;
    double t;
    double expected;
};

// An out curve is the in curve turned round: cubic out at 0.5 is 1 - 0.5^3 = 0.875, and quad out
// is 1 - 0.5^2 = 0.75.
TEST(Easing, KnownPoints) {
    const EaseCase cases[] = {
        {Trans::linear, Ease::in, 0.25, 0.25},
        {Trans::cubic, Ease::out, 0.5, 0.875},
        {Trans::quad, Ease::in, 0.5, 0.25},
        {Trans::quad, Ease::out, 0.5, 0.75},
        {Trans::sine, Ease::in_out, 0.5, 0.5},
        {Trans::back, Ease::in, 1.0, 1.0},
        {Trans::back, Ease::out, 0.0, 0.0},
        {Trans::back, Ease::out, 1.0, 1.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(ease(c.trans, c.ease, c.t), c.expected, 1e-9) << c.t;
}

TEST(Easing, BackOutOvershootsByTenPercentAtItsPeak) {
    double peak = 0.0, at = 0.0;
    // Samples the curve at steps of 0.0001, which finds the peak closely enough for the 1e-3
    // tolerance below.
    for (int i = 0; i <= 10000; ++i) {
        const double t = i / 10000.0;
        if (const double v = ease(Trans::back, Ease::out, t); v > peak) {
            peak = v;
            at = t;
        }
    }
    EXPECT_NEAR(peak, 1.0998, 1e-3);  // the classic 1.70158 overshoot
    EXPECT_GT(at, 0.5);
    EXPECT_LT(at, 0.7);
}

TEST(Tween, SequenceThenParallelStepsCarryTimeAcrossSteps) {
    SceneTree tree;
    auto* n = tree.root()->make_child<Node>("N");
    float a = 0, b = 0;
    std::vector<std::string> calls;
    auto tw = create_tween(n);
    tw->tween_method<float>([&](float v) { a = v; }, 0.f, 10.f, 1.0);
    tw->tween_method<float>([&](float v) { b = v; }, 0.f, 4.f, 1.0);
    // parallel() joins the callback to the step before it, so it fires while b is still moving and
    // not after b ends.
    tw->parallel().tween_callback([&] { calls.push_back("with b"); });
    tw->tween_callback([&] { calls.push_back("end"); });
    tree.frame(0.5);
    EXPECT_FLOAT_EQ(a, 5.f);
    // a needs 0.5 s of this frame, and the other 0.5 s carry over to b: 4 * 0.5 = 2.
    tree.frame(1.0);  // finishes a and is half way through b
    EXPECT_FLOAT_EQ(a, 10.f);
    EXPECT_FLOAT_EQ(b, 2.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"with b"}));
    tree.frame(0.5);
    EXPECT_FLOAT_EQ(b, 4.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"with b", "end"}));
    EXPECT_FALSE(tw->is_running());
}

TEST(Tween, LoopsRepeatAndPropertyStepReadsStartWhenItStarts) {
    SceneTree tree;
    auto* n = tree.root()->make_child<Node>("N");
    float x = 1.f;
    int ends = 0;
    auto tw = create_tween(n);
    tw->set_loops(3);
    // The end value is worked out here while x is still 1, so the target stays 2 even after x is
    // set to 5.
    tw->tween_property<float>([&] { return x; }, [&](float v) { x = v; }, x + 1.f, 1.0);
    tw->finished.connect([&] { ++ends; });
    x = 5.f;  // changed after making the tween: the step must start from here
    tree.frame(0.5);
    EXPECT_FLOAT_EQ(x, 3.5f);  // from 5 towards 2
    // With the first frame this makes 5.5 s, more than the 3 s that three loops take. The later
    // loops go from 2 to 2, and finished fires once for the whole tween, not once per loop.
    for (int i = 0; i < 10; ++i) tree.frame(0.5);
    EXPECT_FLOAT_EQ(x, 2.f);
    EXPECT_EQ(ends, 1);
}

TEST(Tween, DiesWithItsNode) {
    SceneTree tree;
    auto* n = tree.root()->make_child<Node>("N");
    int calls = 0;
    auto tw = create_tween(n);
    tw->tween_interval(1.0);
    tw->tween_callback([&] { ++calls; });
    n->queue_free();
    tree.frame(0.1);
    // This passes the 1 s interval, so the callback would fire here if the tween had outlived its
    // node.
    tree.frame(2.0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(tw->is_running());
}

TEST(Tween, EndlessLoopOfZeroLengthDoesNotHang) {
    SceneTree tree;
    auto* n = tree.root()->make_child<Node>("N");
    int calls = 0;
    // Zero loops means no end. The returned handle is dropped at once, yet the tween has to go on
    // running.
    create_tween(n)->set_loops(0).tween_callback([&] { ++calls; });
    tree.frame(0.1);
    tree.frame(0.1);
    // The only step takes no time, so an unlimited loop would never leave the first frame. Two to
    // four calls over two frames show that it goes on but is held back in each frame.
    EXPECT_GE(calls, 2);
    EXPECT_LE(calls, 4);
}

}  // namespace
}  // namespace olg
