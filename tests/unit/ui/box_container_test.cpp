/*
 * Rows and columns are filled with plain controls, laid out, and compared with exact rectangles. A
 * table covers how spare room is shared and how children are aligned. The later tests deal with
 * when a layout happens: a change to a least size or to the box's own size brings one at the next
 * frame, while moving a child by hand does not. Rectangles are relative to the box.
 */
#include "engine/ui/box_container.h"

#include <vector>

#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

// What one child asks for. The flags default to fill on both axes, and the ratio matters just
// among children that expand.
struct Child {
    glm::vec2 least;
    uint8_t h_flags = SizeFlags::fill;
    uint8_t v_flags = SizeFlags::fill;
    float ratio = 1.0f;
    bool visible = true;
};

struct Case {
    const char* what;
    bool vertical;
    ContainerAlignment alignment;
    std::vector<Child> children;
    std::vector<Rect2> expected;  // hidden children have no entry
};

class BoxContainerTest : public UiTest {
protected:
    // The casts give both branches of the conditional the same pointer type, which two sibling
    // classes would not have by themselves.
    BoxContainer* make_box(bool vertical, glm::vec2 size, float separation) {
        BoxContainer* box = vertical ? static_cast<BoxContainer*>(layer->make_child<VBoxContainer>())
                                     : static_cast<BoxContainer*>(layer->make_child<HBoxContainer>());
        box->add_theme_constant_override("separation", separation);
        box->set_size(size);
        return box;
    }
};

