#include "ui/parts/dock.h"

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
        dock->set_items({{"bag", "Сумка"}, {"hero", "Герой"}, {"fight", "Бой", nullptr, true}, {"book", "Книга"},
                         {"chat", "Чат"}},
                        "bag");
        ui.layout();
    }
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
    EXPECT_EQ(btn("bag")->text(), "");
    EXPECT_EQ(btn("bag")->meta("tooltip"), "Сумка");
    EXPECT_EQ(btn("fight")->size(), glm::vec2(T::DOCK_MID));
    EXPECT_GE(btn("fight")->position().y, 0.0f);

    dock->rail(false);
    ui.layout();
    EXPECT_EQ(btn("bag")->parent(), dock->row());
    EXPECT_EQ(btn("bag")->text(), "Сумка");
    EXPECT_FALSE(btn("bag")->has_meta("tooltip"));
    EXPECT_EQ(btn("bag")->custom_minimum_size(), glm::vec2(0.0f, T::DOCK_H));
    click(btn("book")->screen_rect().center());
    EXPECT_EQ(seen, std::vector<std::string>{"book"});
}

TEST_F(DockTest, BadgesGoOnTheButtonOfThatId) {
    dock->set_badge("bag", 3);
    dock->set_badge("nowhere", 3);
    EXPECT_NE(btn("bag")->find_child("Badge"), nullptr);
    dock->set_badge("bag", 0);
    EXPECT_EQ(btn("bag")->find_child("Badge"), nullptr);
}

}  // namespace
}  // namespace olg::ui
