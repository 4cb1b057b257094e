/*
 * Holds the GLSL text from which the surface, sky, post, tone map, glow, upscaling and billboard
 * programs are put together. A programmable stage is a head, a snippet and a main: the head
 * declares plain globals in capitals, the snippet defines vertex(), fragment(), sky() or post(),
 * and the main fills the globals, calls the snippet and reads them back. Preprocessor defines
 * placed in front choose the variants. Stages that read scene data or the shared helpers go
 * through scene_stage(). Colour stays linear until olg_display() turns it into sRGB, which must
 * happen once per pixel.
 */
#include "engine/scene3d/glsl_sources.h"

namespace olg::glsl {

// The array size is a literal inside a raw string, where a C++ constant is not expanded, so the
// shader text has to be changed by hand together with kMaxBones.
static_assert(kMaxBones == 128, "the size of olg_bones in surface_vertex_head");

// The gfx Shader puts "#define VERTEX 1" / "#define FRAGMENT 1" in front of each stage; our
// snippets use VERTEX as a variable, so every stage starts by taking those back.
#define OLG_STAGE_START "#undef VERTEX\n#undef FRAGMENT\n"

// What the surface stages hand on, written once so the two sides cannot drift apart; `q` is
// "out" in the vertex stage and "in" in the fragment stage.
#define OLG_SURFACE_VARYINGS(q)      \
    q " vec3 olg_v_world;\n"         \
    q " vec3 olg_v_normal;\n"        \
    q " vec2 olg_v_uv;\n"            \
    q " vec4 olg_v_colour;\n"        \
    q " vec4 olg_v_instance_colour;\n"
// Billboards take no light and so hand on no normal; the world position is there for the fog
// distance.
#define OLG_BILLBOARD_VARYINGS(q) \
    q " vec2 olg_v_uv;\n"         \
    q " vec4 olg_v_colour;\n"     \
    q " vec3 olg_v_world;\n"

// Fragment stages drawn over fullscreen_vertex; the passes that filter one source texture add it.
#define OLG_FULLSCREEN_FRAGMENT_START OLG_STAGE_START "in vec2 olg_uv;\nlayout(location = 0) out vec4 olg_out_colour;\n"
// The copy and glow passes built on this use nothing from the scene block or the common helpers,
// while the tone map pass calls olg_display() and needs both.
#define OLG_SOURCE_PASS_START OLG_FULLSCREEN_FRAGMENT_START "uniform sampler2D olg_source;\n"

// The order and types here are a contract with the code that fills the buffer: moving a member
// shifts all that follow. Only mat4 and vec4 are used, so std140 adds no padding: the six matrices
// take 384 bytes, which is where olg_camera starts, and the 37 vectors after them bring the block
// to 976 bytes. Small values are packed into spare components for the same reason. The array sizes
// are hard limits: two cascades, four directional lights and eight omni lights.
const std::string_view scene_block = R"(
layout(std140) uniform OlgScene {
    mat4 olg_view;
    mat4 olg_projection;
    mat4 olg_inv_view;
    mat4 olg_inv_projection;
    mat4 olg_shadow_matrix[2];
    vec4 olg_camera;           // xyz eye, w time in seconds
    vec4 olg_screen;           // xy target size in pixels, zw their inverse
    vec4 olg_ambient;          // rgb ambient light, w 1 when the sky reflects
    vec4 olg_fog;              // rgb colour, w density (0: no fog)
    vec4 olg_counts;           // x directional lights, y omni lights, z shadowed light (-1: none), w cascades
    vec4 olg_shadow;           // x opacity, y blur radius in texels, z split depth, w max depth
    vec4 olg_shadow_bias;      // xy depth bias per cascade, zw normal offset in world units per cascade
    vec4 olg_shadow_rect[2];   // atlas rectangle per cascade: xy low corner, zw high corner
    vec4 olg_shadow_texel;     // xy one atlas texel, z depth where the fade-out starts
    vec4 olg_dir_direction[4]; // xyz toward the light
    vec4 olg_dir_colour[4];    // rgb colour times energy
    vec4 olg_omni_position[8]; // xyz, w range
    vec4 olg_omni_colour[8];   // rgb colour times energy, w attenuation
    vec4 olg_sun_direction;    // xyz toward the sky's sun, w 1 when there is one
    vec4 olg_sun_colour;       // rgb colour times energy
    vec4 olg_post;             // x exposure
};
)";

