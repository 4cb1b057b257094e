// SHA-256 digests as 64 lower-case hexadecimal digits.
//
//   std::string d = olg::sha256_hex("abc");            // text or bytes
//   std::string f = olg::sha256_file_hex(pack_path);   // streamed; "" when the file cannot be read
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace olg {

std::string sha256_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::string_view text);

// Reads the file in chunks, so packs of any size cost little memory. An unreadable file gives "",
// which never equals a digest.
std::string sha256_file_hex(const std::string& path);

}  // namespace olg
