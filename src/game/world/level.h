// Level: the static 3D scene of one map: the ground with its cell colours, splat layers and painted
// shadows, the water, the plane beyond the map, and the scenery of the nature set or the town
// layout. What it shows is computed headless (GroundMaps, Scatter); the level places it.
//
//   auto* level = world->make_child<Level>();
//   spawn(level, level->build(models, sc, look, nat));   // the level's own task: freed, it stops
//   level->set_q(quality->lv());
//   level->trees_open({x, z});  ...  level->trees_back();  // during a fight on the map
//
//   glm::vec4 g = Level::col(look, "g", Level::hex("#5f8a3a"));   // catalogue colours
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "engine/scene3d/node3d.h"
#include "engine/scene3d/transform3d.h"
#include "game/world/ground_maps.h"
#include "game/world/scatter.h"

namespace olg {
class Material;
class Shader3D;
class MultiMesh;
class ShaderMaterial;
}  // namespace olg

namespace olg::game {

class Decor;
class Models;

class Level : public Node3D {
public:
    static constexpr const char* STONE = "#c8c0b2";
    static constexpr int PX = GroundMaps::PX;
    static constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr const char* GROUND = "ground";
    static constexpr const char* WATER = "water";
    static constexpr const char* SWAY = "sway";
    static constexpr float OUTER = 420.0f;
    static constexpr float WATER_Y = 0.04f;
    static constexpr float OUTER_Y = -0.03f;
    // The strip of trees hidden in front of a fight: half its width, its reach behind and in front.
    static constexpr float OPEN_HALF = 3.2f, OPEN_BEHIND = 1.5f, OPEN_AHEAD = 9.0f;

    Level() : Node3D("Level") {}
    ~Level() override;

    // Builds the ground at once, then the scenery as the models arrive.
    Task<void> build(Models* models, nlohmann::json sc, nlohmann::json look, nlohmann::json nat);
    // Ground detail and sway from level 1 up.
    void set_q(int lv);
    // The ground shader with its pictures (level 1 and up) or without.
    static std::shared_ptr<const Shader3D> ground_shader(bool hi);
    void trees_open(glm::vec2 c);
    void trees_back();

    const GroundMaps* maps() const { return maps_.get(); }
    bool built() const { return built_; }
    // The ground props, on the fuller graphics path only.
    Decor* decor() const;
    // The sets of tree instances, for tests and the fight map.
    const std::vector<std::shared_ptr<MultiMesh>>& tree_sets() const { return tree_sets_; }

    // A catalogue colour: a colour text ("#5f8a3a") or a whole number read as 0xRRGGBB. Anything
    // else (null, a flag, a list, a text naming no colour) gives def; all but null are logged once.
    static glm::vec4 col(const nlohmann::json& v, const glm::vec4& def);
    // The look's key, def when it is absent.
    static glm::vec4 col(const nlohmann::json& look, std::string_view key, const glm::vec4& def);
    // Our own colour texts and numbers, for defaults.
    static glm::vec4 hex(std::string_view text);
    static glm::vec4 rgb(int64_t value);

    // The scene builders' colour arithmetic; alpha is left as it is in a.
    static glm::vec4 mix(const glm::vec4& a, const glm::vec4& b, float t);
    static glm::vec4 darken(const glm::vec4& c, float f);
    static glm::vec4 lighten(const glm::vec4& c, float f);

    // A copy of a material as the scenery draws it: the sway shader with amplitude amp at height h
    // (cached per level by material, amplitude and height); other shader materials unchanged.
    std::shared_ptr<Material> sway_of(const std::shared_ptr<Material>& source, float amp, float h, bool facet = false);
    // Metal off and rough at least 0.85 on every standard surface; meshes without normals facet.
    void matte(Node3D& part);

private:
    struct Part {
        std::unique_ptr<Node3D> node;
        Scatter::PartSize size;
    };
    struct Sway {
        std::shared_ptr<ShaderMaterial> material;
        float amp = 0;
    };
    struct Hidden {
        std::shared_ptr<MultiMesh> set;
        size_t index = 0;
        Transform3D saved;
    };

    void make_ground();
    void upload_info();
    Task<const Part*> part(std::string pack, std::string name);
    Task<void> place(const Scatter::Plan& plan);
    Task<void> put(const Scatter::Put& p);
    Task<void> many(const Scatter::Many& m);
    void box(const Scatter::Box& b);

    Weak<Models> models_;
    nlohmann::json sc_, look_;
    std::unique_ptr<GroundMaps> maps_;
    std::shared_ptr<ShaderMaterial> ground_;
    std::map<std::string, std::optional<Part>> parts_;
    std::map<std::string, Sway> sway_;
    std::vector<std::shared_ptr<MultiMesh>> tree_sets_;
    std::vector<Hidden> hidden_;
    Weak<Decor> decor_;
    bool built_ = false;
};

}  // namespace olg::game
