// ShaderMaterial: a Shader3D with values for its uniforms (see material.h for the render state).
//
//   auto m = std::make_shared<ShaderMaterial>(sway_shader);
//   m->set("albedo", glm::vec4(0.4f, 0.6f, 0.2f, 1));    // sRGB when the uniform has the colour hint
//   m->set("amp", 0.12f);
//   m->set("tex", bark_texture);                        // std::shared_ptr<ImageTexture>
//   auto other = m->copy();                             // own values, same shader
//
// A value for a declared uniform is converted to its type (float, int and bool meet; vec3 and
// vec4 meet); one that cannot be is refused and logged. Values for names the shader does not
// declare are kept, for a shader set later. A uniform without a value takes its declared default,
// else zero.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene3d/material.h"
#include "engine/scene3d/shader3d.h"
#include "engine/scene3d/shader_value.h"

namespace olg {

class ShaderMaterial : public Material {
public:
    explicit ShaderMaterial(std::shared_ptr<const Shader3D> shader = nullptr) : shader_(std::move(shader)) {}

    Kind kind() const override { return Kind::shader; }
    std::shared_ptr<Material> copy_material() const override { return copy(); }
    std::shared_ptr<ShaderMaterial> copy() const { return std::make_shared<ShaderMaterial>(*this); }

    const std::shared_ptr<const Shader3D>& shader() const { return shader_; }
    void set_shader(std::shared_ptr<const Shader3D> shader) { shader_ = std::move(shader); }

    // False (logged) when the value does not fit the declared type.
    bool set(std::string_view name, ShaderValue value);
    void clear(std::string_view name);
    // The material's own value, else the declared default; nullptr when neither exists.
    const ShaderValue* get(std::string_view name) const;
    template <typename T>
    T get_as(std::string_view name, T fallback = T()) const {
        const ShaderValue* v = get(name);
        const T* typed = v ? std::get_if<T>(v) : nullptr;
        return typed ? *typed : fallback;
    }
    const std::map<std::string, ShaderValue, std::less<>>& values() const { return values_; }

private:
    std::shared_ptr<const Shader3D> shader_;
    std::map<std::string, ShaderValue, std::less<>> values_;
};

}  // namespace olg
