/*
 * Checks RenderTarget by binding it, clearing it or drawing into it, and reading the pixels back.
 * Sample counts and float formats depend on the device, so several tests compare with gl_caps() or
 * with what GL reports instead of fixed numbers. The fixture shares one scene, a red bar at the
 * top, which tells whether rows come back the right way up.
 */
#include "engine/gfx/render_target.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/gfx/batch_2d.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/image_check.h"

namespace olg {
namespace {

class RenderTargetTest : public test::GlTest {
protected:
    void TearDown() override {
        // The switch is static and would outlast the test that turns it on, so it is reset after
        // each one.
        GlCaps::set_compatibility(false);
        test::GlTest::TearDown();
    }
    // A red bar over the top quarter, drawn with the 2D batcher.
    static void draw_top_bar(const RenderTarget& target) {
        Batch2D renderer;
        CanvasBatch batch;
        batch.add_rect({0, 0}, {float(target.width()), float(target.height()) / 4}, {255, 0, 0, 255});
        // The target must be bound before clearing, or the clear would hit whatever was bound
        // before.
        target.bind();
        clear_colour({0, 0, 0, 1});
        renderer.draw(batch, target.size());
    }
};

TEST_F(RenderTargetTest, ReadBackHasRowsTopFirstLikeTheScreen) {
    RenderTarget target = RenderTarget::create(32, 16);
    ASSERT_TRUE(target.valid());
    draw_top_bar(target);
    const Image image = target.read_rgba();
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 16);
    // The bar fills rows 0 to 3 of 16. Read upside down it would fill rows 12 to 15, so row 12
    // being black settles the direction.
    EXPECT_TRUE(test::pixel_near(image, 5, 1, {255, 0, 0, 255}));
    EXPECT_TRUE(test::pixel_near(image, 5, 12, {0, 0, 0, 255}));
}

TEST_F(RenderTargetTest, MultisampledTargetResolvesIntoItsTexture) {
    RenderTarget target = RenderTarget::create(32, 16, {.samples = 4});
    ASSERT_TRUE(target.valid());
    EXPECT_GT(target.samples(), 1);
    EXPECT_LE(target.samples(), gl_caps().max_samples);
    draw_top_bar(target);
    // The samples have to be merged into the texture before the picture can be read from it.
    target.resolve();
    const Image image = target.read_rgba();
    EXPECT_TRUE(test::pixel_near(image, 5, 1, {255, 0, 0, 255}));
    EXPECT_TRUE(test::pixel_near(image, 5, 12, {0, 0, 0, 255}));
}

// A device that lacks the count asked must not hand out a bigger one (llvmpipe has only 4×, and
// GL's own rule rounds 2× up to it).
TEST_F(RenderTargetTest, NoTargetHasMoreSamplesThanAskedAndSamplesTellsWhatWasMade) {
    for (const int asked : {1, 2, 3, 4}) {
        for (const bool hdr : {false, true}) {
            RenderTarget target = RenderTarget::create(16, 8, {.hdr = hdr, .samples = asked});
            ASSERT_TRUE(target.valid()) << asked;
            EXPECT_LE(target.samples(), asked) << asked;
            EXPECT_GE(target.samples(), 1) << asked;
            // GL_SAMPLES describes the bound framebuffer, so the target is bound before asking.
            target.bind();
            GLint made = 0;
            glGetIntegerv(GL_SAMPLES, &made);
            // GL reports 0 for a framebuffer without multisampling where samples() says 1, hence
            // the max.
            EXPECT_EQ(std::max(int(made), 1), target.samples()) << "asked " << asked << (hdr ? " hdr" : "");
        }
    }
}

TEST_F(RenderTargetTest, HdrTargetHoldsValuesAboveOne) {
    ASSERT_TRUE(gl_caps().float_targets);
    RenderTarget target = RenderTarget::create(8, 8, {.hdr = true});
    ASSERT_TRUE(target.valid());
    EXPECT_TRUE(target.is_hdr());
    target.bind();
    clear_colour({4.0f, 0.5f, 0.0f, 1.0f});
    float value[4] = {};
    // Read as floats straight from GL, because read_rgba() gives bytes: there 4.0 is clamped to
    // 255 and 0.5 becomes 128.
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_FLOAT, value);
    EXPECT_FLOAT_EQ(value[0], 4.0f);
    EXPECT_TRUE(test::pixel_near(target.read_rgba(), 1, 1, {255, 128, 0, 255}));
}

TEST_F(RenderTargetTest, CompatibilityPathMakesEightBitTargets) {
    GlCaps::set_compatibility(true);
    EXPECT_FALSE(gl_caps().hdr_targets());
    // Asking for HDR is not refused in this mode. The target is still made, with 8-bit colour, so
    // callers must check is_hdr().
    RenderTarget target = RenderTarget::create(8, 8, {.hdr = true, .samples = 2});
    ASSERT_TRUE(target.valid());
    EXPECT_FALSE(target.is_hdr());
    EXPECT_EQ(target.colour().format(), TextureFormat::rgba8);
}

TEST_F(RenderTargetTest, DepthOnlyTargetKeepsDepthInATexture) {
    RenderTarget shadow = RenderTarget::create(64, 64, {.colour = false});
    ASSERT_TRUE(shadow.valid());
    EXPECT_FALSE(shadow.colour().valid());
    EXPECT_TRUE(shadow.depth().valid());
    EXPECT_EQ(shadow.depth().format(), TextureFormat::depth24);
    // With no colour texture there is nothing to read, which gives an empty image although the
    // target itself is valid.
    EXPECT_TRUE(shadow.read_rgba().empty());
}

TEST_F(RenderTargetTest, BadSizesAreRefusedAndResizeRebuilds) {
    EXPECT_FALSE(RenderTarget::create(0, 8).valid());
    // One past the device's own limit, so the size is refused whatever that limit is.
    EXPECT_FALSE(RenderTarget::create(8, gl_caps().max_texture_size + 1).valid());
    RenderTarget target = RenderTarget::create(8, 8, {.samples = 2});
    const int samples = target.samples();
    ASSERT_TRUE(target.resize(20, 10));
    EXPECT_EQ(target.size(), glm::ivec2(20, 10));
    EXPECT_EQ(target.colour().width(), 20);
    // The options keep the count that was asked for, while samples() tells what was made.
    // Rebuilding from the same options must give the same count again.
    EXPECT_EQ(target.options().samples, 2);
    EXPECT_EQ(target.samples(), samples);
}

TEST_F(RenderTargetTest, BindingTheScreenAgainDrawsIntoTheWindow) {
    RenderTarget target = RenderTarget::create(8, 8);
    target.bind();
    clear_colour({1, 0, 0, 1});
    RenderTarget::bind_default(window().drawable_size());
    clear_colour({0, 1, 0, 1});
    EXPECT_TRUE(test::pixel_near(window().read_frame(), 2, 2, {0, 255, 0, 255}));
    // The target still holds its red, so the green clear went to the window alone. Reading it back
    // works while the window is bound.
    EXPECT_TRUE(test::pixel_near(target.read_rgba(), 2, 2, {255, 0, 0, 255}));
}

}  // namespace
}  // namespace olg
