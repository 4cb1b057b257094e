/*
 * Drives a 200 by 100 scroll area through its setters, the wheel and pointer drags, and checks the
 * scroll position, where the content lands and which buttons still get their clicks. The fixture
 * stacks ten buttons of 40 px without gaps, so button i covers content y from 40 * i to 40 * i +
 * 40 and the expected numbers follow from that. Presses and releases are logged in shared
 * counters, which is how a test tells a click from a press that a drag took over. Tests that hide
 * buttons must lay out again before they read sizes or send input.
 */
#include "engine/ui/scroll_container.h"

#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/recording_canvas.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

// A column that notes when a scroll cancels a press through it.
class Column : public VBoxContainer {
public:
    explicit Column(std::string name) : VBoxContainer(std::move(name)) {}
    int cancelled = 0;

protected:
    void cancel_press() override { ++cancelled; }
};

class ScrollContainerTest : public UiTest {
protected:
    ScrollContainerTest() {
        scroll = layer->make_child<ScrollContainer>("Scroll");
        scroll->set_rect({0, 0, 200, 100});
        list = scroll->make_child<Column>("List");
        // Any gap between the buttons would shift the content offsets that the tests count on.
        list->add_theme_constant_override("separation", 0);
        for (int i = 0; i < 10; ++i) {
            auto* b = list->make_child<Button>("Пункт " + std::to_string(i));
            b->set_custom_minimum_size({0, 40});
            // The index is captured by value because the loop variable is gone by the time a click
            // arrives.
            b->pressed.connect([this, i] { clicks.push_back(i); });
            // This counts a release as the button sees it, with or without a click, so a cancelled
            // press shows up here but not in the click log.
            b->button_up.connect([this] { ++ups; });
            buttons.push_back(b);
        }
        ui.layout();
    }

    ScrollContainer* scroll = nullptr;
    Column* list = nullptr;
    std::vector<Button*> buttons;
    std::vector<int> clicks;
    int ups = 0;
};

TEST_F(ScrollContainerTest, RangePageAndPositionClampedToWholePixels) {
    EXPECT_EQ(scroll->vertical_range(), 400);
    EXPECT_EQ(scroll->page(), 100);
    // The furthest scroll is the range less the page, 400 - 100, which puts the last button flush
    // with the bottom edge.
    EXPECT_EQ(scroll->max_scroll(), 300);
    EXPECT_TRUE(scroll->can_scroll());
    scroll->set_scroll_vertical(1000);
    EXPECT_EQ(scroll->scroll_vertical(), 300);
    // Scrolling moves the content itself: its position is the scroll value negated.
    EXPECT_EQ(list->position().y, -300);
    scroll->set_scroll_vertical(-5);
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    scroll->set_scroll_vertical(12.6f);
    EXPECT_EQ(scroll->scroll_vertical(), 13);
    EXPECT_EQ(list->size().x, 200);  // as wide as the area
}

TEST_F(ScrollContainerTest, ContentIsPlacedByItsSizeFlagsAndFillsTheAreaDownOnlyWithFill) {
    struct Case {
        const char* what;
        uint8_t h_flags;
        uint8_t v_flags;
        size_t shown;  // buttons of 40 px left visible
        Rect2 expected;
    };
    const Case cases[] = {
        {"fills across, as tall as it needs", SizeFlags::fill, SizeFlags::fill, 10, {0, 0, 200, 400}},
        {"short content with fill is as tall as the area", SizeFlags::fill, SizeFlags::fill, 2, {0, 0, 200, 100}},
        {"short content without fill keeps its height", SizeFlags::fill, SizeFlags::shrink_center, 2, {0, 0, 200, 80}},
        {"centred across at its least width", SizeFlags::shrink_center, SizeFlags::fill, 10, {50, 0, 100, 400}},
        {"at the right at its least width", SizeFlags::shrink_end, SizeFlags::fill, 10, {100, 0, 100, 400}},
    };
    // The least width matters to the shrink cases alone: centred it starts at (200 - 100) / 2 =
    // 50, at the end at 200 - 100 = 100.
    list->set_custom_minimum_size({100, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->set_h_size_flags(c.h_flags);
        list->set_v_size_flags(c.v_flags);
        // Hidden buttons drop out of the column's height, so two shown buttons need 80 px, less
        // than the 100 px area.
        for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->set_visible(i < c.shown);
        ui.layout();
        EXPECT_EQ(list->rect(), c.expected);
    }
}

TEST_F(ScrollContainerTest, TheWheelOverAButtonScrollsTheArea) {
    scroll->set_wheel_step(40);
    EXPECT_TRUE(wheel({50, 50}, true));
    EXPECT_EQ(scroll->scroll_vertical(), 40);
    EXPECT_TRUE(wheel({50, 50}, false));
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    EXPECT_TRUE(clicks.empty());

    // Two buttons take 80 px of the 100, so there is nothing to scroll, yet the wheel event must
    // still count as handled.
    for (size_t i = 2; i < buttons.size(); ++i) buttons[i]->hide();
    ui.layout();
    EXPECT_FALSE(scroll->can_scroll());
    EXPECT_TRUE(wheel({50, 50}, true));  // over a button: still not the world's
    EXPECT_EQ(scroll->scroll_vertical(), 0);
}

TEST_F(ScrollContainerTest, ContentOutsideTheAreaIsClippedForDrawingAndHits) {
    EXPECT_EQ(ui.control_at({50, 150}).control, nullptr);  // button 3 is there, below the area
    scroll->set_scroll_vertical(100);
    // With 100 px scrolled away, window y 10 is content y 110, inside button 2, which covers 80 to
    // 120.
    EXPECT_EQ(ui.control_at({50, 10}).control, buttons[2]);

    RecordingCanvas canvas;
    ui.draw(canvas);
    const CanvasOp* row = canvas.find_text("Пункт 2");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->clip.has_value());
    EXPECT_EQ(*row->clip, Rect2(0, 0, 200, 100));
    // The thin bar is drawn over the content, at the right edge, a quarter of the track high.
    const CanvasOp& bar = canvas.ops().back();
    EXPECT_EQ(bar.kind, CanvasOp::Kind::rect);
    EXPECT_EQ(bar.screen_rect.position.x, 200 - 2 - 4);
    // The bar's share of the 96 px track is page over range, 100 / 400, so it is 24 px high.
    EXPECT_NEAR(bar.screen_rect.size.y, 96 * 100 / 400.0f, 0.01f);
}

