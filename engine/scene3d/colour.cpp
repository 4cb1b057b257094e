/*
 * Converts colours between sRGB and linear light and reads them from hex text or packed integers.
 * The vector forms apply the scalar curve to red, green and blue and pass alpha through.
 */
#include "engine/scene3d/colour.h"

#include <cmath>

namespace olg {

float srgb_to_linear(float v) {
    // The straight part near black also takes negative values, so pow() never sees a negative
    // base.
    if (v <= 0.04045f) return v / 12.92f;
    return std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float linear_to_srgb(float v) {
    if (v <= 0.0031308f) return v * 12.92f;
    return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

glm::vec3 srgb_to_linear(glm::vec3 c) { return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b)}; }

glm::vec4 srgb_to_linear(glm::vec4 c) { return {srgb_to_linear(glm::vec3(c)), c.a}; }

glm::vec3 linear_to_srgb(glm::vec3 c) { return {linear_to_srgb(c.r), linear_to_srgb(c.g), linear_to_srgb(c.b)}; }

std::optional<glm::vec4> parse_hex_colour(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    auto digit = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    int values[8] = {};
    for (size_t i = 0; i < text.size(); ++i) {
        values[i] = digit(text[i]);
        if (values[i] < 0) return std::nullopt;
    }
    if (text.size() == 3) {
        // One digit stands for the same digit twice: d * 16 + d = d * 17, so "f" gives 255 and "8"
        // gives 136.
        return glm::vec4(float(values[0] * 17) / 255.0f, float(values[1] * 17) / 255.0f,
                         float(values[2] * 17) / 255.0f, 1.0f);
    }
    // Starting at 1 leaves alpha opaque when six digits fill only three channels.
    glm::vec4 out(1.0f);
    for (size_t c = 0; c < text.size() / 2; ++c) out[int(c)] = float(values[2 * c] * 16 + values[2 * c + 1]) / 255.0f;
    return out;
}

glm::vec4 colour_from_hex(std::string_view text) { return parse_hex_colour(text).value_or(glm::vec4(0, 0, 0, 1)); }

glm::vec4 colour_from_rgb_int(int64_t value) {
    // The masks drop whatever lies above bit 23.
    return {float((value >> 16) & 255) / 255.0f, float((value >> 8) & 255) / 255.0f, float(value & 255) / 255.0f,
            1.0f};
}

}  // namespace olg
