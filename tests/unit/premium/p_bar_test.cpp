/*
 * Checks the thresholds, clamping, rolling and drawing of PBar. The tests put a bar into the
 * layer, feed it with set_val() and read either its fields or the operations a RecordingCanvas
 * captured. Passing false as the third argument applies a value at once, while the default lets
 * shown roll towards val over P::T_ROLL.
 */
#include "ui/premium/p_bar.h"

#include "tests/unit/premium/premium_fixture.h"
#include "ui/premium/p.h"

namespace olg::ui {
namespace {

class PBarTest : public test::PremiumTest {
protected:
    PBar* add(const std::string& kind) {
        auto* bar = layer->make_child<PBar>();
        bar->kind = kind;
        bar->set_rect({10, 10, 200, P::BAR_H});
        ui.layout();
        return bar;
    }
    // Whether any drawn triangle carries the colour, opaque.
    bool drawn(const Color& c) {
        // The whole UI is drawn, not one bar, so another bar still in the layer would contribute
        // its colours too.
        RecordingCanvas canvas;
        ui.draw(canvas);
        for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::triangles))
            for (const Color& k : op->colors)
                if (k == c) return true;
        return false;
    }
};

TEST_F(PBarTest, HealthTurnsLowBelowThreeTenthsAndZealIsFullFromNinetyNineNine) {
    struct Case {
        const char* kind;
        double v;
        bool low, full;
        Color fill;
    };
    // Both limits are tested from each side: 29 of 100 is low and 30 is not, 99.95 counts as full
    // and 99.8 does not.
    const Case cases[] = {
        {"hp", 29, true, false, P::HP_LOW},
        {"hp", 30, false, false, P::HP},
        {"zd", 99.95, false, true, P::ZD_FULL},
        {"zd", 99.8, false, false, P::ZD},
    };
    for (const Case& c : cases) {
        PBar* bar = add(c.kind);
        bar->set_val(c.v, 100, false);
        EXPECT_EQ(bar->low(), c.low) << c.kind << " " << c.v;
        EXPECT_EQ(bar->full(), c.full) << c.kind << " " << c.v;
        EXPECT_TRUE(drawn(c.fill)) << c.kind << " " << c.v;
        for (const Color other : {P::HP_LOW, P::HP, P::ZD_FULL, P::ZD})
            if (!(other == c.fill)) {
                EXPECT_FALSE(drawn(other)) << c.kind << " " << c.v;
            }
        // The bar must be gone before the next case, or its fill would make the checks for absent
        // colours fail.
        bar->queue_free();
        frame();
    }
}

TEST_F(PBarTest, TheMaximumIsAtLeastOneAndTheValueIsClampedToIt) {
    PBar* bar = add("hp");
    // A maximum of 0 is raised to 1, and the value 5 is then cut to that 1.
    bar->set_val(5, 0, false);
    EXPECT_EQ(bar->mx, 1.0);
    EXPECT_EQ(bar->val, 1.0);
    bar->set_val(-4, 50, false);
    EXPECT_EQ(bar->val, 0.0);
    bar->set_val(80, 50, false);
    EXPECT_EQ(bar->val, 50.0);
    EXPECT_EQ(bar->shown, 50.0);
}

TEST_F(PBarTest, ANewValueMidRollStartsFromTheShownValue) {
    PBar* bar = add("hp");
    bar->set_val(100, 100, false);
    bar->set_val(0, 100);
    // A third of the roll leaves shown strictly between 100 and 0. The new target then has to
    // continue from there: one frame later shown is not below mid and has not jumped to 100.
    run(P::T_ROLL / 3);
    const double mid = bar->shown;
    EXPECT_LT(mid, 100.0);
    EXPECT_GT(mid, 0.0);
    bar->set_val(100, 100);
    run(1.0 / 60.0);
    EXPECT_GE(bar->shown, mid);
    EXPECT_LT(bar->shown, 100.0);
    run(P::T_ROLL);
    EXPECT_EQ(bar->shown, 100.0);
}

TEST_F(PBarTest, ABarOffScreenJumps) {
    // This bar never enters the layer, so the call that would otherwise roll sets shown
    // immediately.
    PBar loose;
    loose.set_val(40, 50);
    EXPECT_EQ(loose.shown, 40.0);
}

TEST_F(PBarTest, WritesTheShownValueOverTheMaximum) {
    PBar* bar = add("zd");
    bar->set_val(64.4, 100, false);
    RecordingCanvas canvas;
    ui.draw(canvas);
    // The text carries whole numbers, so 64.4 is written as 64.
    EXPECT_NE(canvas.find_text("64 / 100"), nullptr);
    EXPECT_EQ(canvas.count(CanvasOp::Kind::line), 3u);
}

}  // namespace
}  // namespace olg::ui
