// Gr: the graphics switch, decided once per run — the fuller graphics path (splat layers, props,
// tone mapping, material styles) on or off, the compatibility renderer, real-time shadows.
//
//   if (Gr::on()) Style::apply(*model, key);
//   if (Gr::shadows()) sun->set_shadow(true);
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace olg::game {

class Gr {
public:
    // Decided at the first call from "--gr=", the launch string's "gr=" and the preference "gr".
    static bool on();
    static bool compat();
    static bool shadows();
    // While the fuller path is on, tells every world shader where the hero stands.
    static void hero_at(float x, float z);

    // The decision itself: the last "--gr=" value, else the launch string's, else the preference.
    static bool decide(const std::optional<std::string>& gr_option, std::optional<int> launch_gr, const nlohmann::json& pref);
    // Tests start the run over.
    static void reset_for_tests();
};

}  // namespace olg::game
