// Base64 (the standard alphabet with "=" padding, RFC 4648 section 4).
//
//   std::string text = olg::base64_encode(jpeg_bytes);
//   if (auto bytes = olg::base64_decode(sig_text)) verify(*bytes);
//
// Decoding is strict: the length is a multiple of four, only the 64 alphabet characters appear
// before the padding, there are at most two "=" and only at the end, and the unused bits of the last
// group are zero. Anything else (white space and line breaks included) is refused with nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace olg {

std::string base64_encode(std::span<const std::uint8_t> bytes);
std::string base64_encode(std::string_view text);

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace olg
