#include "engine/gfx/rgba_image.h"

#include <gtest/gtest.h>

#include "tests/support/image_check.h"
#include "tests/support/scratch_dir.h"

namespace olg {
namespace {

TEST(RgbaImageTest, FlipRowsSwapsTopAndBottom) {
    RgbaImage image(2, 3);
    image.set(0, 0, {1, 2, 3, 4});
    image.set(1, 2, {5, 6, 7, 8});
    image.flip_rows();
    EXPECT_EQ(image.at(0, 2), glm::u8vec4(1, 2, 3, 4));
    EXPECT_EQ(image.at(1, 0), glm::u8vec4(5, 6, 7, 8));
    EXPECT_EQ(image.at(0, 0), glm::u8vec4(0, 0, 0, 0));
}

TEST(RgbaImageTest, PremultiplyScalesColourByAlpha) {
    RgbaImage image(1, 3);
    image.set(0, 0, {255, 128, 0, 128});
    image.set(0, 1, {200, 200, 200, 0});
    image.set(0, 2, {10, 20, 30, 255});
    image.premultiply();
    EXPECT_EQ(image.at(0, 0), glm::u8vec4(128, 64, 0, 128));
    EXPECT_EQ(image.at(0, 1), glm::u8vec4(0, 0, 0, 0));
    EXPECT_EQ(image.at(0, 2), glm::u8vec4(10, 20, 30, 255));
}

TEST(RgbaImageTest, OutsideReadsAreClearAndWritesIgnored) {
    RgbaImage image(2, 2, {9, 9, 9, 9});
    image.set(-1, 0, {1, 1, 1, 1});
    image.set(2, 0, {1, 1, 1, 1});
    EXPECT_EQ(image.at(-1, 0), glm::u8vec4(0, 0, 0, 0));
    EXPECT_EQ(image.at(0, 2), glm::u8vec4(0, 0, 0, 0));
    EXPECT_EQ(image.at(1, 1), glm::u8vec4(9, 9, 9, 9));
}

TEST(RgbaImageTest, PngRoundTripKeepsSizeAndPixels) {
    RgbaImage image(5, 4, {10, 20, 30, 255});
    image.set(4, 3, {250, 0, 5, 128});
    test::ScratchDir dir;
    ASSERT_TRUE(image.write_png(dir.file("a.png")));
    const RgbaImage back = test::read_png(dir.file("a.png"));
    ASSERT_EQ(back.width, 5);
    ASSERT_EQ(back.height, 4);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.png.part")));
}

TEST(RgbaImageTest, EmptyOrUnwritablePicturesFailToSave) {
    test::ScratchDir dir;
    EXPECT_FALSE(RgbaImage().write_png(dir.file("empty.png")));
    EXPECT_FALSE(RgbaImage(2, 2).write_png(dir.file("no/such/folder.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}

}  // namespace
}  // namespace olg
