// Environment: what surrounds a view: background, ambient light, fog, tone mapping, glow, colour
// adjustment and the grade pass. Held by a WorldEnvironment node in the world or by the camera
// (the camera's wins). Colours are sRGB.
//
//   auto env = std::make_shared<Environment>();
//   env->background = Background::sky;
//   env->sky = std::make_shared<ShaderMaterial>(sky_shader);    // a ShaderKind::sky shader
//   env->ambient_colour = mix(top, horizon, 0.5f);  env->ambient_energy = 0.5f;
//   env->tonemap = ToneMap::aces;  env->exposure = 1.0f;
//   env->fog = {.enabled = true, .colour = horizon, .density = 0.0018f};
//   env->glow = {.enabled = true, .intensity = 0.56f, .hdr_threshold = 1.05f};
//   env->grade = std::make_shared<ShaderMaterial>(grade_shader);  // a ShaderKind::post shader
//   world->make_child<WorldEnvironment>()->environment = env;
#pragma once

#include <memory>

#include <glm/vec4.hpp>

namespace olg {

class ShaderMaterial;

enum class Background {
    clear,   // the view's clear: transparent in a transparent view, else background_colour
    colour,  // background_colour, opaque, also in a transparent view
    sky,     // the sky shader
};

// linear clips at 1; aces and filmic roll highlights off (filmic: a gentler toe, greyer whites).
enum class ToneMap { linear, aces, filmic };

struct FogSettings {
    bool enabled = false;
    glm::vec4 colour{0.5f, 0.6f, 0.7f, 1.0f};
    // Exponential in the distance d from the camera: the part of fog colour is 1 - e^(-density d).
    float density = 0.01f;
};

struct GlowSettings {
    bool enabled = false;
    float intensity = 0.8f;
    // Only light brighter than this (linear, after exposure) glows; the glow is added.
    float hdr_threshold = 1.0f;
};

struct AdjustmentSettings {
    bool enabled = false;
    float brightness = 1.0f;
    float contrast = 1.0f;
    float saturation = 1.0f;
};

class Environment {
public:
    Background background = Background::clear;
    glm::vec4 background_colour{0.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<ShaderMaterial> sky;

    glm::vec4 ambient_colour{0.0f, 0.0f, 0.0f, 1.0f};
    float ambient_energy = 1.0f;
    // Specular light reflected from the sky (needs a sky shader); off: no reflections.
    bool sky_reflections = false;

    ToneMap tonemap = ToneMap::linear;
    float exposure = 1.0f;

    FogSettings fog;
    GlowSettings glow;
    AdjustmentSettings adjustment;
    // A full-screen pass over the finished 3D picture, under the interface.
    std::shared_ptr<ShaderMaterial> grade;
};

}  // namespace olg
