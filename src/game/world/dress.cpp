/*
 * Dresses a character's skeleton from a look and a dress catalogue, both JSON. Dress::apply asks
 * Dress::keys which model templates are needed, loads them one after another as a coroutine,
 * strips the previous dressing and then works through a Dresser, which copies template meshes onto
 * the skeleton. A kit body is rebuilt from skinned pieces, while a body with a string "bkey" meta
 * keeps its own mesh and receives hair and items placed by Dress::fit. Templates are never
 * altered: copies share mesh and skin, and tints go into surface overrides. Tinted materials and
 * head measurements stay cached for the whole run.
 */
#include "game/world/dress.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/bone_attachment.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/node3d.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/standard_material.h"
#include "game/world/actor.h"
#include "game/world/models.h"

namespace olg::game {
namespace {

using nlohmann::json;

// These shares multiply the tier entry's own "k" in tier_mat: an entry with k 0.5 moves a body
// piece 0.5 × 0.35 = 17.5% toward the tier colour, a hand item the full 50%.
constexpr float BODY_K = 0.35f;
constexpr float HAT_K = 0.6f;
constexpr float CAPE_K = 0.2f;
constexpr float HAND_K = 1.0f;
// HAT_K equals this threshold and the test is >=, so hats and hand items can glow while body
// pieces, the hood and the cape cannot.
constexpr float GLOW_AT = 0.6f;     // a share factor from this on lets a tier glow
constexpr float OWN_T5_MIX = 0.3f;  // extra mix toward the tier-5 colour of a plain own model
constexpr float OWN_GLOW = 0.6f;
constexpr float WEAR_ROUGH = 0.6f;
// Heights above the head bone between which head_box samples vertices, in the mesh's own units.
constexpr float HEAD_BAND_LO = 0.05f, HEAD_BAND_HI = 0.12f;
constexpr float HEAD_W_OF_FIT = 1.14f;
constexpr const char* HOOD_KIT = "rogue_hood";
constexpr const char* HOOD_HEAD = "Rogue_Head_Hooded";

// The left column must be in bone_key form, lower case without dots or underscores, or the lookup
// in MXB misses.
const std::array<std::pair<std::string_view, std::string_view>, 4> kMxb = {{
    {"handslotr", "RightHand"}, {"handslotl", "LeftHand"}, {"head", "Head"}, {"chest", "Spine2"},
}};

// Directions and offsets are in skeleton space; fit turns them into the bone's space. The second
// number is a plain scale for hands, shield and chest, but a factor on the measured head width for
// head and hair.
const std::array<Dress::Fit, 6> kSlots = {{
    {"handslotr", {0, 1, 0.6f}, {-1, 0, 0}, 0.6f, 0.28f, {0, 0, 0}},
    {"handslotl", {0, 1, 0.6f}, {1, 0, 0}, 0.6f, 0.28f, {0, 0, 0}},
    {"shield", {0, 1, 0}, {0.5f, 0, 1}, 0.5f, 0.3f, {0.03f, 0, 0.06f}},
    {"head", {0, 1, 0}, {0, 0, 1}, 0, 1.05f, {0, 0.055f, 0}},
    {"chest", {0, 1, 0}, {0, 0, 1}, 0, 0.38f, {0, 0.02f, -0.04f}},
    {"hair", {0, 1, 0}, {0, 0, 1}, 0, 1.2f, {0, 0.05f, -0.035f}},
}};

const glm::vec3 AX[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Tinted copies, keyed by the source material itself (held, so its address is never reused), the
// tier and the share in hundredths.
std::map<std::tuple<std::shared_ptr<Material>, int, int>, std::shared_ptr<Material>>& tint_cache() {
    static std::map<std::tuple<std::shared_ptr<Material>, int, int>, std::shared_ptr<Material>> cache;
    return cache;
}

std::map<std::string, Dress::HeadBox>& head_cache() {
    static std::map<std::string, Dress::HeadBox> cache;
    return cache;
}

// An item id that the catalogue does not list is named once per run.
void unknown_item(const std::string& id) {
    static std::set<std::string> told;
    if (told.insert(id).second) logf("G1b no item {}", escape_log(id));
}

// "handslot.r" and "HandSlot_R" both become "handslotr". The cast matters because tolower is
// undefined for negative char values.
std::string bone_key(std::string_view bone) {
    std::string key;
    for (const char c : bone) {
        if (c == '.' || c == '_') continue;
        key += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

// "^[A-Z][a-z]+_" replaced by "Knight_": a rogue piece is looked up as the knight's piece.
std::string knight_name(const std::string& name) {
    // "Rogue_Cape" becomes "Knight_Cape". A name without a capital, at least one lower-case letter
    // and then an underscore comes back unchanged, as "sword_big" or "A_x" do.
    if (name.empty() || name[0] < 'A' || name[0] > 'Z') return name;
    size_t i = 1;
    while (i < name.size() && name[i] >= 'a' && name[i] <= 'z') ++i;
    if (i == 1 || i >= name.size() || name[i] != '_') return name;
    return "Knight_" + name.substr(i + 1);
}

// Depth first, so the first match in child order wins; the starting node itself is not tested. The
// result is borrowed from the tree.
const Node* find_named(const Node& node, const std::string& name) {
    for (const auto& child : node.children()) {
        if (child->name() == name) return child.get();
        if (const Node* deeper = find_named(*child, name)) return deeper;
    }
    return nullptr;
}

// NaN and both infinities give 0 rather than an end of the range, so a malformed share leaves the
// colour as it was.
float clamp01(const double v) { return std::isfinite(v) ? float(std::clamp(v, 0.0, 1.0)) : 0.0f; }

void mix_albedo(StandardMaterial& m, const glm::vec3 towards, const float k) {
    const glm::vec3 c = glm::mix(glm::vec3(m.albedo), towards, k);
    m.albedo = {c, m.albedo.a};
}

// Visits descendants, not the node itself. The callback runs inside the loop over the children, so
// it must not add or remove siblings of the mesh it is given.
template <typename F>
void each_mesh(Node& node, const F& f) {
    for (const auto& child : node.children()) {
        if (auto* mi = dynamic_cast<MeshInstance3D*>(child.get())) f(*mi);
        each_mesh(*child, f);
    }
}

// One dressing's changes, after every template it needs has loaded.
struct Dresser {
    // Borrowed from the apply call that builds the Dresser. apply does not suspend once it exists,
    // so these references hold until the last piece is hung.
    Skeleton& skel;
    const json& look;
    const json& dress;
    const std::map<std::string, const Node3D*>& tpls;
    std::string bkey;  // "" on a kit body

    // Null covers both a key that was not requested and a load that gave nothing, so callers need
    // one check.
    const Node3D* tpl(const std::string& key) const {
        const auto it = tpls.find(key);
        return it == tpls.end() ? nullptr : it->second;
    }

    // A piece missing from its kit, or whose kit did not load, is sought in the knight template
    // under its knight name. A node that has the name but is not a mesh gives null without trying
    // the knight.
    const MeshInstance3D* find(const std::string& kit, const std::string& piece) const {
        const Node* hit = nullptr;
        if (const Node3D* t = tpl("kk_" + kit)) hit = find_named(*t, piece);
        if (!hit) {
            if (const Node3D* knight = tpl(Actor::KNIGHT)) hit = find_named(*knight, knight_name(piece));
        }
        return dynamic_cast<const MeshInstance3D*>(hit);
    }

    std::unique_ptr<MeshInstance3D> copy(const MeshInstance3D& src, const int t, const float k) const {
        auto mi = std::make_unique<MeshInstance3D>(src.name());
        mi->set_mesh(src.mesh());
        mi->set_skin(src.skin());
        mi->set_transform(src.transform());
        const size_t n = src.mesh() ? src.mesh()->surface_count() : 0;
        for (size_t s = 0; s < n; ++s) {
            if (auto m = src.active_material(s)) {
                auto tinted = Dress::tier_mat(m, t, k, dress);
                // Comparing with the mesh's own material, not the active one, also carries over an
                // override set on the template even when no tint applies.
                if (tinted != src.mesh()->surface_material(s)) mi->set_surface_override_material(s, std::move(tinted));
            }
        }
        return mi;
    }

    // Skinned pieces hang directly on the skeleton, which is how the next dressing finds and drops
    // them. A mesh without a skin is passed over.
    void skin(const MeshInstance3D* src, const int t, const float k) const {
        if (!src || !src->skin()) return;
        skel.add_child(copy(*src, t, k));
    }

    // For skeletons lacking the kit's bone: "handslot.r" leads through MXB to
    // "mixamorig_RightHand". The bone's attachment is reused if present, but every item gets its
    // own child node, since each has its own fit. Null when the bone has no counterpart.
    Node3D* slot_own(const std::string& item, const std::string& bone, const std::string& name) const {
        const std::string key = bone_key(bone);
        const std::string_view mx = Dress::MXB(key);
        if (mx.empty()) return nullptr;
        const std::string bone_name = "mixamorig_" + std::string(mx);
        if (skel.find_bone(bone_name) < 0) return nullptr;
        Node3D* at = skel.attachment_for(bone_name);
        if (!at) at = skel.make_child<BoneAttachment>("mx_" + key, bone_name);
        auto* place = at->make_child<Node3D>(name.empty() ? item : name);
        place->set_transform(Dress::fit(skel, key, item, bkey));
        return place;
    }

    // The bone comes from the attachment the item hangs on in its kit. If this skeleton has the
    // same bone, the item's kit transform already suits it; otherwise slot_own adds a fitted node
    // in between.
    Node3D* slot(const MeshInstance3D* prop) const {
        if (!prop) return nullptr;
        const auto* kit_at = dynamic_cast<const BoneAttachment*>(prop->parent());
        if (!kit_at) return nullptr;
        const std::string& bone = kit_at->bone_name();
        if (skel.find_bone(bone) >= 0) {
            if (BoneAttachment* at = skel.attachment_for(bone)) return at;
            return skel.make_child<BoneAttachment>(kit_at->name(), bone);
        }
        return slot_own(prop->name(), bone, "");
    }

    void prop(const MeshInstance3D* src, const int t, const float k) const {
        if (Node3D* place = slot(src)) place->add_child(copy(*src, t, k));
    }

    void hair(const Node3D& hair_tpl) const {
        std::vector<const MeshInstance3D*> meshes;
        // The cast only satisfies each_mesh's signature; the callback collects pointers and
        // changes nothing.
        each_mesh(const_cast<Node3D&>(hair_tpl), [&](MeshInstance3D& mi) { meshes.push_back(&mi); });
        if (meshes.empty()) return;
        Node3D* place = slot_own("Hair", "head", "Hair");
        if (!place) return;
        for (const MeshInstance3D* m : meshes) {
            auto c = copy(*m, 0, 0.0f);
            // Drops the template's own placement, so the hair stands where fit puts it and nowhere
            // else.
            c->set_transform(Transform3D());
            place->add_child(std::move(c));
        }
    }

    // The kit item serves as the measure: own_fit lays the replacement model over the item's mesh
    // box, and a holder with the item's transform puts it where the kit mesh would have been.
    void own_weapon(const MeshInstance3D& item, const Node3D& own_tpl, const std::string& kind, const int t,
                    const std::string& own_key) const {
        Node3D* place = slot(&item);
        if (!place || !item.mesh()) return;
        const json& fit = obj(obj(dress, "m3"), kind);
        std::unique_ptr<Node3D> model = own_tpl.duplicate();
        if (!model) return;
        model->set_transform(
            Dress::own_fit(item.mesh()->aabb(), Actor::aabb_of(own_tpl), fit, obj(dress, "sh").contains(kind)));
        const json& tiers = arr(dress, "tier");
        const json& wears = arr(dress, "wear");
        // A null value that the references below can bind to when the tier has no row; is_object
        // then turns the matching step off.
        const json none;
        const json& wear = t >= 0 && size_t(t) < wears.size() ? wears[size_t(t)] : none;
        const json& tier = t >= 0 && size_t(t) < tiers.size() ? tiers[size_t(t)] : none;
        Dress::own_materials(*model, [&](StandardMaterial& m) {
            if (wear.is_object()) {
                const float k = clamp01(num(wear, "k", 0.0));
                mix_albedo(m, Dress::rgb(wear.value("c", json()), glm::vec3(m.albedo)), k);
                // Wear also roughens: k 0.5 adds 0.3, capped at 1.
                m.roughness = std::min(1.0f, m.roughness + k * WEAR_ROUGH);
            }
            // Own models take no tier colour or glow below tier 4. From tier 5 a plain model is
            // also mixed toward the tier colour, while a "_t5" model keeps its own colours.
            if (tier.is_object() && t >= 4) {
                if (t >= 5 && !own_key.ends_with("_t5"))
                    mix_albedo(m, Dress::rgb(tier.value("c", json()), glm::vec3(m.albedo)), OWN_T5_MIX);
                if (tier.contains("e")) {
                    m.emission_enabled = true;
                    m.emission = {Dress::rgb(tier["e"], glm::vec3(0.0f)), 1.0f};
                    m.emission_energy = float(num(tier, "ei", 1.0)) * OWN_GLOW;
                    m.emission_texture = m.albedo_texture;
                }
            }
        });
        auto* holder = place->make_child<Node3D>(item.name());
        holder->set_transform(item.transform());
        holder->add_child(std::move(model));
    }
};

}  // namespace

std::string_view Dress::MXB(const std::string_view bone_key) {
    for (const auto& [kit, human] : kMxb) {
        if (kit == bone_key) return human;
    }
    return {};
}

const Dress::Fit* Dress::SLOT(const std::string_view fit) {
    for (const Fit& f : kSlots) {
        if (f.key == fit) return &f;
    }
    return nullptr;
}

// Missing, null, false, 0, "" and empty containers count as unset; the string "0" counts as set.
bool Dress::flag(const json& j, const std::string& key) {
    if (!j.is_object()) return false;
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0.0;
    // json's empty() is false for any string, even "", hence the separate comparison.
    if (it->is_string() || it->is_array() || it->is_object()) return !it->empty() && *it != "";
    return true;
}

// The default applies only when the slot is absent. A value that is present but not a whole number
// from 0 to 1000 gives -1, which tier_mat and own_weapon treat as no tier. The range is checked
// before the cast, which would be undefined for huge values.
int Dress::tier(const json& look, const std::string& slot, const int def) {
    const json& t = obj(look, "t");
    const auto it = t.find(slot);
    if (it == t.end()) return def;
    if (!it->is_number()) return -1;
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < 0.0 || v != std::floor(v) || v > 1000.0) return -1;
    return int(v);
}

// Unpacks 0xRRGGBB: 16744448 is 0xFF8000 and gives (1.0, 0.502, 0.0). Anything but a whole number
// in 24 bits gives the default.
glm::vec3 Dress::rgb(const json& v, const glm::vec3 def) {
    if (!v.is_number()) return def;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0.0 || d > double(0xffffff) || d != std::floor(d)) return def;
    const auto n = uint32_t(d);
    return {float((n >> 16) & 255) / 255.0f, float((n >> 8) & 255) / 255.0f, float(n & 255) / 255.0f};
}

// An unknown body falls back to the human one; "" means neither is registered.
std::string Dress::body_key(const json& look, const Models& models) {
    std::string bd = str(look, "bd");
    if (bd.empty()) bd = "human_m";
    if (const std::string own = "m3_body_" + bd; models.has(own)) return own;
    return models.has("m3_body_human_m") ? "m3_body_human_m" : "";
}

// A hat or a hood rules hair out, so "" is a normal answer here.
std::string Dress::hair_key(const json& look, const Models& models) {
    const std::string hr = str(look, "hr");
    if (hr.empty() || !str(look, "hat").empty() || flag(look, "hood")) return "";
    const std::string key = "m3_hair_" + hr;
    return models.has(key) ? key : "";
}

std::string Dress::own_key(const json& look, const std::string& hand, const Models& models) {
    const std::string kind = str(obj(look, "mk"), hand);
    if (kind.empty()) return "";
    const std::string plain = "m3_" + kind;
    // A missing tier counts as 1 here. At tier 5 and above the "_t5" model is preferred, and the
    // plain one still serves if that is not registered.
    if (tier(look, hand, 1) >= 5 && models.has(plain + "_t5")) return plain + "_t5";
    return models.has(plain) ? plain : "";
}

// Must name every template apply will look up, as one left out here simply reads as null there.
// Unregistered and repeated keys are dropped.
std::vector<std::string> Dress::keys(const json& look, const json& dress, const Models& models) {
    std::vector<std::string> out;
    const auto add = [&](const std::string& key) {
        if (!key.empty() && models.has(key) && std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
    };
    const json& p = obj(dress, "p");
    // The same fallback to "rogue", and from legs to body, is repeated in apply; the two must stay
    // in step.
    const std::string body = p.contains(str(look, "body")) ? str(look, "body") : "rogue";
    const std::string legs = p.contains(str(look, "legs")) ? str(look, "legs") : body;
    add(Actor::KNIGHT);
    add("kk_" + body);
    add("kk_" + legs);
    if (const std::string head = str(look, "head"); !head.empty()) add("kk_" + head);
    if (flag(look, "hood")) add(std::string("kk_") + HOOD_KIT);
    add(hair_key(look, models));
    for (const char* hand : {"rh", "lh"}) {
        const std::string item = str(look, hand);
        const std::string kit = str(obj(dress, "prop"), item);
        if (!kit.empty()) add("kk_" + kit);
        add(own_key(look, hand, models));
    }
    return out;
}

std::shared_ptr<Material> Dress::tier_mat(const std::shared_ptr<Material>& material, const int t, const float k,
                                          const json& dress) {
    const json& tiers = arr(dress, "tier");
    // Returning the very same pointer means "no tint", which Dresser::copy relies on to skip the
    // override. Writing !(k > 0) rejects NaN as well.
    if (!material || t < 1 || size_t(t) >= tiers.size() || !tiers[size_t(t)].is_object() || !(k > 0.0f) ||
        material->kind() != Material::Kind::standard) {
        return material;
    }
    // The share is rounded to hundredths, 0.35 to 35, so float noise does not split entries.
    const auto key = std::make_tuple(material, t, int(std::lround(k * 100.0f)));
    auto& cache = tint_cache();
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    const json& entry = tiers[size_t(t)];
    auto copy = std::static_pointer_cast<StandardMaterial>(material)->copy();
    mix_albedo(*copy, rgb(entry.value("c", json()), glm::vec3(copy->albedo)), clamp01(num(entry, "k", 0.0)) * k);
    if (entry.contains("e") && k >= GLOW_AT) {
        copy->emission_enabled = true;
        copy->emission = {rgb(entry["e"], glm::vec3(0.0f)), 1.0f};
        copy->emission_energy = float(num(entry, "ei", 1.0));
    }
    cache[key] = copy;
    // The cached object is shared by all later callers with the same key, so it must not be
    // changed after this; own_materials copies before it edits.
    return copy;
}

// Each surface gets a private copy as an override, leaving the template's materials untouched.
// Surfaces without a standard material are skipped.
void Dress::own_materials(Node& node, const std::function<void(StandardMaterial&)>& change) {
    each_mesh(node, [&](MeshInstance3D& mi) {
        const size_t n = mi.mesh() ? mi.mesh()->surface_count() : 0;
        for (size_t s = 0; s < n; ++s) {
            auto src = std::dynamic_pointer_cast<StandardMaterial>(mi.active_material(s));
            if (!src) continue;
            auto m = src->copy();
            change(*m);
            mi.set_surface_override_material(s, std::move(m));
        }
    });
}

// Measures the head from raw vertex positions of first surfaces, so hy must be in that same space.
// With 20 points or fewer in the band the default box is returned.
Dress::HeadBox Dress::head_box(const Skeleton& skeleton, const std::string& body_key, const float hy) {
    auto& cache = head_cache();
    if (const auto it = cache.find(body_key); it != cache.end()) return it->second;
    std::vector<float> xs, zs;
    each_mesh(const_cast<Skeleton&>(skeleton), [&](MeshInstance3D& mi) {
        if (!mi.mesh() || mi.mesh()->surface_count() == 0) return;
        for (const glm::vec3& p : mi.mesh()->surface(0).positions) {
            if (p.y > hy + HEAD_BAND_LO && p.y < hy + HEAD_BAND_HI) {
                xs.push_back(p.x);
                zs.push_back(p.z);
            }
        }
    });
    HeadBox box;
    if (xs.size() > 20) {
        std::sort(xs.begin(), xs.end());
        std::sort(zs.begin(), zs.end());
        const size_t n = xs.size();
        // Cuts about 5% off both ends so stray vertices do not widen the head: with 100 points,
        // indices 5 and 95. Spanning -0.08 to 0.10 gives centre 0.01 and width 0.18 × 1.12 =
        // 0.2016.
        const size_t i0 = size_t(double(n) * 0.05), i1 = size_t(double(n) * 0.95);
        box.width = (xs[i1] - xs[i0]) * 1.12f;
        box.cx = (xs[i0] + xs[i1]) * 0.5f;
        box.cz = (zs[i0] + zs[i1]) * 0.5f;
    }
    // Bodies without a key are measured each time, since they would otherwise share one entry.
    if (!body_key.empty()) cache[body_key] = box;
    return box;
}

// Works out the wanted pose in skeleton space at rest, then expresses it relative to the bone.
// Without a slot row or a bone it returns a default transform.
Transform3D Dress::fit(const Skeleton& skeleton, const std::string& key, const std::string& item,
                       const std::string& body_key) {
    std::string name = key;
    if (item == "Hair") {
        name = "hair";
    } else if (key == "handslotl" && item.ends_with("Shield")) {
        name = "shield";
    }
    const Fit* f = SLOT(name);
    const int bone = skeleton.find_bone("mixamorig_" + std::string(MXB(key)));
    if (!f || bone < 0) return {};
    const glm::mat4 b = skeleton.bone_global_rest(bone);
    const glm::mat3 bb = basis_orthonormalized(glm::mat3(b));
    const glm::vec3 origin(b[3]);
    glm::vec3 hold = origin;
    float scale = f->s;
    if (key == "handslotr" || key == "handslotl") {
        const int middle = skeleton.find_bone(key == "handslotr" ? "mixamorig_RightHandMiddle1" : "mixamorig_LeftHandMiddle1");
        // Moves the grip from the hand bone toward the middle finger: t 0.6 is 60% of the way.
        // Without a finger bone the grip stays at the hand.
        if (middle >= 0) hold = glm::mix(origin, glm::vec3(skeleton.bone_global_rest(middle)[3]), f->t);
    } else if (key == "head") {
        const HeadBox box = head_box(skeleton, body_key, origin.y);
        scale = box.width / (name == "hair" ? 1.0f : HEAD_W_OF_FIT) * f->s;
        hold = {box.cx, origin.y, box.cz};
    }
    hold += f->off;
    const glm::vec3 y = glm::normalize(f->up);
    // Removes the part of nz along y, so table rows need not be exactly perpendicular. They must
    // not be parallel, as that would normalize a zero vector.
    const glm::vec3 z = glm::normalize(f->nz - glm::dot(f->nz, y) * y);
    const glm::mat3 r(glm::cross(y, z), y, z);
    // The transpose is the inverse only because the basis was orthonormalized above.
    const glm::mat3 inv = glm::transpose(bb);
    return {inv * r * scale, inv * (hold - origin)};
}

// Maps the model's box mb onto the item's box rb: axes are paired by size, the longest sets one
// uniform scale, and a chosen point of the model is moved onto its counterpart.
Transform3D Dress::own_fit(const Aabb& rb, const Aabb& mb, const json& fit, const bool centred) {
    const auto by_size = [](const glm::vec3 size) {
        std::array<int, 3> a = {0, 1, 2};
        // Sizes (0.1, 1.2, 0.3) rank as axes 1, 2, 0. The stable sort keeps x, y, z order for
        // equal sizes, so the result is repeatable.
        std::stable_sort(a.begin(), a.end(), [&](const int i, const int j) { return size[i] > size[j]; });
        return a;
    };
    const std::array<int, 3> ra = by_size(rb.size);
    std::array<int, 3> ma = by_size(mb.size);
    // "a" names the model's long axis outright; the other two keep their size order, so "z" turns
    // 1, 2, 0 into 2, 1, 0.
    if (const std::string a = str(fit, "a"); a == "x" || a == "y" || a == "z") {
        const int first = a[0] - 'x';
        std::array<int, 3> rest{};
        int n = 0;
        rest[n++] = first;
        for (const int i : ma) {
            if (i != first) rest[n++] = i;
        }
        ma = rest;
    }
    // The item points to the side where it reaches farther from its origin: -0.2 to 1.0 gives +1,
    // -1.0 to 0.2 gives -1.
    const float rd = rb.end()[ra[0]] >= -rb.position[ra[0]] ? 1.0f : -1.0f;
    const float md = flag(fit, "g") ? -1.0f : 1.0f;
    const glm::vec3 r0 = AX[ra[0]] * rd, r1 = AX[ra[1]];
    const glm::vec3 m0 = AX[ma[0]] * md, m1 = AX[ma[1]] * (flag(fit, "f") ? -1.0f : 1.0f);
    // Taking the third axis from a cross product keeps both frames right-handed, so flipping with
    // "g" or "f" rotates the model and never mirrors it.
    glm::mat3 rot = glm::mat3(r0, r1, glm::cross(r0, r1)) * glm::transpose(glm::mat3(m0, m1, glm::cross(m0, m1)));
    if (const double deg = num(fit, "r", 0.0); std::isfinite(deg) && deg != 0.0)
        rot = glm::mat3_cast(glm::angleAxis(glm::radians(float(deg)), r0)) * rot;
    const float length = std::max(mb.size[ma[0]], 0.001f);
    double s = num(fit, "s", 1.0);
    if (!std::isfinite(s) || s <= 0.0) s = 1.0;
    // An item 1.2 long and a model 2.0 long with s 1 give 0.6. The floor on length avoids dividing
    // by zero for an empty box.
    const float scale = rb.size[ra[0]] * float(s) / length;
    glm::vec3 pr = rb.centre(), pm = mb.centre();
    if (!centred) {
        const float lo = rb.position[ra[0]], hi = rb.end()[ra[0]];
        const float g0 = rd > 0 ? lo : hi;
        // The grip is the item's origin, clamped into its box. For -0.2 to 1.0 it lies 0.2 / 1.2 =
        // 0.167 from the start, and the model is held at the same share of its length unless "h"
        // sets another.
        const float grip = std::clamp(0.0f, lo, hi);
        const float share = std::abs(grip - g0) / std::max(0.01f, rb.size[ra[0]]);
        const float h = fit.is_object() && fit.contains("h") ? clamp01(num(fit, "h", 0.0)) : share;
        pr[ra[0]] = grip;
        pm[ma[0]] = (md > 0 ? mb.position[ma[0]] : mb.end()[ma[0]]) + md * h * length;
    }
    const glm::mat3 basis = rot * scale;
    // This offset sends pm exactly to pr.
    return {basis, pr - basis * pm};
}

// look and dress are taken by value because the caller's objects may be gone when a load resumes;
// body, skeleton and registry are held weakly for the same reason.
Task<void> Dress::apply(Node3D* body, json look, json dress, Models* models, const int generation) {
    if (!body || !models) co_return;
    if (!look.is_object()) look = json::object();
    if (!dress.is_object()) dress = json::object();
    Weak<Node3D> dressed(body);
    Skeleton* found = body->find_first<Skeleton>();
    if (!found) co_return;
    Weak<Skeleton> skel(found);
    Weak<Models> registry(models);
    std::map<std::string, const Node3D*> tpls;
    for (const std::string& key : keys(look, dress, *models)) {
        if (!registry) co_return;
        Task<const Node3D*> loading = registry.get()->tpl(key);
        const Node3D* t = co_await loading;
        tpls[key] = t;
    }
    if (!registry || !skel || !dressed) co_return;
    // Tested after the last load and before the first change, so a dressing overtaken by a newer
    // generation leaves the body alone. A negative generation skips the test.
    if (generation >= 0 && dressed->meta("wear") != json(generation)) co_return;

    const bool own = dressed->meta("bkey").is_string();
    Skeleton& s = *skel.get();
    if (own) s.set_meta("bkey", dressed->meta("bkey"));
    // Collected first and removed afterwards, since removing a child would disturb the loop over
    // the children.
    std::vector<Node*> drop;
    for (const auto& child : s.children()) {
        if (dynamic_cast<BoneAttachment*>(child.get())) {
            drop.push_back(child.get());
        } else if (dynamic_cast<MeshInstance3D*>(child.get())) {
            if (own) {
                child->set_name("Body");
            } else {
                drop.push_back(child.get());
            }
        }
    }
    // Has to happen before anything is hung: head_box walks the meshes under the skeleton and
    // would count an old hat as part of the head.
    for (Node* n : drop) s.remove_child(n);

    const json& p = obj(dress, "p");
    for (const char* hand : {"rh", "lh"}) {
        const std::string item = str(look, hand);
        if (!item.empty() && !obj(dress, "prop").contains(item)) unknown_item(item);
    }
    const std::string body_kit = p.contains(str(look, "body")) ? str(look, "body") : "rogue";
    const std::string legs_kit = p.contains(str(look, "legs")) ? str(look, "legs") : body_kit;
    const std::string B = str(p, body_kit, "Knight");
    const std::string L = str(p, legs_kit, B);
    const Dresser d{s, look, dress, tpls, own ? dressed->meta("bkey").get<std::string>() : ""};

    if (!own) {
        for (const char* piece : {"_Body", "_ArmLeft", "_ArmRight"}) d.skin(d.find(body_kit, B + piece), tier(look, "body", 0), BODY_K);
        for (const char* piece : {"_LegLeft", "_LegRight"}) d.skin(d.find(legs_kit, L + piece), tier(look, "legs", 0), BODY_K);
        // The hooded head replaces the plain one. If its kit did not load, the plain head is used,
        // so the body is not left headless for that reason.
        if (flag(look, "hood") && d.tpl(std::string("kk_") + HOOD_KIT)) {
            d.skin(d.find(HOOD_KIT, HOOD_HEAD), tier(look, "hat", 0), BODY_K);
        } else {
            d.skin(d.find(body_kit, B + "_Head"), 0, 0.0f);
        }
    }
    // The hat lives in the head's kit and is worn only when the catalogue pairs that head with
    // exactly this hat.
    if (const std::string hat = str(look, "hat"); !hat.empty() && str(obj(dress, "hat"), str(look, "head")) == hat)
        d.prop(d.find(str(look, "head"), hat), tier(look, "hat", 0), HAT_K);
    if (own) {
        if (const Node3D* hair = d.tpl(hair_key(look, *registry.get()))) d.hair(*hair);
    }
    if (flag(look, "cape")) d.prop(d.find(body_kit, B + "_Cape"), tier(look, "cape", 0), CAPE_K);
    for (const std::string hand : {"rh", "lh"}) {
        const std::string item = str(look, hand);
        const std::string kit = str(obj(dress, "prop"), item);
        if (item.empty() || kit.empty()) continue;
        const MeshInstance3D* mesh = d.find(kit, item);
        const std::string own_model = own_key(look, hand, *registry.get());
        const Node3D* own_tpl = d.tpl(own_model);
        // The own model needs the kit mesh for size and place, so without either one the kit item
        // is used. There a missing tier means 0 and no tint, not 1.
        if (own_tpl && mesh) {
            d.own_weapon(*mesh, *own_tpl, str(obj(look, "mk"), hand), tier(look, hand, 1), own_model);
        } else {
            d.prop(mesh, tier(look, hand, 0), HAND_K);
        }
    }
}

}  // namespace olg::game
