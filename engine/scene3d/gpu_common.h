// GL objects the renderer's passes share: fallback textures, sampler objects, the empty vertex
// array for full-screen triangles and a small program builder. Internal to scene3d.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/gfx/shader.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/vertex_layout.h"
#include "engine/scene3d/material.h"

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

// A full-screen program: the shared triangle vertex stage and a fragment body.
Shader fullscreen_program(std::string_view name, std::string_view fragment_body, std::string_view defines = {});
void draw_fullscreen(const GpuCommon& common);

}  // namespace olg::detail
