/*
 * Checks a ProgressBar's value limits and caption, and measures the fill it draws by finding that
 * style box on a RecordingCanvas.
 */
#include "engine/ui/progress_bar.h"

#include "engine/ui/recording_canvas.h"
#include "engine/ui/style_box_flat.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

TEST_F(UiTest, ProgressBarKeepsItsValueInRangeAndCaptionsThePercentage) {
    auto* bar = layer->make_child<ProgressBar>();
    bar->set_range(0, 200);
    bar->set_value(50);
    EXPECT_EQ(bar->ratio(), 0.25);
    EXPECT_EQ(bar->caption(), "25%");
    bar->set_value(500);
    EXPECT_EQ(bar->value(), 200);
    // The upper end is raised to the lower one, 10, and the ratio of an empty range is 0 instead
    // of a division by zero.
    bar->set_range(10, 5);  // an upside-down range is empty
    EXPECT_EQ(bar->max_value(), 10);
    EXPECT_EQ(bar->ratio(), 0);
    bar->set_show_percentage(false);
    EXPECT_EQ(bar->caption(), "");
}

TEST_F(UiTest, ProgressBarFillCoversItsShareOfTheWidth) {
    auto fill = std::make_shared<StyleBoxFlat>();
    fill->set_content_margins({4, 0, 4, 0});
    auto* bar = layer->make_child<ProgressBar>();
    bar->add_theme_style_box_override("fill", fill);
    bar->set_show_percentage(false);
    bar->set_rect({0, 0, 208, 12});
    RecordingCanvas canvas;
    // Clears the canvas before drawing, so an earlier fill is not found again; 0 means that no
    // fill was drawn.
    const auto fill_width = [&]() -> float {
        canvas.clear();
        ui.draw(canvas);
        for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::style_box))
            if (op->style_box == fill.get()) return op->rect.size.x;
        return 0.0f;
    };
    EXPECT_EQ(fill_width(), 0);  // nothing at the minimum
    bar->set_value(50);
    // The side margins give 4 + 4 = 8, and half of the remaining 208 - 8 = 200 is 100.
    EXPECT_EQ(fill_width(), 8 + 100);  // the fill's own least width, then half of the rest
    bar->set_value(100);
    EXPECT_EQ(fill_width(), 208);
}

}  // namespace
}  // namespace olg
