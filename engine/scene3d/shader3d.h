// Shader3D: our own shader model for 3D. A snippet of GLSL (the GLES 3.0 subset) holding typed
// uniforms, helper functions and up to two entry functions; the renderer wraps it into a whole
// program with the lights, shadows and fog around it. Shared by every ShaderMaterial using it.
//
//   auto sway = std::make_shared<Shader3D>("sway", R"(
//       uniform vec4 albedo : colour = vec4(1.0);   // colour hint: set as sRGB, arrives linear
//       uniform float amp = 0.0;
//       uniform sampler2D tex;
//       uniform vec3 tm_hero : global;              // a global shader parameter
//       void vertex() { VERTEX.x += sin(TIME * 2.0 + MODEL_MATRIX[3].x) * amp * VERTEX.y; }
//       void fragment() { ALBEDO = albedo.rgb * texture(tex, UV).rgb; ROUGHNESS = 0.9; }
//   )");
//   if (!sway->ok()) log_error(sway->error());
//
// Surface shaders (ShaderKind::surface):
//   vertex(), optional. Read/write: VERTEX, NORMAL (model space), MODEL_MATRIX (the node's transform
//   times the multimesh instance's: a billboard rebuilds it from INV_VIEW_MATRIX). Read: UV,
//   COLOUR (vertex colour, linear), INSTANCE_COLOUR (linear; alpha as given), VIEW_MATRIX,
//   INV_VIEW_MATRIX, PROJECTION_MATRIX, CAMERA_POSITION, TIME.
//   fragment(), optional. Read/write: NORMAL (world space, unit, facing the viewer), ALBEDO (linear
//   rgb), ALPHA, ROUGHNESS, METALLIC, SPECULAR (0.5), EMISSION (linear, added after lighting), RIM
//   and RIM_TINT (rim light, as StandardMaterial's; 0 by default). Read: UV, COLOUR,
//   INSTANCE_COLOUR, WORLD_POSITION, VIEW (unit, toward the camera), FRAGCOORD, FRONT_FACING,
//   SHADOW (the shadowed light reaching this point: 0 in full shadow, 1 lit), CAMERA_POSITION,
//   TIME, SCREEN_SIZE. Defaults: ALBEDO 1, ALPHA 1, ROUGHNESS 1, METALLIC 0, EMISSION 0.
// Sky shaders (ShaderKind::sky): sky() writes COLOUR (vec3, linear, may exceed 1) from EYEDIR
//   (unit, from the camera), SUN_DIRECTION (unit, toward the sun), SUN_COLOUR (linear, times its
//   energy), SUN_VISIBLE (1 when a light is marked as the sky's sun), TIME.
// Post shaders (ShaderKind::post, the grade pass): post() reads and writes COLOUR (vec4, the
//   finished 3D picture in sRGB, straight alpha); reads UV (0..1 from the bottom left),
//   SCREEN_SIZE, TIME and SCREEN_TEXTURE (the same picture, for taps around UV).
//
// Uniforms: `uniform TYPE NAME [: hint, ...] [= default];` with TYPE one of float, int, bool,
// vec2, vec3, vec4, mat4, sampler2D. Hints: `colour` (vec3/vec4 values are sRGB), `global` (the
// value comes from global_shader_params()). Names starting with "olg_" or "gl_" are reserved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene3d/shader_value.h"

namespace olg {

enum class ShaderKind { surface, sky, post };

struct UniformDecl {
    std::string name;
    UniformType type = UniformType::float_;
    bool colour = false;
    bool global = false;
    std::optional<ShaderValue> default_value;
};

class Shader3D {
public:
    Shader3D(std::string name, std::string_view code, ShaderKind kind = ShaderKind::surface);

    const std::string& name() const { return name_; }
    ShaderKind kind() const { return kind_; }
    // False when the snippet could not be read (a bad uniform line, an unbalanced brace); such a
    // shader draws as the default material and error() says why. GLSL compile errors show later,
    // in the log, when the renderer first builds it.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    const std::vector<UniformDecl>& uniforms() const { return uniforms_; }
    const UniformDecl* uniform(std::string_view name) const;

    // Pieces for the renderer: the uniform declarations as GLSL, the shared code, and the bodies
    // of the entry functions ("" when absent).
    const std::string& uniform_glsl() const { return uniform_glsl_; }
    const std::string& shared_code() const { return shared_code_; }
    const std::string& vertex_body() const { return vertex_body_; }
    const std::string& main_body() const { return main_body_; }  // fragment(), sky() or post()
    bool has_vertex() const { return has_vertex_; }
    // Unique per shader object, for the renderer's program cache.
    uint64_t id() const { return id_; }

private:
    void parse(std::string_view code);
    bool parse_uniform(std::string_view statement);

    std::string name_;
    ShaderKind kind_;
    std::string error_;
    std::vector<UniformDecl> uniforms_;
    std::string uniform_glsl_;
    std::string shared_code_;
    std::string vertex_body_;
    std::string main_body_;
    bool has_vertex_ = false;
    uint64_t id_ = 0;
};

}  // namespace olg
