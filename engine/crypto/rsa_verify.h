// RSA signature check: PKCS #1 v1.5 with SHA-256, against a PEM SubjectPublicKeyInfo key
// ("-----BEGIN PUBLIC KEY-----"), as made by `openssl dgst -sha256 -sign`.
//
//   bool ok = olg::rsa_verify_sha256(kPackKeyPem, signed_text, *olg::base64_decode(sig));
//
// Any fault (a key that does not load, a key that is not RSA, an empty or wrong signature) gives false.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace olg {

bool rsa_verify_sha256(std::string_view pem_public_key, std::span<const std::uint8_t> data,
                       std::span<const std::uint8_t> signature);
bool rsa_verify_sha256(std::string_view pem_public_key, std::string_view data,
                       std::span<const std::uint8_t> signature);

}  // namespace olg
