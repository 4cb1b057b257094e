/*
 * Builds each shader from its file with the flags written ahead as constants, and caches it under
 * those constant lines plus the name, so another flag value or order makes a separate entry.
 */
#include "game/world/world_shaders.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/content_fs.h"

namespace olg::game {

std::shared_ptr<const Shader3D> WorldShaders::get(const std::string& name, const ShaderKind kind,
                                                  const std::vector<std::pair<std::string, bool>>& flags) {
    static std::map<std::string, std::shared_ptr<const Shader3D>> cache;
    std::string prelude;
    for (const auto& [flag, on] : flags) prelude += fmt::format("const bool {} = {};\n", flag, on ? "true" : "false");
    auto& slot = cache[prelude + name];
    if (slot) return slot;
    const std::string path = "game/world/" + name + ".shader";
    const std::string code = ContentFs::read_text(path).value_or("");
    if (code.empty()) logf_error("G0 shader {} is missing", path);
    auto shader = std::make_shared<Shader3D>(name, prelude + code, kind);
    if (!shader->ok()) logf_error("G0 shader {}: {}", path, shader->error());
    // A shader that failed is stored too, so later calls get it back without reading the file or
    // logging again.
    slot = shader;
    return slot;
}

}  // namespace olg::game
