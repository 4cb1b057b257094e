/*
 * Reads a hash-style text into a LaunchString in two independent steps. The key that opens the
 * text picks a start or the ui value; then the flags and the selection are searched for in the
 * whole text, whatever opened it. Input that does not fit is passed over and its field keeps the
 * default, so parse reports no errors.
 */
#include "game/launch_string.h"

#include <charconv>

#include "engine/io/json_read.h"

namespace olg::game {
namespace {

std::optional<int> whole(std::string_view text) {
    int v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// The digit of the first "key" that stands directly after "#" or "&" and is followed by a digit in
// 0..max; occurrences with anything else after them are passed over.
std::optional<int> flag_digit(std::string_view text, std::string_view key, int max) {
    for (size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
        if (at == 0 || (text[at - 1] != '#' && text[at - 1] != '&')) continue;
        const size_t digit = at + key.size();
        if (digit >= text.size()) continue;
        const int v = text[digit] - '0';
        // Just one character is read as the value. With max 2, "#q=7&q=1" skips the 7 and gives 1.
        if (v >= 0 && v <= max) return v;
    }
    return std::nullopt;
}

bool holds_pair(std::string_view text, std::string_view pair) {
    for (size_t at = text.find(pair); at != std::string_view::npos; at = text.find(pair, at + 1)) {
        const size_t end = at + pair.size();
        // The pair must end at "&" or at the end of the text, so "&r=10" does not count as "&r=1".
        if (end == text.size() || text[end] == '&') return true;
    }
    return false;
}

}  // namespace

// A URI component, as decodeURIComponent reads it: only %XX escapes; "+" is a plus, not a space.
std::string LaunchString::uri_decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both hex digits must exist and be consumed: "%41" becomes "A", while "%4g" or a trailing
        // "%4" is copied as it stands. Decoded bytes are appended one by one, so a multi-byte
        // UTF-8 character comes together over several escapes.
        if (c == '%' && i + 2 < text.size()) {
            unsigned v = 0;  // unsigned, so "%-1" is no escape
            const auto [ptr, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16);
            if (ec == std::errc() && ptr == text.data() + i + 3) {
                out += char(v);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

LaunchString LaunchString::parse(const std::string& text) {
    LaunchString ls;
    const std::string_view s = text;
    const auto opening = [&](std::string_view key) -> std::optional<std::string_view> {
        if (!s.starts_with(key)) return std::nullopt;
        const std::string_view rest = s.substr(key.size());
        return rest.substr(0, rest.find('&'));
    };
    // "#s=cave" and an empty "#s=" match no later branch either, so start stays none.
    if (const auto v = opening("#s="); v && *v != "cave" && !v->empty()) {
        ls.start = Start::scene;
        ls.scene = std::string(*v);
    } else if (const auto m = opening("#m="), p = opening("#p="); m || p) {
        const std::string_view v = m ? *m : *p;
        const auto colon = v.find(':');
        // "#m=north:3&calm=1" gives land "north" and index 3. Without a colon, or with an index
        // that is negative or no whole number, start, land and index all keep their defaults.
        const auto index = colon == std::string_view::npos ? std::nullopt : whole(v.substr(colon + 1));
        if (index && *index >= 0) {
            ls.start = m ? Start::monster : Start::plant;
            ls.land = std::string(v.substr(0, colon));
            ls.index = *index;
        }
    } else if (opening("#c=") == std::optional<std::string_view>("dummy")) {
        ls.start = Start::dummy;
    } else if (const auto d = opening("#d="); d && !d->empty()) {
        ls.start = Start::door;
        ls.door = std::string(*d);
    } else if (const auto u = opening("#u=")) {
        ls.ui = std::string(*u);
    }
    ls.reports = holds_pair(s, "&r=1");
    ls.calm = holds_pair(s, "&calm=1");
    ls.quality = flag_digit(s, "q=", 2);
    ls.graphics = flag_digit(s, "gr=", 1);
    if (const size_t at = s.find("&s="); at != std::string_view::npos && at != 0) {
        // Text that does not parse, or parses to something other than an object, leaves selection
        // as the empty object, so readers can rely on its type.
        if (auto parsed = parse_json(uri_decode(s.substr(at + 3))); parsed && parsed->is_object())
            ls.selection = std::move(*parsed);
    }
    return ls;
}

}  // namespace olg::game
