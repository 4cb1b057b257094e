// Pictures in memory as RGBA8, and the conversions around them: decoding PNG, JPEG and WebP,
// encoding PNG and JPEG, bilinear resizing and mipmap chains.
//
//   auto img = olg::decode_image(bytes);              // format found from the bytes, not the name
//   if (!img) return none;
//   auto levels = olg::build_mipmaps(std::move(*img)); // levels[0] is the picture itself
//   auto jpeg = olg::encode_jpeg(olg::resize_image(shot, 720, 405), 60);
//
// Decoding takes bytes from outside (server, disk, packs): any fault, including a picture over
// kMaxImageSide pixels a side, gives nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace olg {

inline constexpr int kMaxImageSide = 8192;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom, straight alpha

    bool empty() const { return width <= 0 || height <= 0; }
};

enum class ImageFormat { unknown, png, jpeg, webp };

// Looks at the signature bytes only.
ImageFormat sniff_image_format(std::span<const std::uint8_t> bytes);

std::optional<Image> decode_image(std::span<const std::uint8_t> bytes);

// Encoders give empty bytes (logged) for an empty or inconsistent picture.
std::vector<std::uint8_t> encode_png(const Image& image);
std::vector<std::uint8_t> encode_jpeg(const Image& image, int quality);  // quality 1..100

// Bilinear (triangle filter) resize with alpha-aware filtering; an empty Image on bad sizes.
Image resize_image(const Image& image, int width, int height);

// The full chain down to 1x1, each level half the one before (rounded down, at least 1), filtered
// with a 2x2 box weighted by alpha so transparent pixels do not darken edges.
std::vector<Image> build_mipmaps(Image base);

}  // namespace olg