// Must follow the scene block, since olg_fogged() reads olg_fog and olg_camera. The sRGB helpers
// use the constants of colour.cpp, so both sides agree; they compute both parts of the curve and
// let step() choose, with max() keeping pow() off negative bases. Filmic reaches full white at an
// exposed 5.6, because the light is doubled and divided by the curve's value at 11.2. In the
// panorama, straight ahead (0, 0, -1) falls on u 0.5 and +X on u 0.75. Fog of density 0.01 covers
// 63% at 100 units, as 1 - e^-1 = 0.63.
const std::string_view common = R"(
const float OLG_PI = 3.14159265358979;
vec3 olg_to_linear(vec3 c) {
    vec3 low = c / 12.92;
    vec3 high = pow((max(c, vec3(0.0)) + 0.055) / 1.055, vec3(2.4));
    return mix(low, high, step(vec3(0.04045), c));
}
vec3 olg_to_srgb(vec3 c) {
    vec3 low = c * 12.92;
    vec3 high = 1.055 * pow(max(c, vec3(0.0)), vec3(1.0 / 2.4)) - 0.055;
    return mix(low, high, step(vec3(0.0031308), c));
}
vec3 olg_aces(vec3 x) {
    // A fitted curve close to the ACES reference transform.
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
// Hable's filmic curve with its usual shoulder, toe and white point 11.2, on twice the light.
vec3 olg_hable(vec3 x) {
    return ((x * (0.15 * x + 0.05) + 0.004) / (x * (0.15 * x + 0.5) + 0.06)) - 0.0667;
}
vec3 olg_filmic(vec3 x) {
    return clamp(olg_hable(2.0 * x) / olg_hable(vec3(11.2)), 0.0, 1.0);
}
// Exposed linear light to display sRGB through curve 0 linear (clipped), 1 ACES or 2 filmic.
vec3 olg_display(vec3 exposed, int curve) {
    vec3 mapped = curve == 1 ? olg_aces(exposed) : curve == 2 ? olg_filmic(exposed) : clamp(exposed, 0.0, 1.0);
    return olg_to_srgb(mapped);
}
vec2 olg_panorama_uv(vec3 d) {
    return vec2(atan(d.x, -d.z) / (2.0 * OLG_PI) + 0.5, asin(clamp(d.y, -1.0, 1.0)) / OLG_PI + 0.5);
}
// Exponential fog toward the camera. Additive colour fades to nothing instead of toward the fog's
// colour, since whatever lies behind it is fogged already.
vec3 olg_fogged(vec3 c, vec3 world, bool additive) {
    if (olg_fog.w <= 0.0) return c;
    float fog = 1.0 - exp(-olg_fog.w * length(olg_camera.xyz - world));
    return additive ? c * (1.0 - fog) : mix(c, olg_fog.rgb, fog);
}
)";

// Puts the block first, then the helpers that read it, then the stage. The #undef lines at the top
// of a stage come after both, so neither of the two may use VERTEX or FRAGMENT as a name. The
// views need not end in a zero byte, as they are appended by size.
std::string scene_stage(const std::string_view stage) {
    std::string text;
    text.reserve(scene_block.size() + common.size() + stage.size());
    text += scene_block;
    text += common;
    text += stage;
    return text;
}

// The model transform of an instance arrives as three rows in locations 8 to 10; the fourth row of
// an affine matrix is constant and is added in the main. Joints and weights take locations 4 and 5
// only in skinned programs, and the other locations do not move, so one numbering serves both.
// olg_pass_view_projection is separate from the scene's matrices: it alone decides where the
// vertex lands, while VIEW_MATRIX and PROJECTION_MATRIX go on describing the scene's camera when a
// pass draws from elsewhere.
const std::string_view surface_vertex_head = OLG_STAGE_START R"(
layout(location = 0) in vec3 olg_a_position;
layout(location = 1) in vec3 olg_a_normal;
layout(location = 2) in vec2 olg_a_uv;
layout(location = 3) in vec4 olg_a_colour;
#ifdef OLG_SKINNED
layout(location = 4) in vec4 olg_a_joints;
layout(location = 5) in vec4 olg_a_weights;
layout(std140) uniform OlgBones {
    mat4 olg_bones[128];
};
#endif
layout(location = 8) in vec4 olg_a_row0;
layout(location = 9) in vec4 olg_a_row1;
layout(location = 10) in vec4 olg_a_row2;
layout(location = 11) in vec4 olg_a_instance_colour;

uniform mat4 olg_model;
uniform mat4 olg_pass_view_projection;
)" OLG_SURFACE_VARYINGS("out") R"(

vec3 VERTEX;
vec3 NORMAL;
vec2 UV;
vec4 COLOUR;
vec4 INSTANCE_COLOUR;
mat4 MODEL_MATRIX;
#define VIEW_MATRIX olg_view
#define INV_VIEW_MATRIX olg_inv_view
#define PROJECTION_MATRIX olg_projection
#define CAMERA_POSITION (olg_camera.xyz)
#define TIME (olg_camera.w)
)";

// Skinning comes before vertex(), so the snippet works on the posed mesh, and the world position
// after it, so changes to VERTEX or MODEL_MATRIX count. Weights are used as given and must sum to
// 1: a sum of 0.5 pulls a vertex halfway to the origin. mat4() takes columns, hence the transpose
// of the instance rows. The cofactor matrix needs no inverse, so a scale of 0 on one axis divides
// by nothing. With scale (2, 1, 1), normal (1, 1, 0) becomes (1, 2, 0), still square to the
// stretched tangent (2, -1, 0).
const std::string_view surface_vertex_main = R"(
void main() {
    VERTEX = olg_a_position;
    NORMAL = olg_a_normal;
    UV = olg_a_uv;
    COLOUR = olg_a_colour;  // made linear at upload: per vertex, the conversion costs a software GL dearly
    INSTANCE_COLOUR = vec4(olg_to_linear(olg_a_instance_colour.rgb), olg_a_instance_colour.a);
#ifdef OLG_SKINNED
    mat4 skin = olg_bones[int(olg_a_joints.x)] * olg_a_weights.x + olg_bones[int(olg_a_joints.y)] * olg_a_weights.y +
                olg_bones[int(olg_a_joints.z)] * olg_a_weights.z + olg_bones[int(olg_a_joints.w)] * olg_a_weights.w;
    VERTEX = (skin * vec4(VERTEX, 1.0)).xyz;
    NORMAL = mat3(skin) * NORMAL;
#endif
    MODEL_MATRIX = olg_model * transpose(mat4(olg_a_row0, olg_a_row1, olg_a_row2, vec4(0.0, 0.0, 0.0, 1.0)));
    vertex();
    vec4 world = MODEL_MATRIX * vec4(VERTEX, 1.0);
    // The cofactor matrix turns normals right under non-uniform scale; the sign undoes mirroring.
    mat3 m = mat3(MODEL_MATRIX);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handed = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    olg_v_normal = cofactor * NORMAL * handed;
    olg_v_world = world.xyz;
    olg_v_uv = UV;
    olg_v_colour = COLOUR;
    olg_v_instance_colour = INSTANCE_COLOUR;
    gl_Position = olg_pass_view_projection * world;
}
)";

