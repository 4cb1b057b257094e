// Dress: puts a hero's look (a WearLook record) on a placed body. Kit bodies ("kk_" models) get the
// look's skinned pieces from the kits it names; own bodies ("m3_body_") keep their mesh and get the
// kit's props hung on their humanoid bones through fixed fits, plus hair. An own weapon model
// ("m3_" + kind) takes a kit item's place in a hand when the registry lists one; tier colours tint
// the pieces. No instances: static functions and two caches for the run (tinted materials, head boxes).
//
//   const std::string key = Dress::body_key(look, *models);          // "m3_body_fox_f", or ""
//   body->set_meta("wear", gen);                                       // the dressing under way
//   co_await Dress::apply(body, look, dress, models, gen);              // loads first, then changes all at once
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/scene3d/aabb.h"
#include "engine/scene3d/transform3d.h"

namespace olg {
class Material;
class Node;
class StandardMaterial;
class MeshInstance3D;
class Node3D;
class Skeleton;
}  // namespace olg

namespace olg::game {

class Models;

class Dress {
public:
    // How a prop sits on an own body: its up and front axes in the skeleton's space at rest, the share
    // of the way toward the middle finger, its scale and an offset of the hold point.
    struct Fit {
        const char* key;
        glm::vec3 up, nz;
        float t, s;
        glm::vec3 off;
    };
    struct HeadBox {
        float width = 0.17f;
        float cx = 0.0f, cz = 0.0f;
    };
    static constexpr float HEAD_W = 0.17f;

    // Kit prop bone key → the humanoid bone that stands in for it ("mixamorig_" + it); "" when none.
    static std::string_view MXB(std::string_view bone_key);
    // The fits "handslotr", "handslotl", "shield", "head", "chest", "hair"; nullptr for another key.
    static const Fit* SLOT(std::string_view fit);

    // "m3_body_" + the look's "bd" (default "human_m") when listed, else "m3_body_human_m" when listed, else "".
    static std::string body_key(const nlohmann::json& look, const Models& models);
    // The listed model keys that dressing the look needs, each once, in load order.
    static std::vector<std::string> keys(const nlohmann::json& look, const nlohmann::json& dress, const Models& models);
    // "m3_hair_" + "hr" when set, no hat worn, no hood and listed; else "".
    static std::string hair_key(const nlohmann::json& look, const Models& models);
    // The own weapon model for hand "rh" or "lh": the "_t5" model from tier 5 when listed, else the plain one.
    static std::string own_key(const nlohmann::json& look, const std::string& hand, const Models& models);
    // Dresses body in look; with a generation of 0 or more it stops unchanged once the body's "wear" tag moved on.
    static Task<void> apply(Node3D* body, nlohmann::json look, nlohmann::json dress, Models* models, int generation = -1);
    // The material tinted for tier t with share factor k, shared through the cache; the material itself
    // when that tier tints nothing.
    static std::shared_ptr<Material> tier_mat(const std::shared_ptr<Material>& material, int t, float k,
                                              const nlohmann::json& dress);

    // A flag of a look or a record: present and not false, 0, "" or empty.
    static bool flag(const nlohmann::json& j, const std::string& key);
    // The tier of a look's slot; def when missing; -1 (no tint) when it is not a whole number of 0 or more.
    static int tier(const nlohmann::json& look, const std::string& slot, int def);
    // A whole number read as 0xRRGGBB, in the material's colour space; def for anything else.
    static glm::vec3 rgb(const nlohmann::json& v, glm::vec3 def);

    // Gives every mesh under node its own copy of each standard surface material, changed by change.
    static void own_materials(Node& node, const std::function<void(StandardMaterial&)>& change);

    // The head box of an own body, measured on the meshes under the skeleton once per body key.
    static HeadBox head_box(const Skeleton& skeleton, const std::string& body_key, float head_y);
    // The transform of a fit under the attachment of its humanoid bone; identity when the bone is missing.
    static Transform3D fit(const Skeleton& skeleton, const std::string& key, const std::string& item,
                           const std::string& body_key);
    // The transform that puts an own weapon model (its box mb) where the kit item (box rb) lies.
    static Transform3D own_fit(const Aabb& rb, const Aabb& mb, const nlohmann::json& fit, bool centred);
};

}  // namespace olg::game
