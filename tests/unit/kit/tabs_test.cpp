/*
 * Checks the tab strip: how many columns it takes and how its buttons look for a given view, how
 * the current index is kept valid, and how the thumb follows a pick. The fixture's add sets the
 * view before it makes the strip and records each changed signal in seen, so a test can tell a
 * real pick from a silent update. Positions are read after a layout, and the thumb's slide is
 * stepped with run.
 */
#include "ui/parts/tabs.h"

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

class TabsTest : public test::KitTest {
protected:
    Tabs* add(const glm::vec2 view) {
        set_view(view);
        Tabs* t = layer->make_child<Tabs>();
        t->set_rect({10, 10, 360, 0});
        t->changed.connect([this](const int i) { seen.push_back(i); });
        return t;
    }
    // n must lie between 0 and 8, the length of the list.
    static std::vector<std::string> names(const int n) {
        const char* all[] = {"Сумка", "Герой", "Умения", "Книга", "Гильдия", "Рынок", "Кузня", "Почта"};
        return {all, all + n};
    }
    std::vector<int> seen;
};

TEST_F(TabsTest, ColumnsAndLooksFollowTheFormFactor) {
    // An 8 by 8 image at four bytes a pixel, filled with 255.
    const auto icon = CanvasTexture::from_image(Image{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)}, "icon");
    const std::vector<std::shared_ptr<CanvasTexture>> five_icons(5, icon);
    const struct {
        const char* what;
        glm::vec2 view;
        int n;
        bool icons;
        int columns;
        // On a phone, texts wrap into rows: five make 3 + 2 and eight make 4 + 4, while four fit
        // in one. Icons stay in one row as circles there. The desktop view keeps one row and does
        // not use circles.
        bool circular;
    } cases[] = {
        {"phone, five texts", {390, 844}, 5, false, 3, false},
        {"phone, four texts", {390, 844}, 4, false, 4, false},
        {"phone, eight texts", {390, 844}, 8, false, 4, false},
        {"phone, five icons", {390, 844}, 5, true, 5, true},
        {"desktop, five icons", {1280, 720}, 5, true, 5, false},
        {"desktop, eight texts", {1280, 720}, 8, false, 8, false},
    };
    for (const auto& c : cases) {
        Tabs* t = add(c.view);
        t->set_items(names(c.n), 0, c.icons ? five_icons : std::vector<std::shared_ptr<CanvasTexture>>{});
        ui.layout();
        EXPECT_EQ(t->grid()->columns(), c.columns) << c.what;
        EXPECT_EQ(t->circular(), c.circular) << c.what;
        if (c.circular) {
            EXPECT_EQ(t->_btns()[0]->theme_type_variation(), "Ring") << c.what;
            EXPECT_EQ(t->_btns()[0]->size(), glm::vec2(T::TAB_ICON_H)) << c.what;
            EXPECT_EQ(t->_btns()[0]->text(), "") << c.what;
        }
        // queue_free defers the removal, so a frame is run to clear this strip before the next
        // case adds its own.
        t->queue_free();
        frame();
    }
}

TEST_F(TabsTest, ACurrentIndexOutsideTheListIsClamped) {
    Tabs* t = add({1280, 720});
    // Index 9 in a list of three becomes 2, and an empty list gives 0. Neither correction counts
    // as a pick, so changed is not sent.
    t->set_items(names(3), 9);
    EXPECT_EQ(t->current, 2);
    EXPECT_TRUE(t->_btns()[2]->is_pressed());
    t->set_items({}, 4);
    EXPECT_EQ(t->current, 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(TabsTest, TheThumbJumpsOnTheFirstLayoutAndSlidesOnAPick) {
    mobile = true;
    Tabs* t = add({390, 844});
    t->set_items(names(3), 0);
    ui.layout();
    const Rect2 first = t->thumb();
    // No time has been run yet, so a thumb with a width shows that it was placed by the layout
    // itself and did not slide in.
    EXPECT_GT(first.size.x, 0.0f);
    const Button* third = t->_btns()[2];
    click(third->screen_rect().center());
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(buzzes, std::vector<int>{T::VIBRATE_MS});
    run(T::THUMB / 2);
    EXPECT_GT(t->thumb().position.x, first.position.x);
    // The thumb is in the strip's coordinates and the button in the grid's, so the grid's own
    // position is added before they are compared.
    EXPECT_LT(t->thumb().position.x, third->position().x + t->grid()->position().x);
    run(T::THUMB);
    EXPECT_EQ(t->thumb(), Rect2(t->grid()->position() + third->position(), third->size()));
}

TEST_F(TabsTest, PickingTheChosenTabAgainOnlyKeepsItMarked) {
    Tabs* t = add({1280, 720});
    t->set_items(names(3), 1);
    ui.layout();
    // A click on a toggle that is already on would normally switch it off; the strip must keep it
    // pressed and send no signal.
    click(t->_btns()[1]->screen_rect().center());
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(t->_btns()[1]->is_pressed());
    // Picking from code acts like a click: the signal is sent, current moves and the old button is
    // released.
    t->_pick(0);
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_EQ(t->current, 0);
    EXPECT_FALSE(t->_btns()[1]->is_pressed());
}

}  // namespace
}  // namespace olg::ui
