/*
 * Tests a tray of cells inside a 400 by 300 rectangle: how wide the cells become, what presses and
 * hovering report, and how one fill replaces another. The fixture builds the tray and lays it out
 * once, and its fill() turns a count into a JSON list and returns the new cells. Tests that click
 * let half a second run after filling, because centre() reads the cells' current screen
 * rectangles. Cell pointers from one fill belong to the tray and must not be used once a later
 * fill has replaced them.
 */
#include "ui/parts/tray.h"

#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

using nlohmann::json;

class TrayTest : public test::KitTest {
protected:
    TrayTest() {
        tray = layer->make_child<Tray>();
        // Margins of 16 px across and a row separation of 4 px.
        auto box = std::make_shared<StyleBoxFlat>();
        // Left and right add up to the 16 px that the width sum in the column test subtracts
        // first.
        box->set_content_margins(Margins(8, 8, 8, 8));
        tray->add_theme_style_box_override("panel", box);
        // Five columns have four gaps, and 4 * 4 gives the second 16 in that sum.
        tray->row()->add_theme_constant_override("h_separation", 4);
        tray->set_rect({0, 0, 400, 300});
        ui.layout();
    }
    std::vector<Cell*> fill(int n) {
        json list = json::array();
        // The "t" values cycle through 1 to 5, so the sixth entry starts again at 1.
        for (int i = 0; i < n; ++i) list.push_back({{"id", std::to_string(i)}, {"t", 1 + i % 5}});
        return tray->fill(list, [](Cell* c, const json& e) { c->set_item(e); });
    }
    glm::vec2 centre(const Cell* c) const { return c->screen_rect().center(); }
    Tray* tray = nullptr;
};

TEST_F(TrayTest, ColumnsShareTheWidthWithAPixelToSpareAndFollowIt) {
    tray->set_cols(5);
    const auto cells = fill(7);
    EXPECT_EQ(tray->cell_side(), 73.0f);  // floor((400 - 16 - 16 - 1) / 5)
    for (const Cell* c : cells) EXPECT_EQ(c->custom_minimum_size(), glm::vec2(73, 73));
    tray->set_rect({0, 0, 300, 300});
    ui.layout();
    // The same cells are resized without a refill: (300 - 16 - 16 - 1) / 5 is 53.4, floored to 53.
    for (const Cell* c : cells) EXPECT_EQ(c->custom_minimum_size(), glm::vec2(53, 53));
}

TEST_F(TrayTest, WithoutColumnsANewCellSizeWaitsForTheNextFill) {
    const auto first = fill(3);
    for (const Cell* c : first) EXPECT_EQ(c->custom_minimum_size().x, T::CELL);
    tray->cell_size = 50;
    // The resize forces a new layout, which must not apply the changed cell_size to cells that
    // already exist.
    tray->set_rect({0, 0, 350, 300});
    ui.layout();
    for (const Cell* c : first) EXPECT_EQ(c->custom_minimum_size().x, T::CELL);
    const auto second = fill(2);
    for (const Cell* c : second) EXPECT_EQ(c->custom_minimum_size().x, 50.0f);
    // Two and not five: a fill replaces the earlier cells instead of adding to them.
    EXPECT_EQ(tray->cells().size(), 2u);
}

TEST_F(TrayTest, PressingSelectsOneCellAndPressingItAgainSelectsNone) {
    const auto cells = fill(3);
    run(0.5);
    std::vector<Cell*> picked;
    tray->picked.connect([&](Cell* c) { picked.push_back(c); });
    click(centre(cells[0]));
    click(centre(cells[1]));
    EXPECT_FALSE(cells[0]->is_pressed());
    EXPECT_TRUE(cells[1]->is_pressed());
    click(centre(cells[1]));
    EXPECT_FALSE(cells[1]->is_pressed());
    // The third entry shows that the press which clears the selection emits picked as well.
    EXPECT_EQ(picked, (std::vector<Cell*>{cells[0], cells[1], cells[1]}));
}

TEST_F(TrayTest, ARightPressEmitsAltOnlyAndHoverIsReported) {
    const auto cells = fill(2);
    run(0.5);
    int alts = 0, picks = 0;
    std::vector<std::pair<Cell*, bool>> hovers;
    // Adds one only when the emitted cell is the one clicked, so a signal naming another cell
    // leaves the count at zero.
    tray->alt.connect([&](Cell* c) { alts += c == cells[1]; });
    tray->picked.connect([&](Cell*) { ++picks; });
    tray->hovered.connect([&](Cell* c, bool on) { hovers.push_back({c, on}); });
    click(centre(cells[1]), MouseButton::right);
    EXPECT_EQ(alts, 1);
    EXPECT_EQ(picks, 0);
    EXPECT_FALSE(cells[1]->is_pressed());
    move(centre(cells[0]));
    // Stops the test here if too few events came, since the lines below index two back from the
    // end.
    ASSERT_GE(hovers.size(), 2u);
    EXPECT_EQ(hovers.front(), std::make_pair(cells[1], true));
    // The old cell's leave has to arrive before the new cell's enter.
    EXPECT_EQ(hovers[hovers.size() - 2], std::make_pair(cells[1], false));
    EXPECT_EQ(hovers.back(), std::make_pair(cells[0], true));
}

TEST_F(TrayTest, AnEmptyListOrNoListEmptiesTheTray) {
    const auto old = fill(4);
    // Watches the cell without owning it, so the pointer turns null once the cell is destroyed.
    const Weak<Cell> gone(old[0]);
    EXPECT_TRUE(tray->fill(json::array(), {}).empty());
    EXPECT_TRUE(tray->cells().empty());
    frame();
    EXPECT_EQ(gone.get(), nullptr);
    // Puts cells back first, so that the object, which is no list, has something to clear.
    fill(2);
    EXPECT_TRUE(tray->fill(json::object(), {}).empty());
    EXPECT_TRUE(tray->cells().empty());
}

TEST_F(TrayTest, RefillingFromInsideAPressIsSafe) {
    const auto cells = fill(2);
    run(0.5);
    // The handler replaces the very cell whose press is still being handled, so cells[0] must not
    // be touched after the click.
    tray->picked.connect([&](Cell*) { fill(3); });
    click(centre(cells[0]));
    frame();
    EXPECT_EQ(tray->cells().size(), 3u);
}

}  // namespace
}  // namespace olg::ui
