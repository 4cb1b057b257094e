/*
 * Checks how a grid sizes its columns and rows from its cells, shares out spare room and reports
 * its own least size. Cells fill the grid row by row in the order they are added. The last test
 * covers the case where height depends on width: a wrapped label has to be measured at the width
 * its column ends up with.
 */
#include "engine/ui/grid_container.h"

#include <vector>

#include "engine/ui/label.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

// A cell of a test case. The flags default to fill, so a case writes them out only where they
// matter.
struct Cell {
    glm::vec2 least;
    uint8_t h_flags = SizeFlags::fill;
    uint8_t v_flags = SizeFlags::fill;
};

TEST_F(UiTest, GridLaysOutColumnsAndRowsFromTheirWidestAndTallestCells) {
    struct Case {
        const char* what;
        int columns;
        std::vector<Cell> cells;
        std::vector<Rect2> expected;
    };
    // In the first case the columns are 50, 60 and 30 wide and the gaps 5 and 7, so columns start
    // at 0, 55 and 120 and the second row at 20 + 7 = 27. Expanding takes what is left: 300 - 50 -
    // 30 - 10 = 210 across, 200 - 20 - 7 = 173 down. Two equal shares of 295 would be 147.5; the
    // cell needing 200 keeps 200 and the other gets 95.
    const Case cases[] = {
        {"columns as wide as their widest, rows as tall as their tallest",
         3, {{{40, 10}}, {{60, 20}}, {{30, 10}}, {{50, 30}}, {{20, 10}}},
         {{0, 0, 50, 20}, {55, 0, 60, 20}, {120, 0, 30, 20}, {0, 27, 50, 30}, {55, 27, 60, 30}}},
        {"an expanding cell widens its column; another its row",
         3, {{{40, 10}}, {{60, 20}, SizeFlags::expand_fill}, {{30, 10}}, {{50, 30}, SizeFlags::fill, SizeFlags::expand_fill}},
         {{0, 0, 50, 20}, {55, 0, 210, 20}, {270, 0, 30, 20}, {0, 27, 50, 173}}},
        {"two expanding columns share equally",
         3, {{{10, 10}, SizeFlags::expand_fill}, {{60, 10}}, {{10, 10}, SizeFlags::expand_fill}},
         {{0, 0, 115, 10}, {120, 0, 60, 10}, {185, 0, 115, 10}}},
        {"an expanding column whose equal share is below its least width keeps that width",
         2, {{{200, 10}, SizeFlags::expand_fill}, {{10, 10}, SizeFlags::expand_fill}},
         {{0, 0, 200, 10}, {205, 0, 95, 10}}},
        {"one column; a cell without fill keeps its least size in its cell",
         1, {{{50, 30}}, {{20, 10}, SizeFlags::shrink_end, SizeFlags::shrink_center}},
         {{0, 0, 50, 30}, {30, 37, 20, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* grid = layer->make_child<GridContainer>(c.columns);
        grid->add_theme_constant_override("h_separation", 5);
        grid->add_theme_constant_override("v_separation", 7);
        grid->set_size({300, 200});
        std::vector<Control*> kids;
        for (const Cell& wanted : c.cells) {
            auto* k = grid->make_child<Control>();
            k->set_custom_minimum_size(wanted.least);
            k->set_h_size_flags(wanted.h_flags);
            k->set_v_size_flags(wanted.v_flags);
            kids.push_back(k);
        }
        ui.layout();
        for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->rect(), c.expected[i]) << "cell " << i;
        grid->queue_free();
        // The frame carries out the queued removal, so each case starts with an empty layer.
        frame();
    }
}

TEST_F(UiTest, GridLeastSizeAndColumnCount) {
    auto* grid = layer->make_child<GridContainer>(2);
    grid->add_theme_constant_override("h_separation", 4);
    grid->add_theme_constant_override("v_separation", 2);
    for (int i = 0; i < 5; ++i) grid->make_child<Control>()->set_custom_minimum_size({10.0f + float(i), 8});
    // The cells are 10 to 14 wide. The first column holds 10, 12 and 14, the second 11 and 13,
    // which gives 14 + 4 + 13 = 31. Five cells in two columns make three rows, the last one half
    // empty.
    EXPECT_EQ(grid->combined_minimum_size(), glm::vec2(14 + 4 + 13, 8 * 3 + 2 * 2));
    grid->set_columns(0);  // refused: one column
    EXPECT_EQ(grid->columns(), 1);
    EXPECT_EQ(grid->combined_minimum_size(), glm::vec2(14, 8 * 5 + 2 * 4));
}

TEST_F(UiTest, GridRowHeightFollowsAWrappedLabelAtItsColumnWidth) {
    auto* grid = layer->make_child<GridContainer>(2);
    grid->add_theme_constant_override("h_separation", 0);
    grid->add_theme_constant_override("v_separation", 0);
    auto* key = grid->make_child<Control>();
    key->set_custom_minimum_size({100, 10});
    auto* value = grid->make_child<Label>("Ёжик Ёжик Ёжик Ёжик");
    value->set_autowrap(true);
    value->set_h_size_flags(SizeFlags::expand_fill);
    const Font& font = *test::test_font();
    // The word is measured at size 16, and the expected heights hold only while the label uses the
    // same font and size.
    const float word = font.width("Ёжик", 16);
    const float line = font.line_height(16);
    // least_height() takes the width of the whole grid, so the key column's 100 is added first.
    // The label then has room for all four words, with 2 pixels to spare.
    EXPECT_EQ(grid->least_height(100 + 4 * word + 3 * font.width(" ", 16) + 2), std::ceil(line));
    // Room for one word only gives four lines. The total is rounded up once, not line by line.
    EXPECT_EQ(grid->least_height(100 + word + 1), std::ceil(4 * line));

    grid->set_size({100 + word + 1, 0});
    ui.layout();
    // Layout must reach the same height as least_height() predicted for this width, starting from
    // 0.
    EXPECT_EQ(grid->size().y, std::ceil(4 * line));
}

}  // namespace
}  // namespace olg
