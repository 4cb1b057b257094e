/*
 * Names shader uniform types, converts stored values to a requested type and supplies a default
 * for each. Every function switches over UniformType, and the return after the switch covers only
 * a value outside the enum. Conversion reports a mismatch as nullopt and leaves the choice of a
 * fallback to the caller.
 */
#include "engine/scene3d/shader_value.h"

#include "engine/scene3d/image_texture.h"

namespace olg {

std::string_view uniform_type_name(UniformType type) {
    switch (type) {
        case UniformType::float_: return "float";
        case UniformType::int_: return "int";
        case UniformType::bool_: return "bool";
        case UniformType::vec2: return "vec2";
        case UniformType::vec3: return "vec3";
        case UniformType::vec4: return "vec4";
        case UniformType::mat4: return "mat4";
        case UniformType::sampler2d: return "sampler2D";
    }
    return "?";
}

std::optional<ShaderValue> convert_shader_value(const ShaderValue& value, UniformType type) {
    // Reads any scalar as double, which holds every 32-bit int exactly; through float, 16777217
    // would become 16777216. Vectors, matrices and textures give nullopt.
    auto number = [&value]() -> std::optional<double> {
        if (const auto* f = std::get_if<float>(&value)) return *f;
        if (const auto* i = std::get_if<int>(&value)) return *i;
        if (const auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
        return std::nullopt;
    };
    switch (type) {
        case UniformType::float_:
            if (auto n = number()) return float(*n);
            return std::nullopt;
        case UniformType::int_:
            // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
            if (auto n = number()) return int(*n);
            return std::nullopt;
        case UniformType::bool_:
            // Anything but zero is true, so 0.25 becomes true here although it becomes 0 as an
            // int.
            if (auto n = number()) return *n != 0.0;
            return std::nullopt;
        case UniformType::vec2:
            if (const auto* v = std::get_if<glm::vec2>(&value)) return *v;
            return std::nullopt;
        case UniformType::vec3:
            if (const auto* v = std::get_if<glm::vec3>(&value)) return *v;
            if (const auto* v = std::get_if<glm::vec4>(&value)) return glm::vec3(*v);
            return std::nullopt;
        case UniformType::vec4:
            if (const auto* v = std::get_if<glm::vec4>(&value)) return *v;
            if (const auto* v = std::get_if<glm::vec3>(&value)) return glm::vec4(*v, 1.0f);
            return std::nullopt;
        case UniformType::mat4:
            if (const auto* v = std::get_if<glm::mat4>(&value)) return *v;
            return std::nullopt;
        case UniformType::sampler2d:
            // Tests which alternative is held, not the pointer, so a null texture passes through
            // as a valid value.
            if (std::holds_alternative<std::shared_ptr<ImageTexture>>(value)) return value;
            return std::nullopt;
    }
    return std::nullopt;
}

ShaderValue zero_shader_value(UniformType type) {
    switch (type) {
        case UniformType::float_: return 0.0f;
        // The literal's type picks the variant's alternative: 0 stores an int, 0.0f a float and
        // false a bool.
        case UniformType::int_: return 0;
        case UniformType::bool_: return false;
        case UniformType::vec2: return glm::vec2(0.0f);
        case UniformType::vec3: return glm::vec3(0.0f);
        case UniformType::vec4: return glm::vec4(0.0f);
        // The identity, not a matrix of zeros, so a transform left at its default changes nothing.
        case UniformType::mat4: return glm::mat4(1.0f);
        case UniformType::sampler2d: return std::shared_ptr<ImageTexture>();
    }
    return 0.0f;
}

}  // namespace olg
