/*
 * Changes the materials of a loaded model in place, by the family its key belongs to. apply
 * resolves the key through fam, stops when there is no family, and otherwise walks the node tree,
 * handing each standard material to restyle once. Whatever else shares those materials changes
 * too.
 */
#include "game/world/style.h"

#include <set>

#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/standard_material.h"

namespace olg::game {
namespace {

struct Family {
    std::string_view prefix;
    const char* name;
};
// Looked up in order; the first prefix that starts the key wins.
constexpr Family FAM[] = {
    {"kk_", "rim"}, {"m3_city", "flat"}, {"m3_mon_", "rim"}, {"m3_mnt", "rim"}, {"m3_pet_", "rim"},
};

void restyle(StandardMaterial& m, bool rim) {
    m.receive_shadows = false;
    if (!rim) return;
    m.rim_enabled = true;
    m.rim = Style::RIM;
    m.rim_tint = Style::RIM_TINT;
    m.emission_enabled = true;
    // The glow is the base colour times GLOW, so an albedo of 0.5 emits 0.11. With the albedo
    // texture as emission texture, the glow follows the model's own picture.
    m.emission = glm::vec4(glm::vec3(m.albedo) * Style::GLOW, 1.0f);
    m.emission_energy = 1.0f;
    m.emission_texture = m.albedo_texture;
    m.emission_vertex_colour = true;
}

void visit(Node& node, bool rim, std::set<const Material*>& done) {
    if (auto* mi = dynamic_cast<MeshInstance3D*>(&node); mi && mi->mesh()) {
        const Mesh& mesh = *mi->mesh();
        for (size_t s = 0; s < mesh.surface_count(); ++s) {
            auto* m = dynamic_cast<StandardMaterial*>(mesh.surface_material(s).get());
            // done spans the whole walk, so a material shared between meshes is handled only at
            // its first surface.
            if (m && done.insert(m).second) restyle(*m, rim);
        }
    }
    for (const auto& child : node.children()) visit(*child, rim, done);
}

}  // namespace

nlohmann::json Style::fam(std::string_view key) {
    for (const Family& f : FAM) {
        if (key.starts_with(f.prefix)) return {{f.name, true}};
    }
    return nlohmann::json::object();
}

void Style::apply(Node& node, std::string_view key) {
    const nlohmann::json family = fam(key);
    if (family.empty()) return;
    std::set<const Material*> done;
    visit(node, family.contains("rim"), done);
}

}  // namespace olg::game
