/*
 * Checks how a plate picture is cut into two end caps and a stretched middle, how a plate is read
 * from and written to JSON, how the bevel image is coloured, and which style boxes the finished
 * theme holds. The plate and bevel tests need no ui: they work on a generated picture or on the
 * image's bytes. The theme test at the end uses the premium fixture, whose theme comes from the
 * build's content.
 */
#include "ui/premium/plate.h"

#include "tests/unit/premium/premium_fixture.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/style_box_texture.h"
#include "ui/premium/p.h"
#include "ui/premium/walnut_theme.h"

namespace olg::ui {
namespace {

// Makes an opaque white picture, four bytes per pixel and each of them 255. Only its size matters
// to these tests, so they need no file.
std::shared_ptr<CanvasTexture> picture(const int w, const int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w * h * 4), 255);
    return CanvasTexture::from_image(std::move(img), "plate");
}

// The canvas is static because the returned pointers refer to ops it holds; with a local one they
// would dangle on return. Each call clears it, so an earlier result must not be used after a later
// call.
std::vector<const CanvasOp*> drawn(const Plate& plate, const Rect2& rect) {
    static RecordingCanvas canvas;
    canvas.clear();
    plate.draw(canvas, rect);
    return canvas.of_kind(CanvasOp::Kind::texture);
}

TEST(PlateTest, TheEndsKeepTheirProportionsAndOnlyTheMiddleStretches) {
    Plate plate;
    plate.tex = picture(200, 50);  // cap 17 px of the picture, 17 px on screen at 50 px height
    // The two caps are drawn first and the middle last. The right cap starts at 10 + 300 - 17 =
    // 293 on screen and at 200 - 17 = 183 in the picture; the middle starts at 10 + 17 = 27 and
    // takes the remaining 300 - 34 = 266.
    const auto ops = drawn(plate, {10, 20, 300, 50});
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0]->rect, Rect2(10, 20, 17, 50));
    EXPECT_EQ(ops[0]->source, Rect2(0, 0, 17, 50));
    EXPECT_EQ(ops[1]->rect, Rect2(293, 20, 17, 50));
    EXPECT_EQ(ops[1]->source, Rect2(183, 0, 17, 50));
    EXPECT_EQ(ops[2]->rect, Rect2(27, 20, 266, 50));
}

TEST(PlateTest, TooNarrowGivesTwoHalfCapsAndNoMiddleAndTooLowNothing) {
    Plate plate;
    plate.tex = picture(200, 50);
    // The width is shared equally, 32 / 2 = 16 each, so the caps meet at x 16 without overlapping
    // and nothing is left for a middle.
    const auto ops = drawn(plate, {0, 0, 32, 50});  // 2 px narrower than two 17 px caps
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0]->rect.size.x, 16.0f);
    EXPECT_EQ(ops[1]->rect, Rect2(16, 0, 16, 50));
    // A height of 1 and a plate with no picture both end in no ops at all, not in an error.
    EXPECT_TRUE(drawn(plate, {0, 0, 100, 1}).empty());
    EXPECT_TRUE(drawn(Plate(), {0, 0, 100, 50}).empty());
}

TEST(PlateTest, APressedPlateSinksAtItsFullHeightAndTintsEveryPiece) {
    Plate plate;
    plate.tex = picture(200, 50);
    // Sink is a share of the height: 0.04 × 50 moves the plate down by 2. The height stays 50, so
    // the picture is shifted and not squeezed.
    plate.sink = 0.04f;
    plate.tint = Color(0.8f, 0.8f, 0.8f);
    for (const CanvasOp* op : drawn(plate, {0, 0, 120, 50})) {
        EXPECT_FLOAT_EQ(op->rect.position.y, 2.0f);
        EXPECT_EQ(op->rect.size.y, 50.0f);
        EXPECT_EQ(op->color, Color(0.8f, 0.8f, 0.8f));
    }
}

TEST(PlateTest, RoundTripsThroughItsThemeRecordWithTintAboveOne) {
    // A tint above 1 brightens the picture, so 1.12 has to survive reading and writing; clamping
    // it to 1 or storing it as a byte would lose it.
    const auto plate = Plate::from_json(
        {{"kind", "plate"}, {"tex", "ui/none.webp"}, {"cap", 0.1}, {"tint", {1.12, 1.12, 1.1, 1}}, {"sink", 0.04},
         {"margins", {20, 8, 20, 8}}});
    EXPECT_FLOAT_EQ(plate->tint.r, 1.12f);
    EXPECT_EQ(plate->content_margins(), Margins(20, 8, 20, 8));
    const nlohmann::json back = plate->to_json();
    EXPECT_EQ(back["tex"], "ui/none.webp");
    EXPECT_FLOAT_EQ(back["tint"][0].get<float>(), 1.12f);
    EXPECT_FLOAT_EQ(back["sink"].get<float>(), 0.04f);
}

