/*
 * Computes SHA-256 as hexadecimal text, either in one call for data in memory or chunk by chunk
 * for a file. Both ways finish in to_hex(), and both return an empty string on failure after
 * clearing any OpenSSL errors they caused.
 */
#include "engine/crypto/sha256.h"

#include <array>
#include <cstdio>
#include <memory>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "engine/core/log.h"

namespace olg {
namespace {

struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// unique_ptr skips the deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string to_hex(const unsigned char* digest, unsigned length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        // High half first: 0xa7 gives "a7".
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 0x0f]);
    }
    return hex;
}

// Empty input still has a digest of 64 digits, so an empty result means failure and not empty
// data.
std::string digest_hex(const void* data, std::size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1) {
        ERR_clear_error();
        log_error("sha256: digest failed");
        return {};
    }
    return to_hex(digest, length);
}

}  // namespace

std::string sha256_hex(std::span<const std::uint8_t> bytes) { return digest_hex(bytes.data(), bytes.size()); }

std::string sha256_hex(std::string_view text) { return digest_hex(text.data(), text.size()); }

std::string sha256_file_hex(const std::string& path) {
    const std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) return {};
    const MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
        ERR_clear_error();
        return {};
    }
    // This buffer takes 64 KiB of the calling thread's stack.
    std::array<unsigned char, 64 * 1024> chunk;
    for (;;) {
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (n > 0 && EVP_DigestUpdate(ctx.get(), chunk.data(), n) != 1) {
            ERR_clear_error();
            return {};
        }
        // A short read means either the end or an error. A file of exactly 65536 bytes takes a
        // second read, which returns 0 and ends the loop.
        if (n < chunk.size()) break;
    }
    // Tells a read error from the end of the file; without it, the digest of a partly read file
    // would be returned as if complete.
    if (std::ferror(file.get())) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        ERR_clear_error();
        return {};
    }
    return to_hex(digest, length);
}

}  // namespace olg