// These globals are read again after fragment() returns, so a snippet may change more than the
// material: a new NORMAL or VIEW bends the lighting, WORLD_POSITION moves the omni light and fog
// distances, and SHADOW replaces the looked-up shadow of the light that casts it. The shadow
// sampler carries its own precision because GLSL ES has no default for that type; it returns the
// result of a depth comparison, not a depth, so its texture needs compare mode.
const std::string_view surface_fragment_head = OLG_STAGE_START OLG_SURFACE_VARYINGS("in") R"(
layout(location = 0) out vec4 olg_out_colour;

uniform highp sampler2DShadow olg_shadow_map;
uniform sampler2D olg_reflection;
uniform float olg_alpha_scissor;

vec3 WORLD_POSITION;
vec3 NORMAL;
vec2 UV;
vec4 COLOUR;
vec4 INSTANCE_COLOUR;
vec3 VIEW;
vec4 FRAGCOORD;
bool FRONT_FACING;
float SHADOW;
vec3 ALBEDO;
float ALPHA;
float ROUGHNESS;
float METALLIC;
float SPECULAR;
vec3 EMISSION;
float RIM;
float RIM_TINT;
#define CAMERA_POSITION (olg_camera.xyz)
#define TIME (olg_camera.w)
#define SCREEN_SIZE (olg_screen.xy)
)";

// The depth pass still runs fragment() and the scissor test, so cut-out surfaces cast cut-out
// shadows. Shadow taps are clamped one texel inside their cascade's rectangle, or the blur would
// read its neighbour in the atlas. Diffuse light is not divided by pi, so the specular term is
// multiplied by it to match: a white surface facing a light of 1 returns 1. SPECULAR 0.5 means
// 0.16 * 0.25 = 4% reflection head on. An omni light of range 10 and attenuation 2 gives (1 -
// 0.5)^2 = 0.25 at distance 5. Fog comes before the tone map because it mixes linear light.
const std::string_view surface_fragment_main = R"(
#ifndef OLG_DIR_COUNT
#define OLG_DIR_COUNT 0
#endif
#ifndef OLG_OMNI_COUNT
#define OLG_OMNI_COUNT 0
#endif
const vec2 OLG_DISK[12] = vec2[12](
    vec2(0.2041, 0.0000), vec2(-0.2607, 0.2388), vec2(0.0399, -0.4547), vec2(0.3286, 0.4286),
    vec2(-0.6030, -0.1067), vec2(0.5712, -0.3634), vec2(-0.1911, 0.7107), vec2(-0.3644, -0.7016),
    vec2(0.7906, 0.2887), vec2(-0.8224, 0.3395), vec2(0.3965, -0.8472), vec2(0.2930, 0.9341));

// Which light casts the shadow and how many cascades it has are compiled in (OLG_SHADOW_LIGHT,
// OLG_SHADOW_CASCADES): without a shadow map this frame there is no lookup at all.
#ifdef OLG_SHADOW_LIGHT
float olg_shadow_factor(vec3 world, vec3 normal) {
    float depth = -(olg_view * vec4(world, 1.0)).z;
    if (depth >= olg_shadow.w) return 1.0;
#if OLG_SHADOW_CASCADES > 1
    int cascade = depth > olg_shadow.z ? 1 : 0;
#else
    int cascade = 0;
#endif
    vec3 to_light = olg_dir_direction[OLG_SHADOW_LIGHT].xyz;
    float slope = 1.0 - clamp(dot(normal, to_light), 0.0, 1.0);
    float offset = cascade == 0 ? olg_shadow_bias.z : olg_shadow_bias.w;
    vec4 s = olg_shadow_matrix[cascade] * vec4(world + normal * offset * (0.5 + slope), 1.0);
    vec3 c = s.xyz / s.w;
    vec4 rect = olg_shadow_rect[cascade];
    if (c.z >= 1.0 || c.x < rect.x || c.y < rect.y || c.x > rect.z || c.y > rect.w) return 1.0;
    float reference = c.z - (cascade == 0 ? olg_shadow_bias.x : olg_shadow_bias.y);
    vec2 radius = olg_shadow_texel.xy * olg_shadow.y;
    vec2 low = rect.xy + olg_shadow_texel.xy;
    vec2 high = rect.zw - olg_shadow_texel.xy;
    float lit = 0.0;
    for (int i = 0; i < 12; ++i) {
        lit += texture(olg_shadow_map, vec3(clamp(c.xy + OLG_DISK[i] * radius, low, high), reference));
    }
    lit /= 12.0;
    float fade = clamp((depth - olg_shadow_texel.z) / max(olg_shadow.w - olg_shadow_texel.z, 0.001), 0.0, 1.0);
    return mix(1.0, mix(lit, 1.0, fade), olg_shadow.x);
}
#endif

