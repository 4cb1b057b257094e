/*
 * Decodes PNG, JPEG and WebP bytes into pictures of 4 bytes per pixel, encodes them as PNG or
 * JPEG, and scales them. The leading bytes choose the decoder, and PNG and JPEG data must pass a
 * structure check before stb sees it. Encoding, resizing and mipmap building require consistent()
 * first, because they work through bare pointers and rely on the stated size. Decoding fails
 * quietly with nullopt, while the other operations log and return an empty result.
 */
#include "engine/io/image.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include <webp/decode.h>

#include "engine/core/log.h"

// Our own stb build: only the two formats we need, a side cap, no file access, and every function
// static to this file so no other copy of stb in the program can clash with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Has to come before the include, as stb_image.h otherwise sets its own, higher limit.
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

// The macro and the constant are written separately; this stops the build when only one of them is
// changed.
static_assert(STBI_MAX_DIMENSIONS == olg::kMaxImageSide);

namespace olg {
namespace {

bool starts_with(const std::span<const std::uint8_t> bytes, const std::size_t at, const char* magic,
                 const std::size_t length) {
    // The size test comes first, so short input gives false and nothing is read past the end.
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, magic, length) == 0;
}

// A 2 by 3 picture must hold exactly 24 bytes. The side limit also keeps sizes within int for the
// libraries: 8192 by 8192 takes 268435456 bytes.
bool consistent(const Image& image) {
    return !image.empty() && image.width <= kMaxImageSide && image.height <= kMaxImageSide &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

// stb_image 2.27 writes past its Huffman tables when a table of a DHT segment declares more than 256
// codes. This walks the markers as stb does (junk between segments skipped, entropy-coded data up to
// the next marker that is neither a stuffed byte nor a restart) and refuses such a file first.
bool jpeg_huffman_tables_fit(const std::span<const std::uint8_t> bytes) {
    // Reads past the end give 0, so the length and the code counts need no bounds checks of their
    // own.
    const auto byte = [&bytes](const std::size_t at) -> unsigned { return at < bytes.size() ? bytes[at] : 0u; };
    const auto is_restart = [](const unsigned m) { return m >= 0xd0 && m <= 0xd7; };
    std::size_t at = 2;  // after the start marker
    while (at < bytes.size()) {
        if (bytes[at] != 0xff) {
            ++at;
            continue;
        }
        while (at < bytes.size() && bytes[at] == 0xff) ++at;
        if (at >= bytes.size()) break;
        const unsigned marker = bytes[at++];
        if (marker == 0xd9) break;
        // These markers have no length field, so the scan goes straight on to the next marker.
        if (marker == 0x00 || marker == 0x01 || is_restart(marker) || marker == 0xd8) continue;
        // The length is big-endian and includes its own two bytes, so 00 1f means 31 bytes with 29
        // of content.
        const std::size_t length = byte(at) << 8 | byte(at + 1);
        if (length < 2) break;  // stb refuses the file here
        if (marker == 0xc4) {
            std::size_t table = at + 2;
            // One segment may hold several tables. Each has an id byte, 16 counts and one value
            // byte per code, so a table with 12 codes takes 17 + 12 = 29 bytes and uses up a
            // segment of length 31.
            for (long left = long(length) - 2; left > 0;) {
                unsigned codes = 0;
                for (std::size_t i = 1; i <= 16; ++i) codes += byte(table + i);
                if (codes > 256) return false;
                table += 17 + codes;
                left -= long(17 + codes);
            }
        }
        // The position is still that of the length field, so adding the length lands just after
        // the segment.
        at += length;
        // Only a scan header is followed by entropy-coded data, which has no length and must be
        // searched for its end.
        if (marker != 0xda) continue;
        while (at < bytes.size()) {
            if (bytes[at] != 0xff) {
                ++at;
                continue;
            }
            std::size_t next = at + 1;
            while (next < bytes.size() && bytes[next] == 0xff) ++next;
            const unsigned after = byte(next);
            // Leaves the position on the 0xff, so the outer loop reads this marker itself. Tables
            // that stand between the scans of a progressive file are therefore checked too.
            if (next < bytes.size() && after != 0x00 && !is_restart(after)) break;
            at = next + 1;
        }
    }
    return true;
}

// stb_image 2.27 copies an empty first IDAT chunk into a buffer it has not allocated yet (a null
// pointer, undefined even for no bytes). Encoders write no empty chunks; refuse such a file first.
bool png_starts_its_data_soundly(const std::span<const std::uint8_t> bytes) {
    std::size_t at = 8;  // after the signature
    while (at + 8 <= bytes.size()) {
        const std::uint32_t length = std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                                     std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        // The first IDAT chunk alone decides; later empty ones are let through.
        if (starts_with(bytes, at + 4, "IDAT", 4)) return length > 0;
        if (starts_with(bytes, at + 4, "IEND", 4)) break;
        // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum. The 13-byte
        // header chunk at 8 thus puts the next one at 8 + 12 + 13 = 33.
        at += 12 + std::size_t{length};
    }
    // Data without any IDAT chunk passes here, and the verdict is left to stb.
    return true;
}

std::optional<Image> decode_stb(const std::span<const std::uint8_t> bytes) {
    int width = 0, height = 0, channels = 0;
    // The cast to int holds because decode_image() has refused anything longer than INT_MAX. The
    // last argument asks for RGBA whatever the file stores.
    stbi_uc* const pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                                  &channels, 4);
    if (pixels == nullptr) return std::nullopt;
    Image image;
    if (width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide) {
        image.width = width;
        image.height = height;
        image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    }
    stbi_image_free(pixels);
    if (image.empty()) return std::nullopt;
    return image;
}

std::optional<Image> decode_webp(const std::span<const std::uint8_t> bytes) {
    int width = 0, height = 0;
    // Reads only the header, so an oversized picture is refused before its buffer is allocated.
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) return std::nullopt;
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.rgba.data(), image.rgba.size(), width * 4) == nullptr) {
        return std::nullopt;
    }
    return image;
}

