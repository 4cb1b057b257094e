// Style: the material families of downloaded models, chosen by key prefix: "rim" models get rim
// light and a faint glow of their own colour and take no shadows on them; "flat" ones only take no
// shadows. Applied once to a template when the fuller graphics path is on.
//
//   if (Gr::on()) Style::apply(*root, "kk_knight");
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace olg {
class Node;
}

namespace olg::game {

class Style {
public:
    static constexpr float GLOW = 0.22f;
    static constexpr float RIM = 0.45f;
    static constexpr float RIM_TINT = 0.55f;

    // {"rim": true} or {"flat": true}; {} when no family's prefix starts the key.
    static nlohmann::json fam(std::string_view key);
    // Restyles every standard surface material under node once, however many surfaces share it.
    static void apply(Node& node, std::string_view key);
};

}  // namespace olg::game
