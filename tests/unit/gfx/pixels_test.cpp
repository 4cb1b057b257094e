/*
 * Checks the helpers that work on an Image in memory and save it as PNG. No GL context is needed.
 */
#include "engine/gfx/pixels.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/image_check.h"
#include "tests/support/scratch_dir.h"

namespace olg {
namespace {

TEST(PixelsTest, FlipRowsSwapsTopAndBottom) {
    // With three rows the outer two trade places and the middle one stays; x must not change.
    Image image = make_image(2, 3);
    set_pixel(image, 0, 0, {1, 2, 3, 4});
    set_pixel(image, 1, 2, {5, 6, 7, 8});
    flip_rows(image);
    EXPECT_EQ(pixel_at(image, 0, 2), glm::u8vec4(1, 2, 3, 4));
    EXPECT_EQ(pixel_at(image, 1, 0), glm::u8vec4(5, 6, 7, 8));
    EXPECT_EQ(pixel_at(image, 0, 0), glm::u8vec4(0, 0, 0, 0));
}

TEST(PixelsTest, PremultiplyScalesColourByAlpha) {
    Image image = make_image(1, 3);
    set_pixel(image, 0, 0, {255, 128, 0, 128});
    set_pixel(image, 0, 1, {200, 200, 200, 0});
    set_pixel(image, 0, 2, {10, 20, 30, 255});
    premultiply_alpha(image);
    // 255 * 128 / 255 is 128, and 128 * 128 / 255 is about 64. Alpha 0 wipes the colour and alpha
    // 255 leaves it alone.
    EXPECT_EQ(pixel_at(image, 0, 0), glm::u8vec4(128, 64, 0, 128));
    EXPECT_EQ(pixel_at(image, 0, 1), glm::u8vec4(0, 0, 0, 0));
    EXPECT_EQ(pixel_at(image, 0, 2), glm::u8vec4(10, 20, 30, 255));
}

TEST(PixelsTest, OutsideReadsAreClearAndWritesIgnored) {
    Image image = make_image(2, 2, {9, 9, 9, 9});
    set_pixel(image, -1, 0, {1, 1, 1, 1});
    // Unchecked, x = 2 in a picture two wide would run on into the next row.
    set_pixel(image, 2, 0, {1, 1, 1, 1});
    EXPECT_EQ(pixel_at(image, -1, 0), glm::u8vec4(0, 0, 0, 0));
    EXPECT_EQ(pixel_at(image, 0, 2), glm::u8vec4(0, 0, 0, 0));
    EXPECT_EQ(pixel_at(image, 1, 1), glm::u8vec4(9, 9, 9, 9));
    Image broken;
    // The size claims 16 pixels but none are stored, so reading and flipping must check the data
    // as well as the size.
    broken.width = 4;
    broken.height = 4;
    EXPECT_EQ(pixel_at(broken, 1, 1), glm::u8vec4(0, 0, 0, 0));
    flip_rows(broken);
}

TEST(PixelsTest, PngFileRoundTripKeepsSizeAndPixels) {
    Image image = make_image(5, 4, {10, 20, 30, 255});
    // A half-clear pixel in the last corner shows that saving does not premultiply, and the uneven
    // size shows swapped sides.
    set_pixel(image, 4, 3, {250, 0, 5, 128});
    test::ScratchDir dir;
    ASSERT_TRUE(write_png_file(image, dir.file("a.png")));
    const Image back = test::read_png(dir.file("a.png"));
    ASSERT_EQ(back.width, 5);
    ASSERT_EQ(back.height, 4);
    EXPECT_EQ(back.rgba, image.rgba);
}

TEST(PixelsTest, EmptyOrUnwritablePicturesFailToSave) {
    test::ScratchDir dir;
    EXPECT_FALSE(write_png_file(Image(), dir.file("empty.png")));
    // Missing folders are not created; the save just reports failure.
    EXPECT_FALSE(write_png_file(make_image(2, 2), dir.file("no/such/folder.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}

}  // namespace
}  // namespace olg
