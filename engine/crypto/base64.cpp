/*
 * Turns bytes into Base64 text and back through OpenSSL's block functions. Encoding works in
 * chunks and joins the parts; decoding checks the whole text before OpenSSL sees it, then cuts off
 * the bytes that stand for padding.
 */
#include "engine/crypto/base64.h"

#include <algorithm>
#include <climits>

#include <openssl/evp.h>

namespace olg {
namespace {

// Value of an alphabet character, or -1.
int sextet(const char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string encode(const unsigned char* data, const std::size_t size) {
    if (size == 0) return {};
    // EVP_EncodeBlock takes an int length; encode in whole groups of three below that limit.
    static constexpr std::size_t kChunk = 3 * 1024 * 1024;
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    // The chunk size is a multiple of three, so only the last part can end in "=".
    for (std::size_t at = 0; at < size; at += kChunk) {
        const std::size_t n = std::min(kChunk, size - at);
        // Every three bytes or part of them give four characters, and EVP_EncodeBlock adds a
        // closing NUL that its result leaves out: 5 bytes need 8 + 1.
        std::string part((n + 2) / 3 * 4 + 1, '\0');
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(part.data()), data + at, static_cast<int>(n));
        part.resize(static_cast<std::size_t>(written));
        text += part;
    }
    return text;
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) { return encode(bytes.data(), bytes.size()); }

std::string base64_encode(std::string_view text) {
    return encode(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
    if (text.empty()) return std::vector<std::uint8_t>{};
    // A non-empty text that passes has at least four characters, so the look at size() - 2 below
    // stays in range.
    if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;

    std::size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text[text.size() - 2] == '=') ++padding;
    // Refuses "QQ=Q", where a data character follows the "=".
    if (padding == 1 && text[text.size() - 2] == '=') return std::nullopt;
    const std::size_t data_chars = text.size() - padding;
    // EVP_DecodeBlock trims white space at both ends by itself, so the strict check has to be made
    // here. It also refuses "Q===", whose second character is still counted as data.
    for (std::size_t i = 0; i < data_chars; ++i) {
        if (sextet(text[i]) < 0) return std::nullopt;
    }
    // The last data character may only carry bits that end up in whole bytes.
    const int last = sextet(text[data_chars - 1]);
    if (padding == 1 && (last & 0x03) != 0) return std::nullopt;
    // Two characters carry 12 bits for one byte, leaving four spare: "QQ==" passes (16 & 15 is 0),
    // "QR==" does not (17 & 15 is 1).
    if (padding == 2 && (last & 0x0f) != 0) return std::nullopt;

    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0 || static_cast<std::size_t>(decoded) != bytes.size()) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes of output.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace olg
