// AtmoLook: what a land look and a quality level make of the sky, light, fog, glow and grade,
// computed without the environment, so Atmo only hands the values on.
//
//   const AtmoLook::Look v = AtmoLook::of(look);
//   env->fog_colour = v.fog; sun->energy = v.sun_energy; ...
//   const AtmoLook::Post p = AtmoLook::post(q, Gr::compat());
//   if (AtmoLook::fog_moved(env->fog_density, d)) env->fog_density = d;
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "game/world/quality_params.h"

namespace olg::game {

class AtmoLook {
public:
    static constexpr glm::vec3 SUN_ROT{-52.0f, 35.0f, 0.0f};  // degrees: about x first, then about y
    static constexpr float CAM_D = 16.7f;
    static constexpr float AMB = 0.5f;
    static constexpr const char* TORCH = "#ffb468";
    static constexpr float TORCH_E = 1.0f;
    static constexpr float EXPO = 1.0f;
    static constexpr const char* CAVE_AMB = "#3a3028";
    static constexpr float CAVE_SUN = 0.35f;
    static constexpr const char* SUN_COLOUR = "#fff1d8";
    static constexpr float FOG_SLACK = 0.02f;

    // The defaults of the keys that a null counts as absent for.
    static const nlohmann::json& PP();

    struct Look {
        bool sky_less = false;
        glm::vec4 top{};   // the sky shader's `top`, `hz`, `bot`, `sun_k`
        glm::vec4 hz{};
        glm::vec4 bot{};
        float sun_k = 1;
        glm::vec4 fog{};
        glm::vec4 ambient{};
        float ambient_energy = AMB;
        float sun_energy = 1;
        float torch = 0;  // strength; shown when above 0
        float fd = 0.01f;
        float sat = 1, con = 1.03f, warm = 0, vig = 0.3f;  // the grade shader's parameters
        float glow = 0.56f, glow_threshold = 1.05f;
    };
    struct Post {
        int tier = 0;
        bool grade = false;        // the grade layer shows
        bool glow = false;
        bool reflections = false;  // reflected light from the sky
        bool two_splits = true;
        float shadow_reach = 35;
        float scale = 1;
        bool fsr = false;          // else bilinear
        int msaa = 2;
    };

    // The direction the sun's light travels: (0, 0, -1) turned by SUN_ROT.
    static glm::vec3 sun_dir();
    // The look's value of a PP key unless absent or null, else PP's.
    static nlohmann::json pp(const nlohmann::json& look, const char* key);
    static Look of(const nlohmann::json& look);
    static Post post(const QualityParams& q, bool compat);

    // Exponential fog density at camera distance cam_d.
    static float fog_density(float fd, float cam_d);
    // Whether the environment's density should be rewritten: more than FOG_SLACK of the new value.
    static bool fog_moved(float current, float wanted);
    static float torch_energy(float strength, double t);
};

}  // namespace olg::game