// Rim light is added as it is (not times the albedo): RIM_TINT 0 gives the light's colour, 1 the
// albedo's, so a dark model still gets its bright outline.
void olg_light(vec3 N, vec3 V, vec3 L, vec3 radiance, inout vec3 diffuse, inout vec3 specular) {
    float ndv = max(dot(N, V), 0.0001);
    if (RIM > 0.0) {
        float edge = pow(1.0 - ndv, 2.0 + (1.0 - ROUGHNESS) * 6.0);
        specular += edge * RIM * mix(vec3(1.0), ALBEDO, RIM_TINT) * radiance;
    }
    float ndl = dot(N, L);
    if (ndl <= 0.0) return;
    diffuse += radiance * ndl;
    vec3 H = normalize(L + V);
    float ndh = max(dot(N, H), 0.0);
    float vdh = max(dot(V, H), 0.0);
    float a = max(ROUGHNESS * ROUGHNESS, 0.002);
    float a2 = a * a;
    float d = ndh * ndh * (a2 - 1.0) + 1.0;
    float distribution = a2 / (OLG_PI * d * d);
    float k = a * 0.5;
    float visibility = 1.0 / ((ndl * (1.0 - k) + k) * (ndv * (1.0 - k) + k) * 4.0);
    vec3 f0 = mix(vec3(0.16 * SPECULAR * SPECULAR), ALBEDO, METALLIC);
    vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - vdh, 5.0);
    specular += radiance * ndl * distribution * visibility * OLG_PI * fresnel;
}

void main() {
    WORLD_POSITION = olg_v_world;
    UV = olg_v_uv;
    COLOUR = olg_v_colour;
    INSTANCE_COLOUR = olg_v_instance_colour;
    float len = length(olg_v_normal);
    vec3 n = len > 1e-8 ? olg_v_normal / len : vec3(0.0, 1.0, 0.0);
    FRONT_FACING = gl_FrontFacing;
    if (!gl_FrontFacing) n = -n;
    NORMAL = n;
    VIEW = normalize(olg_camera.xyz - WORLD_POSITION);
    FRAGCOORD = gl_FragCoord;
    ALBEDO = vec3(1.0);
    ALPHA = 1.0;
    ROUGHNESS = 1.0;
    METALLIC = 0.0;
    SPECULAR = 0.5;
    EMISSION = vec3(0.0);
    RIM = 0.0;
    RIM_TINT = 0.0;
#if defined(OLG_RECEIVE_SHADOWS) && !defined(OLG_DEPTH_PASS) && defined(OLG_SHADOW_LIGHT)
    SHADOW = olg_shadow_factor(WORLD_POSITION, n);
#else
    SHADOW = 1.0;
#endif
    fragment();
#ifdef OLG_ALPHA_SCISSOR
    if (ALPHA < olg_alpha_scissor) discard;
#endif
#ifdef OLG_DEPTH_PASS
    olg_out_colour = vec4(1.0);
#else
    vec3 N = length(NORMAL) > 1e-8 ? normalize(NORMAL) : n;
    vec3 colour;
#ifdef OLG_UNSHADED
    colour = ALBEDO;
#else
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    // The view's light counts are compiled in: the loops unroll to exactly the lights there are.
#if OLG_DIR_COUNT > 0
    for (int i = 0; i < OLG_DIR_COUNT; ++i) {
#ifdef OLG_SHADOW_LIGHT
        float lit = i == OLG_SHADOW_LIGHT ? SHADOW : 1.0;
#else
        float lit = 1.0;
#endif
        olg_light(N, VIEW, olg_dir_direction[i].xyz, olg_dir_colour[i].rgb * lit, diffuse, specular);
    }
#endif
#if OLG_OMNI_COUNT > 0
    for (int i = 0; i < OLG_OMNI_COUNT; ++i) {
        vec3 to_light = olg_omni_position[i].xyz - WORLD_POSITION;
        float dist = length(to_light);
        float range = olg_omni_position[i].w;
        if (dist >= range || dist < 1e-5) continue;
        float falloff = pow(1.0 - dist / range, olg_omni_colour[i].w);
        olg_light(N, VIEW, to_light / dist, olg_omni_colour[i].rgb * falloff, diffuse, specular);
    }
#endif
    colour = ALBEDO * (1.0 - METALLIC) * (diffuse + olg_ambient.rgb) + specular;
    if (olg_ambient.w > 0.5) {
        vec3 f0 = mix(vec3(0.16 * SPECULAR * SPECULAR), ALBEDO, METALLIC);
        float ndv = max(dot(N, VIEW), 0.0);
        vec3 fresnel = f0 + (max(vec3(1.0 - ROUGHNESS), f0) - f0) * pow(1.0 - ndv, 5.0);
        vec3 sky = textureLod(olg_reflection, olg_panorama_uv(reflect(-VIEW, N)), ROUGHNESS * 6.0).rgb;
        colour += sky * fresnel;
    }
#endif
    colour += EMISSION;
#ifdef OLG_FOG
#ifdef OLG_BLEND_ADD
    colour = olg_fogged(colour, WORLD_POSITION, true);
#else
    colour = olg_fogged(colour, WORLD_POSITION, false);
#endif
#endif
#ifdef OLG_TONEMAP
    // Only opaque views fold the tone map in: blending needs the light before the curve.
    colour = olg_display(colour * olg_post.x, OLG_TONEMAP);
#endif
#if defined(OLG_BLEND_ADD)
    olg_out_colour = vec4(colour * clamp(ALPHA, 0.0, 1.0), 0.0);
#elif defined(OLG_BLEND_MIX)
    olg_out_colour = vec4(colour, clamp(ALPHA, 0.0, 1.0));
#else
    olg_out_colour = vec4(colour, 1.0);
#endif
#endif
}
)";