TEST_F(ScrollContainerTest, DragScrollLeavesAPressWithinTheDeadZoneToTheButton) {
    scroll->set_drag_scroll(true);
    press({50, 20});
    move({50, 25});
    // The offset from the press is 7 px on both axes, about 9.9 px in a straight line, so the
    // distance is just short of the limit.
    move({57, 27});  // under 10 px from the press
    EXPECT_TRUE(release({57, 27}));
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(scroll->scroll_vertical(), 0);
}

TEST_F(ScrollContainerTest, ADragPastTheDeadZoneScrollsCancelsThePressAndSwallowsTheRelease) {
    scroll->set_drag_scroll(true);
    press({50, 60});  // button 1
    move({50, 55});
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    EXPECT_TRUE(move({50, 45}));  // 15 px: the drag scrolls by this motion
    EXPECT_TRUE(scroll->is_dragging());
    // The drag starts with the motion that crosses the limit and takes that motion's 10 px, from
    // 55 to 45. The 5 px moved earlier are not made up for.
    EXPECT_EQ(scroll->scroll_vertical(), 10);
    EXPECT_EQ(ups, 1);                 // button 1 was told
    EXPECT_EQ(list->cancelled, 1);     // and so was everything between it and the area
    EXPECT_FALSE(buttons[1]->is_held());
    EXPECT_EQ(ui.router().hovered(), nullptr);  // nothing lights up while the content moves
    move({50, 15});
    // Another 30 px of motion is added to the 10 already scrolled.
    EXPECT_EQ(scroll->scroll_vertical(), 40);
    EXPECT_TRUE(release({50, 15}));
    EXPECT_TRUE(clicks.empty());
    // The next press is an ordinary one again.
    click({50, 15});
    // The content is still 40 px up, so y 15 is content y 55, in button 1. A single entry also
    // proves that the drag's release was never logged as a click.
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(ScrollContainerTest, AWindowOverTheAreaKeepsItsOwnDrags) {
    scroll->set_drag_scroll(true);
    // The button is a sibling of the scroll area rather than its content, and being added later it
    // lies on top.
    auto* modal = layer->make_child<Button>("Да");
    modal->set_rect({20, 20, 100, 60});
    int yes = 0;
    modal->pressed.connect([&yes] { ++yes; });
    press({50, 30});
    move({50, 50});
    // This is well past the 10 px limit but still inside the button, so the release there must
    // click it.
    move({52, 55});
    release({52, 55});
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollContainerTest, WithoutDragScrollADragIsJustAPress) {
    press({50, 20});
    move({50, 35});
    EXPECT_TRUE(release({50, 35}));
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    EXPECT_EQ(clicks, std::vector<int>{0});
}

TEST_F(ScrollContainerTest, AnAreaWithNothingToScrollLeavesTheDragAlone) {
    scroll->set_drag_scroll(true);
    for (size_t i = 2; i < buttons.size(); ++i) buttons[i]->hide();
    ui.layout();
    press({50, 20});
    move({50, 40});
    // The release stays within button 0, which ends at y 40, so the 19 px moved from the press
    // don't cost it the click.
    EXPECT_TRUE(release({50, 39}));
    EXPECT_EQ(clicks, std::vector<int>{0});
}

TEST_F(ScrollContainerTest, EnsureVisibleScrollsTheLeastNeeded) {
    scroll->ensure_visible(buttons[4]);  // 160..200
    // Button 4 ends at 200, so bringing its bottom edge to the bottom of the 100 px area takes a
    // scroll of 100.
    EXPECT_EQ(scroll->scroll_vertical(), 100);
    scroll->ensure_visible(buttons[3]);  // already in view
    EXPECT_EQ(scroll->scroll_vertical(), 100);
    scroll->ensure_visible(buttons[1]);
    // Button 1 starts at 40, above the view, so this time its top edge is brought to the top of
    // the area.
    EXPECT_EQ(scroll->scroll_vertical(), 40);
}

}  // namespace
}  // namespace olg
