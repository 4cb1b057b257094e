/*
 * Makes and checks password records, and makes session tokens. A record is text of four fields
 * split by "$": scheme, rounds, salt and hash. Checking reads rounds and salt back from the
 * record, derives a hash from the given password and compares the two, so records made with
 * different round counts work side by side.
 */
#include "tools/standin/password_hash.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/crypto/sha256.h"

namespace olg::standin {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Bounds the work that checking one stored record can ask for.
constexpr int kMaxRounds = 10'000'000;

std::string to_hex(const unsigned char* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // High half first: byte 0xAF becomes "af".
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

bool from_hex(std::string_view hex, std::vector<unsigned char>& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // Both characters must be consumed: "4g" parses as 4 but stops early, so it is refused. On
        // failure out may hold the bytes read so far.
        if (ec != std::errc() || end != hex.data() + i + 2) return false;
        out.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

// out must have room for kHashBytes.
bool derive(std::string_view password, const std::vector<unsigned char>& salt, int rounds, unsigned char* out) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), rounds, EVP_sha256(), kHashBytes, out) == 1;
}

void random_bytes(unsigned char* out, int size) {
    if (RAND_bytes(out, size) != 1) throw std::runtime_error("no random bytes");
}

}  // namespace

std::string PasswordHash::make(std::string_view password, int rounds) {
    if (rounds < 1) rounds = 1;
    std::vector<unsigned char> salt(kSaltBytes);
    random_bytes(salt.data(), kSaltBytes);
    unsigned char hash[kHashBytes];
    if (!derive(password, salt, rounds, hash)) throw std::runtime_error("PBKDF2 failed");
    return std::string(kScheme) + "$" + std::to_string(rounds) + "$" + to_hex(salt.data(), salt.size()) + "$" +
           to_hex(hash, kHashBytes);
}

bool PasswordHash::verify(std::string_view password, std::string_view stored) {
    const size_t a = stored.find('$');
    const size_t b = a == std::string_view::npos ? a : stored.find('$', a + 1);
    const size_t c = b == std::string_view::npos ? b : stored.find('$', b + 1);
    // A missing "$" is passed along as npos, so testing c covers all three separators.
    if (c == std::string_view::npos || stored.substr(0, a) != kScheme) return false;
    int rounds = 0;
    // For "pbkdf2-sha256$200000$", a is 13 and b is 20, which leaves the 6 characters of "200000".
    const std::string_view rounds_text = stored.substr(a + 1, b - a - 1);
    const auto [end, ec] = std::from_chars(rounds_text.data(), rounds_text.data() + rounds_text.size(), rounds);
    if (ec != std::errc() || end != rounds_text.data() + rounds_text.size() || rounds < 1 || rounds > kMaxRounds) {
        return false;
    }
    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    if (!from_hex(stored.substr(b + 1, c - b - 1), salt) || salt.empty()) return false;
    // The length must be exact because the comparison below reads kHashBytes from both sides. An
    // extra "$" lands in this field and fails as hex.
    if (!from_hex(stored.substr(c + 1), expected) || expected.size() != kHashBytes) return false;
    unsigned char hash[kHashBytes];
    if (!derive(password, salt, rounds, hash)) return false;
    // CRYPTO_memcmp takes the same time wherever the first difference lies.
    return CRYPTO_memcmp(hash, expected.data(), kHashBytes) == 0;
}

// The text is twice as long as bytes, which must not be negative.
std::string PasswordHash::random_hex(int bytes) {
    std::vector<unsigned char> data(static_cast<size_t>(bytes));
    random_bytes(data.data(), bytes);
    return to_hex(data.data(), data.size());
}

std::string PasswordHash::new_token() { return random_hex(32); }

// No salt goes in, unlike in make, so the same token always gives the same digest and can be
// looked up by it.
std::string PasswordHash::token_digest(std::string_view token) { return olg::sha256_hex(token); }

}  // namespace olg::standin
