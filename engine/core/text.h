// Small text helpers that every layer needs (ASCII white space and case only; UTF-8 work lives in
// engine/ui/text_utf8.h).
//
//   std::string_view t = olg::trim("  ep_s=abc \n");      // "ep_s=abc"
//   olg::starts_with_nocase("Set-Cookie: x", "set-cookie:");
//   olg::equals_nocase("content-type", "Content-Type");
#pragma once

#include <string_view>

namespace olg {

// Without leading and trailing spaces, tabs, line ends and form feeds.
constexpr std::string_view trim(std::string_view s) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The same text when ASCII letters are compared without regard to case.
constexpr bool equals_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

constexpr bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equals_nocase(s.substr(0, prefix.size()), prefix);
}

}  // namespace olg
