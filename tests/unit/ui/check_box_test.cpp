/*
 * Drives a CheckBox with simulated pointer input and checks its state, its toggled signal and what
 * it draws. The fixture puts one box at (10, 10) and logs the signal's values in states, so a test
 * can tell a change that signalled from a silent one. Drawing is checked by passing a
 * RecordingCanvas to ui.draw() and searching the ops it gathered.
 */
#include "engine/ui/check_box.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/recording_canvas.h"
#include "engine/ui/style_box_flat.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class CheckBoxTest : public UiTest {
protected:
    CheckBoxTest() {
        box = layer->make_child<CheckBox>("Звук", "Sound");
        box->set_position({10, 10});
        box->toggled.connect([this](bool on) { states.push_back(on); });
        // Runs one frame before the test body, which goes straight on to read the box's size and
        // box_rect().
        frame();
    }

    // Created through the layer; the fixture just borrows the pointer.
    CheckBox* box = nullptr;
    std::vector<bool> states;
};

TEST_F(CheckBoxTest, ClicksOnTheBoxOrTheTextFlipIt) {
    // box_rect() is in the control's own coordinates, so points taken from it go through
    // to_screen() before a click.
    const Rect2 square = box->box_rect();
    click(box->to_screen(square.center()));
    EXPECT_TRUE(box->is_checked());
    click(box->to_screen({box->size().x - 2.0f, box->size().y * 0.5f}));  // on the text
    EXPECT_FALSE(box->is_checked());
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(CheckBoxTest, DisabledAndSilentChangesDoNotSignal) {
    box->set_pressed_no_signal(true);
    EXPECT_TRUE(box->is_checked());
    box->set_disabled(true);
    click(box->to_screen(box->box_rect().center()));
    EXPECT_TRUE(box->is_checked());
    // Covers both steps: the silent set and the click on the disabled box.
    EXPECT_TRUE(states.empty());
}

TEST_F(CheckBoxTest, ReleaseOutsideIsNoClick) {
    press(box->to_screen(box->box_rect().center()));
    release({700, 500});
    EXPECT_FALSE(box->is_checked());
}

TEST_F(CheckBoxTest, LeastSizeHoldsBoxAndTextAndTickDrawsOnlyWhenChecked) {
    const glm::vec2 min = box->combined_minimum_size();
    // A 16 pixel square, a gap of 6 and the text's width, with one pixel of slack for rounding.
    EXPECT_GT(min.x, 16.0f + 6.0f + test::test_font()->width("Звук", 16) - 1.0f);
    EXPECT_GE(min.y, 16.0f);

    RecordingCanvas canvas;
    ui.draw(canvas);
    ASSERT_NE(canvas.find_text("Звук"), nullptr);
    EXPECT_GE(canvas.find_text("Звук")->screen_rect.position.x, 10.0f + 16.0f + 6.0f - 0.5f);
    // Taken as a baseline, so the test does not depend on how many rectangles an unchecked box
    // draws; the tick must add exactly one.
    const size_t unchecked_rects = canvas.count(CanvasOp::Kind::rect);
    box->set_pressed(true);
    // Without this the second drawing would be added to the first and the count would be too high.
    canvas.clear();
    ui.draw(canvas);
    EXPECT_EQ(canvas.count(CanvasOp::Kind::rect), unchecked_rects + 1);
}

TEST_F(CheckBoxTest, ItsLookFollowsThePointerWhetherCheckedOrNot) {
    std::map<std::string, std::shared_ptr<StyleBoxFlat>> looks;
    for (const char* state : {"normal", "hover", "pressed"}) {
        // A separate object for each state lets drawn() recognise the look by its address, though
        // the three boxes have equal contents.
        looks[state] = std::make_shared<StyleBoxFlat>();
        box->add_theme_style_box_override(state, looks[state]);
    }
    // Draws into a fresh canvas and returns the state whose style box was used, or "none" if no
    // override was drawn.
    const auto drawn = [this, &looks]() -> std::string {
        RecordingCanvas canvas;
        ui.draw(canvas);
        for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::style_box))
            for (const auto& [state, look] : looks)
                if (op->style_box == look.get()) return state;
        return "none";
    };
    const glm::vec2 on = box->to_screen(box->box_rect().center());
    struct Case {
        const char* what;
        bool checked;
        bool over;
        bool held;
        const char* look;
    };
    const Case cases[] = {
        {"unchecked, away", false, false, false, "normal"},
        {"unchecked, under the pointer", false, true, false, "hover"},
        {"checked, under the pointer", true, true, false, "hover"},
        {"checked, away", true, false, false, "normal"},
        {"unchecked, held down", false, true, true, "pressed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->set_pressed_no_signal(c.checked);
        move(c.over ? on : glm::vec2(700, 500));
        if (c.held) press(on);
        EXPECT_EQ(drawn(), c.look);
        // Letting go away from the box ends the hold without a click, so the button is not still
        // down in a later case.
        if (c.held) release({700, 500});
    }
}

}  // namespace
}  // namespace olg
