// libFuzzer target: any bytes into the picture decoders (PNG, JPEG, WebP). A picture that comes
// out goes on as a downloaded picture does: its mipmap chain, a resize, and a PNG round trip
// that must give back the same pixels.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include <webp/decode.h>

#include "engine/io/image.h"

namespace {

// Larger pictures are only decoded: the work after decoding is covered by small ones.
constexpr int kWorkPixels = 128 * 128;
// Inputs that claim more are skipped: the side cap has its unit tests, and decoding a picture of
// 8192 x 8192 takes the time of thousands of small ones.
constexpr uint64_t kClaimedPixels = 1024 * 1024;

uint32_t big_endian(const uint8_t* p, const int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

// The size the header claims, as far as a quick look finds it (0 when it does not).
uint64_t claimed_pixels(const std::span<const uint8_t> bytes) {
    switch (olg::sniff_image_format(bytes)) {
        case olg::ImageFormat::png:
            return bytes.size() >= 24 ? uint64_t(big_endian(&bytes[16], 4)) * big_endian(&bytes[20], 4) : 0;
        case olg::ImageFormat::jpeg:
            for (size_t i = 0; i + 9 <= bytes.size(); ++i) {
                if (bytes[i] == 0xff && bytes[i + 1] >= 0xc0 && bytes[i + 1] <= 0xc2)
                    return uint64_t(big_endian(&bytes[i + 5], 2)) * big_endian(&bytes[i + 7], 2);
            }
            return 0;
        case olg::ImageFormat::webp: {
            int width = 0, height = 0;
            return WebPGetInfo(bytes.data(), bytes.size(), &width, &height) ? uint64_t(width) * uint64_t(height) : 0;
        }
        case olg::ImageFormat::unknown:
            break;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (claimed_pixels(bytes) > kClaimedPixels) return 0;
    std::optional<olg::Image> image = olg::decode_image(bytes);
    if (!image) return 0;
    if (image->empty() || image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) std::abort();
    if (image->width * image->height > kWorkPixels) return 0;

    const olg::Image resized = olg::resize_image(*image, image->width / 2 + 1, std::min(image->height * 2, olg::kMaxImageSide));
    if (resized.empty()) std::abort();
    const std::vector<uint8_t> png = olg::encode_png(*image);
    const std::optional<olg::Image> back = olg::decode_image(png);
    if (!back || back->width != image->width || back->height != image->height || back->rgba != image->rgba)
        std::abort();
    const std::vector<olg::Image> levels = olg::build_mipmaps(std::move(*image));
    if (levels.empty() || levels.back().width != 1 || levels.back().height != 1) std::abort();
    return 0;
}
