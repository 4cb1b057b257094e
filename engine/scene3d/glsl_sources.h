// The GLSL text of the 3D renderer, written to the GLES 3.0 subset. Internal to scene3d.
//
// Surface programs are put together from pieces: the scene block, the stage template, and the
// snippet of a Shader3D (or the standard material's own snippet). Feature switches are #defines
// (OLG_UNSHADED, OLG_ALPHA_SCISSOR, OLG_SKINNED, ...), set by the program cache.
#pragma once

#include <string>
#include <string_view>

namespace olg::glsl {

// Binding points of the uniform blocks and texture units the renderer reserves.
inline constexpr unsigned kSceneBlockBinding = 0;
inline constexpr unsigned kBonesBlockBinding = 1;
inline constexpr unsigned kShadowUnit = 15;
inline constexpr unsigned kReflectionUnit = 14;
inline constexpr unsigned kFirstMaterialUnit = 0;
inline constexpr int kMaxBones = 128;

extern const std::string_view scene_block;     // layout(std140) uniform OlgScene {...}
extern const std::string_view common;          // helpers both stages use (sRGB, fog, constants)

// How every 3D stage starts: scene_block and common, then the stage's own text.
std::string scene_stage(std::string_view stage);
extern const std::string_view surface_vertex_head;
extern const std::string_view surface_vertex_main;
extern const std::string_view surface_fragment_head;
extern const std::string_view surface_fragment_main;
extern const std::string_view standard_snippet_uniforms;
extern const std::string_view standard_snippet_fragment;

extern const std::string_view fullscreen_vertex;  // a triangle covering the target, olg_uv 0..1
extern const std::string_view sky_fragment_head;
extern const std::string_view sky_fragment_main;
extern const std::string_view sky_panorama_define;  // draws the sky into an equirectangular map
extern const std::string_view post_fragment_head;
extern const std::string_view post_fragment_main;

extern const std::string_view tonemap_fragment;
extern const std::string_view glow_bright_fragment;
extern const std::string_view glow_down_fragment;
extern const std::string_view glow_up_fragment;
extern const std::string_view copy_fragment;
extern const std::string_view easu_fragment;
extern const std::string_view rcas_fragment;

extern const std::string_view billboard_vertex;    // labels and particles: quads facing the camera
extern const std::string_view billboard_fragment;

}  // namespace olg::glsl
