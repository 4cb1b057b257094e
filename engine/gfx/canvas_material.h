// A canvas shader with values for its named parameters; what a 2D draw is shaded with.
//
//   CanvasMaterial m(glow_shader);
//   m.set("amount", 0.8f);
//   m.set("tint", glm::vec4(1, 0.8f, 0.2f, 1));     // colours are straight-alpha vec4
//   m.set("noise", &noise_texture);                  // sampled from texture unit 1 up
//   batch.set_material(m);
//
// Materials are compared by value: two draws with the same shader and equal values share a
// draw call. A texture parameter is a raw pointer that must stay alive until the batch is drawn.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace olg {

class CanvasShader;
class Texture;

class CanvasMaterial {
public:
    using Value = std::variant<float, glm::vec2, glm::vec3, glm::vec4, const Texture*>;
    struct Parameter {
        std::string name;
        Value value;
        bool operator==(const Parameter&) const = default;
    };

    CanvasMaterial() = default;
    explicit CanvasMaterial(std::shared_ptr<const CanvasShader> shader) : shader_(std::move(shader)) {}

    const std::shared_ptr<const CanvasShader>& shader() const { return shader_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }

    // Sets or replaces a parameter; the shader's uniform of that name receives it.
    void set(std::string_view name, Value value);
    const Value* get(std::string_view name) const;

    bool operator==(const CanvasMaterial& other) const {
        return shader_ == other.shader_ && parameters_ == other.parameters_;
    }

private:
    std::shared_ptr<const CanvasShader> shader_;
    std::vector<Parameter> parameters_;
};

}  // namespace olg
