/*
 * Checks textures by what they put on screen: most of the drawing tests upload a few texels,
 * stretch them over the default target and compare single pixels of the frame read back. Others
 * check refused sizes and updates, and ownership after a move. The last two tests open one window
 * after another, because a texture belongs to the context it was made in and GL may hand out the
 * same name again in the next. They manage their windows themselves and so do not use the fixture.
 */
#include "engine/gfx/texture.h"

#include <memory>
#include <optional>

#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include "engine/gfx/batch_2d.h"
#include "engine/gfx/render_target.h"
#include "engine/io/image.h"
#include "engine/scene3d/image_texture.h"
#include "engine/ui/canvas_texture.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/image_check.h"

namespace olg {
namespace {

constexpr glm::u8vec4 white{255, 255, 255, 255};

class TextureTest : public test::GlTest {
protected:
    // Draws the texture over a 64 by 48 rectangle at the origin and returns the frame. A uv1 above
    // 1 samples past the edge, which is how the wrap modes become visible. The default target is
    // bound and cleared to black first, so nothing left from an earlier draw can pass a pixel
    // check.
    Image draw_full(const Texture& texture, glm::vec2 uv1 = {1, 1}) {
        Batch2D renderer;
        CanvasBatch batch;
        batch.set_texture(&texture);
        batch.add_rect({0, 0}, {64, 48}, white, {0, 0}, uv1);
        RenderTarget::bind_default(window().drawable_size());
        clear_colour({0, 0, 0, 1});
        renderer.draw(batch, window().drawable_size());
        return window().read_frame();
    }
};

TEST_F(TextureTest, WrapModesRepeatOrMirrorPastTheEdge) {
    const uint8_t two[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    struct Case {
        TextureWrap wrap;
        glm::u8vec4 bands[4];
    };
    const glm::u8vec4 r{255, 0, 0, 255}, g{0, 255, 0, 255};
    const Case cases[] = {{TextureWrap::repeat, {r, g, r, g}}, {TextureWrap::mirrored_repeat, {r, g, g, r}}};
    for (const Case& c : cases) {
        const Texture t = Texture::create(2, 1, TextureFormat::rgba8, two,
                                          {.filter = TextureFilter::nearest, .wrap_u = c.wrap, .wrap_v = c.wrap});
        // With u running to 2, the two texels are laid out twice over 64 pixels, so each band is
        // 16 wide and band * 16 + 8 is its middle: 8, 24, 40 and 56. Repeat gives red, green, red,
        // green; mirroring turns the second pair round.
        const Image frame = draw_full(t, {2, 1});
        for (int band = 0; band < 4; ++band) {
            EXPECT_TRUE(test::pixel_near(frame, band * 16 + 8, 20, c.bands[band])) << "band " << band;
        }
    }
}

TEST_F(TextureTest, SubImageUpdateRewritesOnlyItsRect) {
    Texture t = Texture::create(2, 2, TextureFormat::rgba8, nullptr, {.filter = TextureFilter::nearest});
    const uint8_t grey[16] = {50, 50, 50, 255, 50, 50, 50, 255, 50, 50, 50, 255, 50, 50, 50, 255};
    ASSERT_TRUE(t.update({0, 0, 2, 2}, grey));
    const uint8_t red[4] = {255, 0, 0, 255};
    // Texel (1, 1) covers x 32 to 63 and y 24 to 47 of the drawn rectangle, so (50, 40) must turn
    // red while (10, 10), in texel (0, 0), stays grey.
    ASSERT_TRUE(t.update({1, 1, 1, 1}, red));
    const Image frame = draw_full(t);
    EXPECT_TRUE(test::pixel_near(frame, 10, 10, {50, 50, 50, 255}));
    EXPECT_TRUE(test::pixel_near(frame, 50, 40, {255, 0, 0, 255}));
}

TEST_F(TextureTest, UpdatesOutsideTheTextureAreRefused) {
    Texture t = Texture::create(4, 4, TextureFormat::r8);
    const uint8_t bytes[64] = {};
    // Refused for its width alone: 3 + 2 is 5, one past the 4 texels, though the row fits. The
    // last update below covers the corner texel exactly and is accepted.
    EXPECT_FALSE(t.update({3, 3, 2, 1}, bytes));
    EXPECT_FALSE(t.update({-1, 0, 1, 1}, bytes));
    EXPECT_FALSE(t.update({0, 0, 0, 1}, bytes));
    EXPECT_FALSE(t.update({0, 0, 1, 1}, nullptr));
    EXPECT_TRUE(t.update({3, 3, 1, 1}, bytes));
}

TEST_F(TextureTest, BadSizesGiveAnInvalidTexture) {
    EXPECT_FALSE(Texture::create(0, 4, TextureFormat::rgba8).valid());
    EXPECT_FALSE(Texture::create(4, -1, TextureFormat::rgba8).valid());
    // The limit is asked of the running context, so the size is one too large on whatever driver
    // runs the test.
    EXPECT_FALSE(Texture::create(gl_caps().max_texture_size + 1, 1, TextureFormat::rgba8).valid());
    EXPECT_FALSE(Texture::from_image(Image()).valid());
}

TEST_F(TextureTest, SrgbPicturesAreSampledLinear) {
    const uint8_t mid[4] = {128, 128, 128, 255};
    // The flag changes the stored format, so the sampler decodes the bytes to linear light: 0.216
    // * 255 is about 55. The same bytes without the flag come out as 128.
    const Texture srgb = Texture::create(1, 1, TextureFormat::rgba8, mid, {.srgb = true});
    EXPECT_EQ(srgb.format(), TextureFormat::srgb8_alpha8);
    // sRGB 128 is 0.216 in linear light.
    EXPECT_TRUE(test::pixel_near(draw_full(srgb), 10, 10, {55, 55, 55, 255}));
    const Texture linear = Texture::create(1, 1, TextureFormat::rgba8, mid);
    EXPECT_TRUE(test::pixel_near(draw_full(linear), 10, 10, {128, 128, 128, 255}));
}

TEST_F(TextureTest, MipmapsAverageWhenMinified) {
    Image checker = make_image(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) set_pixel(checker, x, y, (x + y) % 2 ? glm::u8vec4(255, 255, 255, 255) : glm::u8vec4(0, 0, 0, 255));
    }
    const Texture t = Texture::from_image(checker, {.mipmaps = true});
    ASSERT_TRUE(t.has_mipmaps());
    Batch2D renderer;
    CanvasBatch batch;
    batch.set_texture(&t);
    // 64 texels squeezed into 4 pixels put 16 by 16 texels under each pixel, which is mip level 4.
    // Half of them are white, so the average is about 127.5; the tolerance of 6 leaves room for
    // rounding from level to level.
    batch.add_rect({0, 0}, {4, 4}, white);
    RenderTarget::bind_default(window().drawable_size());
    clear_colour({0, 0, 0, 1});
    renderer.draw(batch, window().drawable_size());
    EXPECT_TRUE(test::pixel_near(window().read_frame(), 1, 1, {128, 128, 128, 255}, 6));
}

TEST_F(TextureTest, MovedTextureKeepsItsName) {
    Texture a = Texture::create(2, 2, TextureFormat::rgba8);
    const uint32_t id = a.id();
    Texture b = std::move(a);
    EXPECT_EQ(b.id(), id);
    // Two owners of one name would delete it twice, so the source must give it up.
    EXPECT_FALSE(a.valid());  // NOLINT(bugprone-use-after-move): moved-from textures are empty
}

}  // namespace
}  // namespace olg

