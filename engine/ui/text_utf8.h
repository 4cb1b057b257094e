// UTF-8 helpers for interface text: walking characters, counting and cutting on character
// boundaries, and case mapping (Cyrillic included) through utf8proc.
//
//   size_t n = utf8_length("Ёжик");            // 4
//   std::string s = utf8_upper("привет");      // "ПРИВЕТ"
//   std::string head = utf8_prefix(text, 10);  // the first 10 characters
//
// Malformed bytes count as one character each and decode as U+FFFD; nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace olg {

// Decodes the character at `offset` and moves `offset` past it (one byte on a malformed one).
char32_t utf8_next(std::string_view text, size_t& offset);
// The start of the character before `offset` (0 at the start).
size_t utf8_prev(std::string_view text, size_t offset);
void utf8_append(std::string& out, char32_t cp);
std::string utf8_encode(char32_t cp);

size_t utf8_length(std::string_view text);
// Byte offset of the n-th character (the size when there are fewer).
size_t utf8_offset(std::string_view text, size_t characters);
std::string utf8_prefix(std::string_view text, size_t characters);
bool utf8_valid(std::string_view text);
// Malformed bytes replaced with U+FFFD.
std::string utf8_sanitize(std::string_view text);

std::string utf8_upper(std::string_view text);
std::string utf8_lower(std::string_view text);

}  // namespace olg
