/*
 * Keeps named values in a map that is searched by string_view, so that updating a known name
 * builds no std::string.
 */
#include "engine/scene3d/global_shader_params.h"

namespace olg {

void GlobalShaderParams::set(std::string_view name, ShaderValue value) {
    if (auto it = values_.find(name); it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(name), std::move(value));
    }
}

const ShaderValue* GlobalShaderParams::get(std::string_view name) const {
    const auto it = values_.find(name);
    // Points into the map: a later set() changes the value seen, clear() ends its life.
    return it != values_.end() ? &it->second : nullptr;
}

GlobalShaderParams& global_shader_params() {
    static GlobalShaderParams params;
    return params;
}

}  // namespace olg