// Scalars share a vec4 in the order the fragment text reads them, x first. The declarations stand
// in every variant, while the textures, emission and rim are read only under their defines.
const std::string_view standard_snippet_uniforms = R"(
uniform vec4 olg_std_albedo;
uniform sampler2D olg_std_albedo_texture;
uniform vec4 olg_std_surface;   // metallic, roughness, specular
uniform vec4 olg_std_emission;  // linear colour times energy
uniform sampler2D olg_std_emission_texture;
uniform vec4 olg_std_rim;       // amount, tint
)";

// A bare function body: it has to be placed inside fragment(), after the uniforms above. The
// factors multiply, so an albedo of 0.5 with an instance colour of 0.5 gives 0.25, and the alpha
// product is what the scissor test and blending in the main see. Nothing is converted here, so
// uniforms and texture samples must arrive as linear light. Emission takes the vertex colour under
// its own define, apart from the one for albedo; without OLG_STD_EMISSION or OLG_STD_RIM the
// presets of 0 from the main remain.
const std::string_view standard_snippet_fragment = R"(
    vec4 albedo = olg_std_albedo * INSTANCE_COLOUR;
#ifdef OLG_STD_VERTEX_COLOUR
    albedo *= COLOUR;
#endif
#ifdef OLG_STD_ALBEDO_TEXTURE
    albedo *= texture(olg_std_albedo_texture, UV);
#endif
    ALBEDO = albedo.rgb;
    ALPHA = albedo.a;
    METALLIC = olg_std_surface.x;
    ROUGHNESS = olg_std_surface.y;
    SPECULAR = olg_std_surface.z;
#ifdef OLG_STD_EMISSION
    vec3 emission = olg_std_emission.rgb;
#ifdef OLG_STD_EMISSION_TEXTURE
    emission *= texture(olg_std_emission_texture, UV).rgb;
#endif
#ifdef OLG_STD_EMISSION_COLOUR
    emission *= COLOUR.rgb;
#endif
    EMISSION = emission;
#endif
#ifdef OLG_STD_RIM
    RIM = olg_std_rim.x;
    RIM_TINT = olg_std_rim.y;
#endif
)";

// Needs no vertex buffer, only a draw of three vertices: the ids 0, 1 and 2 give p = (0, 0), (2,
// 0) and (0, 2), thus the clip corners (-1, -1), (3, -1) and (-1, 3). That one triangle covers the
// whole target, and olg_uv runs from 0 to 1 over the part that is seen. Since z equals w the depth
// is exactly 1, so over a buffer cleared to 1 a depth test must accept equal values for the sky to
// show.
const std::string_view fullscreen_vertex = OLG_STAGE_START R"(
out vec2 olg_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    olg_uv = p;
    // On the far plane: the sky, drawn after the opaque surfaces, shows only where none stands.
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The sun and the time come from the scene block, so a sky stage has to go through scene_stage().
// SUN_VISIBLE is 0 when there is no sun; a sky shader can multiply its disc by it instead of
// branching.
const std::string_view sky_fragment_head = OLG_FULLSCREEN_FRAGMENT_START R"(
vec3 EYEDIR;
vec3 COLOUR;
#define SUN_DIRECTION (olg_sun_direction.xyz)
#define SUN_COLOUR (olg_sun_colour.rgb)
#define SUN_VISIBLE (olg_sun_direction.w)
#define TIME (olg_camera.w)
)";

// Has to stand before sky_fragment_main in the assembled text, whose #ifdef it switches from the
// camera's view to the full panorama.
const std::string_view sky_panorama_define = "#define OLG_SKY_PANORAMA 1\n";

// The panorama branch is the inverse of olg_panorama_uv(): uv (0.75, 0.5) gives phi = pi / 2 and
// theta = 0, so EYEDIR is (1, 0, 0), which maps back to u 0.75. Change one only with the other, or
// reflections turn away from the sky. The other branch takes the pixel back to the far plane and
// uses only the rotation of the inverse view, so moving the camera does not shift the sky. Leave
// OLG_TONEMAP undefined for a panorama: surfaces add its samples as linear light and would curve
// them a second time.
const std::string_view sky_fragment_main = R"(
void main() {
#ifdef OLG_SKY_PANORAMA
    float phi = (olg_uv.x - 0.5) * 2.0 * OLG_PI;
    float theta = (olg_uv.y - 0.5) * OLG_PI;
    EYEDIR = vec3(sin(phi) * cos(theta), sin(theta), -cos(phi) * cos(theta));
#else
    vec4 v = olg_inv_projection * vec4(olg_uv * 2.0 - 1.0, 1.0, 1.0);
    EYEDIR = normalize(mat3(olg_inv_view) * (v.xyz / v.w));
#endif
    COLOUR = vec3(0.0);
    sky();
#ifdef OLG_TONEMAP
    COLOUR = olg_display(max(COLOUR, vec3(0.0)) * olg_post.x, OLG_TONEMAP);
#endif
    olg_out_colour = vec4(max(COLOUR, vec3(0.0)), 1.0);
}
)";

// Size and time are uniforms of this pass, not members of the scene block, so the stage compiles
// without scene_stage(). COLOUR has four components here, unlike in the sky stage, since post()
// may change the coverage as well.
const std::string_view post_fragment_head = OLG_FULLSCREEN_FRAGMENT_START R"(
uniform sampler2D SCREEN_TEXTURE;
uniform vec2 olg_screen_size;
uniform float olg_time;
vec4 COLOUR;
vec2 UV;
#define SCREEN_SIZE olg_screen_size
#define TIME olg_time
)";