namespace olg {
namespace {

// Pictures kept across windows (program-wide caches) meet a new context with the old one's names.
TEST(TextureContexts, APictureOfAClosedWindowIsMadeAgainAndNeverDeletesTheNewWindowsNames) {
    const test::GlLeakExemption exempt;
    const uint8_t red[4] = {255, 0, 0, 255};
    std::optional<Texture> old;
    {
        auto first = test::open_test_window();
        if (!first) GTEST_SKIP() << "no GL context";
        // The optional outlives this block on purpose: the texture object survives while its
        // window and context are destroyed.
        old = Texture::create(1, 1, TextureFormat::rgba8, red);
        ASSERT_TRUE(old->current());
    }
    auto second = test::open_test_window();
    ASSERT_TRUE(second);
    EXPECT_FALSE(old->current()) << "made under the closed window";
    const uint8_t blue[4] = {0, 0, 255, 255};
    Texture fresh = Texture::create(1, 1, TextureFormat::rgba8, blue);
    ASSERT_TRUE(fresh.current());
    const uint32_t fresh_id = fresh.id();
    old.reset();  // its name may be the fresh one's: it must not be deleted here
    EXPECT_TRUE(glIsTexture(fresh_id));
}

TEST(TextureContexts, CachedPicturesUploadAgainInTheNextWindow) {
    const test::GlLeakExemption exempt;
    Image img;
    img.width = 2;
    img.height = 2;
    img.rgba.assign(16, 200);
    // Both pictures are made before any window exists, so creation can only keep the pixels; the
    // upload has to wait until a context is there and the texture is asked for.
    const auto picture3d = ImageTexture::create(img);
    const auto picture2d = CanvasTexture::from_image(img, "cached");
    {
        auto first = test::open_test_window();
        if (!first) GTEST_SKIP() << "no GL context";
        ASSERT_TRUE(picture3d->gpu().current());
        ASSERT_TRUE(picture2d->gl_texture() && picture2d->gl_texture()->current());
    }
    auto second = test::open_test_window();
    ASSERT_TRUE(second);
    // The same object is asked again under the second context. It has to notice that its texture
    // is no longer current and upload from the kept pixels; glIsTexture below then confirms the
    // names exist in this context.
    EXPECT_TRUE(picture3d->gpu().current());
    ASSERT_NE(picture2d->gl_texture(), nullptr);
    EXPECT_TRUE(picture2d->gl_texture()->current());
    EXPECT_TRUE(glIsTexture(picture3d->gpu().id()));
    EXPECT_TRUE(glIsTexture(picture2d->gl_texture()->id()));
}

}  // namespace
}  // namespace olg
