// The GL programs that draw surfaces: one per material kind and feature set, built on first use
// and kept. Standard materials share a handful of variants; each Shader3D gets its own. Internal
// to scene3d.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/gfx/shader.h"
#include "engine/scene3d/gpu_common.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/standard_material.h"

namespace olg::detail {

enum class SurfacePass { colour, depth };

// Sets a shader material's uniforms (globals from global_shader_params()) and binds its textures
// from `first_unit` up; returns the next free unit.
uint32_t apply_shader_values(const Shader& program, const ShaderMaterial& material, GpuCommon& common,
                             uint32_t first_unit);

// The view's lights, shadow map and fog this frame. They are compiled into the colour pass, so no
// loop bound, shadow lookup or fog switch is left for every pixel to test; a change of counts
// (a torch lit) builds one more variant.
struct SceneFeatures {
    int directional = 0;
    int omni = 0;
    int shadow_light = -1;  // the directional light with a shadow map, -1: none this frame
    int cascades = 0;
    bool fog = false;
    int tonemap = -1;  // the ToneMap folded into the pass, -1: the pass writes linear light
    bool operator==(const SceneFeatures&) const = default;
};

struct SurfaceProgram {
    const Shader* program = nullptr;     // nullptr: nothing can be drawn
    const Material* material = nullptr;  // what the program draws: the material or the default one
};

class SurfacePrograms {
public:
    // The program for a material (nullptr: the default material). A snippet that is unusable or
    // does not build draws as the default material (its build error is logged once).
    SurfaceProgram get(const Material* material, SurfacePass pass, bool skinned, const SceneFeatures& scene = {});
    // Sets the material's values and binds its textures from unit 0 up; `material` is the one
    // get() answered with.
    void apply(const Shader& program, const Material& material, GpuCommon& common);

private:
    const Material& resolve(const Material* material) const;
    const Shader* build(const std::string& key, const std::string& defines, const Material& material, SurfacePass pass,
                        bool skinned);

    StandardMaterial default_material_;
    std::unordered_map<std::string, std::unique_ptr<Shader>> programs_;
};

}  // namespace olg::detail
