/*
 * Operates a number field by typing, arrow clicks, keys, wheel and direct calls, and checks the
 * value, the text shown and the change signals. The fixture starts at 5 in a range of 1 to 99 and
 * logs each signalled value in a list, so a test can also see when no signal was sent. Typed text
 * takes effect on Enter or when the focus leaves the field, and out-of-range input ends at the
 * nearer bound.
 */
#include "engine/ui/spin_box.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/line_edit.h"
#include "engine/ui/text_platform.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class SpinBoxTest : public UiTest {
protected:
    SpinBoxTest() {
        TextPlatform::install(&platform);
        spin = layer->make_child<SpinBox>("Count");
        spin->set_rect({20, 20, 160, 32});
        spin->set_range(1, 99);
        // The start value is set silently and before the signal is connected, so the log begins
        // empty.
        spin->set_value_no_signal(5);
        spin->value_changed.connect([this](int64_t v) { values.push_back(v); });
        frame();
    }
    // The installed platform is a member of this fixture, so it must be uninstalled before the
    // members are destroyed.
    ~SpinBoxTest() override { TextPlatform::install(nullptr); }

    // Focuses the field, replaces its text by typing, and presses Enter.
    void type_and_enter(const std::string& text) {
        click(spin->to_screen({10, 16}));
        // Selects the old text so that the typed text replaces it instead of being added to it.
        key("A", false, true);
        text_input(text);
        key("Return");
    }

    MemoryTextPlatform platform;
    SpinBox* spin = nullptr;
    std::vector<int64_t> values;
};

TEST_F(SpinBoxTest, TypedValuesAreClampedOrPutBack) {
    struct Case {
        std::string typed;
        int64_t value;
        std::string shown;
    };
    const Case cases[] = {
        {"42", 42, "42"},
        {"500", 99, "99"},                        // above the maximum
        {"-7", 1, "1"},                           // below the minimum
        {" 12 ", 12, "12"},
        {"12abc", 12, "12"},                      // no number: back to the value
        {"", 12, "12"},
        {"\u221230", 1, "1"},                     // the minus sign
        {"99999999999999999999999", 99, "99"},   // beyond 64 bits
    };
    // The cases share one box and depend on their order: the two entries that hold no number fall
    // back to the 12 set just before them.
    for (const Case& c : cases) {
        type_and_enter(c.typed);
        EXPECT_EQ(spin->value(), c.value) << c.typed;
        EXPECT_EQ(spin->line_edit()->text(), c.shown) << c.typed;
    }
    // Eight entries give six signals, because the two that fall back to 12 leave the value
    // unchanged.
    EXPECT_EQ(values, (std::vector<int64_t>{42, 99, 1, 12, 1, 99}));
}

TEST_F(SpinBoxTest, TypedValueIsTakenWhenTheFieldLosesTheFocus) {
    click(spin->to_screen({10, 16}));
    key("A", false, true);
    text_input("33");
    click({700, 500});
    EXPECT_EQ(spin->value(), 33);
}

TEST_F(SpinBoxTest, ArrowsKeysAndWheelStepWithinTheRange) {
    spin->set_step(10);
    click(spin->to_screen(spin->up_rect().center()));
    EXPECT_EQ(spin->value(), 15);
    click(spin->to_screen(spin->down_rect().center()));
    click(spin->to_screen(spin->down_rect().center()));
    // The two clicks go from 15 to 5 and then to -5, which the range turns into 1.
    EXPECT_EQ(spin->value(), 1);  // 5 - 10 stops at the minimum
    click(spin->to_screen({10, 16}));
    key("Up");
    key("Up");
    EXPECT_EQ(spin->value(), 21);
    EXPECT_EQ(spin->line_edit()->text(), "21");
    wheel(spin->to_screen({10, 16}), true);
    EXPECT_EQ(spin->value(), 11);
    spin->set_value(1000);
    EXPECT_EQ(spin->value(), 99);
    key("Up");
    // The last Up at 99 changes nothing and so adds no second 99.
    EXPECT_EQ(values, (std::vector<int64_t>{15, 5, 1, 11, 21, 11, 99}));
}

TEST_F(SpinBoxTest, AHeldArrowRepeatsAfterADelayUntilReleased) {
    const auto hold_for = [this](double seconds) {
        // One frame counts as a sixtieth of a second. The tiny margin keeps rounding in the
        // running sum from adding a frame.
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) frame();
    };
    const glm::vec2 up = spin->to_screen(spin->up_rect().center());
    press(up);
    EXPECT_EQ(spin->value(), 6);
    hold_for(SpinBox::REPEAT_DELAY - 0.05);
    EXPECT_EQ(spin->value(), 6) << "no repeat before the delay";
    hold_for(0.05 + SpinBox::REPEAT_EVERY * 3);
    // The press gave 6 and three repeats make at least 9. A further repeat is allowed because the
    // times fall on whole frames.
    EXPECT_GE(spin->value(), 9);
    release(up);
    const int64_t let_go = spin->value();
    hold_for(1.0);
    EXPECT_EQ(spin->value(), let_go);
}

TEST_F(SpinBoxTest, MinimumAboveMaximumClosesTheRangeOnTheMinimum) {
    spin->set_range(50, 10);
    EXPECT_EQ(spin->minimum(), 50);
    EXPECT_EQ(spin->maximum(), 50);
    // The old value 5 lies below the new range and is pulled up to 50.
    EXPECT_EQ(spin->value(), 50);
    spin->set_maximum(20);  // the minimum follows down
    EXPECT_EQ(spin->minimum(), 20);
    EXPECT_EQ(spin->value(), 20);
    spin->set_step(0);
    EXPECT_EQ(spin->step(), 1);
}

TEST_F(SpinBoxTest, SteppingSaturatesAtTheEndsOfSixtyFourBits) {
    constexpr int64_t top = std::numeric_limits<int64_t>::max();
    spin->set_range(std::numeric_limits<int64_t>::min(), top);
    spin->set_step(top);
    spin->set_value(top - 1);
    // Three steps of the largest 64-bit value overflow even before they are added, so the result
    // must be the top of the range and not a wrapped number.
    spin->step_by(3);
    EXPECT_EQ(spin->value(), top);
    spin->set_value(std::numeric_limits<int64_t>::min() + 1);
    spin->step_by(-1);
    EXPECT_EQ(spin->value(), std::numeric_limits<int64_t>::min());
}

}  // namespace
}  // namespace olg
