/*
 * Checks the number pill in two parts: the first value is shown at once and a later one rolls over
 * T::NUM_ROLL, and the plus button exists when asked for, shrinks while held and signals on
 * release.
 */
#include "ui/parts/pill.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

class PillTest : public test::KitTest {};

TEST_F(PillTest, TheFirstValueIsShownAtOnceAndLaterOnesRollFromIt) {
    Pill* pill = layer->add_child(Pill::make(nullptr, 0));
    ui.layout();
    EXPECT_EQ(pill->number()->text(), "0");
    pill->set_val(120);
    // Halfway through the roll the text must lie strictly between 0 and 120. The second run brings
    // the total to 1.5 times NUM_ROLL, past the end.
    run(T::NUM_ROLL / 2);
    const int mid = std::stoi(pill->number()->text());
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 120);
    run(T::NUM_ROLL);
    EXPECT_EQ(pill->number()->text(), "120");
}

TEST_F(PillTest, ThePlusButtonSquashesAndSignals) {
    Pill* without = layer->add_child(Pill::make(nullptr, 5));
    EXPECT_EQ(without->plus_button(), nullptr);
    Pill* pill = layer->add_child(Pill::make(nullptr, 5, true));
    pill->set_position({300, 200});
    ui.layout();
    int plus = 0;
    pill->plus.connect([&plus] { ++plus; });
    Button* b = pill->plus_button();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->size(), glm::vec2(T::PLUS_D));
    // Press and release are sent apart because the smaller scale can be seen only while the button
    // is held.
    press(b->screen_rect().center());
    run(T::PRESS);
    EXPECT_LT(b->scale().x, 1.0f);
    release(b->screen_rect().center());
    EXPECT_EQ(plus, 1);
}

}  // namespace
}  // namespace olg::ui
