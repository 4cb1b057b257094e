/*
 * Checks the Dock in its two layouts, a row with a raised middle button and a vertical rail of
 * icon buttons, and the picking of buttons in them. The fixture builds five buttons with "bag"
 * current and collects the picked signal in seen. Geometry tests lay out again after switching the
 * rail and compare screen rectangles, because the same buttons move between two containers.
 */
#include "ui/parts/dock.h"

#include <string>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "tests/unit/kit/kit_fixture.h"
#include "ui/parts/badge.h"

namespace olg::ui {
namespace {

class DockTest : public test::KitTest {
protected:
    DockTest() {
        dock = layer->make_child<Dock>();
        dock->set_rect({100, 500, 600, 0});
        dock->picked.connect([this](const std::string& id) { seen.push_back(id); });
        // The true flag makes "fight" the middle button. The listener is connected first, so an
        // emission during this fill would be recorded.
        dock->set_items({{"bag", "Сумка"}, {"hero", "Герой"}, {"fight", "Бой", nullptr, true}, {"book", "Книга"},
                         {"chat", "Чат"}},
                        "bag");
        ui.layout();
    }
    // at() throws for an unknown id, so a mistyped id fails the test instead of giving a null
    // button.
    Button* btn(const std::string& id) const { return dock->_btn().at(id); }
    Dock* dock = nullptr;
    std::vector<std::string> seen;
};

TEST_F(DockTest, HeroAndChatAreBuiltButHiddenAndFillingSaysNothing) {
    EXPECT_EQ(dock->_btn().size(), 5u);
    EXPECT_FALSE(btn("hero")->is_visible());
    EXPECT_FALSE(btn("chat")->is_visible());
    EXPECT_TRUE(btn("bag")->is_pressed());
    EXPECT_TRUE(seen.empty());
}

// A hidden button can be picked as well. An unknown id releases all the buttons and is still
// emitted, while false as second argument makes a pick silent, so "bag" is missing from seen.
TEST_F(DockTest, PickMarksOnlyThatButtonAndEmitsEvenWithoutOne) {
    dock->pick("chat");
    EXPECT_TRUE(btn("chat")->is_pressed());
    EXPECT_FALSE(btn("bag")->is_pressed());
    dock->pick("nowhere");
    for (const auto& [id, b] : dock->_btn()) EXPECT_FALSE(b->is_pressed()) << id;
    dock->pick("bag", false);
    EXPECT_EQ(seen, (std::vector<std::string>{"chat", "nowhere"}));
}

TEST_F(DockTest, PressingAButtonPicksIt) {
    click(btn("book")->screen_rect().center());
    EXPECT_EQ(seen, std::vector<std::string>{"book"});
    EXPECT_EQ(dock->current, "book");
    EXPECT_TRUE(btn("book")->is_pressed());
    EXPECT_FALSE(btn("bag")->is_pressed());
}

TEST_F(DockTest, TheMiddleButtonStandsOutAboveTheRow) {
    EXPECT_EQ(btn("fight")->size(), glm::vec2(T::DOCK_MID));
    // The negative y lifts the button by 35 percent of its side: a side of 60 would stand 21 above
    // the row.
    EXPECT_FLOAT_EQ(btn("fight")->position().y, -0.35f * T::DOCK_MID);
    EXPECT_EQ(btn("fight")->text(), "");
    EXPECT_EQ(btn("bag")->text(), "Сумка");
    EXPECT_EQ(btn("bag")->custom_minimum_size().y, T::DOCK_H);
}

TEST_F(DockTest, TheRailHasIconButtonsAndTurningItOffRestoresTheLabels) {
    dock->rail(true);
    ui.layout();
    EXPECT_TRUE(dock->on_rail());
    EXPECT_FALSE(dock->row()->is_visible());
    ASSERT_NE(dock->column(), nullptr);
    EXPECT_EQ(btn("bag")->parent(), dock->column());
    EXPECT_EQ(btn("bag")->custom_minimum_size(), glm::vec2(T::LAND_RAIL_W, T::LAND_RAIL_H));
    EXPECT_EQ(btn("bag")->size().y, T::LAND_RAIL_H);
    // On the rail the label moves to the tooltip; switching back must restore the text and clear
    // the tooltip.
    EXPECT_EQ(btn("bag")->text(), "");
    EXPECT_EQ(btn("bag")->tooltip(), "Сумка");
    EXPECT_EQ(btn("fight")->size(), glm::vec2(T::DOCK_MID));
    // The raised offset must not carry over to the rail, where it would push the button above its
    // place in the column.
    EXPECT_GE(btn("fight")->position().y, 0.0f);

    dock->rail(false);
    ui.layout();
    EXPECT_EQ(btn("bag")->parent(), dock->row());
    EXPECT_EQ(btn("bag")->text(), "Сумка");
    EXPECT_EQ(btn("bag")->tooltip(), "");
    EXPECT_EQ(btn("bag")->custom_minimum_size(), glm::vec2(0.0f, T::DOCK_H));
    click(btn("book")->screen_rect().center());
    // A single entry shows that moving the buttons there and back neither lost nor doubled their
    // press handlers.
    EXPECT_EQ(seen, std::vector<std::string>{"book"});
}

TEST_F(DockTest, TheRowSharesItsWidthAroundTheRaisedMiddleButton) {
    // bag, fight (the middle one), book: hero and chat are hidden and take no room.
    const Rect2 row = dock->row()->screen_rect();
    // The middle button's width is fixed and the outer two split the rest equally: (row width -
    // DOCK_MID - 2 * sep) / 2 each.
    const Rect2 bag = btn("bag")->screen_rect(), fight = btn("fight")->screen_rect(), book = btn("book")->screen_rect();
    const float sep = float(dock->row()->theme_constant("separation"));
    EXPECT_FLOAT_EQ(bag.position.x, row.position.x);
    EXPECT_FLOAT_EQ(book.end().x, row.end().x);
    EXPECT_FLOAT_EQ(bag.size.x, book.size.x);
    EXPECT_FLOAT_EQ(fight.position.x, bag.end().x + sep);
    EXPECT_FLOAT_EQ(book.position.x, fight.end().x + sep);
    // The others fill the row's height, which the middle button's side sets.
    for (const Rect2& side : {bag, book}) {
        EXPECT_FLOAT_EQ(side.position.y, row.position.y);
        EXPECT_FLOAT_EQ(side.size.y, row.size.y);
        EXPECT_GE(side.size.y, T::DOCK_H);
    }
    EXPECT_NEAR(fight.size.x, T::DOCK_MID, 1e-3);
    EXPECT_NEAR(fight.size.y, T::DOCK_MID, 1e-3);
    EXPECT_FLOAT_EQ(fight.position.y, row.position.y - 0.35f * T::DOCK_MID);
}

// A height of 0 selects the default LAND_RAIL_H. The second case runs with the rail already on, so
// a repeated call must still apply its new height.
TEST_F(DockTest, TheRailStacksItsButtonsInOrderAtTheGivenHeight) {
    const struct {
        float h;
        float want;
    } cases[] = {{0.0f, T::LAND_RAIL_H}, {40.0f, 40.0f}};
    for (const auto& c : cases) {
        dock->rail(true, c.h);
        ui.layout();
        const Rect2 col = dock->column()->screen_rect();
        const float sep = float(dock->column()->theme_constant("separation"));
        float y = col.position.y;
        for (const char* id : {"bag", "fight", "book"}) {
            const Rect2 r = btn(id)->screen_rect();
            EXPECT_FLOAT_EQ(r.position.y, y) << id << " at " << c.h;
            if (std::string(id) == "fight") {
                EXPECT_NEAR(r.size.x, T::DOCK_MID, 1e-3) << "the middle button keeps its size";
                EXPECT_NEAR(r.size.y, T::DOCK_MID, 1e-3) << "the middle button keeps its size";
            } else {
                EXPECT_FLOAT_EQ(r.size.y, c.want) << id;
                EXPECT_FLOAT_EQ(r.position.x, col.position.x) << id;
                EXPECT_FLOAT_EQ(r.size.x, col.size.x) << id << " fills the column";
                EXPECT_GE(r.size.x, T::LAND_RAIL_W) << id;
            }
            // y holds the expected top of the next button. After the last one it is one gap too
            // far, hence y - sep for the column's end.
            y = r.end().y + sep;
        }
        EXPECT_FLOAT_EQ(y - sep, col.end().y);
    }
}

TEST_F(DockTest, BadgesGoOnTheButtonOfThatId) {
    dock->set_badge("bag", 3);
    // An id without a button is ignored.
    dock->set_badge("nowhere", 3);
    EXPECT_NE(btn("bag")->find_child("Badge"), nullptr);
    dock->set_badge("bag", 0);
    // A count of 0 removes the badge at once; no frame runs before this lookup.
    EXPECT_EQ(btn("bag")->find_child("Badge"), nullptr);
}

}  // namespace
}  // namespace olg::ui