// The picture is premultiplied, but post() gets straight colour: 0.25 at alpha 0.5 is handed over
// as 0.5 and multiplied by alpha again on the way out. Without that, a grade would treat
// half-covered edges as darker colours and leave fringes. Where alpha is 0 the division is
// skipped, and the pixel comes out as zero unless post() raises COLOUR.a. Clamping waits until
// after the call, so the snippet may overshoot.
const std::string_view post_fragment_main = R"(
void main() {
    vec4 c = texture(SCREEN_TEXTURE, olg_uv);
    COLOUR = vec4(c.a > 0.0 ? c.rgb / c.a : c.rgb, c.a);
    UV = olg_uv;
    post();
    float a = clamp(COLOUR.a, 0.0, 1.0);
    olg_out_colour = vec4(clamp(COLOUR.rgb, 0.0, 1.0) * a, a);
}
)";

const std::string_view tonemap_fragment = OLG_SOURCE_PASS_START R"(
uniform sampler2D olg_glow;
uniform float olg_glow_intensity;  // 0: no glow
uniform float olg_exposure;
uniform int olg_tonemap;           // 0 linear, 1 ACES, 2 filmic
uniform vec4 olg_adjust;           // brightness, contrast, saturation, 1 when on

void main() {
    vec4 c = texture(olg_source, olg_uv);
    vec3 light = c.rgb;
    if (olg_glow_intensity > 0.0) light += texture(olg_glow, olg_uv).rgb * olg_glow_intensity;
    // Premultiplied in, premultiplied out: the curve works on the straight colour. Where nothing
    // covers the pixel the light is added as it is (glow over a transparent background).
    bool covered = c.a > 0.004;
    vec3 straight = (covered ? light / c.a : light) * olg_exposure;
    vec3 display = olg_display(straight, olg_tonemap);
    if (olg_adjust.w > 0.5) {
        display *= olg_adjust.x;
        display = (display - 0.5) * olg_adjust.y + 0.5;
        float luma = dot(display, vec3(0.2126, 0.7152, 0.0722));
        display = clamp(mix(vec3(luma), display, olg_adjust.z), 0.0, 1.0);
    }
    olg_out_colour = covered ? vec4(display * c.a, c.a) : vec4(display, 0.0);
}
)";

// Averages four taps before comparing, so one pixel of 3 among three black ones counts as 0.75 and
// stays dark at a threshold of 1; this calms flicker from tiny highlights. The threshold is
// subtracted rather than used as a cut: light of 1.2 passes on 0.2, so glow grows smoothly from
// nothing. It is taken from each channel alone, which makes the glow of a tinted light more
// saturated: (2, 1.1, 0.5) becomes (1, 0.1, 0).
const std::string_view glow_bright_fragment = OLG_SOURCE_PASS_START R"(
uniform vec2 olg_texel;  // one texel of the source
uniform float olg_threshold;
uniform float olg_exposure;
void main() {
    vec2 h = olg_texel * 0.5;
    vec3 c = texture(olg_source, olg_uv + vec2(-h.x, -h.y)).rgb + texture(olg_source, olg_uv + vec2(h.x, -h.y)).rgb +
             texture(olg_source, olg_uv + vec2(-h.x, h.y)).rgb + texture(olg_source, olg_uv + vec2(h.x, h.y)).rgb;
    olg_out_colour = vec4(max(c * 0.25 * olg_exposure - vec3(olg_threshold), vec3(0.0)), 1.0);
}
)";

// The centre weighs 4 and the four diagonal taps 1 each; dividing by the sum of 8 keeps an even
// area at its brightness. The diagonal taps lie half a texel out, between texels, so with linear
// filtering each one blends four of them.
const std::string_view glow_down_fragment = OLG_SOURCE_PASS_START R"(
uniform vec2 olg_texel;
void main() {
    vec2 h = olg_texel * 0.5;
    vec3 c = texture(olg_source, olg_uv).rgb * 4.0;
    c += texture(olg_source, olg_uv - h).rgb + texture(olg_source, olg_uv + h).rgb;
    c += texture(olg_source, olg_uv + vec2(h.x, -h.y)).rgb + texture(olg_source, olg_uv + vec2(-h.x, h.y)).rgb;
    olg_out_colour = vec4(c / 8.0, 1.0);
}
)";

// A ring without a centre tap: four taps one texel away along the axes weigh 1, four half a texel
// out on the diagonals weigh 2, together 12. Any change to a weight has to change the divisor too,
// or the glow brightens or dims with each pass.
const std::string_view glow_up_fragment = OLG_SOURCE_PASS_START R"(
uniform vec2 olg_texel;
void main() {
    vec2 h = olg_texel * 0.5;
    vec3 c = texture(olg_source, olg_uv + vec2(-h.x * 2.0, 0.0)).rgb + texture(olg_source, olg_uv + vec2(h.x * 2.0, 0.0)).rgb +
             texture(olg_source, olg_uv + vec2(0.0, h.y * 2.0)).rgb + texture(olg_source, olg_uv + vec2(0.0, -h.y * 2.0)).rgb;
    c += 2.0 * (texture(olg_source, olg_uv + vec2(-h.x, h.y)).rgb + texture(olg_source, olg_uv + vec2(h.x, h.y)).rgb +
                texture(olg_source, olg_uv + vec2(h.x, -h.y)).rgb + texture(olg_source, olg_uv + vec2(-h.x, -h.y)).rgb);
    olg_out_colour = vec4(c / 12.0, 1.0);
}
)";

