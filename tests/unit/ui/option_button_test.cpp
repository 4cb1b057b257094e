/*
 * Operates an OptionButton and its popup menu by mouse, wheel and keys, and checks where the menu
 * opens, what is highlighted and what gets chosen. A click on the button opens the menu, and a
 * frame is run before its rectangle or rows are used. Highlighting alone chooses nothing; Enter or
 * a click on a row does, and reports it through item_selected. A second button shows whether
 * clicks reach the rest of the interface while the menu is open.
 */
#include "engine/ui/option_button.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/popup_menu.h"
#include "engine/ui/recording_canvas.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class OptionButtonTest : public UiTest {
protected:
    OptionButtonTest() {
        quality = layer->make_child<OptionButton>("Quality");
        quality->set_rect({100, 100, 160, 30});
        for (const char* t : {"Низкое", "Среднее", "Высокое", "Ультра"}) quality->add_item(t);
        // Collects the signalled indexes, so tests can tell a new choice from no signal at all.
        quality->item_selected.connect([this](int i) { picks.push_back(i); });
        other = layer->make_child<Button>("Other", "Other");
        other->set_rect({400, 400, 100, 30});
        other->pressed.connect([this] { ++other_clicks; });
        frame();
    }
    PopupMenu& menu() const { return *quality->popup(); }
    // Screen position of a row's middle, asked of the menu each time because rows move when the
    // list scrolls.
    glm::vec2 on_item(int i) const { return menu().to_screen(menu().item_rect(i).center()); }

    OptionButton* quality = nullptr;
    Button* other = nullptr;
    std::vector<int> picks;
    int other_clicks = 0;
};

TEST_F(OptionButtonTest, OpensBelowNavigatesWithKeysAndChoosesWithEnter) {
    EXPECT_EQ(quality->selected(), 0);
    EXPECT_EQ(quality->text(), "Низкое");
    click({150, 115});
    frame();
    ASSERT_TRUE(menu().is_open());
    const Rect2 r = menu().screen_rect();
    EXPECT_FLOAT_EQ(r.position.y, 130.0f);
    EXPECT_FLOAT_EQ(r.position.x, 100.0f);
    EXPECT_GE(r.size.x, 160.0f);
    EXPECT_EQ(menu().highlighted(), 0);  // opens on the selected item

    quality->set_item_disabled(1, true);
    // From 0 the step lands on 2, as item 1 is disabled. Two more go to 3 and round to 0, and Up
    // from there wraps back to 3, the item that gets chosen.
    key("Down");  // over the disabled one
    EXPECT_EQ(menu().highlighted(), 2);
    key("Down");
    key("Down");  // round to the top
    EXPECT_EQ(menu().highlighted(), 0);
    key("Up");
    key("Return");
    EXPECT_FALSE(menu().is_open());
    EXPECT_EQ(quality->selected(), 3);
    EXPECT_EQ(quality->text(), "Ультра");
    // Walking over the other rows sent no signal; only the final choice did.
    EXPECT_EQ(picks, (std::vector<int>{3}));
}

TEST_F(OptionButtonTest, HoverHighlightsAndAClickChooses) {
    click({150, 115});
    frame();
    move(on_item(2));
    EXPECT_EQ(menu().highlighted(), 2);
    RecordingCanvas canvas;
    ui.draw(canvas);
    EXPECT_NE(canvas.find_text("Высокое"), nullptr);
    click(on_item(2));
    EXPECT_FALSE(menu().is_open());
    EXPECT_EQ(picks, (std::vector<int>{2}));
    click({150, 115});
    frame();
    click(on_item(2));  // the selected one again: no signal
    EXPECT_EQ(picks, (std::vector<int>{2}));
}

TEST_F(OptionButtonTest, ClickOutsideOrEscapeClosesWithoutChoosingAndTheClickGoesNoFurther) {
    click({150, 115});
    frame();
    // Moves the highlight off the selected item first, so closing is shown to discard it.
    key("Down");
    click({450, 415});  // on another button
    EXPECT_FALSE(menu().is_open());
    EXPECT_EQ(other_clicks, 0);
    EXPECT_EQ(quality->selected(), 0);
    // The same click as before now counts: the earlier one was used up by closing the menu.
    click({450, 415});
    EXPECT_EQ(other_clicks, 1);  // closed: the interface is live again

    click({150, 115});
    frame();
    ASSERT_TRUE(menu().is_open());
    key("Escape");
    EXPECT_FALSE(menu().is_open());
    EXPECT_TRUE(picks.empty());
}

