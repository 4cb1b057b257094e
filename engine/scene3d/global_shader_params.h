// Global shader parameters: values seen by every Shader3D that declares a uniform of the same name
// with the `global` hint (`uniform vec3 tm_hero : global;`). One table per program.
//
//   global_shader_params().set("tm_lin", 1.0f);
//   global_shader_params().set("tm_hero", glm::vec3(x, 0, z));   // every frame
//
// A global that was never set reads as zero of the uniform's type.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene3d/shader_value.h"

namespace olg {

class GlobalShaderParams {
public:
    void set(std::string_view name, ShaderValue value);
    const ShaderValue* get(std::string_view name) const;
    void clear() { values_.clear(); }

private:
    std::map<std::string, ShaderValue, std::less<>> values_;
};

GlobalShaderParams& global_shader_params();

}  // namespace olg
