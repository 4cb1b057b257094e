// Level: the static 3D scene of one map: the ground, the water, the scenery. What it shows is
// computed headless (GroundMaps, Scatter); the level only places it.
//
//   glm::vec4 g = Level::col(look, "g", Level::hex("#5f8a3a"));   // catalogue colours
//   glm::vec4 c = Level::col(j["tint"], Level::WHITE);             // a value itself
#pragma once

#include <string_view>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene3d/node3d.h"

namespace olg::game {

class Level : public Node3D {
public:
    static constexpr const char* STONE = "#c8c0b2";
    static constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};

    Level() : Node3D("Level") {}

    // A catalogue colour: a colour text ("#5f8a3a") or a whole number read as 0xRRGGBB. Anything
    // else (null, a flag, a list, a text naming no colour) gives def; all but null are logged once.
    static glm::vec4 col(const nlohmann::json& v, const glm::vec4& def);
    // The look's key, def when it is absent.
    static glm::vec4 col(const nlohmann::json& look, std::string_view key, const glm::vec4& def);
    // Our own colour texts and numbers, for defaults.
    static glm::vec4 hex(std::string_view text);
    static glm::vec4 rgb(int64_t value);

    // The scene builders' colour arithmetic; alpha is left as it is in a.
    static glm::vec4 mix(const glm::vec4& a, const glm::vec4& b, float t);
    static glm::vec4 darken(const glm::vec4& c, float f);
    static glm::vec4 lighten(const glm::vec4& c, float f);
};

}  // namespace olg::game
