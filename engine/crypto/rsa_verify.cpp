/*
 * Checks an RSA signature over SHA-256 of the data. Both public overloads end in verify(), which
 * loads the key, sets up a digest context and compares in one call. The byte overload then clears
 * the OpenSSL error queue, so every early return inside verify() is covered too.
 */
#include "engine/crypto/rsa_verify.h"

#include <climits>
#include <memory>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace olg {
namespace {

// These deleters let unique_ptr free the OpenSSL objects on each return path.
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

std::unique_ptr<EVP_PKEY, PkeyFree> load_rsa_key(const std::string_view pem) {
    if (pem.empty() || pem.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    // The BIO reads straight from pem without copying it, so the text must stay alive until the
    // key is parsed. The length is passed as an int, hence the limit above.
    const std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    std::unique_ptr<EVP_PKEY, PkeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // This PEM form can hold other key types, such as EC, so loading alone does not prove that the
    // key is RSA.
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) return nullptr;
    return key;
}

bool verify(const std::string_view pem, const unsigned char* data, const std::size_t size,
            const std::span<const std::uint8_t> signature) {
    if (signature.empty()) return false;
    const auto key = load_rsa_key(pem);
    if (!key) return false;
    const std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx) return false;
    EVP_PKEY_CTX* key_ctx = nullptr;  // owned by ctx
    if (EVP_DigestVerifyInit(ctx.get(), &key_ctx, EVP_sha256(), nullptr, key.get()) != 1) return false;
    // The padding can be set only after the init call, which fills key_ctx.
    if (EVP_PKEY_CTX_set_rsa_padding(key_ctx, RSA_PKCS1_PADDING) != 1) return false;
    // The result is 0 for a mismatch and may be negative for other errors, so it is compared with
    // 1; taken as a bool, a negative value would read as success.
    return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data, size) == 1;
}

}  // namespace

bool rsa_verify_sha256(const std::string_view pem_public_key, const std::span<const std::uint8_t> data,
                       const std::span<const std::uint8_t> signature) {
    const bool ok = verify(pem_public_key, data.data(), data.size(), signature);
    // A failed check leaves reasons on this thread's OpenSSL error queue, where they would confuse the
    // next TLS call (curl and Asio read the queue after their own failures).
    ERR_clear_error();
    return ok;
}

bool rsa_verify_sha256(const std::string_view pem_public_key, const std::string_view data,
                       const std::span<const std::uint8_t> signature) {
    return rsa_verify_sha256(pem_public_key,
                             std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), signature);
}

}  // namespace olg