// Hands alpha on unchanged, unlike the glow passes, which write 1. When source and target differ
// in size, the texture's own filter does the scaling.
const std::string_view copy_fragment = OLG_SOURCE_PASS_START R"(
void main() { olg_out_colour = texture(olg_source, olg_uv); }
)";

// FSR 1, first pass: edge-adaptive spatial upsampling. For each output pixel a 12-tap
// neighbourhood of the input is weighed with a Lanczos-2-like kernel that is stretched along the
// local edge and narrowed across it by how strong the edge is; the result is clamped to the four
// nearest inputs so the kernel's negative lobes cannot ring.
const std::string_view easu_fragment = OLG_STAGE_START R"(
layout(location = 0) out vec4 olg_out_colour;
uniform sampler2D olg_source;
uniform vec2 olg_source_size;
uniform vec2 olg_output_size;

vec4 olg_fetch(ivec2 p) { return texelFetch(olg_source, clamp(p, ivec2(0), ivec2(olg_source_size) - 1), 0); }
float olg_luma(vec4 c) { return c.b * 0.5 + (c.r * 0.5 + c.g); }

// One of the four pixels around the sample point: its cross of neighbours (top, left, centre,
// right, bottom) gives an edge direction and a measure of how much of an edge it is.
void olg_edge(inout vec2 dir, inout float len, float w, float t, float l, float c, float r, float b) {
    float dx = r - l;
    float spread_x = max(abs(r - c), abs(c - l));
    float lx = spread_x > 0.0 ? clamp(abs(dx) / spread_x, 0.0, 1.0) : 0.0;
    dir.x += dx * w;
    len += lx * lx * w;
    float dy = b - t;
    float spread_y = max(abs(b - c), abs(c - t));
    float ly = spread_y > 0.0 ? clamp(abs(dy) / spread_y, 0.0, 1.0) : 0.0;
    dir.y += dy * w;
    len += ly * ly * w;
}

void olg_tap(inout vec4 sum, inout float weight, vec2 offset, vec2 dir, vec2 len2, float lobe, float clip, vec4 c) {
    vec2 v = vec2(offset.x * dir.x + offset.y * dir.y, offset.x * -dir.y + offset.y * dir.x) * len2;
    float d2 = min(dot(v, v), clip);
    float base = 0.4 * d2 - 1.0;
    float window = lobe * d2 - 1.0;
    float w = (1.5625 * base * base - 0.5625) * (window * window);
    sum += c * w;
    weight += w;
}

void main() {
    vec2 pp = gl_FragCoord.xy * (olg_source_size / olg_output_size) - 0.5;
    vec2 fp = floor(pp);
    pp -= fp;
    ivec2 o = ivec2(fp);
    //      b c
    //    e f g h
    //    i j k l
    //      n o
    vec4 b = olg_fetch(o + ivec2(0, -1)), c = olg_fetch(o + ivec2(1, -1));
    vec4 e = olg_fetch(o + ivec2(-1, 0)), f = olg_fetch(o), g = olg_fetch(o + ivec2(1, 0)), h = olg_fetch(o + ivec2(2, 0));
    vec4 i = olg_fetch(o + ivec2(-1, 1)), j = olg_fetch(o + ivec2(0, 1)), k = olg_fetch(o + ivec2(1, 1)), l = olg_fetch(o + ivec2(2, 1));
    vec4 n = olg_fetch(o + ivec2(0, 2)), oo = olg_fetch(o + ivec2(1, 2));
    float bL = olg_luma(b), cL = olg_luma(c), eL = olg_luma(e), fL = olg_luma(f), gL = olg_luma(g), hL = olg_luma(h);
    float iL = olg_luma(i), jL = olg_luma(j), kL = olg_luma(k), lL = olg_luma(l), nL = olg_luma(n), oL = olg_luma(oo);

    vec2 dir = vec2(0.0);
    float len = 0.0;
    olg_edge(dir, len, (1.0 - pp.x) * (1.0 - pp.y), bL, eL, fL, gL, jL);
    olg_edge(dir, len, pp.x * (1.0 - pp.y), cL, fL, gL, hL, kL);
    olg_edge(dir, len, (1.0 - pp.x) * pp.y, fL, iL, jL, kL, nL);
    olg_edge(dir, len, pp.x * pp.y, gL, jL, kL, lL, oL);

    float dir_len2 = dot(dir, dir);
    if (dir_len2 < 1.0 / 32768.0) {
        dir = vec2(1.0, 0.0);
    } else {
        dir *= inversesqrt(dir_len2);
    }
    len *= 0.5;
    len *= len;
    // Diagonal edges stretch the kernel a little more (up to sqrt 2).
    float stretch = dot(dir, dir) / max(abs(dir.x), abs(dir.y));
    vec2 len2 = vec2(1.0 + (stretch - 1.0) * len, 1.0 - 0.5 * len);
    float lobe = 0.5 + ((1.0 / 4.0 - 0.04) - 0.5) * len;
    float clip = 1.0 / lobe;

    vec4 sum = vec4(0.0);
    float weight = 0.0;
    olg_tap(sum, weight, vec2(0.0, -1.0) - pp, dir, len2, lobe, clip, b);
    olg_tap(sum, weight, vec2(1.0, -1.0) - pp, dir, len2, lobe, clip, c);
    olg_tap(sum, weight, vec2(-1.0, 1.0) - pp, dir, len2, lobe, clip, i);
    olg_tap(sum, weight, vec2(0.0, 1.0) - pp, dir, len2, lobe, clip, j);
    olg_tap(sum, weight, vec2(0.0, 0.0) - pp, dir, len2, lobe, clip, f);
    olg_tap(sum, weight, vec2(-1.0, 0.0) - pp, dir, len2, lobe, clip, e);
    olg_tap(sum, weight, vec2(1.0, 1.0) - pp, dir, len2, lobe, clip, k);
    olg_tap(sum, weight, vec2(2.0, 1.0) - pp, dir, len2, lobe, clip, l);
    olg_tap(sum, weight, vec2(2.0, 0.0) - pp, dir, len2, lobe, clip, h);
    olg_tap(sum, weight, vec2(1.0, 0.0) - pp, dir, len2, lobe, clip, g);
    olg_tap(sum, weight, vec2(1.0, 2.0) - pp, dir, len2, lobe, clip, oo);
    olg_tap(sum, weight, vec2(0.0, 2.0) - pp, dir, len2, lobe, clip, n);

    vec4 low = min(min(f, g), min(j, k));
    vec4 high = max(max(f, g), max(j, k));
    olg_out_colour = clamp(sum / weight, low, high);
}
)";

