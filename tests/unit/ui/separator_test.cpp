/*
 * Puts a horizontal separator in a 200 px wide column, gives it a line style and a separation of
 * 9, and checks the room it reserves and where the line is drawn. A vertical separator is measured
 * beside it for the swapped axes.
 */
#include "engine/ui/separator.h"

#include "engine/ui/box_container.h"
#include "engine/ui/recording_canvas.h"
#include "engine/ui/style_box_line.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

TEST_F(UiTest, SeparatorsTakeTheirRoomAcrossTheLineAndDrawItThroughTheMiddle) {
    auto line = std::make_shared<StyleBoxLine>();
    line->thickness = 2;
    auto* column = layer->make_child<VBoxContainer>();
    column->add_theme_constant_override("separation", 0);
    column->set_size({200, 0});
    auto* rule = column->make_child<HSeparator>();
    rule->add_theme_style_box_override("separator", line);
    rule->add_theme_constant_override("separation", 9);
    auto* upright = layer->make_child<VSeparator>();
    upright->add_theme_constant_override("separation", 6);
    // The separation sets the size across the line. Along the line the minimum is 0, and the
    // column stretches the rule to 200.
    EXPECT_EQ(rule->combined_minimum_size(), glm::vec2(0, 9));
    EXPECT_EQ(upright->combined_minimum_size(), glm::vec2(6, 0));
    ui.layout();
    EXPECT_EQ(rule->size(), glm::vec2(200, 9));

    RecordingCanvas canvas;
    ui.draw(canvas);
    const auto boxes = canvas.of_kind(CanvasOp::Kind::style_box);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0]->style_box, line.get());
    // Centring 2 px in 9 leaves 3.5 above, and the line is expected on whole pixel 3.
    EXPECT_EQ(boxes[0]->rect, Rect2(0, 3, 200, 2));
    EXPECT_EQ(rule->mouse_filter(), MouseFilter::ignore);
}

}  // namespace
}  // namespace olg
