/*
 * Builds, reads, edits, flips, premultiplies and saves RGBA8 pictures in memory. Pixel access and
 * row flips first check that the byte count matches the width and height, so a mismatched picture
 * reads as transparent black or stays unchanged.
 */
#include "engine/gfx/pixels.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/io/files.h"

namespace olg {

namespace {

// Where the pixel at (x, y) starts in the bytes; nullopt outside the picture.
std::optional<size_t> pixel_offset(const Image& image, const int x, const int y) {
    if (!is_consistent(image) || x < 0 || y < 0 || x >= image.width || y >= image.height) return std::nullopt;
    // Widened before multiplying, so a large picture cannot overflow int. In a picture 4 wide, (2,
    // 1) starts at (1 * 4 + 2) * 4 = 24.
    return (size_t(y) * size_t(image.width) + size_t(x)) * 4;
}

}  // namespace

bool is_consistent(const Image& image) {
    return !image.empty() && image.rgba.size() == size_t(image.width) * size_t(image.height) * 4;
}

Image make_image(int width, int height, glm::u8vec4 fill) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = fill.r;
        image.rgba[i + 1] = fill.g;
        image.rgba[i + 2] = fill.b;
        image.rgba[i + 3] = fill.a;
    }
    return image;
}

glm::u8vec4 pixel_at(const Image& image, int x, int y) {
    const auto at = pixel_offset(image, x, y);
    if (!at) return {0, 0, 0, 0};
    const uint8_t* p = &image.rgba[*at];
    return {p[0], p[1], p[2], p[3]};
}

void set_pixel(Image& image, int x, int y, glm::u8vec4 colour) {
    const auto at = pixel_offset(image, x, y);
    if (!at) return;
    uint8_t* p = &image.rgba[*at];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void flip_rows(Image& image) {
    if (!is_consistent(image)) return;
    const size_t row = size_t(image.width) * 4;
    // Swaps from the outside in; with an odd height the middle row stays where it is.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.rgba.begin() + std::ptrdiff_t(size_t(top) * row),
                         image.rgba.begin() + std::ptrdiff_t(size_t(top + 1) * row),
                         image.rgba.begin() + std::ptrdiff_t(size_t(bottom) * row));
    }
}

void premultiply_alpha(Image& image) {
    // The bound skips a trailing group of fewer than four bytes.
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        // Adding 127 rounds to the nearest value: colour 3 at alpha 128 gives (384 + 127) / 255 =
        // 2, where plain division would give 1.
        for (size_t c = 0; c < 3; ++c) image.rgba[i + c] = uint8_t((image.rgba[i + c] * a + 127) / 255);
    }
}

bool write_png_file(const Image& image, const std::string& path) {
    const std::vector<uint8_t> png = encode_png(image);
    // An empty encoding stops here, so a file already at the path is not replaced.
    if (png.empty()) {
        log_error("png: nothing to write");
        return false;
    }
    if (!write_file_atomic(path, png)) {
        log_error("png: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace olg
