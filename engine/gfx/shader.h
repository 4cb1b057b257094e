// A linked GL program from one GLSL body per stage, written to the GLES 3.0 subset.
//
// The body has no #version line: the prelude of the current API (gl_caps().glsl_prelude())
// and the given defines are put in front, so the same text runs on GL 3.3 core and GLES 3.0.
// Attributes use `layout(location = N)`. A compile or link error is logged with the shader's
// name and leaves an invalid shader (valid() is false); nothing throws.
//
//   Shader s("sprite", vertex_body, fragment_body);
//   if (s.valid()) { s.use(); s.set("u_tint", glm::vec4(1)); }
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace olg {

class Shader {
public:
    Shader() = default;
    Shader(std::string name, std::string_view vertex_body, std::string_view fragment_body,
           std::string_view defines = {});
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    bool valid() const { return program_ != 0; }
    uint32_t id() const { return program_; }
    const std::string& name() const { return name_; }
    // The compiler's or linker's message of a failed build, "" when it built.
    const std::string& error() const { return error_; }

    void use() const;

    // Uniforms by name, locations cached; an unknown name is ignored (-1).
    int location(std::string_view uniform) const;
    void set(std::string_view uniform, int value) const;
    void set(std::string_view uniform, float value) const;
    void set(std::string_view uniform, glm::vec2 value) const;
    void set(std::string_view uniform, glm::vec3 value) const;
    void set(std::string_view uniform, glm::vec4 value) const;
    void set(std::string_view uniform, const glm::mat4& value) const;
    // Ties a `layout(std140) uniform Name {...}` block to a binding point of Buffer::bind_base.
    void bind_uniform_block(std::string_view block, uint32_t binding) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void release();

    std::string name_;
    std::string error_;
    uint32_t program_ = 0;
    mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> locations_;
};

}  // namespace olg
