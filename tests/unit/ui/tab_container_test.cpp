/*
 * Checks that a container gives its child controls a tab each, shows the current page under the
 * bar and follows pages that come and go. A child's name serves as its tab title until one is set
 * by hand. Tests run frame() after changing the children and before reading counts or pages,
 * because removal and layout happen there.
 */
#include "engine/ui/tab_container.h"

#include <vector>

#include "engine/ui/color_rect.h"
#include "engine/ui/tab_bar.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class TabContainerTest : public UiTest {
protected:
    TabContainerTest() {
        tabs = layer->make_child<TabContainer>("Tabs");
        tabs->set_rect({0, 0, 400, 300});
        general = tabs->make_child<Control>("Общий");
        clan = tabs->make_child<Control>("Клан");
        trade = tabs->make_child<Control>("Торговля");
        tabs->tab_changed.connect([this](int t) { changes.push_back(t); });
        frame();
    }
    // The point is taken from the bar's tab rectangle and converted by the bar itself, since that
    // rectangle is in the bar's coordinates.
    glm::vec2 on_tab(int tab) const {
        const TabBar* bar = tabs->tab_bar();
        return bar->to_screen(bar->tab_rect(tab).center());
    }

    TabContainer* tabs = nullptr;
    Control* general = nullptr;
    Control* clan = nullptr;
    Control* trade = nullptr;
    std::vector<int> changes;
};

TEST_F(TabContainerTest, PagesAreTabsAndOnlyTheCurrentOneShowsBelowTheBar) {
    ASSERT_EQ(tabs->tab_count(), 3);
    EXPECT_EQ(tabs->tab_bar()->tab_title(2), "Торговля");
    EXPECT_EQ(tabs->current_page(), general);
    EXPECT_TRUE(general->is_visible());
    EXPECT_FALSE(clan->is_visible());
    const float bar_h = tabs->tab_bar()->size().y;
    EXPECT_GT(bar_h, 0.0f);
    // The page gets the full width of 400 and the height the bar leaves: it starts at y = bar_h
    // and is 300 - bar_h high.
    EXPECT_EQ(general->rect(), (Rect2{0, bar_h, 400, 300 - bar_h}));

    click(on_tab(1));
    frame();
    EXPECT_EQ(tabs->current_page(), clan);
    EXPECT_TRUE(clan->is_visible());
    EXPECT_FALSE(general->is_visible());
    EXPECT_EQ(clan->rect(), (Rect2{0, bar_h, 400, 300 - bar_h}));
    EXPECT_EQ(changes, (std::vector<int>{1}));
}

TEST_F(TabContainerTest, CurrentPageSurvivesOthersLeavingAndItsNeighbourFollowsIt) {
    tabs->set_current_tab(1);
    changes.clear();
    // Once the frames below have run, general points to a freed control and must not be used
    // again.
    general->queue_free();
    frame();  // freed at the end of this frame, laid out in the next
    frame();
    ASSERT_EQ(tabs->tab_count(), 2);
    EXPECT_EQ(tabs->current_page(), clan);
    EXPECT_EQ(tabs->current_tab(), 0);
    // The current index went from 1 to 0, but the page is the same one, so there is no signal.
    EXPECT_TRUE(changes.empty());

    clan->queue_free();
    frame();
    frame();
    ASSERT_EQ(tabs->tab_count(), 1);
    EXPECT_EQ(tabs->current_page(), trade);
    EXPECT_TRUE(trade->is_visible());
    // Here the index stays 0 while the page behind it changes from clan to trade, and that is
    // signalled.
    EXPECT_EQ(changes, (std::vector<int>{0}));
}

TEST_F(TabContainerTest, TitlesSetByHandStayWhenPagesChange) {
    // Index 2 is the page named "Торговля"; adding a fourth page must not bring that name back as
    // the title.
    tabs->set_tab_title(2, "Рынок");
    tabs->make_child<Control>("Друзья");
    frame();
    ASSERT_EQ(tabs->tab_count(), 4);
    EXPECT_EQ(tabs->tab_bar()->tab_title(2), "Рынок");
    EXPECT_EQ(tabs->tab_bar()->tab_title(3), "Друзья");
    EXPECT_EQ(tabs->current_page(), general);
}

}  // namespace
}  // namespace olg
