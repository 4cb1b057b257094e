// ShaderValue: a value for a Shader3D uniform (a material parameter or a global parameter).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace olg {

class ImageTexture;

enum class UniformType { float_, int_, bool_, vec2, vec3, vec4, mat4, sampler2d };

using ShaderValue =
    std::variant<float, int, bool, glm::vec2, glm::vec3, glm::vec4, glm::mat4, std::shared_ptr<ImageTexture>>;

std::string_view uniform_type_name(UniformType type);
// The value as the given uniform type: numbers convert among float, int and bool; vec3 and vec4
// convert (alpha 1 added, or dropped). nullopt when the kinds do not meet (a vector for a float).
std::optional<ShaderValue> convert_shader_value(const ShaderValue& value, UniformType type);
ShaderValue zero_shader_value(UniformType type);

}  // namespace olg
