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

class SurfacePrograms {
public:
    // The program for a material (nullptr: the default material); a snippet that does not build
    // falls back to the default material's program, logged once.
    const Shader* get(const Material* material, SurfacePass pass, bool skinned);
    // Sets the material's values and binds its textures from unit 0 up.
    void apply(const Shader& program, const Material* material, GpuCommon& common);
    // The material a draw really uses: its own, or the default for nullptr and broken snippets.
    const Material& resolve(const Material* material) const;

private:
    const Shader* build(const std::string& key, const Material& material, SurfacePass pass, bool skinned);

    StandardMaterial default_material_;
    std::unordered_map<std::string, std::unique_ptr<Shader>> programs_;
};

}  // namespace olg::detail
