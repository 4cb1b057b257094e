#include "engine/crypto/base64.h"

#include <string>

#include <gtest/gtest.h>

namespace olg {
namespace {

std::string as_text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct Vector {
    const char* plain;
    const char* encoded;
};

// RFC 4648 section 10.
constexpr Vector kVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, StandardVectorsEncodeAndDecodeBothWays) {
    for (const Vector& v : kVectors) {
        EXPECT_EQ(base64_encode(std::string_view(v.plain)), v.encoded);
        const auto decoded = base64_decode(v.encoded);
        ASSERT_TRUE(decoded.has_value()) << v.encoded;
        EXPECT_EQ(as_text(*decoded), v.plain) << v.encoded;
    }
}

TEST(Base64, EveryByteValueSurvivesARoundTrip) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    for (std::size_t length = 0; length <= all.size(); length += 37) {
        const std::vector<std::uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(base64_decode(base64_encode(bytes)), bytes) << length;
    }
}

TEST(Base64, StrictDecoderRefusesMalformedText) {
    const char* const malformed[] = {
        "Zg=",        // length not a multiple of four
        "Zm9",        // missing padding
        "Z===",       // three padding characters
        "====",       // padding only
        "Zg==Zg==",   // padding in the middle
        "Zm=v",       // padding before a data character
        "Zm9v\n",     // line break
        " Zm9v",      // white space
        "Zm9v YmFy",  // white space inside
        "Zm-_",       // URL-safe alphabet
        "Zm9*",       // other punctuation
        "Zh==",       // unused bits not zero
        "Zm9=",       // unused bits not zero
        "\xd0\x96\xd0\x96",  // non-ASCII
    };
    for (const char* text : malformed) EXPECT_FALSE(base64_decode(text).has_value()) << text;
    EXPECT_FALSE(base64_decode(std::string_view("Zm\0v", 4)).has_value());
}

}  // namespace
}  // namespace olg
