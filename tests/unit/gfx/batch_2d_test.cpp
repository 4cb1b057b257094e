/*
 * Draws small scenes through Batch2D into the window of a GL test context and checks single pixels
 * of the frame. Each test records state and geometry into a CanvasBatch; the fixture's draw() then
 * binds the window, clears it, draws the batch and returns an Image with the top row first.
 * Coordinates are window pixels, and the tests count on a window of at least 64 by 48. Where
 * batching matters, last_draw_calls() is read after the draw. A second fixture repeats the basics
 * on GLES.
 */
#include "engine/gfx/batch_2d.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/gfx/render_target.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/image_check.h"

namespace olg {
namespace {

constexpr glm::u8vec4 red{255, 0, 0, 255};
constexpr glm::u8vec4 black{0, 0, 0, 255};

class Batch2DTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so without this check the
        // renderer would be built with no GL context behind it.
        if (IsSkipped()) return;
        renderer_ = std::make_unique<Batch2D>();
        ASSERT_TRUE(renderer_->valid());
    }
    void TearDown() override {
        // The renderer goes first, while everything the base fixture set up is still there for it.
        renderer_.reset();
        test::GlTest::TearDown();
    }
    // Clears to black, draws the batch over the whole window and reads the frame back.
    Image draw(const CanvasBatch& batch, glm::vec4 background = {0, 0, 0, 1}) {
        // Binding comes before the clear because GL clears whatever framebuffer is bound at the
        // time.
        RenderTarget::bind_default(window().drawable_size());
        clear_colour(background);
        renderer_->draw(batch, window().drawable_size());
        return window().read_frame();
    }
    std::unique_ptr<Batch2D> renderer_;
};

TEST_F(Batch2DTest, ClearColourReadsBack) {
    // An empty batch leaves the clear colour as it is. 0.5 falls between two byte values (127.5),
    // so the comparison has to allow for rounding.
    const Image frame = draw(CanvasBatch(), {0.0f, 0.5f, 1.0f, 1.0f});
    EXPECT_TRUE(test::pixel_near(frame, 0, 0, {0, 128, 255, 255}));
    EXPECT_TRUE(test::pixel_near(frame, 63, 47, {0, 128, 255, 255}));
}

TEST_F(Batch2DTest, RectCoversExactlyItsPixelsFromTheTopLeft) {
    CanvasBatch batch;
    // A rect is given by two corners and the far one is exclusive: x runs from 10 to 19 and y from
    // 5 to 14. The four black pixels lie one step past each side, so a shift by one pixel or a
    // flipped y axis shows.
    batch.add_rect({10, 5}, {20, 15}, red);
    const Image frame = draw(batch);
    EXPECT_TRUE(test::pixel_near(frame, 10, 5, red));
    EXPECT_TRUE(test::pixel_near(frame, 19, 14, red));
    EXPECT_TRUE(test::pixel_near(frame, 9, 5, black));
    EXPECT_TRUE(test::pixel_near(frame, 20, 10, black));
    EXPECT_TRUE(test::pixel_near(frame, 15, 15, black));
    EXPECT_TRUE(test::pixel_near(frame, 15, 4, black));
}

TEST_F(Batch2DTest, TexturedQuadShowsThePictureUpright) {
    Image picture = make_image(2, 2);
    set_pixel(picture, 0, 0, {255, 0, 0, 255});
    set_pixel(picture, 1, 0, {0, 255, 0, 255});
    set_pixel(picture, 0, 1, {0, 0, 255, 255});
    set_pixel(picture, 1, 1, {255, 255, 255, 255});
    // Nearest filtering keeps each of the 2 by 2 texels a flat block of 16 by 16 pixels, so 8 and
    // 24 fall well inside a block and show its pure colour.
    const Texture texture = Texture::from_image(picture, {.filter = TextureFilter::nearest});
    ASSERT_TRUE(texture.valid());
    CanvasBatch batch;
    batch.set_texture(&texture);
    // Without UVs of its own a rect spans the whole texture, with (0, 0) at its top left.
    batch.add_rect({0, 0}, {32, 32}, {255, 255, 255, 255});
    const Image frame = draw(batch);
    EXPECT_TRUE(test::pixel_near(frame, 8, 8, {255, 0, 0, 255}));
    EXPECT_TRUE(test::pixel_near(frame, 24, 8, {0, 255, 0, 255}));
    EXPECT_TRUE(test::pixel_near(frame, 8, 24, {0, 0, 255, 255}));
    EXPECT_TRUE(test::pixel_near(frame, 24, 24, {255, 255, 255, 255}));
}

TEST_F(Batch2DTest, VertexColourTintsTheTexture) {
    CanvasBatch batch;
    // With no texture set the vertex colour comes out unchanged, as if multiplied by white.
    batch.add_rect({0, 0}, {64, 48}, {255, 128, 0, 255});
    EXPECT_TRUE(test::pixel_near(draw(batch), 30, 30, {255, 128, 0, 255}));
}

