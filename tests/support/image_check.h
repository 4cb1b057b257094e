// Reading pictures back in tests and checking their pixels.
//
//   olg::Image shot = olg::test::read_png(path);
//   EXPECT_TRUE(olg::test::pixel_near(shot, 10, 20, {255, 0, 0, 255}));      // within 2 per channel
//   EXPECT_TRUE(olg::test::pixel_near(shot, 10, 20, {255, 0, 0, 255}, 8));
#pragma once

#include <string>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "engine/io/image.h"

namespace olg::test {

// An empty picture when the file is missing or no picture.
Image read_png(const std::string& path);
// The pixel at (x, y), top-left origin; transparent black outside the picture.
glm::u8vec4 pixel(const Image& image, int x, int y);
::testing::AssertionResult pixel_near(const Image& image, int x, int y, glm::u8vec4 expected, int tolerance = 2);
// Light text on a dark plate, or bright warm text in a dark outline over a light world, as dark
// text on light for the OCR: the red channel turned over, as grey.
Image red_turned_over(Image image);

}  // namespace olg::test
