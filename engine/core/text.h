// Small text helpers that every layer needs (ASCII white space and case only; UTF-8 work lives in
// engine/ui/text_utf8.h).
//
//   std::string_view t = olg::trim("  ep_s=abc \n");      // "ep_s=abc"
//   olg::starts_with_nocase("Set-Cookie: x", "set-cookie:");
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

// prefix must be lower case.
constexpr bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = s[i] >= 'A' && s[i] <= 'Z' ? char(s[i] - 'A' + 'a') : s[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace olg
