// Colours in the 3D API: every colour handed to the renderer (materials, lights, environment,
// vertex and instance colours, shader parameters hinted as colours) is sRGB with straight alpha,
// the way the server and artists write it. The renderer works in linear light and linearises on
// upload with the functions here; alpha is never converted. Channels above 1 (bright HDR tints
// such as (2.4, 1.5, 0.6)) follow the same curve.
//
//   glm::vec4 c = colour_from_hex("#5f8a3a");            // opaque; "#rgb", "#rrggbb", "#rrggbbaa"
//   glm::vec4 d = colour_from_rgb_int(9352408);          // 0xRRGGBB
//   glm::vec3 lin = srgb_to_linear(glm::vec3(c));
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace olg {

float srgb_to_linear(float value);
float linear_to_srgb(float value);
glm::vec3 srgb_to_linear(glm::vec3 colour);
glm::vec4 srgb_to_linear(glm::vec4 colour);  // alpha unchanged
glm::vec3 linear_to_srgb(glm::vec3 colour);

// "#rgb", "#rrggbb" or "#rrggbbaa" (the "#" may be left out); nullopt for anything else.
std::optional<glm::vec4> parse_hex_colour(std::string_view text);
// As parse_hex_colour, opaque black for text that is not a colour.
glm::vec4 colour_from_hex(std::string_view text);
// Red from bits 16..23, green 8..15, blue 0..7; opaque.
glm::vec4 colour_from_rgb_int(int64_t value);

}  // namespace olg
