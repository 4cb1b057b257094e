/*
 * Pure calculations behind the environment: of() turns a look into colours and energies, post()
 * turns quality into switches, and the rest serve the per-frame fog and flicker. Looks may be
 * partial, so each value read has a default; for the keys in PP() a null counts as absent too.
 */
#include "game/world/atmo_look.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/io/json_read.h"
#include "game/world/level.h"

namespace olg::game {
namespace {

constexpr int64_t SKY = 9352408;
constexpr int64_t HZ = 14212303;

// A short list or a non-number element takes PP's element.
float element(const nlohmann::json& v, const char* key, const size_t at) {
    // The key must name a list in PP() and at must lie inside it, since this default is read
    // before v is checked.
    const nlohmann::json& def = AtmoLook::PP()[key][at];
    if (v.is_array() && at < v.size() && v[at].is_number()) return as_num(v[at], def.get<float>());
    return def.get<float>();
}

}  // namespace

const nlohmann::json& AtmoLook::PP() {
    static const nlohmann::json pp = {
        {"hz", HZ}, {"fd", 0.01}, {"cg", {1.0, 1.03, 0.0}}, {"vg", 0.3}, {"bl", {0.28, 1.5}}};
    return pp;
}

glm::vec3 AtmoLook::sun_dir() {
    // The matrix nearest the vector acts first, so the pitch of −52° tips the light down before
    // the yaw of 35° turns it. The result is about (−0.35, −0.79, −0.50).
    const glm::mat4 yaw = glm::rotate(glm::mat4(1.0f), glm::radians(SUN_ROT.y), glm::vec3(0, 1, 0));
    const glm::mat4 pitch = glm::rotate(glm::mat4(1.0f), glm::radians(SUN_ROT.x), glm::vec3(1, 0, 0));
    return glm::vec3(yaw * pitch * glm::vec4(0, 0, -1, 0));
}

nlohmann::json AtmoLook::pp(const nlohmann::json& look, const char* key) {
    if (look.is_object()) {
        const auto it = look.find(key);
        if (it != look.end() && !it->is_null()) return *it;
    }
    // PP() is const, so a key it lacks cannot be looked up here; pass only its own keys.
    return PP()[key];
}

AtmoLook::Look AtmoLook::of(const nlohmann::json& look) {
    Look v;
    v.sky_less = num(look, "ns", 0) == 1;
    v.top = Level::col(look, "sky", Level::rgb(SKY));
    // Without a sky, top, horizon and bottom share one colour, and the fog follows the horizon in
    // either case.
    v.hz = v.sky_less ? v.top : Level::col(pp(look, "hz"), Level::rgb(HZ));
    v.bot = v.sky_less ? v.top : Level::col(look, "g", Level::hex("#5f8a3a"));
    v.sun_k = v.sky_less ? 0.0f : 1.0f;
    v.fog = v.hz;
    v.ambient = v.sky_less ? Level::hex(CAVE_AMB) : Level::mix(v.top, v.hz, 0.5f);
    // Dividing by the default makes the look's number relative: hemi 0.6 gives 0.5, and 0.9 gives
    // 0.75. The sun works likewise around 0.95, then drops to 0.35 of that without a sky.
    v.ambient_energy = AMB * num(look, "hemi", 0.6f) / 0.6f;
    v.sun_energy = num(look, "sun", 0.95f) / 0.95f * (v.sky_less ? CAVE_SUN : 1.0f);
    v.torch = num(look, "torch", 0.0f);
    v.fd = as_num(pp(look, "fd"), 0.01f);
    const nlohmann::json cg = pp(look, "cg");
    v.sat = element(cg, "cg", 0);
    v.con = element(cg, "cg", 1);
    v.warm = element(cg, "cg", 2);
    v.vig = as_num(pp(look, "vg"), 0.3f);
    const nlohmann::json bl = pp(look, "bl");
    v.glow = element(bl, "bl", 0) * 2.0f;
    v.glow_threshold = element(bl, "bl", 1) * 0.7f;
    return v;
}

// For example, pp 1 at scale 0.75 without compat gives grade and reflections but no glow, FSR
// upscaling and 2 samples; 4 samples need full scale and at least tier 1.
AtmoLook::Post AtmoLook::post(const QualityParams& q, const bool compat) {
    Post p;
    p.tier = std::clamp(q.pp, 0, 2);
    p.grade = p.tier >= 1;
    p.glow = p.tier == 2;
    p.reflections = p.tier >= 1;
    p.two_splits = q.sh2;
    p.shadow_reach = q.sh;
    p.scale = q.scale;
    p.fsr = !compat && q.scale < 1.0f;
    p.msaa = q.scale >= 1.0f && p.tier >= 1 ? 4 : 2;
    return p;
}

float AtmoLook::fog_density(const float fd, const float cam_d) {
    // Density times distance stays k², so the fog over the hero is equal at any zoom from distance
    // 1 up. With fd 0.01, k is 0.167 and the density is 0.00167 at 16.7, half that at 33.4.
    const float k = fd * CAM_D;
    return k * k / std::max(1.0f, cam_d);
}

bool AtmoLook::fog_moved(const float current, const float wanted) {
    return std::abs(current - wanted) > FOG_SLACK * std::abs(wanted);
}

float AtmoLook::torch_energy(const float strength, const double t) {
    // The three waves add up to at most 0.15, so the energy stays within 15% of the strength.
    const double flicker = 1 + 0.07 * std::sin(11 * t) + 0.05 * std::sin(23.3 * t + 1) + 0.03 * std::sin(41.7 * t);
    return float(strength * TORCH_E * flicker);
}

}  // namespace olg::game
