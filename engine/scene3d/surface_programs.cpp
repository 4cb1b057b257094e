/*
 * Turns a material, a pass and the view's features into a GL program, then loads the material's
 * values into it. get() first swaps an unusable material for the default one, lists the needed
 * switches as #define lines and uses that text as the cache key; build() runs only for a key not
 * seen before. apply() then fills uniforms and texture units, and must receive the material that
 * get() returned, since that may differ from the one asked for. Values such as colours stay out of
 * the key, so materials that differ only in them share a program.
 */
#include "engine/scene3d/surface_programs.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/global_shader_params.h"
#include "engine/scene3d/glsl_sources.h"
#include "engine/scene3d/image_texture.h"
#include "engine/scene3d/shader_material.h"

namespace olg::detail {

namespace {

const ShaderMaterial* as_shader(const Material& m) {
    return m.kind() == Material::Kind::shader ? static_cast<const ShaderMaterial*>(&m) : nullptr;
}

// A snippet must exist, have passed its own checks and be of the surface kind; resolve() sends
// everything else to the default material.
bool usable_snippet(const ShaderMaterial* m) {
    return m && m->shader() && m->shader()->ok() && m->shader()->kind() == ShaderKind::surface;
}

// The switches that change the program's code, as #defines.
std::string defines_for(const Material& m, SurfacePass pass, bool skinned, const SceneFeatures& scene) {
    // The text is both compiled and used as the cache key, so a switch that changes the GLSL has
    // to appear here, or two different programs would share one entry. The order of the lines must
    // stay fixed for the same reason: equal features have to give equal text.
    std::string d;
    auto add = [&d](std::string_view name) {
        d += "#define ";
        d += name;
        d += " 1\n";
    };
    if (pass == SurfacePass::depth) add("OLG_DEPTH_PASS");
    if (skinned) add("OLG_SKINNED");
    if (m.unshaded) add("OLG_UNSHADED");
    if (m.transparency == Transparency::alpha_scissor) add("OLG_ALPHA_SCISSOR");
    // Unshaded surfaces only look up shadows when their snippet reads SHADOW (a floor that
    // catches shadows); lit ones always do.
    const ShaderMaterial* sm = as_shader(m);
    // sm->shader() needs no null check, because get() passes only materials that went through
    // resolve(). The test is a plain text search of the fragment body; shared code is not
    // searched.
    const bool reads_shadow = sm && sm->shader()->main_body().find("SHADOW") != std::string::npos;
    const bool colour = pass == SurfacePass::colour;
    if (m.receive_shadows && (!m.unshaded || reads_shadow)) add("OLG_RECEIVE_SHADOWS");
    if (m.fog && scene.fog && colour) add("OLG_FOG");
    // Light counts, tone map and cascades are left out of the depth pass, so its programs do not
    // multiply with them. In the colour pass, going from 2 to 3 omni lights changes the key and
    // selects another program.
    if (colour) {
        d += fmt::format("#define OLG_DIR_COUNT {}\n#define OLG_OMNI_COUNT {}\n", scene.directional, scene.omni);
        if (scene.tonemap >= 0) d += fmt::format("#define OLG_TONEMAP {}\n", scene.tonemap);
        if (scene.shadow_light >= 0 && scene.cascades > 0) {
            d += fmt::format("#define OLG_SHADOW_LIGHT {}\n#define OLG_SHADOW_CASCADES {}\n", scene.shadow_light,
                             scene.cascades);
        }
    }
    if (m.blend == BlendMode3D::add) {
        add("OLG_BLEND_ADD");
    } else if (m.is_transparent()) {
        add("OLG_BLEND_MIX");
    }
    if (m.kind() == Material::Kind::standard) {
        const auto& s = static_cast<const StandardMaterial&>(m);
        if (s.albedo_texture) add("OLG_STD_ALBEDO_TEXTURE");
        if (s.vertex_colour_as_albedo) add("OLG_STD_VERTEX_COLOUR");
        if (s.emission_enabled) add("OLG_STD_EMISSION");
        if (s.emission_enabled && s.emission_texture) add("OLG_STD_EMISSION_TEXTURE");
        // The vertex colour reaches emission only if it also feeds the albedo;
        // emission_vertex_colour alone adds no switch.
        if (s.emission_enabled && s.emission_vertex_colour && s.vertex_colour_as_albedo) add("OLG_STD_EMISSION_COLOUR");
        if (s.rim_enabled) add("OLG_STD_RIM");
    }
    return d;
}

// Visits the variant so that each type reaches its own set() overload. A bool goes in as an
// integer, and `colour` matters only for vec3 and vec4, which are converted from sRGB to linear.
void set_value(const Shader& program, const std::string& name, const ShaderValue& value, bool colour) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                program.set(name, v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
                program.set(name, colour ? srgb_to_linear(v) : v);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<ImageTexture>>) {
                // Samplers are bound by the caller.
            } else {
                program.set(name, v);
            }
        },
        value);
}

