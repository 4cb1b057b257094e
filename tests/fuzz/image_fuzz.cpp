// libFuzzer target: any bytes into the picture decoders (PNG, JPEG, WebP). A picture that comes
// out goes on as a downloaded picture does: its mipmap chain, a resize, and a PNG round trip
// that must give back the same pixels.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "engine/io/image.h"

namespace {

// Larger pictures are only decoded: the work after decoding is covered by small ones.
constexpr int kWorkPixels = 128 * 128;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    (void)olg::sniff_image_format(bytes);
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
