/*
 * Checks that a CenterContainer centres its children independently, so they may overlap.
 */
#include "engine/ui/center_container.h"

#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

TEST_F(UiTest, CenterContainerCentresEachChildAtItsLeastSize) {
    auto* centre = layer->make_child<CenterContainer>();
    auto* a = centre->make_child<Control>();
    a->set_custom_minimum_size({101, 40});
    auto* b = centre->make_child<Control>();
    b->set_custom_minimum_size({20, 60});
    // The larger value on each axis: 101 from a, 60 from b.
    EXPECT_EQ(centre->combined_minimum_size(), glm::vec2(101, 60));
    centre->set_size({300, 200});
    ui.layout();
    // (300 - 101) / 2 = 99.5 becomes 99.
    EXPECT_EQ(a->rect(), Rect2(99, 80, 101, 40));  // whole pixels, rounded down
    EXPECT_EQ(b->rect(), Rect2(140, 70, 20, 60));
}

}  // namespace
}  // namespace olg
