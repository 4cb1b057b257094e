#include "game/world/level.h"

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/colour.h"

namespace olg::game {
namespace {

// One line per distinct bad value: a look read on every entry must not flood the log.
void log_bad_colour(const nlohmann::json& v) {
    static std::set<std::string> seen;
    constexpr size_t MAX_SEEN = 64;
    const std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 80);
    if (seen.size() >= MAX_SEEN || !seen.insert(text).second) return;
    logf_error("G0 colour {} is no colour, the default stands", escape_log(text));
}

}  // namespace

glm::vec4 Level::col(const nlohmann::json& v, const glm::vec4& def) {
    if (v.is_string()) {
        if (const auto c = parse_hex_colour(v.get_ref<const std::string&>())) return *c;
    } else if (v.is_number()) {
        return colour_from_rgb_int(as_num(v, int64_t{0}));
    }
    if (!v.is_null()) log_bad_colour(v);
    return def;
}

glm::vec4 Level::col(const nlohmann::json& look, const std::string_view key, const glm::vec4& def) {
    if (!look.is_object()) return def;
    const auto it = look.find(key);
    return it == look.end() ? def : col(*it, def);
}

glm::vec4 Level::hex(const std::string_view text) { return colour_from_hex(text); }

glm::vec4 Level::rgb(const int64_t value) { return colour_from_rgb_int(value); }

glm::vec4 Level::mix(const glm::vec4& a, const glm::vec4& b, const float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

glm::vec4 Level::darken(const glm::vec4& c, const float f) { return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a}; }

glm::vec4 Level::lighten(const glm::vec4& c, const float f) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

}  // namespace olg::game
