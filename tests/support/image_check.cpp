/*
 * Reads a picture file into RGBA bytes and checks or converts its pixels. Failed reads and outside
 * positions give empty or transparent values instead of errors, so pixel_near tests the bounds
 * itself and reports a position outside the picture as a failure of its own.
 */
#include "tests/support/image_check.h"

#include <cstdlib>

#include "engine/io/files.h"

namespace olg::test {

Image read_png(const std::string& path) {
    const auto bytes = read_file(path);
    if (!bytes) return Image();
    auto image = decode_image(*bytes);
    return image ? std::move(*image) : Image();
}

glm::u8vec4 pixel(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {0, 0, 0, 0};
    if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) return {0, 0, 0, 0};
    // Rows from the top, four bytes a pixel: in a picture 10 wide, (3, 2) starts at (2 * 10 + 3) *
    // 4 = 92.
    const size_t at = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

::testing::AssertionResult pixel_near(const Image& image, int x, int y, glm::u8vec4 expected, int tolerance) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the " << image.width << "x"
                                             << image.height << " picture";
    }
    const glm::u8vec4 got = pixel(image, x, y);
    for (int c = 0; c < 4; ++c) {
        // Compared as int, so 250 against 255 differs by 5 and does not wrap; alpha counts too.
        if (std::abs(int(got[c]) - int(expected[c])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                   << ", " << int(got.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                   << int(expected.b) << ", " << int(expected.a) << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

Image red_turned_over(Image image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        // Red 200 becomes grey 55; alpha stays.
        const auto grey = std::uint8_t(255 - image.rgba[i]);
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = grey;
    }
    return image;
}

}  // namespace olg::test
