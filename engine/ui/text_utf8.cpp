/*
 * Decodes, encodes, measures and cuts UTF-8 text. Reading goes through utf8_next(), which always
 * moves forward inside the text, so the loops end and all functions agree on what counts as one
 * character, malformed bytes included. Writing goes through utf8_append(), which replaces values
 * that UTF-8 cannot carry.
 */
#include "engine/ui/text_utf8.h"

#include <utf8proc.h>

namespace olg {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool continuation(const unsigned char c) { return (c & 0xC0) == 0x80; }

// Maps one code point to one code point, so the character count stays the same while the byte
// length may change. Malformed bytes come out as U+FFFD.
template <typename Map>
std::string map_case(const std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = utf8_next(text, i);
        utf8_append(out, static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(cp))));
    }
    return out;
}

}  // namespace

char32_t utf8_next(const std::string_view text, size_t& offset) {
    // At the end the offset stays put. A zero byte inside the text also returns 0 but moves the
    // offset, so callers test the offset and not the result.
    if (offset >= text.size()) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char c = s[offset];
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++offset;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a character.
        ++offset;
        return kReplacement;
    }
    // The last byte needed is at offset + extra. A two-byte lead at offset 4 of a 5-byte text
    // needs index 5, which is not there.
    if (offset + static_cast<size_t>(extra) >= text.size()) {
        ++offset;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = s[offset + static_cast<size_t>(k)];
        if (!continuation(cc)) {
            // Skips only the lead byte, so that what follows is decoded on its own: C3 41 gives
            // U+FFFD and then "A".
            ++offset;
            return kReplacement;
        }
        // Each continuation byte adds six bits: D0 9F gives 0x10, then 0x10 << 6 | 0x1F = 0x41F.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    static constexpr char32_t least[4] = {0, 0x80, 0x800, 0x10000};
    // The table is indexed by the number of extra bytes. C0 80 decodes to 0, below the 0x80 that
    // two bytes must reach, and is refused.
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++offset;
        return kReplacement;
    }
    offset += static_cast<size_t>(extra) + 1;
    return cp;
}

size_t utf8_prev(const std::string_view text, size_t offset) {
    if (offset == 0) return 0;
    if (offset > text.size()) offset = text.size();
    // Step back over at most three continuation bytes, then check that the character found
    // really ends at `offset`; a malformed byte is a character of its own.
    size_t start = offset - 1;
    for (int k = 0; k < 3 && start > 0 && continuation(static_cast<unsigned char>(text[start])); ++k) --start;
    size_t probe = start;
    utf8_next(text, probe);
    // For "a" followed by a stray 80, offset 2 steps back to 0, but decoding there ends at 1, so
    // the stray byte at 1 is the previous character.
    return probe == offset ? start : offset - 1;
}

void utf8_append(std::string& out, char32_t cp) {
    // Keeps the output valid UTF-8 for whatever value comes in.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // The lead byte takes the bits above the low six: U+0401 becomes D0 81.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf8_encode(const char32_t cp) {
    std::string s;
    utf8_append(s, cp);
    return s;
}

size_t utf8_length(const std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) utf8_next(text, i);
    return n;
}

size_t utf8_offset(const std::string_view text, const size_t characters) {
    size_t i = 0;
    // Stops at the end of the text, so asking for too many characters gives its size.
    for (size_t n = 0; n < characters && i < text.size(); ++n) utf8_next(text, i);
    return i;
}

std::string utf8_prefix(const std::string_view text, const size_t characters) {
    return std::string(text.substr(0, utf8_offset(text, characters)));
}

bool utf8_valid(const std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t before = i;
        const char32_t cp = utf8_next(text, i);
        // A real U+FFFD takes three bytes; a replacement for a bad byte takes one.
        if (cp == kReplacement && i - before != 3) return false;
    }
    return true;
}

std::string utf8_sanitize(const std::string_view text) {
    std::string out;
    // Only a first guess: one malformed byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) utf8_append(out, utf8_next(text, i));
    return out;
}

std::string utf8_upper(const std::string_view text) { return map_case(text, utf8proc_toupper); }

std::string utf8_lower(const std::string_view text) { return map_case(text, utf8proc_tolower); }

}  // namespace olg
