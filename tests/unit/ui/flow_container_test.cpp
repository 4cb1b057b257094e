/*
 * Checks how a flow container breaks its children into rows and how its height follows from its
 * width. Every test builds its container through one helper with fixed gaps, 10 across and 5 down,
 * and the expected numbers rest on those gaps. One test compares exact rectangles per alignment;
 * the other changes the width of a parent column and compares the laid-out height with the one
 * least_height() predicts.
 */
#include "engine/ui/flow_container.h"

#include <vector>

#include "engine/ui/box_container.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

class FlowContainerTest : public UiTest {
protected:
    // Appends the new children to kids without clearing it, so pass an empty vector if its indices
    // are to match least.
    FlowContainer* make_flow(Node* parent, const std::vector<glm::vec2>& least, std::vector<Control*>& kids) {
        auto* flow = parent->make_child<FlowContainer>();
        flow->add_theme_constant_override("h_separation", 10);
        flow->add_theme_constant_override("v_separation", 5);
        for (const glm::vec2 l : least) {
            auto* k = flow->make_child<Control>();
            k->set_custom_minimum_size(l);
            kids.push_back(k);
        }
        return flow;
    }
};

TEST_F(FlowContainerTest, WrapsChildrenOntoRowsThatFit) {
    struct Case {
        const char* what;
        ContainerAlignment alignment;
        int expanding;  // index of a child with the expand flag, or -1
        std::vector<Rect2> expected;
    };
    // At width 200 the first two children take 80 + 10 + 80 = 170; a third would need 260, so it
    // wraps. Rows start at 0, 30 + 5 = 35, 50 and 65, and end at 80. Centring moves the first row
    // by half its spare 30, to x = 15. An expanding child takes the whole 30 instead, growing to
    // 110. The first child is 30 high, not 20, because it fills its row.
    const Case cases[] = {
        {"rows at the start", ContainerAlignment::begin, -1,
         {{0, 0, 80, 30}, {90, 0, 80, 30}, {0, 35, 80, 10}, {0, 50, 150, 10}, {0, 65, 190, 15}}},
        {"rows centred", ContainerAlignment::center, -1,
         {{15, 0, 80, 30}, {105, 0, 80, 30}, {60, 35, 80, 10}, {25, 50, 150, 10}, {5, 65, 190, 15}}},
        {"rows at the end", ContainerAlignment::end, -1,
         {{30, 0, 80, 30}, {120, 0, 80, 30}, {120, 35, 80, 10}, {50, 50, 150, 10}, {10, 65, 190, 15}}},
        {"an expanding child takes its row's spare width", ContainerAlignment::center, 1,
         {{0, 0, 80, 30}, {90, 0, 110, 30}, {60, 35, 80, 10}, {25, 50, 150, 10}, {5, 65, 190, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Control*> kids;
        FlowContainer* flow = make_flow(layer, {{80, 20}, {80, 30}, {80, 10}, {150, 10}, {190, 15}}, kids);
        flow->set_alignment(c.alignment);
        if (c.expanding >= 0) kids[size_t(c.expanding)]->set_h_size_flags(SizeFlags::expand_fill);
        // The height of 0 is too small on purpose: layout must raise it to 80.
        flow->set_size({200, 0});
        ui.layout();
        EXPECT_EQ(flow->row_count(), 4);
        EXPECT_EQ(flow->size(), glm::vec2(200, 80));
        for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->rect(), c.expected[i]) << "child " << i;
        // queue_free() only marks the container; the frame removes it before the next case adds
        // its own.
        flow->queue_free();
        frame();
    }
}

TEST_F(FlowContainerTest, HeightFollowsTheWidthItIsGiven) {
    auto* column = layer->make_child<VBoxContainer>();
    std::vector<Control*> kids;
    FlowContainer* flow = make_flow(column, {{50, 20}, {50, 20}, {50, 20}, {50, 20}}, kids);
    struct Step {
        float width;
        int rows;
        float height;
    };
    // 230 is an exact fit, 4 x 50 + 3 x 10, and still one row. At 60 there are four rows: 4 x 20 +
    // 3 x 5 = 95. The last step widens the column again, so the height must also shrink back from
    // 95 to 45.
    const Step steps[] = {{230, 1, 20}, {110, 2, 45}, {60, 4, 95}, {170, 2, 45}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.width);
        column->set_size({s.width, 0});
        ui.layout();
        EXPECT_EQ(flow->row_count(), s.rows);
        EXPECT_EQ(flow->size().y, s.height);
        EXPECT_EQ(column->size().y, s.height);
        EXPECT_EQ(flow->least_height(s.width), s.height);
    }
    // A child wider than the whole width still gets a row of its own.
    kids[1]->set_custom_minimum_size({400, 20});
    // The 400-wide child cannot join the first, and the last two share a row (50 + 10 + 50 = 110),
    // which makes three rows of 20.
    EXPECT_EQ(flow->least_height(170), 20 + 5 + 20 + 5 + 20);
}

}  // namespace
}  // namespace olg