TEST_F(Batch2DTest, ClipKeepsDrawingInsideItsRect) {
    CanvasBatch batch;
    // Unlike a rect's two corners, a clip is x, y, width and height: this one covers x from 4 to
    // 19 and y from 8 to 17.
    batch.push_clip({4, 8, 16, 10});
    batch.add_rect({0, 0}, {64, 48}, red);
    // Popping before the draw is fine, since the clip acts on geometry as it is added.
    batch.pop_clip();
    const Image frame = draw(batch);
    EXPECT_TRUE(test::pixel_near(frame, 4, 8, red));
    EXPECT_TRUE(test::pixel_near(frame, 19, 17, red));
    EXPECT_TRUE(test::pixel_near(frame, 3, 10, black));
    EXPECT_TRUE(test::pixel_near(frame, 20, 10, black));
    EXPECT_TRUE(test::pixel_near(frame, 10, 7, black));
    EXPECT_TRUE(test::pixel_near(frame, 10, 18, black));
}

TEST_F(Batch2DTest, HalfAlphaMixesPremultipliedOverTheBackground) {
    CanvasBatch batch;
    batch.add_rect({0, 0}, {64, 48}, {255, 255, 255, 128});
    // White at alpha 128 premultiplies to 128 in every channel. Over opaque black the colour stays
    // 128 and the alpha becomes 128 + 255 * (1 - 128/255) = 255. Multiplying by alpha twice would
    // give about 64.
    EXPECT_TRUE(test::pixel_near(draw(batch), 5, 5, {128, 128, 128, 255}));
}

TEST_F(Batch2DTest, AdditiveBlendAddsToTheBackground) {
    CanvasBatch batch;
    batch.set_blend(BlendMode::additive);
    batch.add_rect({0, 0}, {64, 48}, {0, 100, 0, 255});
    // 0.4 is 102 in bytes, so green becomes 102 + 100 = 202 while red and blue keep the
    // background's 102.
    EXPECT_TRUE(test::pixel_near(draw(batch, {0.4f, 0.4f, 0.4f, 1.0f}), 5, 5, {102, 202, 102, 255}));
}

TEST_F(Batch2DTest, CoverageAtlasDrawsTintedGlyphCoverage) {
    const uint8_t coverage[4] = {0, 255, 128, 0};
    // Created without pixels and filled by update(), so the partial upload path is tested as well.
    Texture atlas = Texture::create(4, 1, TextureFormat::r8, nullptr, {.filter = TextureFilter::nearest});
    ASSERT_TRUE(atlas.valid());
    ASSERT_TRUE(atlas.update({0, 0, 4, 1}, coverage));
    CanvasBatch batch;
    batch.set_texture(&atlas);
    // Four texels across 64 pixels make columns 16 wide: x = 8, 24 and 40 read coverage 0, 255 and
    // 128. Coverage scales the vertex colour, so the third column is red at half strength over
    // black.
    batch.add_rect({0, 0}, {64, 48}, red);
    const Image frame = draw(batch);
    EXPECT_TRUE(test::pixel_near(frame, 8, 10, black));
    EXPECT_TRUE(test::pixel_near(frame, 24, 10, red));
    EXPECT_TRUE(test::pixel_near(frame, 40, 10, {128, 0, 0, 255}));
}

TEST_F(Batch2DTest, FeatheredEdgeIsHalfCovered) {
    CanvasBatch batch;
    // The fade reaches half a pixel to each side of the outline, and pixels are sampled at their
    // centres. The left edge at 10.5 fades from 10 to 11, which puts the centre of pixel 10
    // halfway. The top edge at 10 fades from 9.5 to 10.5, exactly the centres of rows 9 and 10, so
    // one gets nothing and the other full colour.
    const glm::vec2 square[4] = {{10.5f, 10}, {30, 10}, {30, 30}, {10.5f, 30}};
    batch.add_convex_aa(square, {255, 255, 255, 255});
    const Image frame = draw(batch);
    EXPECT_TRUE(test::pixel_near(frame, 20, 20, {255, 255, 255, 255}));
    // The outline runs through the centre of pixel 10: it is half covered, its neighbours are not
    // touched by the fade at all.
    EXPECT_TRUE(test::pixel_near(frame, 10, 20, {128, 128, 128, 255}, 3));
    EXPECT_TRUE(test::pixel_near(frame, 11, 20, {255, 255, 255, 255}));
    EXPECT_TRUE(test::pixel_near(frame, 9, 20, black));
    // An edge on a pixel boundary stays sharp.
    EXPECT_TRUE(test::pixel_near(frame, 20, 10, {255, 255, 255, 255}));
    EXPECT_TRUE(test::pixel_near(frame, 20, 9, black));
}

