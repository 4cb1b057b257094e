// GL objects the renderer's passes share: fallback textures, sampler objects, the empty vertex
// array for full-screen triangles and a small program builder. Internal to scene3d.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/gfx/shader.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/vertex_layout.h"
#include "engine/scene3d/material.h"
#include "engine/scene3d/shader3d.h"

namespace olg::detail {

class SamplerCache {
public:
    SamplerCache() = default;
    ~SamplerCache();
    SamplerCache(const SamplerCache&) = delete;
    SamplerCache& operator=(const SamplerCache&) = delete;

    // A sampler object for the filter and wrap; mipmapped filtering only for textures with mipmaps.
    uint32_t get(SamplerFilter filter, SamplerWrap wrap, bool texture_has_mipmaps);
    void bind(uint32_t unit, const Texture& texture, SamplerFilter filter, SamplerWrap wrap);

private:
    std::array<uint32_t, 3 * 3 * 2> samplers_{};
};

struct GpuCommon {
    GpuCommon();
    Texture white;
    Texture shadow_placeholder;  // a 1x1 depth texture for programs drawn without a shadow map
    VertexArray empty_vertex_array;
    SamplerCache samplers;
};

// Makes a depth texture sample as a shadow map (compared against the reference); leaves it bound on unit 0.
void set_depth_compare(const Texture& depth);

// A full-screen program: the shared triangle vertex stage and a fragment body.
Shader fullscreen_program(std::string_view name, std::string_view fragment_body, std::string_view defines = {});
void draw_fullscreen(const GpuCommon& common);
// Binds a framebuffer by id (the screen's or a render target's) with a viewport over `size`.
void bind_output(uint32_t framebuffer, glm::ivec2 size);

// A full-screen program built the first time a pass needs it; nullptr when it does not build.
class LazyProgram {
public:
    LazyProgram(std::string_view name, std::string_view body) : name_(name), body_(body) {}
    const Shader* get();

private:
    std::string_view name_;
    std::string_view body_;
    Shader shader_;
    bool built_ = false;
};

// The full-screen program of a sky or post Shader3D (panorama: the sky drawn into the reflection
// map; tonemap >= 0: a sky writing display colour through that ToneMap); nullptr when it does
// not build (logged).
std::unique_ptr<Shader> snippet_program(const Shader3D& shader, bool panorama, int tonemap = -1);

}  // namespace olg::detail
