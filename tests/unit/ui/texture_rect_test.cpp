/*
 * Checks where a texture rectangle puts its picture under several stretch modes, and how its least
 * size, tint and effect come out. A placement has two parts: rect is the area covered in the
 * control, source the part of the picture shown there. Drawing goes to a recording canvas, so the
 * test compares recorded operations and not pixels.
 */
#include "engine/ui/texture_rect.h"

#include "engine/ui/recording_canvas.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

std::shared_ptr<CanvasTexture> picture(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    // Four bytes per pixel; the factors are widened first, so the product is not computed in int.
    image.rgba.assign(size_t(w) * size_t(h) * 4, 200);
    return CanvasTexture::from_image(std::move(image), "pic");
}

TEST_F(UiTest, TextureRectPlacesThePictureByItsStretchMode) {
    using S = TextureRect::Stretch;
    // Centring gives x = (200 - 100) / 2 = 50 and y = (200 - 50) / 2 = 75. Keeping proportion
    // scales by the smaller of 200 / 100 and 200 / 50, so by 2, to 200 × 100. Covering takes the
    // larger, 4, so 200 / 4 = 50 of the picture's width is shown, starting at (100 - 50) / 2 = 25.
    struct Case {
        const char* what;
        S mode;
        Rect2 rect;
        Rect2 source;
    };
    // A 100 × 50 picture in a 200 × 200 rectangle.
    const Case cases[] = {
        {"stretched", S::scale, {0, 0, 200, 200}, {0, 0, 100, 50}},
        {"own size at the top left", S::keep, {0, 0, 100, 50}, {0, 0, 100, 50}},
        {"own size centred", S::keep_centered, {50, 75, 100, 50}, {0, 0, 100, 50}},
        {"in proportion at the top left", S::keep_aspect, {0, 0, 200, 100}, {0, 0, 100, 50}},
        {"in proportion, centred", S::keep_aspect_centered, {0, 50, 200, 100}, {0, 0, 100, 50}},
        {"covering, the middle of the picture", S::keep_aspect_covered, {0, 0, 200, 200}, {25, 0, 50, 50}},
    };
    auto* art = layer->make_child<TextureRect>(picture(100, 50));
    art->set_ignore_texture_size(true);
    art->set_size({200, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        art->set_stretch_mode(c.mode);
        EXPECT_EQ(art->placement().rect, c.rect);
        EXPECT_EQ(art->placement().source, c.source);
    }
}

TEST_F(UiTest, TextureRectLeastSizeTintAndShader) {
    auto* art = layer->make_child<TextureRect>(picture(64, 32));
    EXPECT_EQ(art->combined_minimum_size(), glm::vec2(64, 32));
    // From here the picture no longer sets the least size, so the control may become smaller than
    // it.
    art->set_ignore_texture_size(true);
    EXPECT_EQ(art->combined_minimum_size(), glm::vec2(0, 0));
    art->set_size({64, 32});
    art->set_tint(Color(1, 0.5f, 0.5f));
    auto shader = std::make_shared<CanvasEffectShader>(
        "gloss", "uniform float gloss;\nvec4 fragment(vec4 c, vec2 uv) { return texture_straight(uv) * c; }");
    auto effect = std::make_shared<CanvasEffect>(shader);
    effect->set("gloss", 0.4f);
    art->set_effect(effect);
    RecordingCanvas canvas;
    ui.draw(canvas);
    const auto ops = canvas.of_kind(CanvasOp::Kind::texture);
    // Stops the test before ops[0] is read from an empty list.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->color, Color(1, 0.5f, 0.5f));
    EXPECT_EQ(ops[0]->effect, "gloss");
}

}  // namespace
}  // namespace olg
