/*
 * Draws through CanvasRenderer into a real OpenGL window and checks the pixels read back, the
 * number of draw calls and the triangles in the batch. The fixture supplies the frame: begin()
 * clears and opens it, a test draws, and finish() closes it and returns the image. Later tests
 * render the same content in two ways, such as directly and from a CanvasList, or with a shared
 * and a separate texture, and require equal results. Counters of lists made and reused, and
 * triangle counts, show which path the renderer took where the pixels cannot.
 */
#include "engine/ui/canvas_renderer.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/gfx/pixels.h"
#include "engine/ui/canvas_effect.h"
#include "engine/ui/canvas_list.h"
#include "engine/ui/canvas_recorder.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/style_box_flat.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/image_check.h"

namespace olg {
namespace {

// Dark but not black, so that a shadow over it can still be measured as darker.
constexpr glm::u8vec4 kBackground{16, 16, 16, 255};

glm::u8vec4 rgba(const char* hex) { return Color::hex(hex).to_rgba8(); }

// Sums the channel differences and leaves out alpha, so results run from 0 to 765. The bytes are
// promoted to int before subtracting, so a negative difference does not wrap.
int distance(const glm::u8vec4 a, const glm::u8vec4 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Pixels inside `area` within `tolerance` (sum over r, g, b) of `colour`.
int count_near(const Image& shot, const IRect& area, const glm::u8vec4 colour, const int tolerance) {
    // The ranges are half-open: an area with x 36 and w 10 covers columns 36 to 45.
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            if (distance(pixel_at(shot, x, y), colour) <= tolerance) ++n;
    return n;
}

std::string output_path(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(OLG_BUILD_DIR) / "test_output";
    // Does nothing if the directory is already there, so tests can call this repeatedly.
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

class CanvasRendererTest : public test::GlTest {
protected:
    int width() const override { return 360; }
    int height() const override { return 240; }
    void SetUp() override {
        test::GlTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before building a renderer without a usable context.
        if (IsSkipped()) return;
        canvas_ = std::make_unique<CanvasRenderer>(&atlas_);
        ASSERT_TRUE(canvas_->valid());
    }
    void TearDown() override {
        // The renderer goes first, while the GL context its objects belong to still exists.
        canvas_.reset();
        test::GlTest::TearDown();
    }
    // The scale is the number of window pixels for one logical pixel. Clearing comes before the
    // frame opens, so the background is in place under whatever the frame draws.
    void begin(const float scale = 1.0f) {
        RenderTarget::bind_default(window().drawable_size());
        clear_colour(glm::vec4(kBackground) / 255.0f);
        canvas_->begin_frame(window().drawable_size(), scale);
    }
    Image finish() {
        // The frame must be ended before reading back, or what was queued in it would be absent
        // from the image.
        canvas_->end_frame();
        return window().read_frame();
    }
    static std::shared_ptr<Font> font() {
        // Loaded once and kept for the whole run, so tests share the font and whatever it has
        // cached. The second path is a fallback font.
        static const auto f = Font::from_files("/usr/share/fonts/truetype/paratype/PTS55F.ttf",
                                               {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
        return f;
    }

    // Declared before the renderer, which holds a pointer to it, so the atlas is destroyed after
    // it.
    GlyphAtlas atlas_{512};
    std::unique_ptr<CanvasRenderer> canvas_;
};

TEST_F(CanvasRendererTest, SamplePanelWithRoundedBoxOutlinedLabelAndGoldButton) {
    begin();
    Canvas& c = *canvas_;

    StyleBoxFlat panel;
    panel.bg_color = Color::hex("#2a1d12");
    panel.border_color = Color::hex("#c8962e");
    panel.set_border_all(2);
    panel.set_radius_all(12);
    panel.shadow_color = Color::hex("#000000c0");
    panel.shadow_size = 8;
    panel.shadow_offset = {0, 4};
    c.draw_style_box(panel, Rect2(20, 16, 320, 184));

    c.draw_text(*font(), {40, 60}, "Ольгрима", 30, Color::hex("#ffe6a8"), {.size = 3, .color = Color::black()});

    // The gold button: the theme's gold box with a warm highlight over its upper half.
    StyleBoxFlat gold;
    gold.bg_color = Color::hex("#c8962e");
    gold.set_radius_all(10);
    gold.border = {1, 1, 2, 1};
    gold.border_color = Color::hex("#7a5410");
    gold.shadow_color = Color::hex("#0008");
    gold.shadow_size = 4;
    gold.shadow_offset = {0, 2};
    const Rect2 button(40, 84, 160, 44);
    c.draw_style_box(gold, button);
    // Drawn over the button, opaque enough at the top to lighten the gold and fading to alpha 0 at
    // the bottom, so no edge shows halfway down.
    c.draw_gradient_rect(Rect2(48, 86, 144, 18), Color::hex("#fff2c070"), Color::hex("#fff2c070"),
                         Color::hex("#fff2c000"), Color::hex("#fff2c000"));
    // The measured width centres the caption, and it also gives the area searched for caption
    // pixels below.
    const float text_w = font()->width("Войти", 18);
    c.draw_text(*font(), {button.center().x - text_w / 2, 112}, "Войти", 18, Color::hex("#3a2616"));

    // Progress bar at 60 %.
    StyleBoxFlat track;
    track.bg_color = Color::hex("#120c08");
    track.set_radius_all(4);
    StyleBoxFlat fill = track;
    fill.bg_color = Color::hex("#7fc46a");
    c.draw_style_box(track, Rect2(40, 150, 280, 16));
    // 168 is 60 % of the track's 280.
    c.draw_style_box(fill, Rect2(40, 150, 168, 16));

    // Self-drawn bits: a cooldown wedge (right half), an arc and a non-convex star.
    const float pi = std::numbers::pi_v<float>;
    c.draw_circle({280, 106}, 24, Color::hex("#3a2616"));
    // With y pointing down, -pi/2 is straight up and pi/2 straight down, so the sweep between them
    // passes through the right side.
    c.draw_wedge({280, 106}, 22, -pi / 2, pi / 2, Color::hex("#000000b0"));
    c.draw_arc({280, 106}, 25, -pi / 2, pi, Color::hex("#e8b04a"), 3);
    // Ten points, alternating between radius 18 and 7, with the first tip straight up. The odd
    // points form the notches that a fill ignoring concavity would cover.
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = -pi / 2 + pi * static_cast<float>(i) / 5.0f;
        const float r = i % 2 == 0 ? 18.0f : 7.0f;
        star.emplace_back(300 + std::cos(a) * r, 52 + std::sin(a) * r);
    }
    c.draw_polygon(star, Color::hex("#ef5b4c"), true);

    const Image shot = finish();
    const std::string png = output_path("ui_canvas_panel.png");
    // Written before the pixel checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(write_png_file(shot, png));

    // Background, panel body and border.
    EXPECT_TRUE(test::pixel_near(shot, 4, 4, kBackground));
    EXPECT_TRUE(test::pixel_near(shot, 230, 40, rgba("#2a1d12")));
    // The panel spans x 20 to 340 and y 16 to 200. With a border of 2, columns 20 and 339 and row
    // 16 are border, while column 23 is already the body.
    EXPECT_TRUE(test::pixel_near(shot, 20, 100, rgba("#c8962e"), 6));
    EXPECT_TRUE(test::pixel_near(shot, 339, 100, rgba("#c8962e"), 6));
    EXPECT_TRUE(test::pixel_near(shot, 180, 16, rgba("#c8962e"), 6));
    EXPECT_TRUE(test::pixel_near(shot, 23, 100, rgba("#2a1d12")));
    // The rounded corner leaves its tip out, and the shadow darkens the ground below the panel.
    EXPECT_GT(distance(pixel_at(shot, 20, 16), rgba("#c8962e")), 100);
    // Row 204 lies just below the panel's end at 200, within the shadow; row 230 is far enough
    // down to show the plain background again.
    EXPECT_LT(pixel_at(shot, 180, 204).r, kBackground.r - 4);
    EXPECT_TRUE(test::pixel_near(shot, 180, 230, kBackground));

    // Gold button: body, its thicker bottom border, the lighter top, and the dark caption.
    EXPECT_TRUE(test::pixel_near(shot, 46, 118, rgba("#c8962e")));
    EXPECT_TRUE(test::pixel_near(shot, 120, 127, rgba("#7a5410"), 8));
    // Same button, but the first pixel is under the highlight and the second below it, so just the
    // highlight can make it greener.
    EXPECT_GT(pixel_at(shot, 60, 90).g, pixel_at(shot, 46, 118).g + 10);
    const IRect caption{static_cast<int>(button.center().x - text_w / 2), 96, static_cast<int>(text_w) + 1, 20};
    EXPECT_GT(count_near(shot, caption, rgba("#3a2616"), 40), 30);

    // Outlined label: fill colour inside, black outline around it, in the label's box only.
    const IRect label{36, 30, static_cast<int>(font()->width("Ольгрима", 30)) + 8, 40};
    EXPECT_GT(count_near(shot, label, rgba("#ffe6a8"), 30), 150);
    EXPECT_GT(count_near(shot, label, {0, 0, 0, 255}, 20), 150);
    // Looks to the right of the label's measured width; a letter there would mean that width() and
    // draw_text() disagree.
    EXPECT_EQ(count_near(shot, {label.x + label.w + 4, 30, 40, 40}, rgba("#ffe6a8"), 30), 0);

    // Progress fill and track.
    EXPECT_TRUE(test::pixel_near(shot, 60, 158, rgba("#7fc46a")));
    EXPECT_TRUE(test::pixel_near(shot, 300, 158, rgba("#120c08")));

    // Wedge shades the right half only; the star is filled at its centre but not in its notches.
    EXPECT_LT(pixel_at(shot, 290, 106).r, pixel_at(shot, 270, 106).r - 20);
    EXPECT_TRUE(test::pixel_near(shot, 300, 52, rgba("#ef5b4c"), 6));
    // This direction points at the first inner corner, which is 7 from the centre. At 12 the point
    // is past that corner but still closer than the tips at 18, so the panel must show through.
    const glm::vec2 notch = glm::vec2(300, 52) + 12.0f * glm::vec2(std::cos(-pi / 2 + pi / 5), std::sin(-pi / 2 + pi / 5));
    EXPECT_TRUE(test::pixel_near(shot, static_cast<int>(notch.x), static_cast<int>(notch.y), rgba("#2a1d12"), 12));
}

// At scale 2 the red rectangle covers window x 20 to 60 and y 20 to 40, which makes (59, 39) its
// last pixel. The clip starts at the translated 100 and is 25 wide, so green ends at 125 * 2 =
// 250: pixel 249 is filled and 250 is not.
TEST_F(CanvasRendererTest, LogicalPixelsAreScaledAndClippedInWindowPixels) {
    begin(2.0f);
    canvas_->draw_rect(Rect2(10, 10, 20, 10), Color(1, 0, 0, 1));
    canvas_->push_translate({100, 0});
    canvas_->push_clip(Rect2(0, 0, 25, 100));
    canvas_->draw_rect(Rect2(0, 40, 50, 20), Color(0, 1, 0, 1));
    canvas_->pop_clip();
    canvas_->pop_transform();
    const Image shot = finish();
    EXPECT_TRUE(test::pixel_near(shot, 20, 20, {255, 0, 0, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 59, 39, {255, 0, 0, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 60, 30, kBackground));
    EXPECT_TRUE(test::pixel_near(shot, 249, 100, {0, 255, 0, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 250, 100, kBackground));
}

TEST_F(CanvasRendererTest, PlainShapesShareOneDrawCall) {
    begin();
    StyleBoxFlat box;
    box.bg_color = Color::hex("#335577");
    box.set_radius_all(6);
    box.shadow_size = 3;
    for (int i = 0; i < 50; ++i) {
        canvas_->draw_rect(Rect2(static_cast<float>(i * 6), 5, 5, 5), Color(1, 1, 1, 1));
        canvas_->draw_style_box(box, Rect2(static_cast<float>(i * 6), 20, 5, 30));
        canvas_->draw_circle({static_cast<float>(i * 6 + 3), 70}, 3, Color(1, 0, 0, 1));
    }
    finish();
    // 150 shapes of three kinds, with shadows and rounded corners among them, and no change of
    // state that would split the draw.
    EXPECT_EQ(canvas_->last_draw_calls(), 1);
}

// Shapes, text and small pictures come from one texture and go out in one draw; later draws
// still cover earlier ones. A picture with a texture of its own (mipmapped here) breaks the draw
// on both sides and looks the same.
TEST_F(CanvasRendererTest, ShapesTextAndSmallPicturesShareADrawAndKeepTheirOrder) {
    auto shared = CanvasTexture::from_image(make_image(4, 4, {0, 0, 255, 255}), "shared");
    // Mipmaps force a texture of its own, which makes this the reference for how the picture
    // should look.
    auto own = CanvasTexture::from_image(make_image(4, 4, {0, 0, 255, 255}), "own", {.mipmaps = true});
    Image shots[2];
    int draws[2] = {};
    for (int k = 0; k < 2; ++k) {
        begin();
        canvas_->draw_rect({10, 10, 60, 60}, Color(1, 0, 0));
        canvas_->draw_texture(k == 0 ? *shared : *own, {40, 40, 60, 60});
        canvas_->draw_text(*font(), {45, 60}, "Сумка", 14.0f, Color::white());
        canvas_->draw_rect({70, 70, 60, 60}, Color(0, 1, 0));
        canvas_->draw_circle({150, 150}, 12, Color(1, 1, 0));
        shots[k] = finish();
        draws[k] = canvas_->last_draw_calls();
    }
    EXPECT_EQ(draws[0], 1);
    // The rectangle before the picture, the picture, and then everything after it.
    EXPECT_EQ(draws[1], 3);
    for (const Image& shot : shots) {
        EXPECT_TRUE(test::pixel_near(shot, 20, 20, {255, 0, 0, 255}));
        // Red ends at 70 and the picture starts at 40, so this pixel is in both and shows which
        // was drawn later. The check at (80, 80) does the same for the picture and the green.
        EXPECT_TRUE(test::pixel_near(shot, 42, 68, {0, 0, 255, 255})) << "the picture over the red";
        EXPECT_TRUE(test::pixel_near(shot, 80, 80, {0, 255, 0, 255})) << "the green over the picture";
        EXPECT_TRUE(test::pixel_near(shot, 150, 150, {255, 255, 0, 255}));
        EXPECT_GT(count_near(shot, {45, 45, 50, 20}, {255, 255, 255, 255}, 60), 20) << "the text over the picture";
    }
    EXPECT_EQ(shots[0].rgba, shots[1].rgba);
}

// On the shared texture a picture samples as its own clamped texture would: edges, fractional
// placement and straight alpha included.
TEST_F(CanvasRendererTest, ASharedPictureSamplesAsItsOwnTextureWould) {
    Image picture = make_image(8, 6);
    // Neighbouring texels differ in all four channels, so a slip in sampling shows. The largest
    // values stay within a byte: 7 * 32 = 224 for red and 60 + 140 + 50 = 250 for alpha.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            set_pixel(picture, x, y, {uint8_t(x * 32), uint8_t(y * 40), uint8_t(255 - x * 20), uint8_t(60 + x * 20 + y * 10)});
    auto shared = CanvasTexture::from_image(picture, "shared");
    auto own = CanvasTexture::from_image(picture, "own", {.mipmaps = true});  // magnified: its first level only
    Image shots[2];
    for (int k = 0; k < 2; ++k) {
        begin();
        canvas_->draw_texture(k == 0 ? *shared : *own, {13.3f, 7.7f, 93.1f, 61.9f}, Color(1, 0.8f, 1, 0.9f));
        // A source rectangle taken from inside the picture, so its edges have other texels beside
        // them and not the picture's border.
        canvas_->draw_texture(k == 0 ? *shared : *own, {120, 20, 40, 40}, Color::white(), Rect2(2, 1, 3, 4));
        shots[k] = finish();
    }
    int worst = 0;
    for (size_t i = 0; i < shots[0].rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(shots[0].rgba[i]) - int(shots[1].rgba[i])));
    // One step per channel is allowed, since the two textures are addressed with different
    // coordinates and may round differently.
    EXPECT_LE(worst, 1);
}

// Clipped geometry goes out in the same draw as its neighbours: what lies across the clip's edge
// is cut exactly at it, and what lies outside (touching it included) is left out.
TEST_F(CanvasRendererTest, ClipEdgesCutWhatCrossesThemAndTheRestJoinsTheDraw) {
    begin();
    canvas_->draw_rect({0, 0, 10, 10}, Color::white());
    // The clip runs from 50 to 150. Of the four rectangles one lies inside, one crosses at 150,
    // one is wholly outside, and the last starts exactly at 150 and shares no pixel with it.
    canvas_->push_clip({50, 50, 100, 100});
    canvas_->draw_rect({60, 60, 20, 20}, Color(1, 0, 0));
    canvas_->draw_rect({140, 60, 30, 20}, Color(0, 1, 0));
    canvas_->draw_rect({200, 60, 20, 20}, Color(0, 0, 1));
    canvas_->draw_rect({150, 100, 20, 20}, Color(1, 1, 0));
    canvas_->pop_clip();
    canvas_->draw_rect({0, 200, 10, 10}, Color::white());
    canvas_->push_clip({200, 150, 50, 50});
    // Centred on the clip's top left corner, so a quarter of it is left with two straight cuts.
    canvas_->draw_circle({200, 150}, 30, Color(0, 1, 1));
    // The test lets go of the picture at the end of this statement, before finish() ends the
    // frame, and its pixels still have to appear. It reaches from (240, 190) to (260, 210), and
    // the clip ends it at (250, 200).
    canvas_->draw_texture(*CanvasTexture::from_image(make_image(2, 2, {255, 0, 255, 255}), "pink"), {240, 190, 20, 20});
    canvas_->pop_clip();
    const Image shot = finish();
    EXPECT_EQ(canvas_->last_draw_calls(), 1);
    EXPECT_TRUE(test::pixel_near(shot, 70, 70, {255, 0, 0, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 149, 70, {0, 255, 0, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 150, 70, kBackground)) << "cut at the clip's edge";
    EXPECT_TRUE(test::pixel_near(shot, 210, 70, kBackground));
    EXPECT_TRUE(test::pixel_near(shot, 160, 110, kBackground));
    EXPECT_TRUE(test::pixel_near(shot, 5, 205, {255, 255, 255, 255}));
    // The circle's quarter inside the clip, cut straight at its left and top edges.
    EXPECT_TRUE(test::pixel_near(shot, 200, 150, {0, 255, 255, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 199, 160, kBackground));
    EXPECT_TRUE(test::pixel_near(shot, 210, 149, kBackground));
    EXPECT_TRUE(test::pixel_near(shot, 249, 199, {255, 0, 255, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 250, 199, kBackground));
    EXPECT_TRUE(test::pixel_near(shot, 249, 200, kBackground));
}

// A kept list scrolled under its clip by whole pixels: what the clip left out before comes into
// view, and what it showed whole is cut at the edge now.
TEST_F(CanvasRendererTest, AListScrolledUnderItsClipShowsWhatTheClipLeftOut) {
    // In the list red covers y 0 to 30 and green 120 to 150. Unscrolled, the translation by 20
    // puts green at 140, below the clip's end at 120.
    const auto rows = [](Canvas& c) {
        c.draw_rect({0, 0, 100, 30}, Color(1, 0, 0));
        c.draw_rect({0, 120, 100, 30}, Color(0, 1, 0));
    };
    CanvasList list;
    CanvasRecorder().record(list, 1.0f, rows);
    const auto frame = [&](const float scrolled) {
        begin();
        canvas_->push_clip({20, 20, 100, 100});
        canvas_->push_translate({20, 20 - scrolled});
        canvas_->draw_list(list);
        canvas_->pop_transform();
        canvas_->pop_clip();
        return finish();
    };
    const Image top = frame(0);
    EXPECT_TRUE(test::pixel_near(top, 50, 30, {255, 0, 0, 255}));
    // The translation is now -20: red lies above the clip, and green covers 100 to 130 and is cut
    // at 120. Triangles kept from the first frame and trimmed to the clip would lack the green
    // row.
    const Image scrolled = frame(40);
    EXPECT_TRUE(test::pixel_near(scrolled, 50, 19, kBackground));
    EXPECT_TRUE(test::pixel_near(scrolled, 50, 105, {0, 255, 0, 255})) << "the row the clip left out";
    EXPECT_TRUE(test::pixel_near(scrolled, 50, 120, kBackground)) << "cut at the clip's edge";
    const Image back = frame(0);
    // Going back must restore the first image byte for byte, so the trimming done for the scrolled
    // frame may not stick.
    EXPECT_EQ(back.rgba, top.rgba);
}

// A list drawn unchanged frame after frame is baked: it becomes one quad on the shared page and
// looks as it did (to a unit of rounding), shaded parts, text, a clip cutting it and a scroll by
// whole pixels included, and what else is on the page stays; a shader that reads where it draws
// keeps its triangles.
TEST_F(CanvasRendererTest, ABakedListLooksAsItsTrianglesDid) {
    auto picture = CanvasTexture::from_image(make_image(8, 8, {40, 160, 220, 200}), "picture");
    const auto dim = std::make_shared<CanvasEffectShader>(
        "dim", "uniform float amount;\nvec4 fragment(vec4 colour, vec2 uv) { return texture_straight(uv) * colour * amount; }");
    // The colour depends on where the pixel lands in the target, so a result stored on a page
    // would be wrong as soon as it is drawn elsewhere.
    const auto where = std::make_shared<CanvasEffectShader>(
        "where", "vec4 fragment(vec4 colour, vec2 uv) { return vec4(pixel_position().x / TARGET_SIZE.x, 0.0, 0.0, 1.0); }");
    struct Case {
        const char* what;
        std::shared_ptr<CanvasEffectShader> shader;
        bool baked;
    };
    const Case cases[] = {{"plain and shaded", dim, true}, {"a shader reading its place", where, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto fx = std::make_shared<CanvasEffect>(k.shader);
        // Read by the first shader alone; the second has no such uniform.
        fx->set("amount", 0.7f);
        StyleBoxFlat box;
        box.bg_color = Color::hex("#335577");
        box.set_radius_all(8);
        box.shadow_size = 4;
        box.set_border_all(1);
        box.border_color = Color::hex("#c8962e");
        const auto draw = [&](Canvas& c) {
            c.draw_style_box(box, {4, 4, 90, 60});
            c.draw_circle({70, 40}, 12, Color(1, 0.5f, 0, 0.8f));
            c.push_effect(fx);
            c.draw_texture(*picture, {10, 10, 30, 30});
            c.pop_effect();
            c.draw_text(*font(), {12, 56}, "Щит", 13.0f, Color::white(), {1.5f, Color::black()});
        };
        CanvasList list;
        CanvasRecorder().record(list, 1.0f, draw);
        const auto frame = [&](const glm::vec2 at) {
            // Draws the whole scene at the given offset. The picture and text beside the list
            // share its page and would show damage if baking wrote over them. Returned with the
            // image is the triangle count, at three indices each.
            begin();
            // A picture on the shared page beside it, placed there before anything was baked.
            canvas_->draw_texture(*picture, {200, 70, 20, 20});
            canvas_->draw_text(*font(), {230, 90}, "Летопись", 15.0f, Color::white());
            canvas_->push_clip({0, 0, 300, 60});
            canvas_->push_translate(at);
            canvas_->draw_list(list);
            canvas_->pop_transform();
            canvas_->pop_clip();
            Image shot = finish();
            return std::pair(shot, canvas_->batch().indices().size() / 3);
        };
        // The reference, made from triangles before the list has been repeated. Its count is the
        // one that baking has to bring down.
        const auto [first, first_triangles] = frame({20.25f, 10});
        Image kept;
        size_t kept_triangles = 0;
        // Every frame, the one it is baked in and those after it, looks like the first.
        for (int i = 0; i < 5; ++i) {
            std::tie(kept, kept_triangles) = frame({20.25f, 10});
            int worst = 0;
            for (size_t b = 0; b < first.rgba.size(); ++b) worst = std::max(worst, std::abs(int(first.rgba[b]) - int(kept.rgba[b])));
            EXPECT_LE(worst, 1) << "frame " << i + 1;
        }
        // The horizontal fraction .25 stays and y moves from 10 to 7, a whole number of pixels, so
        // the baked quad can be moved without being sampled between texels.
        const auto [scrolled, scrolled_triangles] = frame({20.25f, 7});
        EXPECT_EQ(kept_triangles < first_triangles, k.baked);
        // Baked, the shaded part is already on the page and the frame is one draw. Otherwise the
        // effect splits it into the part before, the shaded picture and the part after.
        EXPECT_EQ(canvas_->last_draw_calls(), k.baked ? 1 : 3);
        EXPECT_TRUE(test::pixel_near(kept, 210, 80, pixel_at(first, 210, 80), 1));
        // Scrolled up by three pixels: the row that was at y 30 is at 27 (to a unit of rounding, as
        // triangles moved by whole pixels are), still cut at y 60.
        const auto row = [](const Image& shot, int y) {
            // A row is width * 4 bytes, and rows are stored one after another.
            return std::vector<uint8_t>(shot.rgba.begin() + long(y * shot.width * 4), shot.rgba.begin() + long((y + 1) * shot.width * 4));
        };
        const std::vector<uint8_t> moved = row(scrolled, 27), was = row(first, 30);
        int off = 0;
        for (size_t i = 0; i < moved.size(); ++i) off = std::max(off, std::abs(int(moved[i]) - int(was[i])));
        EXPECT_LE(off, 1);
        // The box reaches down to y 7 + 64 = 71 here, so background at y 60 proves that the clip
        // still cuts the baked quad.
        EXPECT_TRUE(test::pixel_near(scrolled, 60, 60, kBackground));
        // The scroll neither threw the baked form away nor caused one to be made.
        EXPECT_EQ(scrolled_triangles, kept_triangles);
    }
}

// 100 * 1.5 is 150; a colour clamped to 1 on its way to the shader would leave the second square
// at 100 like the first.
TEST_F(CanvasRendererTest, TintAboveOneBrightensTextures) {
    auto grey = CanvasTexture::from_image(make_image(4, 4, {100, 100, 100, 255}), "grey");
    begin();
    canvas_->draw_texture(*grey, Rect2(0, 0, 40, 40));
    canvas_->draw_texture(*grey, Rect2(50, 0, 40, 40), Color(1.5f, 1.5f, 1.5f, 1.0f));
    canvas_->draw_texture(*grey, Rect2(100, 0, 40, 40), Color(0.5f, 0.5f, 0.5f, 1.0f));
    const Image shot = finish();
    EXPECT_TRUE(test::pixel_near(shot, 20, 20, {100, 100, 100, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 70, 20, {150, 150, 150, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 120, 20, {50, 50, 50, 255}));
}

// u runs from 0 to 2 over 80 pixels, so the picture of two texels appears twice at 20 pixels a
// texel. The samples at 10, 30, 50 and 70 are texel centres, and the nearest filter keeps them
// unblended.
TEST_F(CanvasRendererTest, TexturedPolygonRepeatsMirrored) {
    Image strip = make_image(2, 1);
    set_pixel(strip, 0, 0, {255, 0, 0, 255});
    set_pixel(strip, 1, 0, {0, 0, 255, 255});
    auto tex = CanvasTexture::from_image(strip, "strip", {.filter = TextureFilter::nearest});
    tex->set_wrap(TextureWrap::mirrored_repeat, TextureWrap::clamp);
    begin();
    const std::vector<glm::vec2> quad{{0, 0}, {80, 0}, {80, 20}, {0, 20}};
    const std::vector<glm::vec2> uvs{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    canvas_->draw_textured_polygon(*tex, quad, uvs);
    const Image shot = finish();
    // Texels across: red, blue, then mirrored: blue, red.
    EXPECT_TRUE(test::pixel_near(shot, 10, 10, {255, 0, 0, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 30, 10, {0, 0, 255, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 50, 10, {0, 0, 255, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 70, 10, {255, 0, 0, 255}));
}

TEST_F(CanvasRendererTest, EffectShadesWithItsParameters) {
    // The colour comes from the parameter and just the alpha from the vertex, so a green square
    // proves that the parameter arrived. The same red rectangle drawn after the pop must stay red.
    static const auto solid = std::make_shared<CanvasEffectShader>(
        "solid", "uniform vec4 tint;\nvec4 fragment(vec4 colour, vec2 uv) { return vec4(tint.rgb, colour.a); }");
    auto fx = std::make_shared<CanvasEffect>(solid);
    fx->set("tint", glm::vec4(0, 1, 0, 1));
    begin();
    canvas_->push_effect(fx);
    canvas_->draw_rect(Rect2(0, 0, 30, 30), Color(1, 0, 0, 1));
    canvas_->pop_effect();
    canvas_->draw_rect(Rect2(40, 0, 30, 30), Color(1, 0, 0, 1));
    const Image shot = finish();
    EXPECT_TRUE(test::pixel_near(shot, 15, 15, {0, 255, 0, 255}));
    EXPECT_TRUE(test::pixel_near(shot, 55, 15, {255, 0, 0, 255}));
}

TEST_F(CanvasRendererTest, TextSpreadOverManyAtlasPagesDrawsLikeOnOnePage) {
    const std::string text = "Съешь же ещё этих мягких французских булок";
    // Builds a renderer for the given atlas, since a renderer is tied to its atlas at
    // construction, and therefore does the steps of begin() and finish() itself.
    const auto draw_with = [&](GlyphAtlas& atlas) {
        CanvasRenderer renderer(&atlas);
        RenderTarget::bind_default(window().drawable_size());
        clear_colour(glm::vec4(kBackground) / 255.0f);
        renderer.begin_frame(window().drawable_size(), 1.0f);
        // The slices are counted in bytes, and a Cyrillic letter takes two. The last one starts at
        // 60, within the string's 78 bytes, so substr does not throw. The size changes from line
        // to line, so letters cannot be reused between lines and more atlas space is filled.
        for (int line = 0; line < 4; ++line)
            renderer.draw_text(*font(), {4, 40.0f + 50.0f * static_cast<float>(line)}, text.substr(line * 20, 20), 28 + line,
                               Color::white(), {.size = 2});
        renderer.end_frame();
        return window().read_frame();
    };
    GlyphAtlas roomy(1024), tight(64);
    const Image one_page = draw_with(roomy);
    const Image many_pages = draw_with(tight);
    EXPECT_EQ(roomy.page_count(), 1);
    EXPECT_GT(tight.page_count(), 4);
    long diff = 0;
    for (size_t i = 0; i < one_page.rgba.size(); ++i) diff += std::abs(one_page.rgba[i] - many_pages.rgba[i]);
    EXPECT_EQ(diff, 0);
    // Two blank images would also be equal, so this makes sure that text was drawn at all.
    EXPECT_GT(count_near(one_page, {0, 0, 360, 240}, {255, 255, 255, 255}, 10), 500);
}

TEST_F(CanvasRendererTest, RedrawingTheSameTextRasterisesNothingNew) {
    begin(2.0f);
    // The first frame may rasterise and shape as it needs to. The counters are read after it, and
    // the five frames that follow must leave them as they were.
    canvas_->draw_text(*font(), {10, 30}, "Кадр без изменений", 16, Color::white(), {.size = 2});
    finish();
    const Font::Stats before = Font::stats();
    for (int frame = 0; frame < 5; ++frame) {
        begin(2.0f);
        canvas_->draw_text(*font(), {10, 30}, "Кадр без изменений", 16, Color::white(), {.size = 2});
        finish();
    }
    const Font::Stats after = Font::stats();
    EXPECT_EQ(after.rasterised, before.rasterised);
    EXPECT_EQ(after.shaped, before.shaped);
    EXPECT_EQ(after.quad_builds, before.quad_builds);
}

// What a frame put into the batch, to compare drawing a list with drawing directly.
struct BatchShot {
    // Copies, because the renderer's batch is filled anew by the next frame while two frames have
    // to be compared.
    std::vector<CanvasVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<CanvasCommand> commands;
    std::vector<CanvasMaterial> materials;
};

BatchShot shot_of(const CanvasBatch& batch) {
    return {batch.vertices(), batch.indices(), batch.commands(), batch.materials()};
}

void expect_same_batch(const BatchShot& a, const BatchShot& b) {
    // Compared first, so that the loop cannot run past the end of the shorter list.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_EQ(a.vertices[i].position, b.vertices[i].position) << i;
        EXPECT_EQ(a.vertices[i].uv, b.vertices[i].uv) << i;
        EXPECT_EQ(a.vertices[i].colour, b.vertices[i].colour) << i;
    }
    // Indices and command ranges must match exactly, which holds just when the list's triangles
    // were shifted to the place in the batch where direct drawing would have put them.
    EXPECT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.commands.size(), b.commands.size());
    for (size_t i = 0; i < a.commands.size(); ++i) {
        EXPECT_EQ(a.commands[i].state, b.commands[i].state) << i;
        EXPECT_EQ(a.commands[i].first_index, b.commands[i].first_index) << i;
        EXPECT_EQ(a.commands[i].index_count, b.commands[i].index_count) << i;
    }
    EXPECT_EQ(a.materials, b.materials);
}

TEST_F(CanvasRendererTest, ADrawnListMakesTheSameTrianglesAsDrawingDirectlyAndReusesThem) {
    auto grey = CanvasTexture::from_image(make_image(4, 4, {100, 100, 100, 255}), "grey");
    StyleBoxFlat box;
    box.bg_color = Color::hex("#335577");
    box.set_radius_all(6);
    box.shadow_size = 3;
    box.set_border_all(1);
    const auto shader = std::make_shared<CanvasEffectShader>(
        "amount", "uniform float amount;\nvec4 fragment(vec4 colour, vec2 uv) { return colour * amount; }");
    // Shared by the direct drawing and the recording, so changing its parameter reaches both.
    const auto fx = std::make_shared<CanvasEffect>(shader);
    fx->set("amount", 0.5f);
    const auto draw = [&](Canvas& c) {
        c.draw_style_box(box, {4, 4, 60, 30});
        c.draw_texture(*grey, {10, 10, 20, 20}, Color(1.5f, 1.2f, 1.0f, 1.0f));
        c.push_clip({0, 0, 40, 40});
        c.draw_line({0, 0}, {30, 12}, Color::white(), 1.5f);
        c.pop_clip();
        c.push_effect(fx);
        c.draw_texture(*grey, {40, 10, 20, 20});
        c.pop_effect();
        c.draw_text(*font(), {6, 50}, "Войти", 14.0f, Color::hex("#f2e6c8"), {2.0f, Color::black()});
    };
    // One list serves all cases and is recorded again just when the scale changes, so kept
    // triangles from the previous case are there to be wrongly reused if the renderer overlooks a
    // difference.
    CanvasList list;
    CanvasRecorder recorder;
    struct Outer {
        const char* name;
        glm::vec2 offset;
        float zoom;
        std::optional<Rect2> clip;
        Color modulate;
        float scale;
    };
    const Outer cases[] = {
        {"plain", {0, 0}, 1.0f, std::nullopt, Color::white(), 1.0f},
        {"moved by a fraction", {20.3f, 7.6f}, 1.0f, std::nullopt, Color::white(), 1.0f},
        {"zoomed", {5, 5}, 1.5f, std::nullopt, Color::white(), 1.0f},
        {"clipped", {5, 5}, 1.0f, Rect2(10, 10, 30, 30), Color::white(), 1.0f},
        {"faded", {5, 5}, 1.0f, std::nullopt, Color(1, 1, 1, 0.4f), 1.0f},
        {"at interface scale 2", {5, 5}, 1.0f, Rect2(0, 0, 120, 100), Color::white(), 2.0f},
    };
    for (const Outer& o : cases) {
        SCOPED_TRACE(o.name);
        const auto frame = [&](const std::function<void()>& body) {
            begin(o.scale);
            // The small rectangles before and after the list keep it from starting at index 0 and
            // from ending the batch, which tests how its triangles join their neighbours.
            canvas_->draw_rect({0, 0, 3, 3}, Color::white());
            if (o.clip) canvas_->push_clip(*o.clip);
            canvas_->push_translate(o.offset);
            canvas_->push_scale({o.zoom, o.zoom});
            canvas_->push_modulate(o.modulate);
            body();
            // Undoes the pushes in reverse; the translation and the zoom are both transforms and
            // need a pop each.
            canvas_->pop_modulate();
            canvas_->pop_transform();
            canvas_->pop_transform();
            if (o.clip) canvas_->pop_clip();
            canvas_->draw_rect({0, 0, 3, 3}, Color::white());
            const BatchShot shot = shot_of(canvas_->batch());
            finish();
            return shot;
        };
        const BatchShot direct = frame([&] { draw(*canvas_); });
        // Nothing but the scale makes the recording outdated; offset, zoom, clip and fade do not.
        if (!list.valid_at(o.scale)) recorder.record(list, o.scale, draw);
        const uint64_t made = canvas_->lists_made(), reused = canvas_->lists_reused();
        const BatchShot first = frame([&] { canvas_->draw_list(list); });
        const BatchShot again = frame([&] { canvas_->draw_list(list); });
        expect_same_batch(direct, first);
        expect_same_batch(direct, again);
        // The first list frame had to make the triangles because the surroundings differ from the
        // last case; the second found everything unchanged and took the kept ones.
        EXPECT_EQ(canvas_->lists_made(), made + 1);
        EXPECT_EQ(canvas_->lists_reused(), reused + 1);

        // An effect's new parameter reaches the kept triangles: they are made again.
        fx->set("amount", 0.25f);
        // The list is not recorded again here. The changed parameter alone must cause new
        // triangles, as the kept ones carry the material with the old value.
        const BatchShot direct_after = frame([&] { draw(*canvas_); });
        const BatchShot list_after = frame([&] { canvas_->draw_list(list); });
        expect_same_batch(direct_after, list_after);
        EXPECT_EQ(canvas_->lists_made(), made + 2);
        // Restores the starting value, so the next case draws with the same parameter as this one
        // did.
        fx->set("amount", 0.5f);
    }
}

TEST_F(CanvasRendererTest, AListMovedByWholePixelsMovesItsTrianglesAndAnyOtherMoveMakesThemAgain) {
    // Square corners: too few triangles to be baked, so the kept triangles themselves are seen.
    StyleBoxFlat box;
    box.bg_color = Color::hex("#335577");
    box.set_radius_all(0);
    const auto plain = [&](Canvas& c) {
        c.draw_style_box(box, {0, 0, 40, 20});
        c.draw_text(*font(), {4, 15}, "Сумка", 13.0f, Color::white());
    };
    // The same drawing with a clip inside the list. Moving it, even by whole pixels, is expected
    // to make the triangles again, unlike the version without a clip.
    const auto clipping = [&](Canvas& c) {
        c.push_clip({0, 0, 20, 10});
        plain(c);
        c.pop_clip();
    };
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        glm::vec2 moved;
        bool reused;
    };
    const Case cases[] = {
        {"whole pixels", plain, {3, -7}, true},
        {"a fraction of a pixel", plain, {0.5f, 0}, false},
        {"whole pixels with a clip of its own", clipping, {3, 0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CanvasList list;
        CanvasRecorder().record(list, 1.0f, k.draw);
        const auto frame = [&](glm::vec2 at, const std::function<void()>& body) {
            begin();
            canvas_->push_translate(at);
            body();
            canvas_->pop_transform();
            const BatchShot shot = shot_of(canvas_->batch());
            finish();
            return shot;
        };
        // Fills the cache at a fractional place. A move by 3 keeps the fraction at .25, so the
        // letters fall on the same part of a pixel; a move by 0.5 turns it into .75 and the
        // triangles no longer fit.
        frame({20.25f, 30}, [&] { canvas_->draw_list(list); });
        const uint64_t reused = canvas_->lists_reused();
        const glm::vec2 at = glm::vec2(20.25f, 30) + k.moved;
        // Drawn right after the first frame, so the counter read above can grow through this draw
        // alone. The direct frame afterwards uses no list.
        const BatchShot moved = frame(at, [&] { canvas_->draw_list(list); });
        const BatchShot direct = frame(at, [&] { k.draw(*canvas_); });
        EXPECT_EQ(canvas_->lists_reused(), reused + (k.reused ? 1 : 0));
        ASSERT_EQ(moved.vertices.size(), direct.vertices.size());
        for (size_t i = 0; i < moved.vertices.size(); ++i) {
            // Shifting kept positions rounds differently from computing them anew, so they may
            // differ by a tiny fraction of a pixel. Colours, indices and states are not touched by
            // a move and must be equal.
            EXPECT_NEAR(moved.vertices[i].position.x, direct.vertices[i].position.x, 1e-3f) << i;
            EXPECT_NEAR(moved.vertices[i].position.y, direct.vertices[i].position.y, 1e-3f) << i;
            EXPECT_EQ(moved.vertices[i].colour, direct.vertices[i].colour) << i;
        }
        EXPECT_EQ(moved.indices, direct.indices);
        ASSERT_EQ(moved.commands.size(), direct.commands.size());
        for (size_t i = 0; i < moved.commands.size(); ++i) EXPECT_EQ(moved.commands[i].state, direct.commands[i].state);
    }
}

TEST_F(CanvasRendererTest, ACachedListIsMadeAgainAfterTheGlyphAtlasStartsOver) {
    const auto draw = [](Canvas& c) { c.draw_text(*font(), {4, 20}, "Заново", 15.0f, Color::white()); };
    CanvasList list;
    CanvasRecorder().record(list, 1.0f, draw);
    begin();
    canvas_->draw_list(list);
    finish();
    // Kept triangles hold texture coordinates of glyphs that are no longer at those places, so
    // reusing them would show wrong or empty letters.
    atlas_.clear();
    const uint64_t made = canvas_->lists_made();
    begin();
    // Direct drawing comes first and places the glyphs in the emptied atlas. The list then finds
    // them there, so the texture coordinates can be compared exactly.
    draw(*canvas_);
    const BatchShot direct = shot_of(canvas_->batch());
    finish();
    begin();
    canvas_->draw_list(list);
    const BatchShot again = shot_of(canvas_->batch());
    finish();
    EXPECT_EQ(canvas_->lists_made(), made + 1);
    expect_same_batch(direct, again);
}

}  // namespace
}  // namespace olg