TEST_F(OptionButtonTest, MenuStaysInsideTheScreenNearItsEdges) {
    // The button ends at 590 on a screen 600 high, so the list has to go above it, ending no lower
    // than the button's top at 560. Its right end at 860 is past 800, so the menu must also shift
    // left.
    quality->set_rect({700, 560, 160, 30});  // partly off the right edge, at the bottom
    frame();
    click({750, 575});
    frame();
    ASSERT_TRUE(menu().is_open());
    const Rect2 r = menu().screen_rect();
    EXPECT_GE(r.position.x, 0.0f);
    EXPECT_LE(r.end().x, 800.0f);
    EXPECT_LE(r.end().y, 560.0f);  // above the button: no room below
    EXPECT_GE(r.position.y, 0.0f);
}

TEST_F(OptionButtonTest, AListTallerThanTheScreenScrollsAndKeepsTheHighlightInView) {
    quality->clear();
    for (int i = 0; i < 60; ++i) quality->add_item("Город " + std::to_string(i));
    quality->set_rect({100, 10, 160, 30});
    frame();
    click({150, 25});
    frame();
    ASSERT_TRUE(menu().is_open());
    const Rect2 r = menu().screen_rect();
    EXPECT_GE(r.position.y, 0.0f);
    EXPECT_LE(r.end().y, 600.0f);
    ASSERT_GT(menu().max_scroll(), 0.0f);

    // Keys walk past the bottom edge: the list follows the highlight.
    const int want = menu().highlighted() < 0 ? 39 : menu().highlighted() + 40;
    // Forty steps from a highlighted row land 40 further on. With no highlight the first step only
    // reaches row 0, hence 39 in that case.
    for (int i = 0; i < 40; ++i) key("Down");
    EXPECT_EQ(menu().highlighted(), want);
    EXPECT_GT(menu().scroll(), 0.0f);
    EXPECT_LE(on_item(want).y, r.end().y);
    EXPECT_GE(on_item(want).y, r.position.y);

    // The wheel scrolls back; a click then picks the item under the pointer, not by its unscrolled row.
    wheel(r.center(), false);
    // Taken after one notch, so the next one has to move the list further towards its top.
    const float scrolled = menu().scroll();
    wheel(r.center(), false);
    EXPECT_LT(menu().scroll(), scrolled);
    const glm::vec2 at = r.center();
    // The row under the point before the drag, kept for comparison after the list has moved.
    const int under = menu().item_at(menu().to_local(at));
    ASSERT_GE(under, 0);

    // A drag scrolls and chooses nothing.
    press(at);
    // Five moves of 8 pixels upwards, 40 in all, with the button held down.
    for (int i = 1; i <= 5; ++i) move(at + glm::vec2(0.0f, -8.0f * float(i)));
    release(at + glm::vec2(0.0f, -40.0f));
    EXPECT_TRUE(menu().is_open());
    EXPECT_TRUE(picks.empty());

    // Asked again because another row now lies under the same point; that is the one the click
    // must choose.
    const int now_under = menu().item_at(menu().to_local(at));
    click(at);
    EXPECT_EQ(picks, std::vector<int>{now_under});
    EXPECT_NE(now_under, under) << "the drag moved the list";
}

TEST_F(OptionButtonTest, ButtonIsAsWideAsItsWidestItemAndMenuGoesWithIt) {
    // Widest item and the arrow's room (16), whichever item is shown; the box has no margins.
    const glm::vec2 least = quality->combined_minimum_size();
    float widest = 0.0f;
    for (int i = 0; i < quality->item_count(); ++i)
        widest = std::max(widest, std::ceil(test::test_font()->width(quality->item_text(i), 16)));
    // Makes sure the shown text is not itself the widest, or the next check could not tell the two
    // apart.
    ASSERT_GT(widest, std::ceil(test::test_font()->width(quality->text(), 16)));
    EXPECT_EQ(least.x, widest + 16);
    quality->select(1);
    EXPECT_EQ(quality->combined_minimum_size(), least);
    quality->select(0);
    quality->select(9);  // logged, nothing changes
    EXPECT_EQ(quality->selected(), 0);
    // A hidden button cannot be clicked open, and its menu is not visible either.
    quality->hide();
    click({150, 115});
    frame();
    EXPECT_FALSE(menu().is_visible_in_tree());
}

}  // namespace
}  // namespace olg
