/*
 * Settles the graphics switch at the first call of on(), keeps it in a function-local static and
 * publishes it to the shaders as tm_lin and tm_gr. shadows() and hero_at() go through on(), so
 * either may trigger that decision.
 */
#include "game/world/gr.h"

#include <charconv>

#include "engine/scene3d/global_shader_params.h"
#include "engine/scene3d/renderer3d.h"
#include "game/launch_options.h"
#include "game/launch_string.h"
#include "game/prefs.h"

namespace olg::game {
namespace {

std::optional<bool>& decided() {
    static std::optional<bool> value;
    return value;
}

// The whole text must parse as a number equal to one: "1" and "01" pass, while "", "1x" and "2" do
// not.
bool is_whole_one(const std::string& text) {
    int v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && ptr == text.data() + text.size() && v == 1;
}

}  // namespace

bool Gr::decide(const std::optional<std::string>& gr_option, std::optional<int> launch_gr, const nlohmann::json& pref) {
    // A present option ends the search even when unreadable, so "--gr=abc" means off.
    if (gr_option) return is_whole_one(*gr_option);
    if (launch_gr) return *launch_gr == 1;
    // Just a stored boolean false turns the path off; null or a value of another type leaves it
    // on.
    return !(pref.is_boolean() && !pref.get<bool>());
}

bool Gr::on() {
    auto& value = decided();
    if (!value) {
        const LaunchOptions& o = launch_options();
        std::optional<std::string> last_option;  // "--gr=" with nothing after it still counts, as off
        for (const std::string& a : o.args) {
            if (a.starts_with("--gr=")) last_option = a.substr(5);
        }
        value = decide(last_option, LaunchString::parse(o.hash).graphics, Prefs::get_v("gr"));
        global_shader_params().set("tm_lin", compat() ? 0.0f : 1.0f);
        global_shader_params().set("tm_gr", *value ? 1.0f : 0.0f);
    }
    return *value;
}

bool Gr::compat() { return Renderer3D::compatibility(); }

bool Gr::shadows() { return on() && !compat() && !launch_options().no_shadows; }

void Gr::hero_at(float x, float z) {
    if (on()) global_shader_params().set("tm_hero", glm::vec3(x, 0.0f, z));
}

void Gr::reset_for_tests() { decided().reset(); }

}  // namespace olg::game