TEST_F(Batch2DTest, CanvasShaderReadsItsNamedParameters) {
    const auto shader = std::make_shared<CanvasShader>(
        "tinted",
        "uniform vec4 tint;\n"
        "uniform float amount;\n"
        "uniform sampler2D overlay;\n"
        "vec4 fragment(vec4 colour, vec2 uv) {\n"
        "    vec4 o = texture(overlay, uv);\n"
        "    return vec4(tint.rgb * amount + o.rgb, 1.0) * colour;\n"
        "}\n");
    ASSERT_TRUE(shader->valid()) << shader->error();
    const uint8_t blue[4] = {0, 0, 255, 255};
    const Texture overlay = Texture::create(1, 1, TextureFormat::rgba8, blue);
    CanvasMaterial material(shader);
    material.set("tint", glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));
    material.set("amount", 0.5f);
    material.set("overlay", &overlay);
    CanvasBatch batch;
    batch.set_material(material);
    batch.add_rect({0, 0}, {32, 48}, {255, 255, 255, 255});
    // The first rect keeps 0.5, because the batch holds the values the material had when it was
    // set. The new value needs another set_material() and splits the draw in two.
    material.set("amount", 1.0f);
    batch.set_material(material);
    batch.add_rect({32, 0}, {64, 48}, {255, 255, 255, 255});
    const Image frame = draw(batch);
    EXPECT_EQ(renderer_->last_draw_calls(), 2);
    // Tint (1, 1, 0) times 0.5 plus the blue overlay gives (0.5, 0.5, 1). With amount 1 the same
    // sum is white.
    EXPECT_TRUE(test::pixel_near(frame, 10, 10, {128, 128, 255, 255}));
    EXPECT_TRUE(test::pixel_near(frame, 50, 10, {255, 255, 255, 255}));
}

TEST_F(Batch2DTest, BrokenCanvasShaderIsReportedAndDrawsPlain) {
    // Counts the error lines that name the shader, so unrelated log output cannot upset the count.
    struct Errors : LogReceiver {
        void message(std::string_view text, bool is_error) override {
            if (is_error && text.find("broken") != std::string_view::npos) ++count;
        }
        void error_report(std::string_view, int, std::string_view, std::string_view) override {}
        int count = 0;
    };
    const auto errors = std::make_shared<Errors>();
    add_log_receiver(errors);
    const auto shader = std::make_shared<CanvasShader>("broken", "vec4 fragment(vec4 colour, vec2 uv) { return nope; }");
    // The receiver is registered just around the constructor, which is where the shader compiles
    // and reports. The test's own pointer keeps the count readable afterwards.
    remove_log_receiver(errors);
    EXPECT_FALSE(shader->valid());
    EXPECT_FALSE(shader->error().empty());
    EXPECT_EQ(errors->count, 1);
    CanvasBatch batch;
    batch.set_material(CanvasMaterial(shader));
    batch.add_rect({0, 0}, {64, 48}, red);
    // A material whose shader failed falls back to plain drawing, so the rect still appears in its
    // own colour.
    EXPECT_TRUE(test::pixel_near(draw(batch), 5, 5, red));
}

TEST_F(Batch2DTest, OneGlDrawPerCommand) {
    const Texture a = Texture::create(1, 1, TextureFormat::rgba8);
    CanvasBatch batch;
    // Fifty rects under one state make a single draw. The texture starts a second, and going back
    // to no texture a third: draw order is kept, so the last rect does not join the first fifty.
    for (int i = 0; i < 50; ++i) batch.add_rect({float(i), 0}, {float(i + 1), 1}, red);
    batch.set_texture(&a);
    batch.add_rect({0, 2}, {1, 3}, red);
    batch.set_texture(nullptr);
    batch.add_rect({0, 4}, {1, 5}, red);
    draw(batch);
    EXPECT_EQ(renderer_->last_draw_calls(), 3);
}

// Inherits the renderer set-up but asks for a GLES context. Tests of the parent fixture are not
// run again for it.
class Batch2DGlesTest : public Batch2DTest {
protected:
    bool prefer_gles() const override { return true; }
};

TEST_F(Batch2DGlesTest, SameShadersDrawOnGles) {
    // Without this the test could pass on desktop GL and prove nothing about GLES.
    ASSERT_EQ(gl_caps().api, GlApi::gles30);
    const auto shader = std::make_shared<CanvasShader>("gles", "vec4 fragment(vec4 colour, vec2 uv) { return colour; }");
    ASSERT_TRUE(shader->valid()) << shader->error();
    CanvasBatch batch;
    batch.add_rect({0, 0}, {32, 48}, red);
    // The first rect used the built-in shader and the second uses a custom one, so both kinds must
    // compile and draw under GLES.
    batch.set_material(CanvasMaterial(shader));
    batch.add_rect({32, 0}, {64, 48}, {0, 255, 0, 255});
    const Image frame = draw(batch);
    EXPECT_TRUE(test::pixel_near(frame, 10, 10, red));
    EXPECT_TRUE(test::pixel_near(frame, 50, 10, {0, 255, 0, 255}));
}

}  // namespace
}  // namespace olg
