/*
 * Chooses the graphics level from 0 to 2 at start and passes on later changes. ready gathers the
 * launch options, the saved preference and the hardware guess, and hands the chosen level to the
 * state object. From then on pick and frame ask that object and announce a change only when it
 * reports one.
 */
#include "game/world/quality.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/app/window.h"
#include "engine/core/clock.h"
#include "engine/ui/text_utf8.h"
#include "engine/scene3d/renderer3d.h"
#include "game/launch_options.h"
#include "game/launch_string.h"
#include "game/prefs.h"

namespace olg::game {
namespace {

// These must be lower case, since soft_name lowers the GPU's name before searching it.
constexpr const char* SOFT_NAMES[] = {"swiftshader", "llvmpipe", "software"};

// "--q=" reads its leading whole number; text that is no number is 0.
int option_level(const std::string& text) {
    long v = 0;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), v);
    // On overflow v keeps its 0, so the sign decides which end of the range applies.
    if (r.ec == std::errc::result_out_of_range) return text.starts_with('-') ? 0 : 2;
    return r.ec == std::errc() ? int(std::clamp(v, 0L, 2L)) : 0;
}

}  // namespace

// The first source present wins, and only the final guess is marked automatic. An option without a
// readable number still wins, with level 0. A saved 1.9 is cut to 1, and a non-finite one is
// passed over, as it has no valid integer.
Quality::Choice Quality::start_choice(const std::optional<std::string>& q_option, const std::string& hash,
                                      const nlohmann::json& pref, bool soft, bool mobile) {
    if (q_option) return {option_level(*q_option), false};
    if (const auto q = LaunchString::parse(hash).quality) return {*q, false};
    if (pref.is_number() && std::isfinite(pref.get<double>()))
        return {int(std::clamp(pref.get<double>(), 0.0, 2.0)), false};
    return {soft ? 0 : mobile ? 1 : 2, true};
}

std::string Quality::gpu() { return Renderer3D::gpu_name(); }

bool Quality::mobile() { return Window::is_mobile() || launch_options().phone; }

bool Quality::soft_name(const std::string& gpu_name) {
    std::string lower = gpu_name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return std::any_of(std::begin(SOFT_NAMES), std::end(SOFT_NAMES),
                       [&](const char* s) { return lower.find(s) != std::string::npos; });
}

bool Quality::soft() { return soft_name(gpu()); }

void Quality::ready() {
    const LaunchOptions& o = launch_options();
    // The raw arguments are searched so that an absent option becomes nullopt and leaves the
    // choice to the later sources.
    const bool has_q = std::any_of(o.args.begin(), o.args.end(), [](const std::string& a) { return a.starts_with("--q="); });
    const Choice c = start_choice(has_q ? std::optional<std::string>(o.quality) : std::nullopt, o.hash,
                                  Prefs::get_v("q"), soft(), mobile());
    state_ = QualityState(c.lv, c.automatic);
}

// This mirrors the last step of start_choice; the two have to agree.
int Quality::first_guess() const { return soft() ? 0 : mobile() ? 1 : 2; }

void Quality::pick(const int v) {
    const QualityState::Pick p = state_.pick(v, first_guess());
    // The preference is saved even when the level stays the same.
    Prefs::put("q", p.pref);
    if (p.changed) changed.emit(state_.lv());
}

void Quality::frame(double) {
    const double now = double(clock().ticks_ms()) / 1000.0;
    // Without a rate source the state object is given 0 frames per second.
    const double fps = rate_ ? rate_() : 0.0;
    if (!state_.frame(now, fps)) return;
    changed.emit(state_.lv());
    if (toast) toast(fmt::format(fmt::runtime(DOWN_TOAST), utf8_lower(get_q().n)));
}

}  // namespace olg::game
