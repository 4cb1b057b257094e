#include "engine/ui/check_box.h"

#include <vector>

#include "engine/ui/recording_canvas.h"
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
        frame();
    }

    CheckBox* box = nullptr;
    std::vector<bool> states;
};

TEST_F(CheckBoxTest, ClicksOnTheBoxOrTheTextFlipIt) {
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
    EXPECT_TRUE(states.empty());
}

TEST_F(CheckBoxTest, ReleaseOutsideIsNoClick) {
    press(box->to_screen(box->box_rect().center()));
    release({700, 500});
    EXPECT_FALSE(box->is_checked());
}

TEST_F(CheckBoxTest, LeastSizeHoldsBoxAndTextAndTickDrawsOnlyWhenChecked) {
    const glm::vec2 min = box->combined_minimum_size();
    EXPECT_GT(min.x, 16.0f + 6.0f + test::test_font()->width("Звук", 16) - 1.0f);
    EXPECT_GE(min.y, 16.0f);

    RecordingCanvas canvas;
    ui.draw(canvas);
    ASSERT_NE(canvas.find_text("Звук"), nullptr);
    EXPECT_GE(canvas.find_text("Звук")->screen_rect.position.x, 10.0f + 16.0f + 6.0f - 0.5f);
    const size_t unchecked_rects = canvas.count(CanvasOp::Kind::rect);
    box->set_pressed(true);
    canvas.clear();
    ui.draw(canvas);
    EXPECT_EQ(canvas.count(CanvasOp::Kind::rect), unchecked_rects + 1);
}

}  // namespace
}  // namespace olg
