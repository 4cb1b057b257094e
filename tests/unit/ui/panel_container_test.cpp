/*
 * Checks that a PanelContainer adds its style box's content margins to its least size, places its
 * child inside them, and draws the box over its full rectangle.
 */
#include "engine/ui/panel_container.h"

#include "engine/ui/recording_canvas.h"
#include "engine/ui/style_box_flat.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

TEST_F(UiTest, PanelContainerFitsChildrenInsideItsBoxAndDrawsTheBox) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->set_content_margins({12, 6, 12, 10});
    auto* panel = layer->make_child<PanelContainer>();
    panel->add_theme_style_box_override("panel", box);
    auto* child = panel->make_child<Control>();
    child->set_custom_minimum_size({80, 30});
    // Margins of the box included: 12 + 80 + 12 = 104 and 6 + 30 + 10 = 46.
    EXPECT_EQ(panel->combined_minimum_size(), glm::vec2(104, 46));
    panel->set_rect({10, 10, 200, 100});
    ui.layout();
    // What the margins leave: 200 - 24 = 176 by 100 - 16 = 84.
    EXPECT_EQ(child->rect(), Rect2(12, 6, 176, 84));

    RecordingCanvas canvas;
    ui.draw(canvas);
    const auto boxes = canvas.of_kind(CanvasOp::Kind::style_box);
    ASSERT_EQ(boxes.size(), 1u);
    // Compared by address: the very box given as the override is drawn.
    EXPECT_EQ(boxes[0]->style_box, box.get());
    EXPECT_EQ(boxes[0]->screen_rect, Rect2(10, 10, 200, 100));
}

}  // namespace
}  // namespace olg
