/*
 * Holds an RGBA8 picture's pixel work and its PNG output, with the stb writer compiled in here as
 * static functions. at, set and flip_rows work out offsets from width and height alone, so code
 * that changes those fields must resize pixels to match. encode_png does compare them, and
 * write_png saves what it returns.
 */
#include "engine/gfx/rgba_image.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace olg {

RgbaImage::RgbaImage(int w, int h, glm::u8vec4 fill) {
    // A size below 1 leaves the default empty picture.
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
    // Widened first: 30000 by 30000 pixels take 3.6 billion bytes, more than int holds.
    pixels.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

glm::u8vec4 RgbaImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::set(int x, int y, glm::u8vec4 colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void RgbaImage::flip_rows() {
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> scratch(row);
    // With five rows, 0 swaps with 4 and 1 with 3, while 2 stays. With none, bottom starts at -1
    // and the loop does not run.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &pixels[size_t(top) * row];
        uint8_t* b = &pixels[size_t(bottom) * row];
        std::copy(a, a + row, scratch.data());
        std::copy(b, b + row, a);
        std::copy(scratch.begin(), scratch.end(), b);
    }
}

void RgbaImage::premultiply() {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        // Alpha 255 returns the colour unchanged and alpha 0 gives 0. A second call would multiply
        // again and darken the picture.
        for (size_t c = 0; c < 3; ++c) pixels[i + c] = uint8_t((pixels[i + c] * a + 127) / 255);
    }
}

std::vector<uint8_t> RgbaImage::encode_png() const {
    std::vector<uint8_t> out;
    if (empty() || pixels.size() != size_t(width) * size_t(height) * 4) return out;
    // stb takes a plain function pointer, so the lambda captures nothing and reaches the vector
    // through context. It appends, so output arriving in pieces stays in order.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    // The last argument is the bytes per row. Clearing on failure makes an empty result the one
    // sign of an error.
    if (!stbi_write_png_to_func(sink, &out, width, height, 4, pixels.data(), width * 4)) out.clear();
    return out;
}

bool RgbaImage::write_png(const std::string& path) const {
    const std::vector<uint8_t> png = encode_png();
    if (png.empty()) {
        log_error("png: nothing to write");
        return false;
    }
    // Placed beside the target, so the rename stays within one directory.
    const std::string temporary = path + ".part";
    {
        // The stream's block ends before the rename, which closes the file and writes out its
        // buffer.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            log_error("png: cannot write " + path);
            return false;
        }
        file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!file) {
            log_error("png: cannot write " + path);
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    // The error_code form reports failure without throwing, so the temporary file can be removed.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        log_error("png: cannot write " + path);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace olg
