/*
 * Tests sniffing, decoding, encoding, mipmaps and resizing of RGBA pictures held in memory.
 * Helpers first draw small pictures and encode them, then patch the encoded bytes so that headers,
 * tables or chunks lie about the content. The ImageTest fixture holds one good PNG, JPEG and WebP,
 * which its tests decode, truncate or damage. The later tests need no fixture and call the mipmap,
 * resize and encode functions on pictures built in place.
 */
#include "engine/io/image.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <webp/encode.h>

#include "engine/io/zip_writer.h"

// Test pictures of any size, including ones over the decoder's cap, come from our own copy of the
// encoder.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace olg {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Red grows with x and green with y, so swapped axes or rows show up in a comparison. Alpha
// alternates between 96 and 255 in a checkerboard and is never 0, because the WebP encoder's
// default lossless mode may change the colour of fully transparent pixels. With opaque set, alpha
// is 255 throughout, which suits JPEG, as it stores no alpha.
Image pattern(const int width, const int height, const bool opaque = false) {
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgba.push_back(static_cast<std::uint8_t>(x * 255 / width));
            image.rgba.push_back(static_cast<std::uint8_t>(y * 255 / height));
            image.rgba.push_back(static_cast<std::uint8_t>(128));
            image.rgba.push_back(static_cast<std::uint8_t>(opaque ? 255 : (x + y) % 2 ? 255 : 96));
        }
    }
    return image;
}

Image solid(const int width, const int height, const std::uint8_t r, const std::uint8_t g, const std::uint8_t b,
            const std::uint8_t a) {
    Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return image;
}

