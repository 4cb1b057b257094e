/*
 * Checks the style boxes from both ends: how JSON becomes fields and margins, and which canvas
 * operations a box makes for a given rectangle. Most drawing tests record onto a canvas and
 * compare the rectangles, sources and colours with hand-worked numbers. Flat boxes come out as
 * triangle meshes, so a helper recovers the extent of one colour from the mesh points. Texture
 * boxes are also sent through JSON and back.
 */
#include "engine/ui/style_box.h"

#include <gtest/gtest.h>

#include "engine/gfx/pixels.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/recording_canvas.h"
#include "engine/ui/style_box_empty.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/style_box_line.h"
#include "engine/ui/style_box_registry.h"
#include "engine/ui/style_box_texture.h"

namespace olg {
namespace {

// Bounding box of all points of the recorded triangle meshes with a colour close to `c`.
Rect2 bounds_of_colour(const RecordingCanvas& canvas, const Color& c) {
    bool any = false;
    // The corners start inside out, so the first matching point sets both of them.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::triangles))
        for (size_t i = 0; i < op->points.size(); ++i) {
            // A mesh may carry fewer colours than points, and the last colour then serves for the
            // remaining points.
            const Color& pc = op->colors[std::min(i, op->colors.size() - 1)];
            // Alpha is part of the distance, so the transparent edge of a colour is told apart
            // from its solid part.
            if (std::fabs(pc.r - c.r) + std::fabs(pc.g - c.g) + std::fabs(pc.b - c.b) + std::fabs(pc.a - c.a) > 1e-3f)
                continue;
            any = true;
            lo = glm::min(lo, op->points[i]);
            hi = glm::max(hi, op->points[i]);
        }
    return any ? Rect2(lo, hi - lo) : Rect2();
}

TEST(StyleBoxFlatTest, ReadsEveryFieldAndDefaultsMarginsToTheBorder) {
    const auto box = StyleBoxFlat::from_json(nlohmann::json::parse(R"({"kind": "flat", "bg": "#c8962e",
        "radius": [10, 9, 8, 7], "border": [1, 1, 2, 1], "border_color": "#7a5410", "shadow_color": "#0008",
        "shadow_size": 4, "shadow_offset": [0, 2], "aa": false, "draw_center": false})"));
    EXPECT_EQ(box->bg_color, Color::hex("#c8962e"));
    // Radii run clockwise from the top left, so the second entry, 9, is the top right and the
    // fourth, 7, the bottom left.
    EXPECT_EQ(box->corner_radius(Corner::top_right), 9.0f);
    EXPECT_EQ(box->corner_radius(Corner::bottom_left), 7.0f);
    // Sides are listed left, top, right, bottom, which makes the third entry the right border.
    EXPECT_EQ(box->border_width(Side::right), 2.0f);
    EXPECT_EQ(box->shadow_size, 4.0f);
    EXPECT_FALSE(box->antialiased);
    EXPECT_FALSE(box->draw_center);
    // The JSON gives no margins, so the content keeps clear of the border by taking its widths.
    EXPECT_EQ(box->content_margins(), Margins(1, 1, 2, 1));

    // Bad values fall back instead of breaking the box.
    const auto odd = StyleBoxFlat::from_json(nlohmann::json::parse(R"({"bg": "gold", "radius": [1, 2],
        "border": -3, "margins": 6, "shadow_size": "big"})"));
    // A radius list needs an entry for each corner, so the two-entry list is dropped as a whole
    // rather than partly used.
    EXPECT_EQ(odd->radius, glm::vec4(0));
    EXPECT_EQ(odd->border, glm::vec4(0));
    // A single number stands for all four sides.
    EXPECT_EQ(odd->content_margins(), Margins(6));
    EXPECT_EQ(odd->shadow_size, 0.0f);
}

TEST(StyleBoxFlatTest, DrawsShadowBorderAndBodyWhereTheyBelong) {
    StyleBoxFlat box;
    box.bg_color = Color::hex("#c8962e");
    box.border = glm::vec4(1, 1, 2, 1);
    box.border_color = Color::hex("#7a5410");
    box.set_radius_all(10);
    box.shadow_color = Color::hex("#0008");
    box.shadow_size = 4;
    box.shadow_offset = {0, 2};
    // Without feathering the mesh points lie exactly on the shape's edges, which lets the numbers
    // below be exact.
    box.antialiased = false;
    RecordingCanvas canvas;
    canvas.draw_style_box(box, Rect2(20, 30, 100, 40));
    ASSERT_EQ(canvas.count(CanvasOp::Kind::style_box), 1u);
    ASSERT_EQ(canvas.count(CanvasOp::Kind::triangles), 1u);

    const Rect2 body = bounds_of_colour(canvas, box.bg_color);
    // The body is the box less its borders: 20 + 1 and 30 + 1 at the top left, 120 - 2 and 70 - 1
    // at the bottom right.
    EXPECT_NEAR(body.position.x, 21.0f, 1e-3f);
    EXPECT_NEAR(body.position.y, 31.0f, 1e-3f);
    EXPECT_NEAR(body.end().x, 118.0f, 1e-3f);  // right border is 2 wide
    EXPECT_NEAR(body.end().y, 69.0f, 1e-3f);
    const Rect2 border = bounds_of_colour(canvas, box.border_color);
    EXPECT_EQ(border, Rect2(20, 30, 100, 40));
    // The shadow fades out 4 px around the box moved 2 px down (half inside, half outside).
    const Rect2 fade = bounds_of_colour(canvas, box.shadow_color.with_alpha(0));
    // Moved down by 2 the box covers (20, 32) to (120, 72), and half of the shadow size, 2 px, is
    // added on every side.
    EXPECT_NEAR(fade.position.x, 18.0f, 1e-3f);
    EXPECT_NEAR(fade.position.y, 30.0f, 1e-3f);
    EXPECT_NEAR(fade.end().x, 122.0f, 1e-3f);
    EXPECT_NEAR(fade.end().y, 74.0f, 1e-3f);
}

TEST(StyleBoxFlatTest, AntialiasingFeathersOneWindowPixelAtAnyScale) {
    StyleBoxFlat box;
    box.bg_color = Color(0, 0, 1, 1);
    for (const float scale : {1.0f, 2.0f}) {
        RecordingCanvas canvas;
        canvas.set_scale(scale);
        canvas.draw_style_box(box, Rect2(0, 0, 50, 20));
        const Rect2 clear = bounds_of_colour(canvas, Color(0, 0, 1, 0));
        // The feather is measured in window pixels, so at scale 2 half a pixel is 0.25 units and
        // the clear edge lies at -0.25 and 20.25.
        const float half = 0.5f / scale;
        EXPECT_NEAR(clear.position.x, -half, 1e-4f) << scale;
        EXPECT_NEAR(clear.end().y, 20.0f + half, 1e-4f) << scale;
    }
    // Nothing for an empty rectangle or an invisible box.
    RecordingCanvas canvas;
    canvas.draw_style_box(box, Rect2(0, 0, 0, 20));
    // With the fill fully transparent and no border or shadow set, the box has nothing to show
    // even in a proper rectangle.
    box.bg_color.a = 0;
    canvas.draw_style_box(box, Rect2(0, 0, 10, 20));
    EXPECT_EQ(canvas.count(CanvasOp::Kind::triangles), 0u);
}

TEST(StyleBoxTextureTest, NinePatchKeepsCornersAndStretchesTheRest) {
    auto tex = CanvasTexture::from_image(make_image(36, 64, {255, 255, 255, 255}), "bevel");
    ASSERT_TRUE(tex);
    StyleBoxTexture box;
    box.texture = tex;
    box.patch = Margins(14, 16, 14, 16);
    // Channels above 1 must reach the canvas unclamped, since they brighten the picture.
    box.tint = Color(1.1f, 1.1f, 1.0f, 1.0f);
    RecordingCanvas canvas;
    box.draw(canvas, Rect2(0, 0, 200, 48));
    const auto pieces = canvas.of_kind(CanvasOp::Kind::texture);
    ASSERT_EQ(pieces.size(), 9u);
    // Row by row, left to right.
    EXPECT_EQ(pieces[0]->rect, Rect2(0, 0, 14, 16));
    EXPECT_EQ(*pieces[0]->source, Rect2(0, 0, 14, 16));
    // The middle gets what the corners leave: 200 - 28 by 48 - 32 on the canvas, taken from 36 -
    // 28 by 64 - 32 of the picture.
    EXPECT_EQ(pieces[4]->rect, Rect2(14, 16, 172, 16));
    EXPECT_EQ(*pieces[4]->source, Rect2(14, 16, 8, 32));
    // The last corner is placed from the far edges: 200 - 14 and 48 - 16 on the canvas, 36 - 14
    // and 64 - 16 in the picture.
    EXPECT_EQ(pieces[8]->rect, Rect2(186, 32, 14, 16));
    EXPECT_EQ(*pieces[8]->source, Rect2(22, 48, 14, 16));
    EXPECT_EQ(pieces[4]->color, box.tint);
    EXPECT_EQ(pieces[4]->texture_name, "bevel");

    // Smaller than its corners: the corners shrink together and nothing overlaps.
    RecordingCanvas small;
    box.draw(small, Rect2(0, 0, 14, 16));
    const auto shrunk = small.of_kind(CanvasOp::Kind::texture);
    // The corners need 28 by 32 and get half of that, so they shrink to 7 by 8. The five pieces
    // between them have no size left and are not drawn.
    ASSERT_EQ(shrunk.size(), 4u);
    EXPECT_EQ(shrunk[0]->rect, Rect2(0, 0, 7, 8));
    EXPECT_EQ(shrunk[3]->rect, Rect2(7, 8, 7, 8));
}

TEST(StyleBoxTextureTest, EmbeddedPicturesRoundTripThroughJson) {
    Image img = make_image(4, 2, {10, 20, 30, 255});
    // One odd pixel away from the corner, with its own alpha, shows whether the round trip swaps
    // axes or loses transparency.
    set_pixel(img, 3, 1, {200, 100, 50, 128});
    StyleBoxTexture box;
    box.texture = CanvasTexture::from_image(img, "made");
    box.patch = Margins(1, 1, 1, 1);
    box.set_content_margins(Margins(5, 6, 7, 8));
    const nlohmann::json j = box.to_json();
    EXPECT_EQ(j["kind"], "texture");
    // The picture was made in memory, so the JSON holds the picture itself as an object where a
    // file-based box has a path.
    ASSERT_TRUE(j["tex"].is_object());
    const auto back = StyleBoxRegistry::create(j);
    ASSERT_TRUE(back);
    // The registry returns the base type, and the cast confirms that it chose the class from the
    // JSON's kind.
    const auto* again = dynamic_cast<const StyleBoxTexture*>(back.get());
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->texture);
    EXPECT_EQ(again->texture->width(), 4);
    EXPECT_EQ(pixel_at(again->texture->image(), 3, 1), glm::u8vec4(200, 100, 50, 128));
    EXPECT_EQ(again->content_margins(), Margins(5, 6, 7, 8));
    EXPECT_EQ(again->patch, Margins(1, 1, 1, 1));
}

TEST(StyleBoxTextureTest, MissingPictureDrawsNothing) {
    CanvasTexture::set_file_reader([](std::string_view) { return std::nullopt; });
    const auto box = StyleBoxTexture::from_json(nlohmann::json::parse(R"({"tex": "ui/skin/none.png", "patch": 4})"));
    // The reader is shared by all textures, so it is reset before the checks and can't affect
    // later tests.
    CanvasTexture::set_file_reader(nullptr);
    EXPECT_EQ(box->texture, nullptr);
    // The patch stands in for missing margins even when the picture could not be loaded.
    EXPECT_EQ(box->content_margins(), Margins(4));
    RecordingCanvas canvas;
    box->draw(canvas, Rect2(0, 0, 50, 50));
    EXPECT_TRUE(canvas.ops().empty());
}

TEST(StyleBoxLineTest, DrawsThroughTheMiddleAndReservesItsThickness) {
    const auto line = StyleBoxLine::from_json(nlohmann::json::parse(R"({"kind": "line", "color": "#c8962e40",
        "thickness": 2, "grow_begin": -4, "grow_end": 2})"));
    RecordingCanvas canvas;
    line->draw(canvas, Rect2(0, 0, 100, 10));
    ASSERT_EQ(canvas.count(CanvasOp::Kind::rect), 1u);
    // A negative growth shortens the line: it starts at 4 and ends at 102, hence 98 wide. Centring
    // 2 px in a height of 10 gives y 4.
    EXPECT_EQ(canvas.ops()[0].rect, Rect2(4, 4, 98, 2));
    EXPECT_EQ(line->minimum_size(), glm::vec2(0, 2));
    line->vertical = true;
    EXPECT_EQ(line->minimum_size(), glm::vec2(2, 0));
}

TEST(StyleBoxTest, ContentRectLeavesTheMargins) {
    StyleBoxEmpty box;
    box.set_content_margins(Margins(16, 8, 16, 8));
    EXPECT_EQ(box.content_rect(Rect2(10, 10, 100, 40)), Rect2(26, 18, 68, 24));
    // The margins take 32 by 16 from a 20 by 10 rectangle, and the size stops at zero instead of
    // going negative.
    EXPECT_EQ(box.content_rect(Rect2(0, 0, 20, 10)).size, glm::vec2(0, 0));
    box.set_content_margin(Side::left, 2);
    EXPECT_EQ(box.content_margin(Side::left), 2.0f);
    // The minimum is the sum of opposite margins, 2 + 16 across and 8 + 8 down.
    EXPECT_EQ(box.minimum_size(), glm::vec2(18, 16));
}

}  // namespace
}  // namespace olg
