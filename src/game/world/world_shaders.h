// WorldShaders: the world's own shaders from the content ("game/world/<name>.shader"), read and
// parsed once per run and shared by every material that draws with them.
//
//   auto ground = std::make_shared<ShaderMaterial>(WorldShaders::get(Level::GROUND));
//   auto lo = WorldShaders::get(Level::GROUND, ShaderKind::surface, {{"HI", false}});
//
// Flags become constants ("const bool HI = false;") ahead of the code, so the shader compiler
// drops the branches they rule out: software renderers run both sides of a branch on a uniform.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene3d/shader3d.h"

namespace olg::game {

class WorldShaders {
public:
    // A shader that cannot be read or parsed is logged once and draws as the default material.
    static std::shared_ptr<const Shader3D> get(const std::string& name, ShaderKind kind = ShaderKind::surface,
                                               const std::vector<std::pair<std::string, bool>>& flags = {});
};

}  // namespace olg::game
