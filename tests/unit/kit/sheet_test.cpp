/*
 * Drives a bottom sheet through opening, swiping, scrolling and closing in a 400 by 800 view. The
 * fixture hands the sheet cards of buttons and counts two results: shut signals from the sheet and
 * clicks on the first button. Together they tell apart the ways a gesture can end, since a swipe
 * or scroll must swallow the press while a dropped drag must leave it alive. Motion takes time, so
 * the tests run the clock before reading a settled state.
 */
#include "ui/parts/sheet.h"

#include <cmath>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/unit/kit/kit_fixture.h"
#include "tests/support/log_lines.h"

namespace olg::ui {
namespace {

class SheetTest : public test::KitTest {
protected:
    SheetTest() {
        set_view({400, 800});
        sheet = layer->make_child<Sheet>();
        sheet->shut.connect([this] { ++shut; });
    }
    // A card of `rows` buttons 50 tall; the first notes its clicks.
    std::unique_ptr<Control> card(const int rows) {
        auto col = std::make_unique<VBoxContainer>("Card");
        // With no gaps a card is exactly 50 times rows tall, which the height sums in the tests
        // rely on: 3 rows give 150.
        col->add_theme_constant_override("separation", 0);
        for (int i = 0; i < rows; ++i) {
            auto* b = col->make_child<Button>("Кнопка " + std::to_string(i));
            b->set_custom_minimum_size({0, 50});
            if (i == 0) b->pressed.connect([this] { ++clicks; });
        }
        return col;
    }
    void open(const int rows) {
        // The sheet returns the content it held before; dropping that result here frees the old
        // card.
        sheet->open(card(rows));
        run(0.5);
    }
    // A point 30 below the holder's top edge, over the card's first button, so a press that
    // survives a gesture shows up in clicks. It depends on where the holder is now, so take it
    // after the sheet has settled.
    glm::vec2 in_holder() const { return sheet->holder()->screen_rect().position + glm::vec2(200, 30); }