// Write callback for the stb encoder; context is the Bytes that stb_png passes in. Adding at the
// end keeps the output right however many pieces the encoder delivers.
void append(void* context, void* data, const int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

Bytes stb_png(const Image& image) {
    Bytes out;
    stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

Bytes webp_lossless(const Image& image) {
    std::uint8_t* data = nullptr;
    // The encoder allocates the buffer and the caller owns it, so it is copied and then released
    // with WebPFree. On failure the size is 0 and the pointer null, which gives an empty result.
    const std::size_t size = WebPEncodeLosslessRGBA(image.rgba.data(), image.width, image.height, image.width * 4, &data);
    Bytes out(data, data + size);
    WebPFree(data);
    return out;
}

Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The length must not exceed bytes.size(), since nothing here checks it.
Bytes prefix(const Bytes& bytes, const std::size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Most significant byte first, as PNG stores its numbers: 9000 is 0x2328 and becomes 00 00 23 28.
void put_be32(Bytes& out, const std::uint32_t v) {
    for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length field counts the data alone, while the checksum covers the type and the data but not
// the length. A 13-byte IHDR therefore takes 4 + 4 + 13 + 4 = 25 bytes.
void png_chunk(Bytes& out, const char* type, const Bytes& data) {
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put_be32(out, crc32(typed));
}

// A well-formed PNG start whose header claims width by height pixels.
Bytes png_claiming(const std::uint32_t width, const std::uint32_t height) {
    Bytes out = text_bytes("\x89PNG\r\n\x1a\n");
    Bytes header;
    put_be32(header, width);
    put_be32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    png_chunk(out, "IHDR", header);
    png_chunk(out, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    png_chunk(out, "IEND", {});
    return out;
}

// The PNG with an empty IDAT chunk before its first one.
Bytes png_with_empty_first_data_chunk(Bytes png) {
    // The search starts after the 8-byte signature. i stands on a chunk's length field and the
    // type follows 4 bytes later, so inserting at i puts the new chunk in front of the whole old
    // one. If IDAT directly follows IHDR, i stops at 8 + 25 = 33.
    for (std::size_t i = 8; i + 8 <= png.size(); ++i) {
        if (std::memcmp(png.data() + i + 4, "IDAT", 4) == 0) {
            Bytes empty;
            png_chunk(empty, "IDAT", {});
            png.insert(png.begin() + std::ptrdiff_t(i), empty.begin(), empty.end());
            return png;
        }
    }
    // Reports the real cause, since the unchanged picture would otherwise just look like a decoder
    // that accepts too much.
    ADD_FAILURE() << "no data chunk";
    return png;
}

// A JPEG whose frame header is changed to claim a larger picture.
Bytes jpeg_claiming(Bytes jpeg, const unsigned side) {
    // After the two marker bytes come a two-byte segment length and one precision byte, so height
    // sits at i + 5 and width at i + 7, both big-endian. A side of 9000 is written as 0x23, 0x28.
    // The loop bound keeps the last write, at i + 8, inside the data.
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            for (const std::size_t at : {i + 5, i + 7}) {
                jpeg[at] = static_cast<std::uint8_t>(side >> 8);
                jpeg[at + 1] = static_cast<std::uint8_t>(side);
            }
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// A Huffman table segment whose one table declares 16 x 255 codes, more than a table can hold.
Bytes oversized_huffman_table() {
    // The segment length 0x0013 is 19: its own 2 bytes, 1 byte naming the table and the 16 counts
    // added next. No symbols follow, although the counts promise 4080 of them.
    Bytes dht = {0xff, 0xc4, 0x00, 0x13, 0x00};
    dht.insert(dht.end(), 16, 0xff);
    return dht;
}

// The JPEG with its first Huffman table segment replaced by an oversized one.
Bytes jpeg_with_oversized_table(Bytes jpeg) {
    for (std::size_t i = 0; i + 4 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc4) {
            // The stored length includes its own two bytes but not the marker, hence the extra 2.
            // With length bytes 00 1f, which is 31, the segment ends at i + 33.
            const std::size_t end = i + 2 + (std::size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]);
            const Bytes dht = oversized_huffman_table();
            // Positions are worked out from i again for the insert because erase invalidates
            // iterators from that point on.
            jpeg.erase(jpeg.begin() + std::ptrdiff_t(i), jpeg.begin() + std::ptrdiff_t(end));
            jpeg.insert(jpeg.begin() + std::ptrdiff_t(i), dht.begin(), dht.end());
            return jpeg;
        }
    }
    ADD_FAILURE() << "no Huffman table";
    return jpeg;
}

// The JPEG with an oversized table segment after its scan, where a progressive picture has its next tables.
Bytes jpeg_with_oversized_table_after_the_scan(Bytes jpeg) {
    const Bytes dht = oversized_huffman_table();
    // The last two bytes of a JPEG are its end marker, so the segment goes in just before them.
    jpeg.insert(jpeg.end() - 2, dht.begin(), dht.end());
    return jpeg;
}

// A lossless WebP whose header is changed to claim side by side pixels.
Bytes webp_claiming(Bytes webp, const unsigned side) {
    // "RIFF" size "WEBP" "VP8L" size, then the signature byte 0x2f and 14-bit width-1, height-1.
    EXPECT_EQ(webp[20], 0x2f);
    // The four bytes are little-endian. The top one is widened to unsigned first, because shifting
    // it by 24 as a signed int could overflow.
    std::uint32_t bits = webp[21] | webp[22] << 8 | webp[23] << 16 | static_cast<std::uint32_t>(webp[24]) << 24;
    // The mask keeps the top 4 bits and clears the 28 that hold the two sizes. For 9000 both
    // fields become 8999, or 0x2327, so the low 28 bits read 0x8c9e327. A side above 16384 would
    // not fit its 14 bits.
    bits = (bits & 0xf0000000u) | (side - 1) | (side - 1) << 14;
    for (int k = 0; k < 4; ++k) webp[21 + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    return webp;
}

// Members are initialised in the order they are declared, so the pictures must stay above the
// encoded copies made from them. The JPEG comes from the opaque picture because its alpha would be
// lost otherwise, while PNG and WebP keep the checkerboard alpha.
class ImageTest : public ::testing::Test {
protected:
    const Image picture_ = pattern(37, 23);
    const Image opaque_ = pattern(37, 23, true);
    const Bytes png_ = encode_png(picture_);
    const Bytes jpeg_ = encode_jpeg(opaque_, 90);
    const Bytes webp_ = webp_lossless(picture_);
};

TEST_F(ImageTest, FormatIsSniffedFromTheSignatureBytes) {
    EXPECT_EQ(sniff_image_format(png_), ImageFormat::png);
    EXPECT_EQ(sniff_image_format(jpeg_), ImageFormat::jpeg);
    EXPECT_EQ(sniff_image_format(webp_), ImageFormat::webp);
    EXPECT_EQ(sniff_image_format(text_bytes("GIF89a....")), ImageFormat::unknown);
    EXPECT_EQ(sniff_image_format(text_bytes("RIFF\x10\0\0\0WAVE")), ImageFormat::unknown);
    EXPECT_EQ(sniff_image_format(text_bytes("\x89PN")), ImageFormat::unknown);
    EXPECT_EQ(sniff_image_format(Bytes{}), ImageFormat::unknown);
}

TEST_F(ImageTest, LosslessFormatsRoundTripExactly) {
    // These two formats lose nothing, so each byte must match the source, alpha included.
    for (const Bytes* bytes : {&png_, &webp_}) {
        const auto decoded = decode_image(*bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, 37);
        EXPECT_EQ(decoded->height, 23);
        EXPECT_EQ(decoded->rgba, picture_.rgba);
    }
}

TEST_F(ImageTest, JpegDecodesToOpaqueRgbaCloseToTheOriginal) {
    const auto decoded = decode_image(jpeg_);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, 37);
    ASSERT_EQ(decoded->height, 23);
    ASSERT_EQ(decoded->rgba.size(), opaque_.rgba.size());
    for (std::size_t i = 0; i < decoded->rgba.size(); ++i) {
        // JPEG is lossy, so each channel may drift by up to 16 from the source.
        EXPECT_NEAR(decoded->rgba[i], opaque_.rgba[i], 16) << i;
    }
}

TEST_F(ImageTest, BadPicturesAreRefusedWithoutCrashing) {
    // One pixel over the cap. The case names below spell it out as 8193, and the pictures claiming
    // 9000 count as too large, so both depend on the cap's present value. WebP itself cannot hold
    // a side above 16383.
    const Image too_wide = solid(kMaxImageSide + 1, 1, 1, 2, 3, 255);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"zero bytes", {}},
        {"PNG signature only", prefix(png_, 8)},
        {"PNG cut in half", prefix(png_, png_.size() / 2)},
        {"WebP cut in half", prefix(webp_, webp_.size() / 2)},
        {"WebP header only", prefix(webp_, 30)},
        {"JPEG signature only", prefix(jpeg_, 3)},
        {"PNG claiming 9000x9000", png_claiming(9000, 9000)},
        {"PNG claiming 0x0", png_claiming(0, 0)},
        {"PNG whose first data chunk is empty", png_with_empty_first_data_chunk(png_)},
        {"PNG claiming 4294967295 wide", png_claiming(0xffffffffu, 1)},
        {"JPEG claiming 9000x9000", jpeg_claiming(jpeg_, 9000)},
        {"JPEG Huffman table of 4080 codes", jpeg_with_oversized_table(jpeg_)},
        {"JPEG Huffman table of 4080 codes after the scan", jpeg_with_oversized_table_after_the_scan(jpeg_)},
        {"WebP claiming 9000x9000", webp_claiming(webp_, 9000)},
        {"PNG 8193 wide", stb_png(too_wide)},
        {"WebP 8193 wide", webp_lossless(too_wide)},
        {"PNG signature before JPEG data", concat(prefix(png_, 8), jpeg_)},
        {"JPEG signature before PNG data", concat(prefix(jpeg_, 3), png_)},
        {"WebP container around PNG data", concat(prefix(webp_, 12), png_)},
        {"HTML error page", text_bytes("<html><body>502 Bad Gateway</body></html>")},
        {"GIF", text_bytes("GIF89a\x01\0\x01\0\0\0\0;")},
        {"BMP", text_bytes("BM\x3e\0\0\0\0\0\0\0\x36\0\0\0")},
    };
    // The case name is printed on failure, as the bytes alone would not tell which case broke.
    for (const auto& c : cases) EXPECT_FALSE(decode_image(c.bytes).has_value()) << c.name;
}

TEST_F(ImageTest, PicturesAtTheSideCapDecode) {
    // Exactly at the cap, the counterpart of the refused picture that is one pixel wider.
    const Image widest = solid(kMaxImageSide, 1, 10, 20, 30, 255);
    for (const Bytes& bytes : {stb_png(widest), webp_lossless(widest)}) {
        const auto decoded = decode_image(bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, kMaxImageSide);
        EXPECT_EQ(decoded->height, 1);
    }
}

TEST_F(ImageTest, EveryTruncationFailsOrGivesTheWholePicture) {
    for (const Bytes* bytes : {&png_, &jpeg_, &webp_}) {
        int decoded_count = 0;
        for (std::size_t length = 0; length < bytes->size(); ++length) {
            const auto decoded = decode_image(prefix(*bytes, length));
            // Refusing a cut-off file is a valid outcome; a picture that does come back has to
            // pass the size checks below.
            if (!decoded) continue;
            ++decoded_count;
            ASSERT_EQ(decoded->width, 37) << length;
            ASSERT_EQ(decoded->height, 23) << length;
            ASSERT_EQ(decoded->rgba.size(), 37u * 23 * 4) << length;
            // PNG may lose only its end marker; the JPEG decoder fills in a cut-off scan.
            if (bytes != &jpeg_) {
                EXPECT_EQ(decoded->rgba, picture_.rgba) << length;
            }
        }
        if (bytes == &png_) {
            // A PNG ends with an IEND chunk of 4 + 4 + 0 + 4 = 12 bytes. Cuts that fall inside it
            // leave the pixel data whole, and there are 12 such lengths.
            EXPECT_LE(decoded_count, 12);
        }
        if (bytes == &webp_) {
            // A WebP states its size in the header, so a file with even one byte missing is
            // refused.
            EXPECT_EQ(decoded_count, 0);
        }
    }
}

TEST(ImageMipmaps, ChainHalvesDownToOnePixel) {
    // Each side is halved and rounded down but never below 1, and the chain ends at 1x1. From 5x3
    // that gives 2x1 and then 1x1; from 1x4 the width stays 1 while the height goes 4, 2, 1.
    const struct {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {1, 1, {{1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
        {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {1, 4, {{1, 4}, {1, 2}, {1, 1}}},
    };
    for (const auto& c : cases) {
        const std::vector<Image> levels = build_mipmaps(pattern(c.width, c.height));
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].rgba.size(), std::size_t(levels[i].width) * levels[i].height * 4);
        }
    }
    // Level 0 is the source picture itself, unfiltered.
    EXPECT_EQ(build_mipmaps(pattern(37, 23)).front().rgba, pattern(37, 23).rgba);
}

TEST(ImageMipmaps, TransparentPixelsDoNotDarkenTheColour) {
    // Colour has to be weighted by alpha when four pixels merge into one. Alpha averages 255 / 4 =
    // 63.75, rounded to 64, and red stays 255 because the three transparent black pixels carry no
    // weight. A plain average would give a dark red of about 64.
    Image image = solid(2, 2, 0, 0, 0, 0);
    image.rgba[0] = 255;  // one opaque red pixel
    image.rgba[3] = 255;
    const std::vector<Image> levels = build_mipmaps(image);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].rgba, (std::vector<std::uint8_t>{255, 0, 0, 64}));
}

TEST(ImageMipmaps, InconsistentPictureGivesNoLevels) {
    // A 4x4 picture needs 64 bytes and this one is left with 63, so its size and pixels disagree.
    Image broken = solid(4, 4, 1, 1, 1, 1);
    broken.rgba.pop_back();
    EXPECT_TRUE(build_mipmaps(broken).empty());
    EXPECT_TRUE(build_mipmaps(Image{}).empty());
}

TEST(ImageResize, ScreenshotScalesToTheRequestedSizeAndKeepsFlatColour) {
    const Image shot = solid(1920, 1080, 200, 100, 50, 255);
    // Both sides shrink by 8/3, which is not a whole number, so source pixels straddle target
    // pixels and the weights must still add up to one to keep the colour exact.
    const Image small = resize_image(shot, 720, 405);
    ASSERT_EQ(small.width, 720);
    ASSERT_EQ(small.height, 405);
    ASSERT_EQ(small.rgba.size(), 720u * 405 * 4);
    for (std::size_t i = 0; i < small.rgba.size(); i += 4) {
        // ASSERT stops at the first wrong pixel instead of printing a message for up to 291,600 of
        // them.
        ASSERT_EQ(small.rgba[i], 200);
        ASSERT_EQ(small.rgba[i + 1], 100);
        ASSERT_EQ(small.rgba[i + 2], 50);
        ASSERT_EQ(small.rgba[i + 3], 255);
    }
}

TEST(ImageResize, UpscaleBlendsNeighbours) {
    Image two = solid(2, 1, 0, 0, 0, 255);
    two.rgba[4] = 255;  // right pixel red
    const Image four = resize_image(two, 4, 1);
    ASSERT_EQ(four.width, 4);
    // Indexes 0, 4, 8 and 12 are the red values of the four pixels. They must rise at each step,
    // which copying the nearest pixel would fail with 0, 0, 255, 255.
    EXPECT_LT(four.rgba[0], four.rgba[4]);
    EXPECT_LT(four.rgba[4], four.rgba[8]);
    EXPECT_LT(four.rgba[8], four.rgba[12]);
    EXPECT_GT(four.rgba[4], 0);
    EXPECT_LT(four.rgba[8], 255);
}

// A zero or negative side, a side over the cap and an empty source each give an empty picture
// rather than an error value.
TEST(ImageResize, BadSizesGiveAnEmptyPicture) {
    const Image image = solid(4, 4, 1, 2, 3, 4);
    EXPECT_TRUE(resize_image(image, 0, 4).empty());
    EXPECT_TRUE(resize_image(image, 4, -1).empty());
    EXPECT_TRUE(resize_image(image, kMaxImageSide + 1, 1).empty());
    EXPECT_TRUE(resize_image(Image{}, 4, 4).empty());
}

TEST(ImageEncode, InconsistentPicturesGiveNoBytes) {
    Image short_pixels = solid(4, 4, 1, 2, 3, 4);
    // Ten bytes remain where 4x4 needs 64, so encoding has to stop before it reads pixels that are
    // not there.
    short_pixels.rgba.resize(10);
    for (const Image& image : {Image{}, short_pixels}) {
        EXPECT_TRUE(encode_png(image).empty());
        EXPECT_TRUE(encode_jpeg(image, 60).empty());
    }
}

TEST(ImageEncode, JpegQualityOutsideTheRangeIsClamped) {
    const Image image = pattern(16, 16, true);
    // Equal bytes show that 0 is treated as 1 and 500 as 100, which are the two ends of the
    // quality range.
    EXPECT_EQ(encode_jpeg(image, 0), encode_jpeg(image, 1));
    EXPECT_EQ(encode_jpeg(image, 500), encode_jpeg(image, 100));
    EXPECT_EQ(sniff_image_format(encode_jpeg(image, 60)), ImageFormat::jpeg);
}

}  // namespace
}  // namespace olg
