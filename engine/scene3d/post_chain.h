// The chain from a view's drawn scene to its output: glow, tone mapping with exposure and colour
// adjustment, the grade pass, and bilinear or FSR 1 scaling to the output size. Internal to
// scene3d; the renderer runs it once per view after the scene is resolved.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/gfx/shader.h"
#include "engine/scene3d/gpu_common.h"
#include "engine/scene3d/view_gpu.h"

namespace olg {
class Environment;
enum class ToneMap;
}

namespace olg::detail {

// What the tone-map pass makes of linear light: display sRGB, for the clear colour of a colour
// pass with the tone map folded in.
glm::vec3 display_colour(glm::vec3 light, ToneMap curve, float exposure);

class PostChain {
public:
    explicit PostChain(GpuCommon& common);

    // Tone mapping builds at once (every frame needs it); the other passes when first used.
    bool valid() const { return tonemap_.valid(); }
    // folded: the display picture of a colour pass that applied the tone map itself (no glow,
    // no tone-map pass); else the view's scene holds linear light.
    void run(ViewGpu& view, const Environment* env, uint32_t output, glm::ivec2 output_size, double time,
             const Texture* folded = nullptr);

private:
    void tonemap(ViewGpu& v, const Environment* env, uint32_t target, glm::ivec2 target_size);
    int run_glow(ViewGpu& v, const Environment* env, const Texture& scene);
    const Shader* grade_program(const Environment* env);

    GpuCommon& common_;
    Shader tonemap_;
    LazyProgram glow_bright_;
    LazyProgram glow_down_;
    LazyProgram glow_up_;
    LazyProgram copy_;
    LazyProgram easu_;
    LazyProgram rcas_;
    std::unordered_map<uint64_t, std::unique_ptr<Shader>> post_programs_;
};

}  // namespace olg::detail
