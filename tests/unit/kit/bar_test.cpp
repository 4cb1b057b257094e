/*
 * Exercises the two ways of feeding a Bar: set_val, which rolls from the previous value to the new
 * one, and put, which shows a value at once. Captions, clamping and the health bar's colours are
 * checked along the way, and time advances through run.
 */
#include "ui/parts/bar.h"

#include "engine/ui/label.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

class BarTest : public test::KitTest {
protected:
    Bar* add(const bool hp) {
        auto bar = std::make_unique<Bar>();
        bar->hp = hp;
        // The layer takes ownership here; the returned pointer is just a view of the bar.
        Bar* b = layer->add_child(std::move(bar));
        b->set_rect({10, 10, T::HUD_BAR.x, T::HUD_BAR.y});
        ui.layout();
        return b;
    }
};

TEST_F(BarTest, AHealthBarTakesItsLookAndColoursItsFirstCaptionAtOnce) {
    Bar* low = add(true);
    EXPECT_EQ(low->theme_type_variation(), "HpBar");
    low->set_val(20, 100);
    EXPECT_EQ(low->label()->text(), "20 / 100");
    EXPECT_EQ(low->label()->theme_color("font_color"), T::HP_LOW);
    // 20 of 100 counts as low, while 30 of 100 already has the normal ink.
    Bar* edge = add(true);
    edge->set_val(30, 100);
    EXPECT_EQ(edge->label()->theme_color("font_color"), T::INK_L);
    Bar* plain = add(false);
    EXPECT_EQ(plain->theme_type_variation(), "");
}

TEST_F(BarTest, ANewValueStopsTheRollAndRollsFromTheLastValueSet) {
    Bar* b = add(false);
    b->set_val(100, 100);
    b->set_val(80, 100);
    // Stops a third of the way through, so the next set_val interrupts a roll in progress.
    run(T::NUM_ROLL / 3);
    EXPECT_GT(b->value(), 80.0);
    b->set_val(50, 100);
    run(1.0 / 60.0);
    EXPECT_LE(b->value(), 80.0);  // rolls from 80, not from where the first roll was
    EXPECT_GT(b->value(), 50.0);
    run(T::NUM_ROLL);
    EXPECT_EQ(b->value(), 50.0);
    EXPECT_EQ(b->label()->text(), "50 / 100");
}

TEST_F(BarTest, AMaximumOfZeroCountsAsOne) {
    Bar* b = add(false);
    b->set_val(0, 0);
    EXPECT_EQ(b->max_value(), 1.0);
    EXPECT_EQ(b->label()->text(), "0 / 1");
}

TEST_F(BarTest, PutShowsAtOnceClampedWithItsFixedCaption) {
    Bar* b = add(false);
    b->cap = "Заклинание";
    // 7.5 exceeds the maximum of 5 and is cut to it. Further down, a maximum of 0 becomes 1 and -2
    // is raised to 0.
    b->put(7.5, 5.0);
    EXPECT_EQ(b->value(), 5.0);
    EXPECT_EQ(b->shown(), 5);
    EXPECT_EQ(b->label()->text(), "Заклинание");
    b->put(-2.0, 0.0);
    EXPECT_EQ(b->max_value(), 1.0);
    EXPECT_EQ(b->value(), 0.0);
}

TEST_F(BarTest, ABarOutsideTheInterfaceTakesEveryValueAtOnce) {
    // Without a parent this bar is in no tree, so even the second value, which would roll inside
    // one, lands immediately.
    Bar loose;
    loose.set_val(10, 50);
    loose.set_val(40, 50);
    EXPECT_EQ(loose.value(), 40.0);
    EXPECT_EQ(loose.label()->text(), "40 / 50");
}

}  // namespace
}  // namespace olg::ui
