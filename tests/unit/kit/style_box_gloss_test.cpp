/*
 * Checks the glossy style box from JSON to drawing: fields are read with fallbacks for bad values,
 * written back without loss, and drawn on a canvas that records operations instead of painting.
 * One full plate description serves both the round trip and the drawing test.
 */
#include "ui/style_box_gloss.h"

#include <gtest/gtest.h>

#include "engine/ui/recording_canvas.h"

namespace olg::ui {
namespace {

const nlohmann::json kPlate = nlohmann::json::parse(R"({
  "kind": "gloss", "top": "#ffe592", "bottom": "#d9982e", "radius": [11, 11, 4, 4], "border": 1.5,
  "border_color": "#a06a1c", "border_bottom": "#5c3706", "shadow_color": "#2a1a0e80", "shadow_size": 6,
  "shadow_offset": [0, 3], "sheen": "#ffffff55", "sheen_h": 0.48, "hi": "#fff8d8e8", "lo": "#7a4a0870",
  "trim": "#c8962e90", "trim_inset": 5, "margins": [16, 8, 16, 8]})");

TEST(StyleBoxGlossTest, ReadsItsFieldsAndWritesThemBackTheSame) {
    const auto box = StyleBoxGloss::from_json(kPlate);
    EXPECT_EQ(box->top, Color::hex("#ffe592"));
    EXPECT_EQ(box->border_bottom, Color::hex("#5c3706"));
    EXPECT_EQ(box->radius, glm::vec4(11, 11, 4, 4));
    EXPECT_EQ(box->content_margins(), Margins(16, 8, 16, 8));
    // The two written forms are compared with each other, not with kPlate, so the spelling of the
    // source, such as key set or number format, does not matter.
    const auto again = StyleBoxGloss::from_json(box->to_json());
    EXPECT_EQ(again->to_json(), box->to_json());
}

TEST(StyleBoxGlossTest, MarginsDefaultToTheBorderAndBadFieldsToTheirDefaults) {
    // A number for a colour and a text for the radius fall back to defaults, while sheen_h of 9 is
    // clamped to 1. With no "margins" given, the border of 2 becomes the content margin on each
    // side.
    const auto box = StyleBoxGloss::from_json({{"border", 2}, {"top", 7}, {"radius", "round"}, {"sheen_h", 9}});
    EXPECT_EQ(box->content_margins(), Margins(2));
    EXPECT_EQ(box->radius, glm::vec4(0.0f));
    EXPECT_EQ(box->sheen_h, 1.0f);
    EXPECT_EQ(box->sheen.a, 0.0f);
}

TEST(StyleBoxGlossTest, DrawsShadowBodyAndLinesInsideItsRectangle) {
    const auto box = StyleBoxGloss::from_json(kPlate);
    RecordingCanvas canvas;
    box->draw(canvas, {10, 20, 160, 44});
    EXPECT_GE(canvas.count(CanvasOp::Kind::triangles), 2u);  // the shadow, then the plate
    EXPECT_EQ(canvas.count(CanvasOp::Kind::polyline), 3u);   // highlight, lowlight, trim
    for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::polyline)) {
        EXPECT_GE(op->screen_rect.position.x, 10.0f);
        // The rectangle starts at y = 20 and is 44 tall, so its bottom edge is at 64.
        EXPECT_LE(op->screen_rect.end().y, 64.0f);
    }
    RecordingCanvas none;
    // Zero width is enough to draw nothing, even with a height of 30.
    box->draw(none, {0, 0, 0, 30});
    EXPECT_TRUE(none.ops().empty());
}

}  // namespace
}  // namespace olg::ui
