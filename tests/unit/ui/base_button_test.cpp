/*
 * Simulated pointer input drives real buttons, and their signals are written to one shared log, so
 * a test can check both which signals fire and in what order. Clicks, toggling, exclusive groups,
 * disabled buttons and mouse button choice are covered, along with the look each state gives.
 * Tests clear the log between steps, so that a comparison sees just the signals of the last step.
 */
#include "engine/ui/base_button.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button_group.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;
using Log = std::vector<std::string>;

class BaseButtonTest : public UiTest {
protected:
    // Connects all four signals to the log under the button's name. The name is captured by value
    // because the handlers run long after this call returns.
    BaseButton* make(const std::string& name, const Rect2& rect) {
        auto* b = layer->make_child<BaseButton>(name);
        b->set_rect(rect);
        b->button_down.connect([this, name] { log.push_back(name + " down"); });
        b->button_up.connect([this, name] { log.push_back(name + " up"); });
        b->pressed.connect([this, name] { log.push_back(name + " pressed"); });
        b->toggled.connect([this, name](bool on) { log.push_back(name + (on ? " on" : " off")); });
        return b;
    }
    Log log;
};

TEST_F(BaseButtonTest, AClickIsDownPressedUp) {
    make("B", {0, 0, 100, 40});
    // A true result means the interface took the pointer event, which is separate from whether a
    // button reacted to it.
    EXPECT_TRUE(click({10, 10}));
    EXPECT_EQ(log, (Log{"B down", "B pressed", "B up"}));
}

TEST_F(BaseButtonTest, LeavingWhileHeldCancelsTheClickUntilThePointerComesBack) {
    BaseButton* b = make("B", {0, 0, 100, 40});
    press({10, 10});
    move({200, 10});
    // The look follows the pointer while the hold does not: outside the rectangle the button draws
    // as normal but is still held, so the release gives "up" without "pressed".
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::normal);
    EXPECT_TRUE(b->is_held());
    release({200, 10});
    EXPECT_EQ(log, (Log{"B down", "B up"}));
    log.clear();
    press({10, 10});
    move({200, 10});
    move({20, 20});
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::pressed);
    release({20, 20});
    EXPECT_EQ(log, (Log{"B down", "B pressed", "B up"}));
}

TEST_F(BaseButtonTest, ToggleModeFlipsBeforePressedAndSetPressedChoosesTheSignal) {
    BaseButton* b = make("B", {0, 0, 100, 40});
    b->set_toggle_mode(true);
    click({10, 10});
    EXPECT_TRUE(b->is_pressed());
    click({10, 10});
    EXPECT_FALSE(b->is_pressed());
    EXPECT_EQ(log, (Log{"B down", "B on", "B pressed", "B up", "B down", "B off", "B pressed", "B up"}));
    log.clear();
    // Changing the state from code emits "toggled" and not "pressed". Of the three calls here just
    // the first one logs anything.
    b->set_pressed(true);
    b->set_pressed(true);  // no change, no signal
    b->set_pressed_no_signal(false);
    EXPECT_EQ(log, (Log{"B on"}));
    EXPECT_FALSE(b->is_pressed());
}

TEST_F(BaseButtonTest, ExclusiveGroupsWithAndWithoutUnpressing) {
    // With unpressing allowed, a second click on the button that is down releases it. Otherwise it
    // stays down and sends no "toggled", though "down", "pressed" and "up" still come.
    struct Case {
        bool allow_unpress;
        Log second_click_on_a;
        bool a_down_after;
    };
    const Case cases[] = {
        {false, {"A down", "A pressed", "A up"}, true},
        {true, {"A down", "A off", "A pressed", "A up"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allow_unpress);
        auto group = std::make_shared<ButtonGroup>(c.allow_unpress);
        BaseButton* a = make("A", {0, 0, 100, 40});
        BaseButton* b = make("B", {0, 50, 100, 40});
        for (BaseButton* x : {a, b}) {
            x->set_toggle_mode(true);
            x->set_button_group(group);
        }
        BaseButton* reported = nullptr;
        group->pressed.connect([&reported](BaseButton* x) { reported = x; });
        click({10, 10});
        // B covers y from 50 to 90, so this click lands on it and takes the pressed state away
        // from A.
        click({10, 60});
        EXPECT_FALSE(a->is_pressed());
        EXPECT_TRUE(b->is_pressed());
        EXPECT_EQ(group->pressed_button(), b);
        EXPECT_EQ(reported, b);
        // A goes off before B comes on, so a handler for either signal doesn't find both down.
        EXPECT_EQ(log, (Log{"A down", "A on", "A pressed", "A up", "B down", "A off", "B on", "B pressed", "B up"}));

        // Puts A down again whatever the case, so that the next click is the second one on a
        // button already down.
        click({10, 10});
        log.clear();
        click({10, 10});
        EXPECT_EQ(log, c.second_click_on_a);
        EXPECT_EQ(a->is_pressed(), c.a_down_after);

        // Marking a member down without signals still keeps the group exclusive.
        log.clear();
        b->set_pressed_no_signal(true);
        EXPECT_TRUE(b->is_pressed());
        EXPECT_FALSE(a->is_pressed());
        EXPECT_TRUE(log.empty());

        // Freeing is deferred until the frame runs. The buttons must be gone before the next case,
        // which places new ones on the same rectangles, and the group must drop them from its
        // list.
        a->queue_free();
        b->queue_free();
        frame();
        EXPECT_TRUE(group->buttons().empty());
        log.clear();
    }
}

TEST_F(BaseButtonTest, DisabledButtonsTakeThePointerAndDoNothing) {
    BaseButton* b = make("B", {0, 0, 100, 40});
    b->set_disabled(true);
    // The click is still taken, so it doesn't pass through to whatever lies beneath the disabled
    // button.
    EXPECT_TRUE(click({10, 10}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::disabled);
}

TEST_F(BaseButtonTest, ActionOnPressAndOtherMouseButtons) {
    BaseButton* b = make("B", {0, 0, 100, 40});
    b->set_action_mode(BaseButton::ActionMode::press);
    press({10, 10});
    // In this mode the press itself completes the click, before any release.
    EXPECT_EQ(log, (Log{"B down", "B pressed"}));
    release({10, 10});
    log.clear();
    EXPECT_TRUE(click({10, 10}, MouseButton::right));  // not its button: taken, nothing happens
    EXPECT_TRUE(log.empty());
    // The mask is a set of bits, so left and right are combined and either one now works the
    // button.
    b->set_button_mask(button_mask(MouseButton::left) | button_mask(MouseButton::right));
    click({10, 10}, MouseButton::right);
    EXPECT_EQ(log, (Log{"B down", "B pressed", "B up"}));
}

TEST_F(BaseButtonTest, HoverLooksAndPressedLooks) {
    BaseButton* b = make("B", {0, 0, 100, 40});
    b->set_toggle_mode(true);
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::normal);
    move({10, 10});
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::hover);
    click({10, 10});
    // The click turned the toggle on while the pointer stayed over the button. Moving away then
    // drops the hover part and leaves the pressed look.
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::hover_pressed);
    move({300, 300});
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::pressed);
}

}  // namespace
}  // namespace olg