// FSR 1, second pass: robust contrast-adaptive sharpening. A cross of five pixels; the negative
// weight of the four neighbours is the largest that keeps the result inside the range the
// neighbourhood allows, so sharpening never clips.
const std::string_view rcas_fragment = OLG_STAGE_START R"(
layout(location = 0) out vec4 olg_out_colour;
uniform sampler2D olg_source;
uniform float olg_sharpness;  // 2^-stops

vec4 olg_fetch(ivec2 p) { return texelFetch(olg_source, clamp(p, ivec2(0), textureSize(olg_source, 0) - 1), 0); }

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 b = olg_fetch(p + ivec2(0, -1));
    vec4 d = olg_fetch(p + ivec2(-1, 0));
    vec4 e = olg_fetch(p);
    vec4 f = olg_fetch(p + ivec2(1, 0));
    vec4 h = olg_fetch(p + ivec2(0, 1));
    vec3 low = min(min(b.rgb, d.rgb), min(f.rgb, h.rgb));
    vec3 high = max(max(b.rgb, d.rgb), max(f.rgb, h.rgb));
    vec3 hit_low = min(low, e.rgb) / max(4.0 * high, vec3(1e-5));
    vec3 hit_high = (1.0 - max(high, e.rgb)) / min(4.0 * low - 4.0, vec3(-1e-5));
    vec3 lobes = max(-hit_low, hit_high);
    const float limit = 0.25 - 1.0 / 16.0;
    float lobe = max(-limit, min(max(lobes.r, max(lobes.g, lobes.b)), 0.0)) * olg_sharpness;
    vec3 rgb = (lobe * (b.rgb + d.rgb + f.rgb + h.rgb) + e.rgb) / (4.0 * lobe + 1.0);
    olg_out_colour = vec4(clamp(rgb, 0.0, 1.0), e.a);
}
)";

const std::string_view billboard_vertex = OLG_STAGE_START R"(
layout(location = 0) in vec3 olg_a_centre;  // world position of the anchor
layout(location = 1) in vec2 olg_a_corner;  // offset in the camera plane: x right, y up
layout(location = 2) in vec2 olg_a_uv;
layout(location = 3) in vec4 olg_a_colour;  // linear, straight alpha
uniform float olg_fixed_size;  // 1: offsets are per unit of view depth (constant size on screen)
)" OLG_BILLBOARD_VARYINGS("out") R"(
void main() {
    vec4 centre = olg_view * vec4(olg_a_centre, 1.0);
    float scale = olg_fixed_size > 0.5 ? max(-centre.z, 0.0) : 1.0;
    vec4 view_position = centre + vec4(olg_a_corner * scale, 0.0, 0.0);
    olg_v_world = (olg_inv_view * view_position).xyz;
    olg_v_uv = olg_a_uv;
    olg_v_colour = olg_a_colour;
    gl_Position = olg_projection * view_position;
}
)";

// In coverage mode only the texture's alpha counts, so the colour stored in a glyph texture cannot
// tint the text. The two outputs expect different blending: additive colour is already multiplied
// by its alpha and carries alpha 0, so 1.0 at alpha 0.25 adds 0.25 and no coverage, while the
// other case leaves straight alpha for the blend function to multiply. The discard limit is about
// half an 8-bit step; below it the pixel would not show, and dropping it keeps the empty parts of
// a quad out of the depth buffer as well.
const std::string_view billboard_fragment = OLG_STAGE_START OLG_BILLBOARD_VARYINGS("in") R"(
layout(location = 0) out vec4 olg_out_colour;
uniform sampler2D olg_texture;
uniform float olg_coverage_only;  // 1: the texture's alpha masks the colour (glyphs)
uniform float olg_add;            // 1: additive blending
uniform float olg_use_fog;
void main() {
    vec4 t = texture(olg_texture, olg_v_uv);
    vec4 c = olg_v_colour;
    if (olg_coverage_only > 0.5) {
        c.a *= t.a;
    } else {
        c *= t;
    }
    if (olg_use_fog > 0.5) c.rgb = olg_fogged(c.rgb, olg_v_world, olg_add > 0.5);
    if (c.a <= 0.002) discard;
    olg_out_colour = olg_add > 0.5 ? vec4(c.rgb * c.a, 0.0) : c;
}
)";

}  // namespace olg::glsl