// The texture's GL side (uploaded on first use), or white when there is none or it failed.
const Texture& ready_or_white(const ImageTexture* texture, const GpuCommon& common) {
    const Texture* t = texture ? &texture->gpu() : nullptr;
    return t && t->valid() ? *t : common.white;
}

}  // namespace

// The result refers either to the caller's material or to the member default, so it lives no
// longer than that object.
const Material& SurfacePrograms::resolve(const Material* material) const {
    if (!material) return default_material_;
    const ShaderMaterial* shader = as_shader(*material);
    if (shader && !usable_snippet(shader)) return default_material_;
    return *material;
}

SurfaceProgram SurfacePrograms::get(const Material* material, SurfacePass pass, bool skinned, const SceneFeatures& scene) {
    const Material& m = resolve(material);
    const ShaderMaterial* shader = as_shader(m);
    const std::string defines = defines_for(m, pass, skinned, scene);
    // The prefix keeps snippets apart from each other and from standard materials. A skinned depth
    // draw with snippet 7 has a key starting "s7|#define OLG_DEPTH_PASS 1", followed by the
    // OLG_SKINNED line.
    std::string key = shader ? fmt::format("s{}|", shader->shader()->id()) : std::string("std|");
    key += defines;
    const auto found = programs_.find(key);
    // A found entry may hold nullptr, which marks an earlier failed build. It is not compiled
    // again; the code below falls back straight away.
    const Shader* program = found != programs_.end() ? found->second.get() : build(key, defines, m, pass, skinned);
    if (program) return {program, &m};
    // A snippet that does not build: the default material, with the same render state.
    if (&m == &default_material_) return {};
    // This recurses once at most: nullptr resolves to the default material, and the check above
    // ends the search if that one fails too.
    return get(nullptr, pass, skinned, scene);
}

// Assembles both stages as head, uniforms, shared code, body and main, then caches the result
// under `key`. The returned pointer is owned by programs_ and survives a rehash, because the map
// holds the Shader through a unique_ptr.
const Shader* SurfacePrograms::build(const std::string& key, const std::string& defines, const Material& m,
                                     SurfacePass pass, bool skinned) {
    const ShaderMaterial* shader_material = as_shader(m);
    const Shader3D* snippet = shader_material ? shader_material->shader().get() : nullptr;
    const std::string uniforms = snippet ? snippet->uniform_glsl() : std::string(glsl::standard_snippet_uniforms);
    const std::string shared = snippet ? snippet->shared_code() : std::string();
    const std::string vertex_body = snippet ? snippet->vertex_body() : std::string();
    // The depth pass only needs the fragment code when it cuts out holes.
    const bool needs_fragment = pass == SurfacePass::colour || m.transparency == Transparency::alpha_scissor;
    const std::string fragment_body =
        !needs_fragment ? std::string() : snippet ? snippet->main_body() : std::string(glsl::standard_snippet_fragment);

    std::string vertex = glsl::scene_stage(glsl::surface_vertex_head);
    vertex += uniforms;
    vertex += shared;
    // A standard material has an empty vertex body, but the function is still defined. The
    // fragment stage does the same when its body is skipped.
    vertex += "void vertex() {\n" + vertex_body + "\n}\n";
    vertex += glsl::surface_vertex_main;

    std::string fragment = glsl::scene_stage(glsl::surface_fragment_head);
    fragment += uniforms;
    fragment += shared;
    fragment += "void fragment() {\n" + fragment_body + "\n}\n";
    fragment += glsl::surface_fragment_main;

    const std::string name = snippet ? snippet->name() : std::string("standard");
    auto program = std::make_unique<Shader>(name, vertex, fragment, defines);
    if (!program->valid()) {
        // Remembers the failure, so the same broken source is not compiled on every draw.
        programs_.emplace(key, nullptr);
        return nullptr;
    }
    program->bind_uniform_block("OlgScene", glsl::kSceneBlockBinding);
    if (skinned) program->bind_uniform_block("OlgBones", glsl::kBonesBlockBinding);
    program->use();
    // A GL program keeps its uniform values, so these fixed units are set once here and not in
    // apply().
    program->set("olg_shadow_map", int(glsl::kShadowUnit));
    program->set("olg_reflection", int(glsl::kReflectionUnit));
    const Shader* raw = program.get();
    programs_.emplace(key, std::move(program));
    return raw;
}