TEST_F(BoxContainerTest, LaysOutChildrenFromLeastSizesFlagsAndRatios) {
    // In a 300 px row, three 50s and two gaps of 10 take 170, so 130 is left: centring starts at
    // 65, end alignment at 130. Ratios 1 : 3 split 230 into 57.5 and 172.5; edges at 57.5, 67.5
    // and 127.5 round to 58, 68 and 128, giving widths 58 and 172. Two equal expanders would get
    // 145 each of 290; one that needs 200 keeps it and the other gets the remaining 90.
    const Case cases[] = {
        {"three at their least width", false, ContainerAlignment::begin,
         {{{50, 10}}, {{50, 10}}, {{50, 10}}},
         {{0, 0, 50, 100}, {60, 0, 50, 100}, {120, 0, 50, 100}}},
        {"centred when nobody expands", false, ContainerAlignment::center,
         {{{50, 10}}, {{50, 10}}, {{50, 10}}},
         {{65, 0, 50, 100}, {125, 0, 50, 100}, {185, 0, 50, 100}}},
        {"at the end", false, ContainerAlignment::end,
         {{{50, 10}}, {{50, 10}}, {{50, 10}}},
         {{130, 0, 50, 100}, {190, 0, 50, 100}, {250, 0, 50, 100}}},
        {"the expander takes the spare room and alignment no longer applies", false, ContainerAlignment::end,
         {{{50, 10}}, {{50, 10}, SizeFlags::expand_fill}, {{50, 10}}},
         {{0, 0, 50, 100}, {60, 0, 180, 100}, {250, 0, 50, 100}}},
        {"ratios 1 : 3 share 230 px, edges rounded to whole pixels", false, ContainerAlignment::begin,
         {{{10, 10}, SizeFlags::expand_fill, SizeFlags::fill, 1}, {{50, 10}}, {{10, 10}, SizeFlags::expand_fill, SizeFlags::fill, 3}},
         {{0, 0, 58, 100}, {68, 0, 50, 100}, {128, 0, 172, 100}}},
        {"an expander whose share is below its least size keeps that size", false, ContainerAlignment::begin,
         {{{200, 10}, SizeFlags::expand_fill}, {{10, 10}, SizeFlags::expand_fill}},
         {{0, 0, 200, 100}, {210, 0, 90, 100}}},
        {"expand without fill keeps the least width at the start of its share", false, ContainerAlignment::begin,
         {{{40, 10}, SizeFlags::expand}, {{40, 10}, SizeFlags::expand | SizeFlags::shrink_end}},
         {{0, 0, 40, 100}, {260, 0, 40, 100}}},
        {"across the row: fill, centre and end", false, ContainerAlignment::begin,
         {{{20, 20}}, {{20, 20}, SizeFlags::fill, SizeFlags::shrink_center}, {{20, 20}, SizeFlags::fill, SizeFlags::shrink_end}},
         {{0, 0, 20, 100}, {30, 40, 20, 20}, {60, 80, 20, 20}}},
        {"hidden children take no room", false, ContainerAlignment::begin,
         {{{50, 10}}, {{50, 10}, SizeFlags::fill, SizeFlags::fill, 1, false}, {{50, 10}}},
         {{0, 0, 50, 100}, {60, 0, 50, 100}}},
        {"a column", true, ContainerAlignment::begin,
         {{{10, 20}}, {{10, 30}, SizeFlags::shrink_center, SizeFlags::expand_fill}, {{10, 20}}},
         {{0, 0, 300, 20}, {145, 30, 10, 30}, {0, 70, 300, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The column is 90 high: two 20s and two gaps leave 30 for the expanding middle child, and
        // its width of 10 is centred in 300 at x 145. In a row 100 high, a child of 20 is centred
        // at y 40 and ends at y 80.
        BoxContainer* box = make_box(c.vertical, c.vertical ? glm::vec2(300, 90) : glm::vec2(300, 100), 10);
        box->set_alignment(c.alignment);
        // Visible children in order, so that an index here matches the same index in the expected
        // rectangles.
        std::vector<Control*> shown;
        for (const Child& wanted : c.children) {
            auto* child = box->make_child<Control>();
            child->set_custom_minimum_size(wanted.least);
            child->set_h_size_flags(wanted.h_flags);
            child->set_v_size_flags(wanted.v_flags);
            child->set_stretch_ratio(wanted.ratio);
            child->set_visible(wanted.visible);
            if (wanted.visible) shown.push_back(child);
        }
        ui.layout();
        ASSERT_EQ(shown.size(), c.expected.size());
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i]->rect(), c.expected[i]) << "child " << i;
        // Removes the box before the next case, so that cases don't pile up on the layer.
        box->queue_free();
        frame();
    }
}

TEST_F(BoxContainerTest, LeastSizeSumsTheLineAndTakesTheWidestAcross) {
    auto* row = make_box(false, {0, 0}, 6);
    row->make_child<Control>()->set_custom_minimum_size({30, 12});
    row->make_child<Control>()->set_custom_minimum_size({40, 18});
    auto* hidden = row->make_child<Control>();
    hidden->set_custom_minimum_size({500, 500});
    hidden->hide();
    // Along the row 30 + 40 plus one gap of 6 makes 76, and across it the larger height, 18, wins.
    // The hidden child adds neither its size nor a gap.
    EXPECT_EQ(row->combined_minimum_size(), glm::vec2(76, 18));
    ui.layout();
    EXPECT_EQ(row->size(), glm::vec2(76, 18));  // a top control grows to its least size
}

TEST_F(BoxContainerTest, ChildPlacedByHandStaysUntilTheNextLayout) {
    auto* column = make_box(true, {200, 200}, 0);
    auto* a = column->make_child<Control>();
    a->set_custom_minimum_size({10, 40});
    auto* b = column->make_child<Control>();
    b->set_custom_minimum_size({10, 40});
    ui.layout();
    ASSERT_EQ(b->position(), glm::vec2(0, 40));

    // Setting a position does not ask the parent to lay out, so the offset lasts through the
    // frames that follow.
    b->set_position({25, 90});  // a shake or a raised dock button
    frame();
    frame();
    EXPECT_EQ(b->position(), glm::vec2(25, 90));

    a->set_custom_minimum_size({10, 50});  // the column lays out again
    frame();
    // The new layout places b from scratch: x returns to 0 and y follows the taller a, so the
    // offset is lost.
    EXPECT_EQ(b->position(), glm::vec2(0, 50));
}

TEST_F(BoxContainerTest, LaysOutAgainOnlyWhenALeastSizeReallyChanges) {
    auto* column = make_box(true, {200, 200}, 0);
    auto* a = column->make_child<Control>();
    a->set_custom_minimum_size({10, 40});
    int layouts = 0;
    // Counts layouts through the signal the box sends for each one, since positions alone would
    // not reveal a needless repeat.
    column->sorted.connect([&layouts] { ++layouts; });
    frame();
    ASSERT_EQ(layouts, 1);

    a->update_minimum_size();  // asked, but nothing changed
    frame();
    frame();
    EXPECT_EQ(layouts, 1);

    a->set_custom_minimum_size({10, 60});
    frame();
    EXPECT_EQ(layouts, 2);
    // One more frame shows that the layout did not ask for another by itself.
    frame();
    EXPECT_EQ(layouts, 2);

    column->set_size({220, 200});  // its own size changed
    frame();
    EXPECT_EQ(layouts, 3);
}

TEST_F(BoxContainerTest, NestedBoxesSettleInOneLayoutStage) {
    auto* column = make_box(true, {300, 300}, 4);
    auto* row = column->make_child<HBoxContainer>();
    row->add_theme_constant_override("separation", 4);
    auto* cell = row->make_child<Control>();
    cell->set_custom_minimum_size({20, 20});
    auto* below = column->make_child<Control>();
    below->set_custom_minimum_size({10, 10});
    ui.layout();
    // The row takes its least height of 20 from the cell, and the gap of 4 puts the next child at
    // 24.
    ASSERT_EQ(below->position().y, 24);

    cell->set_custom_minimum_size({20, 70});
    // A single call has to carry the cell's growth up through the row to the column and back down,
    // giving 70 + 4 = 74. If the column were placed before the row's new least size was known, the
    // lower child would stay at 24.
    ui.layout();
    EXPECT_EQ(row->size(), glm::vec2(300, 70));
    EXPECT_EQ(below->position().y, 74);
}

}  // namespace
}  // namespace olg
