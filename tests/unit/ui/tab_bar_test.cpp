/*
 * Clicks and calls a bar of three tabs and checks which index is current, where the tabs lie and
 * when tab_changed is emitted. The fixture connects its recorder after adding the tabs, so a
 * signal from the first tab becoming current would not show up in changes. Tests aim with on_tab,
 * which turns a tab's own rectangle into a screen point, so they rely on no fixed pixel widths.
 */
#include "engine/ui/tab_bar.h"

#include <vector>

#include "engine/ui/recording_canvas.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class TabBarTest : public UiTest {
protected:
    TabBarTest() {
        bar = layer->make_child<TabBar>("Bar");
        bar->set_position({10, 10});
        for (const char* t : {"Общий", "Клан", "Торговля"}) bar->add_tab(t);
        bar->tab_changed.connect([this](int t) { changes.push_back(t); });
        frame();
    }
    glm::vec2 on_tab(int tab) const { return bar->to_screen(bar->tab_rect(tab).center()); }

    TabBar* bar = nullptr;
    std::vector<int> changes;
};

TEST_F(TabBarTest, FirstTabIsCurrentAndClicksSwitchOnlyToEnabledTabs) {
    EXPECT_EQ(bar->current_tab(), 0);
    click(on_tab(2));
    EXPECT_EQ(bar->current_tab(), 2);
    click(on_tab(2));  // already current: no signal
    bar->set_tab_disabled(1, true);
    click(on_tab(1));
    EXPECT_EQ(bar->current_tab(), 2);
    bar->set_current_tab(7);  // out of range: nothing
    EXPECT_EQ(bar->current_tab(), 2);
    // The one entry comes from the first click; the repeated click, the click on disabled tab 1
    // and the index 7 add nothing.
    EXPECT_EQ(changes, (std::vector<int>{2}));
}

TEST_F(TabBarTest, TabsSitSideBySideAsWideAsTheirTitles) {
    const Rect2 a = bar->tab_rect(0), b = bar->tab_rect(1), c = bar->tab_rect(2);
    EXPECT_FLOAT_EQ(b.position.x, a.end().x);
    EXPECT_FLOAT_EQ(c.position.x, b.end().x);
    EXPECT_GT(c.size.x, b.size.x);  // "Торговля" is longer than "Клан"
    EXPECT_FLOAT_EQ(bar->combined_minimum_size().x, c.end().x);
    EXPECT_EQ(bar->tab_at({c.end().x + 5.0f, 5.0f}), -1);
    RecordingCanvas canvas;
    ui.draw(canvas);
    EXPECT_EQ(canvas.texts(), (std::vector<std::string>{"Общий", "Клан", "Торговля"}));
}

TEST_F(TabBarTest, RemovingTabsKeepsTheCurrentTabOrItsNeighbour) {
    bar->set_current_tab(1);
    changes.clear();
    bar->remove_tab(0);  // before the current one: same tab, new index, no signal
    EXPECT_EQ(bar->current_tab(), 0);
    EXPECT_EQ(bar->tab_title(0), "Клан");
    bar->remove_tab(0);  // the current one: its neighbour
    EXPECT_EQ(bar->current_tab(), 0);
    EXPECT_EQ(bar->tab_title(0), "Торговля");
    bar->remove_tab(0);
    EXPECT_EQ(bar->current_tab(), -1);
    // Removing "Клан" leaves the index at 0 but puts another tab there, so 0 is still signalled.
    // The -1 reports that the bar became empty.
    EXPECT_EQ(changes, (std::vector<int>{0, -1}));
    bar->remove_tab(0);  // nothing left: logged, safe
    // A title asked for by an index that does not exist is an empty string.
    EXPECT_EQ(bar->tab_title(3), "");
}

}  // namespace
}  // namespace olg