uint32_t apply_shader_values(const Shader& program, const ShaderMaterial& material, GpuCommon& common,
                             uint32_t first_unit) {
    // Textures are made ready (an upload binds on the active unit) before any is bound.
    std::vector<std::pair<const std::string*, const Texture*>> samplers;
    // Plain values are set at once, while samplers are only collected for the second loop.
    for (const UniformDecl& decl : material.shader()->uniforms()) {
        const ShaderValue* raw = decl.global ? global_shader_params().get(decl.name) : material.get(decl.name);
        std::optional<ShaderValue> value = raw ? convert_shader_value(*raw, decl.type) : std::nullopt;
        // A value that is missing or cannot be converted becomes the type's zero. Skipping the
        // uniform would leave whatever the last material using this program had set.
        if (!value) value = zero_shader_value(decl.type);
        if (decl.type == UniformType::sampler2d) {
            // std::get relies on a sampler2d value holding an image pointer, and a null one ends
            // up as the white texture.
            samplers.emplace_back(&decl.name,
                                  &ready_or_white(std::get<std::shared_ptr<ImageTexture>>(*value).get(), common));
        } else {
            set_value(program, decl.name, *value, decl.colour);
        }
    }
    // Units follow declaration order: with first_unit 4 and two samplers, they take 4 and 5, and 6
    // is returned. Filter and wrap come from the material, so all its samplers share them.
    uint32_t unit = first_unit;
    for (const auto& [name, texture] : samplers) {
        common.samplers.bind(unit, *texture, material.filter, material.wrap);
        program.set(*name, int(unit));
        ++unit;
    }
    return unit;
}

void SurfacePrograms::apply(const Shader& program, const Material& m, GpuCommon& common) {
    program.set("olg_alpha_scissor", m.alpha_scissor_threshold);
    if (const ShaderMaterial* sm = as_shader(m)) {
        apply_shader_values(program, *sm, common, glsl::kFirstMaterialUnit);
        return;
    }
    // Any kind other than shader is taken to be standard, so a new Material kind needs its own
    // branch before this cast.
    const auto& s = static_cast<const StandardMaterial&>(m);
    program.set("olg_std_albedo", srgb_to_linear(s.albedo));
    program.set("olg_std_surface", glm::vec4(s.metallic, s.roughness, s.specular, 0.0f));
    // Energy scales the linear colour, so an energy of 2 doubles the emitted light; scaling before
    // the conversion would not.
    program.set("olg_std_emission", glm::vec4(srgb_to_linear(glm::vec3(s.emission)) * s.emission_energy, 1.0f));
    program.set("olg_std_rim", glm::vec4(s.rim, s.rim_tint, 0.0f, 0.0f));
    // Both made ready before either is bound: an upload binds on the active unit.
    const Texture& albedo = ready_or_white(s.albedo_texture.get(), common);
    const Texture& emission = ready_or_white(s.emission_texture.get(), common);
    common.samplers.bind(glsl::kFirstMaterialUnit, albedo, m.filter, m.wrap);
    program.set("olg_std_albedo_texture", int(glsl::kFirstMaterialUnit));
    common.samplers.bind(glsl::kFirstMaterialUnit + 1, emission, m.filter, m.wrap);
    program.set("olg_std_emission_texture", int(glsl::kFirstMaterialUnit + 1));
}

}  // namespace olg::detail
