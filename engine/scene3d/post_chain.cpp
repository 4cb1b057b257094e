/*
 * Turns a view's drawn scene into the picture in the output framebuffer through fullscreen draws,
 * each reading the colour texture an earlier one wrote. The path is picked in run: tone mapping,
 * with glow built first when it applies, unless a folded picture is handed in, then the optional
 * grade, then a copy or the two FSR passes. Whichever pass comes last draws straight into the
 * output, so equal sizes with no grade need no picture in between. The passes share the depth,
 * cull and blend state set at the top of run, so a pass that changes blending has to put it back.
 */
#include "engine/scene3d/post_chain.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/common.hpp>

#include "engine/gfx/gl_state.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/glsl_sources.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/surface_programs.h"

namespace olg::detail {

namespace {

// Each level is half the one before: a 1920x1080 scene gives 960x540, 480x270, 240x135, 120x67 and
// 60x33.
constexpr int kGlowLevels = 5;

// At 0 this gives 0.004 / 0.06 - 0.0667, a hair below zero; the clamp in display_colour removes
// it.
glm::vec3 hable(const glm::vec3 x) {
    return (x * (0.15f * x + 0.05f) + 0.004f) / (x * (0.15f * x + 0.5f) + 0.06f) - 0.0667f;
}

}  // namespace

glm::vec3 display_colour(const glm::vec3 light, const ToneMap curve, const float exposure) {
    const glm::vec3 x = glm::max(light * exposure, glm::vec3(0.0f));
    glm::vec3 mapped = x;
    // Light of 1 comes out near 0.80; very bright light tends to 2.51 / 2.43, just over 1, so the
    // clamp below is needed.
    if (curve == ToneMap::aces) mapped = (x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f);
    // Dividing by the curve's value at 11.2 sets the white point: exposed light of 5.6 (doubled to
    // 11.2) lands exactly on 1, and brighter light clips.
    if (curve == ToneMap::filmic) mapped = hable(2.0f * x) / hable(glm::vec3(11.2f));
    return linear_to_srgb(glm::clamp(mapped, 0.0f, 1.0f));
}

// Only a reference to common is kept, so it must outlive the chain.
PostChain::PostChain(GpuCommon& common)
    : common_(common),
      tonemap_(fullscreen_program("tonemap", glsl::tonemap_fragment)),
      glow_bright_("glow bright", glsl::glow_bright_fragment),
      glow_down_("glow down", glsl::glow_down_fragment),
      glow_up_("glow up", glsl::glow_up_fragment),
      copy_("copy", glsl::copy_fragment),
      easu_("fsr easu", glsl::easu_fragment),
      rcas_("fsr rcas", glsl::rcas_fragment) {}

void PostChain::run(ViewGpu& v, const Environment* env, uint32_t output, glm::ivec2 output_size, double time,
                    const Texture* folded) {
    // Depth tests, culling or blending left on by earlier drawing could drop or mix the fullscreen
    // draws. Nothing here restores the old state afterwards.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    apply_blend(BlendMode::none);
    // Looked up before the tone map runs, because whether a grade follows decides where the tone
    // map draws.
    const Shader* grade = grade_program(env);
    const bool upscale = v.scene_size != output_size;
    const Texture* picture = folded;
    if (!picture) {
        const bool tonemap_is_last = !grade && !upscale;
        tonemap(v, env, tonemap_is_last ? output : v.display.framebuffer_id(), tonemap_is_last ? output_size : v.scene_size);
        if (tonemap_is_last) return;
        picture = &v.display.colour();
    }

    // The grade pass.
    if (grade) {
        if (upscale) {
            // Made on first use and kept while valid, so a change of scene_size has to invalidate
            // it.
            if (!v.graded.valid()) v.graded = RenderTarget::create(v.scene_size.x, v.scene_size.y, {.depth = false});
            v.graded.bind();
        } else {
            bind_output(output, output_size);
        }
        grade->use();
        common_.samplers.bind(0, *picture, SamplerFilter::linear, SamplerWrap::clamp);
        grade->set("SCREEN_TEXTURE", 0);
        grade->set("olg_screen_size", glm::vec2(v.scene_size));
        grade->set("olg_time", float(time));
        // env and env->grade cannot be null here: grade_program returns null in those cases.
        apply_shader_values(*grade, *env->grade, common_, 1);
        draw_fullscreen(common_);
        if (!upscale) return;
        picture = &v.graded.colour();
    }

    // Upscaling (or downscaling, always bilinear).
    const Shader* easu_pass = nullptr;
    const Shader* rcas_pass = nullptr;
    // FSR runs only when both axes grow; 1280x720 to 1920x720 takes the copy below.
    if (v.settings.upscale == Upscale::fsr1 && v.scene_size.x < output_size.x && v.scene_size.y < output_size.y) {
        easu_pass = easu_.get();
        rcas_pass = rcas_.get();
    }
    // RCAS reads what EASU wrote, so if either program is unavailable both are skipped. A folded
    // picture with no grade and equal sizes also comes through here, as it still has to reach the
    // output.
    if (!easu_pass || !rcas_pass) {
        const Shader* copy_pass = copy_.get();
        if (!copy_pass) return;
        bind_output(output, output_size);
        copy_pass->use();
        common_.samplers.bind(0, *picture, SamplerFilter::linear, SamplerWrap::clamp);
        copy_pass->set("olg_source", 0);
        draw_fullscreen(common_);
        return;
    }
    if (!v.upscaled.valid() || v.upscaled.size() != output_size) {
        v.upscaled = RenderTarget::create(output_size.x, output_size.y, {.depth = false});
    }
    v.upscaled.bind();
    easu_pass->use();
    // EASU weighs single source texels itself, so the sampler must not blend them first.
    common_.samplers.bind(0, *picture, SamplerFilter::nearest, SamplerWrap::clamp);
    easu_pass->set("olg_source", 0);
    easu_pass->set("olg_source_size", glm::vec2(v.scene_size));
    easu_pass->set("olg_output_size", glm::vec2(output_size));
    draw_fullscreen(common_);
    bind_output(output, output_size);
    rcas_pass->use();
    common_.samplers.bind(0, v.upscaled.colour(), SamplerFilter::nearest, SamplerWrap::clamp);
    rcas_pass->set("olg_source", 0);
    // The setting counts halvings: 0 passes 1, 1 passes 0.5 and 2 passes 0.25.
    rcas_pass->set("olg_sharpness", std::exp2(-std::clamp(v.settings.sharpness, 0.0f, 2.0f)));
    draw_fullscreen(common_);
}

void PostChain::tonemap(ViewGpu& v, const Environment* env, const uint32_t target, const glm::ivec2 target_size) {
    const Texture& scene = v.scene.colour();
    const bool glow = env && env->glow.enabled && env->glow.intensity > 0.0f && v.scene.is_hdr();
    int levels = 0;
    if (glow) levels = run_glow(v, env, scene);
    bind_output(target, target_size);
    tonemap_.use();
    common_.samplers.bind(0, scene, SamplerFilter::linear, SamplerWrap::clamp);
    tonemap_.set("olg_source", 0);
    // The sampler needs some texture even without glow, so white stands in, with an intensity of
    // 0.
    common_.samplers.bind(1, levels > 0 ? v.glow[0].colour() : common_.white, SamplerFilter::linear, SamplerWrap::clamp);
    tonemap_.set("olg_glow", 1);
    // Level 0 holds the sum of all levels by now, so the intensity is shared out: 0.8 over 5
    // levels passes 0.16.
    tonemap_.set("olg_glow_intensity", levels > 0 ? env->glow.intensity / float(levels) : 0.0f);
    tonemap_.set("olg_exposure", env ? env->exposure : 1.0f);
    tonemap_.set("olg_tonemap", env ? int(env->tonemap) : 0);
    const AdjustmentSettings adjust = env ? env->adjustment : AdjustmentSettings{};
    tonemap_.set("olg_adjust", glm::vec4(adjust.brightness, adjust.contrast, adjust.saturation, adjust.enabled ? 1.0f : 0.0f));
    draw_fullscreen(common_);
}

// Returns how many levels were summed into v.glow[0]; 0 tells tonemap to go on without glow.
int PostChain::run_glow(ViewGpu& v, const Environment* env, const Texture& scene) {
    const Shader* bright = glow_bright_.get();
    const Shader* down = glow_down_.get();
    const Shader* up = glow_up_.get();
    if (!bright || !down || !up) return 0;
    if (v.glow.empty()) {
        glm::ivec2 size = v.scene_size;
        for (int i = 0; i < kGlowLevels; ++i) {
            size = glm::max(size / 2, glm::ivec2(1));
            v.glow.push_back(RenderTarget::create(size.x, size.y, {.depth = false, .hdr = true}));
            // A half-built chain is thrown away, so the next call finds it empty and tries again
            // from the start.
            if (!v.glow.back().valid()) {
                v.glow.clear();
                return 0;
            }
        }
    }
    const int levels = int(v.glow.size());
    v.glow[0].bind();
    bright->use();
    common_.samplers.bind(0, scene, SamplerFilter::linear, SamplerWrap::clamp);
    bright->set("olg_source", 0);
    // Texel sizes are those of the texture being read, not of the target; the down and up passes
    // follow the same rule.
    bright->set("olg_texel", 1.0f / glm::vec2(v.scene_size));
    bright->set("olg_threshold", env->glow.hdr_threshold);
    bright->set("olg_exposure", env->exposure);
    draw_fullscreen(common_);
    down->use();
    down->set("olg_source", 0);
    for (int i = 1; i < levels; ++i) {
        v.glow[size_t(i)].bind();
        common_.samplers.bind(0, v.glow[size_t(i - 1)].colour(), SamplerFilter::linear, SamplerWrap::clamp);
        down->set("olg_texel", 1.0f / glm::vec2(v.glow[size_t(i - 1)].size()));
        draw_fullscreen(common_);
    }
    up->use();
    up->set("olg_source", 0);
    apply_blend(BlendMode::additive);
    // Goes from the smallest level to the largest. Each target still holds its own down-pass
    // picture, and additive blending lays the level below on top, so level 4 reaches level 0
    // through 3, 2 and 1.
    for (int i = levels - 1; i > 0; --i) {
        v.glow[size_t(i - 1)].bind();
        common_.samplers.bind(0, v.glow[size_t(i)].colour(), SamplerFilter::linear, SamplerWrap::clamp);
        up->set("olg_texel", 1.0f / glm::vec2(v.glow[size_t(i)].size()));
        draw_fullscreen(common_);
    }
    // The tone map draws next and must overwrite its target, not add to it.
    apply_blend(BlendMode::none);
    return levels;
}

const Shader* PostChain::grade_program(const Environment* env) {
    if (!env || !env->grade || !env->grade->shader()) return nullptr;
    const Shader3D& s = *env->grade->shader();
    if (!s.ok() || s.kind() != ShaderKind::post) return nullptr;
    auto found = post_programs_.find(s.id());
    // The result is stored by shader id whatever it is, so a null program is not built again and
    // the grade stays skipped for that id.
    if (found == post_programs_.end()) found = post_programs_.emplace(s.id(), snippet_program(s, false)).first;
    return found->second.get();
}

}  // namespace olg::detail
