// A canvas shader for the interface with values for its named parameters, made without a GPU.
//
// The source is a GLSL fragment snippet as engine/gfx/canvas_shader.h describes it:
//     vec4 fragment(vec4 colour, vec2 uv)   returning straight alpha, with its own uniforms.
// The GL canvas compiles each CanvasEffectShader once, on first use; the recording canvas only
// notes the effect. Parameters are set by name; a texture parameter holds its CanvasTexture.
//
//   static const auto glow = std::make_shared<CanvasEffectShader>("glow",
//       "uniform float amount;\n"
//       "vec4 fragment(vec4 colour, vec2 uv) { vec4 t = texture_straight(uv); return vec4(t.rgb * amount, t.a) * colour; }");
//   auto fx = std::make_shared<CanvasEffect>(glow);
//   fx->set("amount", 0.8f);
//   canvas.push_effect(fx);  canvas.draw_texture(*icon, rect);  canvas.pop_effect();
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace olg {

class CanvasTexture;

class CanvasEffectShader {
public:
    CanvasEffectShader(std::string name, std::string source) : name_(std::move(name)), source_(std::move(source)) {}
    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }

private:
    std::string name_;
    std::string source_;
};

class CanvasEffect {
public:
    using Value = std::variant<float, glm::vec2, glm::vec3, glm::vec4, std::shared_ptr<const CanvasTexture>>;
    struct Parameter {
        std::string name;
        Value value;
    };

    explicit CanvasEffect(std::shared_ptr<const CanvasEffectShader> shader) : shader_(std::move(shader)) {}

    const std::shared_ptr<const CanvasEffectShader>& shader() const { return shader_; }

    // Sets or replaces a parameter.
    void set(std::string_view name, Value value);
    const Value* get(std::string_view name) const;
    bool has(std::string_view name) const { return get(name) != nullptr; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    // Counts every set(): a canvas that keeps what it made with the effect knows it changed.
    uint64_t revision() const { return revision_; }

private:
    std::shared_ptr<const CanvasEffectShader> shader_;
    std::vector<Parameter> parameters_;
    uint64_t revision_ = 0;
};

}  // namespace olg
