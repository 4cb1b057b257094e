#include "game/world/world_shaders.h"

#include <map>

#include "engine/core/log.h"
#include "engine/io/content_fs.h"

namespace olg::game {

std::shared_ptr<const Shader3D> WorldShaders::get(const std::string& name, const ShaderKind kind) {
    static std::map<std::string, std::shared_ptr<const Shader3D>> cache;
    auto& slot = cache[name];
    if (slot) return slot;
    const std::string path = "game/world/" + name + ".shader";
    const std::string code = ContentFs::read_text(path).value_or("");
    if (code.empty()) logf_error("G0 shader {} is missing", path);
    auto shader = std::make_shared<Shader3D>(name, code, kind);
    if (!shader->ok()) logf_error("G0 shader {}: {}", path, shader->error());
    slot = shader;
    return slot;
}

}  // namespace olg::game
