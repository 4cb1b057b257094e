/*
 * Keeps a material's uniform values by name and checks them against the shader's declarations when
 * they are set. get() looks in the values first, then in the declared defaults.
 */
#include "engine/scene3d/shader_material.h"

#include "engine/core/log.h"

namespace olg {

// A refused value leaves the earlier one in place. Without a declaration the value is stored in
// the type it came in.
bool ShaderMaterial::set(std::string_view name, ShaderValue value) {
    const UniformDecl* decl = shader_ ? shader_->uniform(name) : nullptr;
    if (decl) {
        std::optional<ShaderValue> converted = convert_shader_value(value, decl->type);
        if (!converted) {
            logf_error("shader material {}: value for '{}' does not fit {}", shader_->name(), name,
                       uniform_type_name(decl->type));
            return false;
        }
        value = std::move(*converted);
    }
    if (auto it = values_.find(name); it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(name), std::move(value));
    }
    return true;
}

void ShaderMaterial::clear(std::string_view name) {
    if (auto it = values_.find(name); it != values_.end()) values_.erase(it);
}

// The pointer leads into values_ or the shader's own declaration, so do not hold it across clear()
// or set_shader().
const ShaderValue* ShaderMaterial::get(std::string_view name) const {
    if (auto it = values_.find(name); it != values_.end()) return &it->second;
    const UniformDecl* decl = shader_ ? shader_->uniform(name) : nullptr;
    return decl && decl->default_value ? &*decl->default_value : nullptr;
}

}  // namespace olg