TEST(BevelTest, CornersAreClearTheFaceOpaqueAndTheRowsCarryTopAndBottom) {
    const WalnutTheme::Bevel look{P::BTN_HI, P::BTN_DN, P::GOLD.with_alpha(0.55f), 0.1f, 0.18f, 2};
    const Image img = WalnutTheme::bevel(look);
    ASSERT_EQ(img.width, 36);
    ASSERT_EQ(img.height, 64);
    const auto px = [&](const int x, const int y) {
        // Rows are 36 pixels of four bytes with no padding, so pixel (10, 3) starts at (3 × 36 +
        // 10) × 4 = 472.
        const uint8_t* p = &img.rgba[(size_t(y) * 36 + size_t(x)) * 4];
        return glm::u8vec4(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(px(0, 0).a, 0);
    EXPECT_EQ(px(35, 63).a, 0);
    const glm::u8vec4 top = P::BTN_HI.to_rgba8(), bottom = P::BTN_DN.to_rgba8();
    // The theme test below expects a patch of 14 at the sides and 16 at top and bottom, which on
    // this 36 by 64 image leaves rows 16 to 47 as the stretched middle. The plain top colour must
    // therefore reach row 16 and the plain bottom colour must begin by row 48. Columns 10 to 25
    // stay clear of the side edges.
    for (int x = 10; x <= 25; ++x) {
        for (int y = 3; y <= 16; ++y) EXPECT_EQ(px(x, y), glm::u8vec4(top.r, top.g, top.b, 255)) << x << "," << y;
        for (int y = 48; y <= 60; ++y)
            EXPECT_EQ(px(x, y), glm::u8vec4(bottom.r, bottom.g, bottom.b, 255)) << x << "," << y;
    }
}

class FinishedThemeTest : public test::PremiumTest {};

TEST_F(FinishedThemeTest, TheFinishedThemeGivesPlainAndSecondButtonsOneBevelAndTheGoldButtonPlates) {
    ASSERT_NE(theme, nullptr);
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed"}) {
        // The cast gives null for a box of another kind, so the null checks below also test that
        // the style is a texture box.
        const auto* plain = dynamic_cast<const StyleBoxTexture*>(theme->style_box("Button", state));
        const auto* second = dynamic_cast<const StyleBoxTexture*>(theme->style_box("SecondButton", state));
        ASSERT_NE(plain, nullptr) << state;
        ASSERT_NE(second, nullptr) << state;
        ASSERT_NE(plain->texture, nullptr) << state;
        // The pixels are compared, not the pointers, so the two button types may hold separate
        // textures as long as they look the same.
        EXPECT_EQ(plain->texture->image().rgba, second->texture->image().rgba) << state;
        EXPECT_EQ(plain->patch, Margins(14, 16, 14, 16)) << state;
    }
    // Unlike the loop above, this one also takes in the disabled state, which must be a plate with
    // a picture as well.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
        const auto* plate = dynamic_cast<const Plate*>(theme->style_box("GoldButton", state));
        ASSERT_NE(plate, nullptr) << state;
        EXPECT_NE(plate->tex, nullptr) << state;
        EXPECT_GE(plate->content_margin(Side::left), 20.0f) << state;
    }
    EXPECT_FLOAT_EQ(dynamic_cast<const Plate*>(theme->style_box("GoldButton", "pressed"))->sink, 0.04f);
    EXPECT_NE(dynamic_cast<const Plate*>(theme->style_box("TabThumb", "panel")), nullptr);
    const auto* win = dynamic_cast<const StyleBoxFlat*>(theme->style_box("Win", "panel"));
    ASSERT_NE(win, nullptr);
    // Comparing hex forms ignores float differences too small to change the written colour.
    EXPECT_EQ(win->bg_color.to_hex(), P::BG.with_alpha(0.97f).to_hex());
    EXPECT_EQ(theme->color_or("H2", "font_color", Color()), P::GOLD_HI);
}

}  // namespace
}  // namespace olg::ui