    Sheet* sheet = nullptr;
    int shut = 0;
    int clicks = 0;
};

TEST_F(SheetTest, OpensAsTallAsItsContentAndSlidesUp) {
    EXPECT_FALSE(sheet->shown());
    sheet->open(card(3));
    EXPECT_TRUE(sheet->shown());
    run(0.5);
    const Margins m = sheet->holder()->theme_style_box("panel").content_margins();
    const float h = 150 + m.top + m.bottom;
    EXPECT_EQ(sheet->progress(), 1.0f);
    // The holder sits on the bottom edge: its top is 800 minus the card's 150 and the panel's
    // vertical margins.
    EXPECT_EQ(sheet->holder()->rect(), Rect2(0, 800 - h, 400, h));
    EXPECT_EQ(sheet->backdrop()->modulate().a, 1.0f);
}

TEST_F(SheetTest, SwipeLimitsSideways88AndDown110) {
    const struct {
        glm::vec2 d;
        // The limits themselves do not close: 88 sideways springs back and 89 closes, in either
        // direction; 110 down springs back and 111 closes.
        bool closes;
    } cases[] = {{{88, 0}, false}, {{89, 0}, true}, {{-89, 0}, true}, {{0, 110}, false}, {{0, 111}, true}};
    for (const auto& c : cases) {
        shut = 0;
        open(2);
        drag(in_holder(), in_holder() + c.d);
        run(0.5);
        EXPECT_EQ(sheet->shown(), !c.closes) << c.d.x << "," << c.d.y;
        EXPECT_EQ(shut, c.closes ? 1 : 0) << c.d.x << "," << c.d.y;
        EXPECT_EQ(sheet->offset(), glm::vec2(0.0f)) << c.d.x << "," << c.d.y;
        EXPECT_EQ(clicks, 0);
        // Hides the sheet after the cases that left it open, so that the next open slides in
        // afresh instead of swapping content. This close also raises shut, which is why the
        // counter is reset at the top of the loop.
        sheet->close();
        run(0.5);
    }
}

TEST_F(SheetTest, PrintsItsOpeningAndEverySwipe) {
    const olg::test::LogCapture log;
    open(2);
    EXPECT_TRUE(log.has("Sheet open"));
    // 60 is short of the sideways limit, so the swipe is logged even when it does not close the
    // sheet.
    drag(in_holder(), in_holder() + glm::vec2(-60, 0));
    EXPECT_TRUE(log.has("Sheet swipe -60 0"));
}

TEST_F(SheetTest, ADiagonalDragIsNeitherSwipeNorScrollAndLeavesThePress) {
    open(2);
    const glm::vec2 p = in_holder();
    // The last argument keeps the pointer down, so the offset is read in mid-gesture and the
    // release is sent by hand.
    drag(p, p + glm::vec2(20, 20), false);
    EXPECT_EQ(sheet->offset(), glm::vec2(0.0f));
    release(p);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SheetTest, AnUpwardDragWithNothingToScrollIsDropped) {
    open(2);
    const glm::vec2 p = in_holder();
    drag(p, p + glm::vec2(0, -30), false);
    release(p);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(sheet->shown());
}

TEST_F(SheetTest, ADownwardDragSwipesOnlyWhileTheContentIsAtItsTop) {
    open(30);  // taller than the sheet area: it fills the height and scrolls
    EXPECT_EQ(sheet->holder()->size().y, 800.0f);
    ASSERT_TRUE(sheet->scroll()->can_scroll());
    const glm::vec2 p = in_holder() + glm::vec2(0, 200);
    drag(p, p + glm::vec2(0, -100));
    EXPECT_GT(sheet->scroll()->scroll_vertical(), 60.0f);
    const float scrolled = sheet->scroll()->scroll_vertical();
    // More than 60 has been scrolled, so 40 back down still leaves the content short of its top,
    // and the drag scrolls rather than swipes.
    drag(p, p + glm::vec2(0, 40));
    EXPECT_LT(sheet->scroll()->scroll_vertical(), scrolled);
    EXPECT_EQ(sheet->offset(), glm::vec2(0.0f));
    EXPECT_EQ(clicks, 0);

    // The same 40 down now starts with the content at its top, so it moves the sheet. The pointer
    // stays down because a release this short of 110 would let the offset return to zero.
    sheet->scroll()->set_scroll_vertical(0);
    drag(p, p + glm::vec2(0, 40), false);
    EXPECT_GT(sheet->offset().y, 0.0f);
    release(p + glm::vec2(0, 40));
}

TEST_F(SheetTest, OpeningWhileShownSwapsTheContentWithoutMotion) {
    open(30);
    sheet->scroll()->set_scroll_vertical(200);
    Control* first = sheet->content();
    // Ownership of the replaced card passes to back, which keeps the pointer in first valid for
    // the comparisons below.
    std::unique_ptr<Control> back = sheet->open(card(1));
    EXPECT_EQ(back.get(), first);
    EXPECT_EQ(sheet->progress(), 1.0f);
    EXPECT_EQ(sheet->scroll()->scroll_vertical(), 0.0f);
    EXPECT_NE(sheet->content(), first);
}

TEST_F(SheetTest, TakeGivesTheContentBackAndAHiddenSheetIgnoresClose) {
    EXPECT_EQ(sheet->take(), nullptr);
    sheet->close();
    EXPECT_EQ(shut, 0);
    open(2);
    std::unique_ptr<Control> c = sheet->take();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "Card");
    EXPECT_EQ(sheet->content(), nullptr);
    // Taking the content does not hide the sheet, so this close still counts and shut goes to 1,
    // unlike the one on the hidden sheet above.
    sheet->close();
    run(0.5);
    EXPECT_EQ(shut, 1);
    EXPECT_FALSE(sheet->shown());
}

TEST_F(SheetTest, ABackdropTapCloses) {
    open(2);
    // Two rows make a card 100 tall at the bottom of the 800 view, so y = 20 lies well above it,
    // on the backdrop.
    click({200, 20});
    run(0.5);
    EXPECT_EQ(shut, 1);
}

TEST_F(SheetTest, AnEmptySheetWithoutRoomKeepsAFiniteOpacity) {
    auto* flat = layer->make_child<Control>("Flat");
    // A parent of zero height and null content leave the sheet no distance to slide, yet its
    // opacity must still come out as a number and end at 1.
    flat->set_rect({0, 0, 400, 0});
    auto* empty = flat->make_child<Sheet>();
    empty->open(nullptr);
    run(0.5);
    const float a = empty->holder()->modulate().a;
    EXPECT_FALSE(std::isnan(a));
    EXPECT_EQ(a, 1.0f);
}

}  // namespace
}  // namespace olg::ui
