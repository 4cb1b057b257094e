/*
 * Gives T its colour and name lookups, each with a fallback for unknown keys, its viewport tests,
 * and text colours worked out by way of HSV. The palette variables are shared static state: after
 * a change to INK, mark returns the new colour for unknown kinds.
 */
#include "ui/t.h"

#include <algorithm>
#include <cmath>

namespace olg::ui {
namespace {

struct Hsv {
    double h, s, v;  // h in [0, 6), s and v in [0, 1]
};

// Grey has no span, so its hue and saturation stay 0. Adding 6 before fmod keeps reds that lean to
// blue positive: -0.5 becomes 5.5.
Hsv to_hsv(const Color& c) {
    const double r = c.r, g = c.g, b = c.b;
    const double hi = std::max({r, g, b});
    const double lo = std::min({r, g, b});
    const double span = hi - lo;
    double h = 0.0;
    if (span > 0.0) {
        if (hi == r)
            h = std::fmod((g - b) / span + 6.0, 6.0);
        else if (hi == g)
            h = (b - r) / span + 2.0;
        else
            h = (r - g) / span + 4.0;
    }
    return {h, hi > 0.0 ? span / hi : 0.0, hi};
}

Color from_hsv(const Hsv& c) {
    // The remainder brings a hue of exactly 6 back to sector 0.
    const int sector = static_cast<int>(std::floor(c.h)) % 6;
    const double f = c.h - std::floor(c.h);
    const double p = c.v * (1.0 - c.s);
    const double q = c.v * (1.0 - c.s * f);
    const double t = c.v * (1.0 - c.s * (1.0 - f));
    double r = c.v, g = t, b = p;
    switch (sector) {
        case 0: r = c.v, g = t, b = p; break;
        case 1: r = q, g = c.v, b = p; break;
        case 2: r = p, g = c.v, b = t; break;
        case 3: r = p, g = q, b = c.v; break;
        case 4: r = t, g = p, b = c.v; break;
        default: r = c.v, g = p, b = q; break;
    }
    return {float(r), float(g), float(b), 1.0f};
}

template <typename Map>
const typename Map::mapped_type* find_in(const Map& map, const std::string_view key) {
    // The maps compare with std::less<>, so a string_view is looked up without building a string.
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void T::use(std::string_view /*palette*/) {
    INK = t_detail::PALETTE.ink;
    MU = t_detail::PALETTE.mu;
    GOLD = t_detail::PALETTE.gold;
    SEL = t_detail::PALETTE.sel;
    SHADE = t_detail::PALETTE.shade;
    SAY_EDGE = t_detail::PALETTE.say_edge;
    MM_EDGE = t_detail::PALETTE.mm_edge;
    CD_SHADE = t_detail::PALETTE.cd_shade;
    READY = t_detail::PALETTE.ready;
    SKIN = t_detail::PALETTE.skin;
}

// Tier 0 reads entry 0 and tier 9 reads entry 4.
Color T::tier(const int tier) { return TIER[size_t(std::clamp(tier, 1, 5) - 1)]; }

Color T::tier_ink(const int tier) {
    Hsv hsv = to_hsv(T::tier(tier));
    // A saturation of 0.5 becomes 0.675; the cap keeps strong colours within range.
    hsv.s = std::min(1.0, 1.15 * hsv.s + 0.1);
    hsv.v = 0.58 * hsv.v;
    return from_hsv(hsv);
}

bool T::is_phone(const glm::vec2 viewport) {
    // A 1000 by 560 view is a phone by its shorter side.
    return viewport.x < PHONE_W || std::min(viewport.x, viewport.y) < PHONE_S;
}

// An 800 by 700 phone is not landscape, since 1.2 × 700 is 840.
bool T::is_land(const glm::vec2 viewport) { return is_phone(viewport) && viewport.x > 1.2f * viewport.y; }

Color T::mark(const std::string_view kind) {
    const Color* c = find_in(MARKS, kind);
    return c ? *c : INK;
}

Color T::mm(const std::string_view cell) {
    const Color* c = find_in(MM, cell);
    // at throws if "." is ever removed from MM.
    return c ? *c : MM.at(".");
}

Color T::rune_col(const std::string_view kind) {
    const Color* c = find_in(RUNE_COL, kind);
    return c ? *c : Color::white();
}

std::string T::rune_name(const std::string_view kind, const bool in_sentence) {
    const std::string* n = find_in(RUNE_NAME, kind);
    if (n) return *n;
    return in_sentence ? "руна" : "Руна";
}

Color T::name_rist(const int rank_colour) {
    return rank_colour >= 1 && rank_colour <= 3 ? NAME_RIST[size_t(rank_colour)] : NAME_OTH;
}

Color T::zone(const std::string_view key) {
    const Color* c = find_in(ZONE, key);
    return c ? *c : ZONE_NONE;
}

}  // namespace olg::ui
