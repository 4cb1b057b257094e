/*
 * Builds the small GL objects and full-screen programs that the 3D passes share. Sampler objects
 * are made on first request and kept per combination of settings, while full-screen programs are
 * assembled from a shared vertex stage and a fragment body. A pass binds its output, then its
 * program and textures, then draws one triangle without vertex data. All of it needs a current GL
 * context.
 */
#include "engine/scene3d/gpu_common.h"

#include <epoxy/gl.h>

#include "engine/gfx/gl_caps.h"
#include "engine/gfx/gl_state.h"
#include "engine/scene3d/glsl_sources.h"

namespace olg::detail {

SamplerCache::~SamplerCache() {
    if (!gl_ready()) return;
    for (uint32_t& s : samplers_) {
        if (s) glDeleteSamplers(1, &s);
        s = 0;
    }
}

uint32_t SamplerCache::get(SamplerFilter filter, SamplerWrap wrap, bool texture_has_mipmaps) {
    const bool mipmapped = filter == SamplerFilter::linear_mipmaps && texture_has_mipmaps;
    // Each setting has its own slot: filter value 2, wrap value 1 with mipmaps gives (2 * 3 + 1) *
    // 2 + 1 = 15 of 18. Both enums must stay within 0 to 2, or the index leaves the array.
    const size_t index = (size_t(filter) * 3 + size_t(wrap)) * 2 + (mipmapped ? 1 : 0);
    uint32_t& sampler = samplers_[index];
    if (sampler) return sampler;
    glGenSamplers(1, &sampler);
    const GLint mag = filter == SamplerFilter::nearest ? GL_NEAREST : GL_LINEAR;
    const GLint min = mipmapped ? GL_LINEAR_MIPMAP_LINEAR : mag;
    const GLint mode = wrap == SamplerWrap::repeat ? GL_REPEAT : wrap == SamplerWrap::mirror ? GL_MIRRORED_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, min);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, mag);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, mode);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, mode);
    return sampler;
}

void SamplerCache::bind(uint32_t unit, const Texture& texture, SamplerFilter filter, SamplerWrap wrap) {
    texture.bind(unit);
    // A bound sampler object overrides the texture's own filter, wrap and compare settings, and
    // stays on the unit until another replaces it.
    glBindSampler(unit, get(filter, wrap, texture.has_mipmaps()));
}

GpuCommon::GpuCommon() {
    const uint8_t white_pixel[4] = {255, 255, 255, 255};
    white = Texture::create(1, 1, TextureFormat::rgba8, white_pixel);
    const uint32_t far_depth = 0xffffffffu;
    shadow_placeholder = Texture::create(1, 1, TextureFormat::depth24, &far_depth);
    // With the less-or-equal test, the farthest depth lets references in 0 to 1 pass, so the
    // placeholder casts no shadow.
    if (shadow_placeholder.valid()) set_depth_compare(shadow_placeholder);
}

void set_depth_compare(const Texture& depth) {
    depth.bind(0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

Shader fullscreen_program(std::string_view name, std::string_view fragment_body, std::string_view defines) {
    return Shader(std::string(name), glsl::fullscreen_vertex, glsl::scene_stage(fragment_body), defines);
}

void draw_fullscreen(const GpuCommon& common) {
    common.empty_vertex_array.bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void bind_output(uint32_t framebuffer, glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    set_viewport({0, 0, size.x, size.y});
}

const Shader* LazyProgram::get() {
    if (!built_) {
        shader_ = fullscreen_program(name_, body_);
        // Set even when the build fails, so a broken program is compiled once and later calls just
        // return nullptr. The name and body are views, so their text must live until this first
        // call.
        built_ = true;
    }
    return shader_.valid() ? &shader_ : nullptr;
}

std::unique_ptr<Shader> snippet_program(const Shader3D& s, bool panorama, int tonemap) {
    const bool sky = s.kind() == ShaderKind::sky;
    std::string body(sky ? glsl::sky_fragment_head : glsl::post_fragment_head);
    body += s.uniform_glsl();
    body += s.shared_code();
    body += sky ? "void sky() {\n" : "void post() {\n";
    body += s.main_body();
    // The leading newline keeps a line comment at the end of the snippet from swallowing the
    // closing brace.
    body += "\n}\n";
    body += sky ? glsl::sky_fragment_main : glsl::post_fragment_main;
    std::string defines(panorama ? glsl::sky_panorama_define : std::string_view());
    if (tonemap >= 0) defines += "#define OLG_TONEMAP " + std::to_string(tonemap) + "\n";
    auto program = std::make_unique<Shader>(fullscreen_program(s.name(), body, defines));
    if (!program->valid()) return nullptr;
    if (sky) program->bind_uniform_block("OlgScene", glsl::kSceneBlockBinding);
    return program;
}

}  // namespace olg::detail