// The stb writers may call this several times for one picture, so each piece is added to the end
// of the vector passed as context.
void append_bytes(void* context, void* data, const int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Each target pixel averages a 2 by 2 block, with colour weighted by alpha so that the hidden
// colour of transparent pixels does not bleed into the edges.
Image half_size(const Image& src) {
    Image dst;
    // Odd sides round down, so 5 becomes 2, and a side of 1 stays 1.
    dst.width = std::max(1, src.width / 2);
    dst.height = std::max(1, src.height / 2);
    dst.rgba.resize(static_cast<std::size_t>(dst.width) * static_cast<std::size_t>(dst.height) * 4);
    const auto at = [&src](const int x, const int y) {
        return src.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(src.width) + x) * 4;
    };
    for (int y = 0; y < dst.height; ++y) {
        const int y0 = std::min(2 * y, src.height - 1);
        // The clamp matters when the source is one row high: row 1 becomes row 0 and is counted
        // twice.
        const int y1 = std::min(2 * y + 1, src.height - 1);
        for (int x = 0; x < dst.width; ++x) {
            const int x0 = std::min(2 * x, src.width - 1);
            const int x1 = std::min(2 * x + 1, src.width - 1);
            const std::uint8_t* const p[4] = {at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1)};
            unsigned alpha = 0;
            for (const std::uint8_t* q : p) alpha += q[3];
            std::uint8_t* const out = dst.rgba.data() + (static_cast<std::size_t>(y) * dst.width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                unsigned sum = 0;
                if (alpha > 0) {
                    for (const std::uint8_t* q : p) sum += unsigned{q[c]} * q[3];
                    // Adding half the divisor rounds to nearest. One opaque pixel of 200 beside
                    // three transparent ones of 0 gives (51000 + 127) / 255 = 200, where a plain
                    // average would give 50.
                    out[c] = static_cast<std::uint8_t>((sum + alpha / 2) / alpha);
                } else {
                    // With no alpha there are no weights and the division would be by zero, so the
                    // plain average is used.
                    for (const std::uint8_t* q : p) sum += q[c];
                    out[c] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
            out[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
        }
    }
    return dst;
}

}  // namespace

ImageFormat sniff_image_format(const std::span<const std::uint8_t> bytes) {
    if (starts_with(bytes, 0, "\x89PNG\r\n\x1a\n", 8)) return ImageFormat::png;
    if (starts_with(bytes, 0, "\xff\xd8\xff", 3)) return ImageFormat::jpeg;
    // Bytes 4 to 7 hold the RIFF size, which varies and is not compared.
    if (starts_with(bytes, 0, "RIFF", 4) && starts_with(bytes, 8, "WEBP", 4)) return ImageFormat::webp;
    return ImageFormat::unknown;
}

std::optional<Image> decode_image(const std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    switch (sniff_image_format(bytes)) {
        case ImageFormat::png:
            if (!png_starts_its_data_soundly(bytes)) return std::nullopt;
            return decode_stb(bytes);
        case ImageFormat::jpeg:
            if (!jpeg_huffman_tables_fit(bytes)) return std::nullopt;
            return decode_stb(bytes);
        case ImageFormat::webp:
            return decode_webp(bytes);
        case ImageFormat::unknown:
            break;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> encode_png(const Image& image) {
    std::vector<std::uint8_t> out;
    if (!consistent(image)) {
        log_error("encode_png: inconsistent picture");
        return out;
    }
    if (!stbi_write_png_to_func(append_bytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        log_error("encode_png: failed");
        // Some pieces may already have been appended, and callers recognise a failure by the empty
        // result.
        out.clear();
    }
    return out;
}

std::vector<std::uint8_t> encode_jpeg(const Image& image, const int quality) {
    std::vector<std::uint8_t> out;
    if (!consistent(image)) {
        log_error("encode_jpeg: inconsistent picture");
        return out;
    }
    // JPEG has no alpha and stb skips the fourth channel, so transparent pixels show their stored
    // colour.
    if (!stbi_write_jpg_to_func(append_bytes, &out, image.width, image.height, 4, image.rgba.data(),
                                std::clamp(quality, 1, 100))) {
        log_error("encode_jpeg: failed");
        out.clear();
    }
    return out;
}

Image resize_image(const Image& image, const int width, const int height) {
    if (!consistent(image) || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        log_error("resize_image: bad picture or size");
        return {};
    }
    Image out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The arguments 4, 3, 0 mean four channels, alpha in channel 3 and no flags, so stb weights
    // colour by alpha itself. The linear colour space setting averages the bytes as they are, with
    // no sRGB conversion.
    if (!stbir_resize_uint8_generic(image.rgba.data(), image.width, image.height, image.width * 4, out.rgba.data(),
                                    width, height, width * 4, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
                                    STBIR_COLORSPACE_LINEAR, nullptr)) {
        log_error("resize_image: failed");
        return {};
    }
    return out;
}

// Level 0 is the base itself, and halving goes on until both sides are 1: a 4 by 1 picture gives
// 4x1, 2x1 and 1x1.
std::vector<Image> build_mipmaps(Image base) {
    std::vector<Image> levels;
    if (!consistent(base)) {
        log_error("build_mipmaps: inconsistent picture");
        return levels;
    }
    // More than enough: a side of 8192 gives 14 levels, so the vector does not reallocate while it
    // grows.
    levels.reserve(32);
    levels.push_back(std::move(base));
    while (levels.back().width > 1 || levels.back().height > 1) levels.push_back(half_size(levels.back()));
    return levels;
}

}  // namespace olg
