/*
 * Builds the 3D scene of one map from JSON: the ground and water planes, then the models of a
 * Scatter plan, then the decor. The GroundMaps object is shared by all of this: it supplies the
 * mask for planning, the images for the ground shader, and is painted on as models are placed,
 * which is why its info image is uploaded again at the end. Models come through a cache of
 * measured parts, which put() copies as nodes and many() draws as instances. Tree instances and
 * swaying materials are remembered so they can be hidden or stilled later.
 */
#include "game/world/level.h"

#include <cmath>
#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/image_texture.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/multimesh.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/standard_material.h"
#include "game/world/actor.h"
#include "game/world/decor.h"
#include "game/world/gr.h"
#include "game/world/models.h"
#include "game/world/world_shaders.h"
#include "engine/io/content_fs.h"
#include "engine/scene3d/cloneable.h"

#include <glm/gtc/matrix_transform.hpp>

namespace olg::game {
namespace {

// One line per distinct bad value: a look read on every entry must not flood the log.
void log_bad_colour(const nlohmann::json& v) {
    // Static, so the set is shared by all levels of the run; after 64 distinct values nothing more
    // is logged.
    static std::set<std::string> seen;
    constexpr size_t MAX_SEEN = 64;
    // The replace handler keeps dump() from throwing on invalid UTF-8. Values that agree in their
    // first 80 bytes count as one.
    const std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 80);
    if (seen.size() >= MAX_SEEN || !seen.insert(text).second) return;
    logf_error("G0 colour {} is no colour, the default stands", escape_log(text));
}

// These images hold values for the shader, not pictures, so they are kept out of colour conversion
// and get no mipmaps that would blend neighbouring cells.
std::shared_ptr<ImageTexture> data_texture(Image img) {
    return ImageTexture::create(std::move(img), {.colour = false, .mipmaps = false});
}


// Every mesh node below root, depth first in child order, with its transform relative to root.
void meshes_below(const Node& node, const Transform3D& above, std::vector<std::pair<const MeshInstance3D*, Transform3D>>& out) {
    // The root itself is not collected, so callers add its own mesh with an identity transform
    // first. A child that is not a Node3D ends its branch, and the collected pointers are borrowed
    // from the tree.
    for (const auto& child : node.children()) {
        const auto* n3 = dynamic_cast<const Node3D*>(child.get());
        if (!n3) continue;
        const Transform3D local = above * n3->transform();
        if (const auto* mi = dynamic_cast<const MeshInstance3D*>(n3); mi && mi->mesh()) out.emplace_back(mi, local);
        meshes_below(*n3, local, out);
    }
}

// The box of the part's visible meshes in its own space, its own mesh included.
Aabb visible_box(const Node3D& part) {
    const Aabb below = Actor::aabb_of(part);
    const auto* self = dynamic_cast<const MeshInstance3D*>(&part);
    if (!self || !self->mesh() || self->mesh()->surface_count() == 0) return below;
    const Aabb own = self->mesh()->aabb();
    // A zero size means there is nothing below. Merging such a box would stretch the result to its
    // position: a mesh from 2 to 3 on x would become 0 to 3 with an empty box at 0.
    return below.size == glm::vec3(0.0f) ? own : own.merged(below);
}

// Scales evenly by h, turns by yaw radians about the vertical axis, then moves to (x, z) at height
// 0.
Transform3D placement(const float x, const float z, const float yaw, const float h) {
    Transform3D t;
    t.basis = glm::mat3(glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0))) * h;
    t.origin = {x, 0, z};
    return t;
}

}  // namespace

Level::~Level() = default;

glm::vec4 Level::col(const nlohmann::json& v, const glm::vec4& def) {
    if (v.is_string()) {
        if (const auto c = parse_hex_colour(v.get_ref<const std::string&>())) return *c;
    } else if (v.is_number()) {
        return colour_from_rgb_int(as_num(v, int64_t{0}));
    }
    // Text that fails to parse also arrives here. A null counts as "not given" and takes the
    // default without a log line.
    if (!v.is_null()) log_bad_colour(v);
    return def;
}

glm::vec4 Level::col(const nlohmann::json& look, const std::string_view key, const glm::vec4& def) {
    if (!look.is_object()) return def;
    const auto it = look.find(key);
    return it == look.end() ? def : col(*it, def);
}

glm::vec4 Level::hex(const std::string_view text) { return colour_from_hex(text); }

glm::vec4 Level::rgb(const int64_t value) { return colour_from_rgb_int(value); }

// Blends the colour channels only and keeps a's alpha: red 0.2 and 0.6 at t 0.5 give 0.4. t is not
// clamped.
glm::vec4 Level::mix(const glm::vec4& a, const glm::vec4& b, const float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

glm::vec4 Level::darken(const glm::vec4& c, const float f) { return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a}; }

// Moves each channel the share f of the way to 1, so 0.6 with f 0.5 becomes 0.8; alpha stays.
glm::vec4 Level::lighten(const glm::vec4& c, const float f) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

}  // namespace olg::game

namespace olg::game {

// ---- the ground ----

Task<void> Level::build(Models* models, nlohmann::json sc, nlohmann::json look, nlohmann::json nat) {
    // models is used directly only before the first co_await. After that part() asks models_
    // afresh, since the models may go away while loading.
    models_ = models;
    sc_ = std::move(sc);
    look_ = std::move(look);
    const nlohmann::json& lay = obj(sc_, "lay");
    // A non-empty "lay" is what makes a map a city; otherwise the nature set named by the scene's
    // "look" is used.
    const bool city = !lay.empty();
    maps_ = std::make_unique<GroundMaps>(LevelMask(arr(sc_, "mask")), look_,
                                         GroundMaps::Options{.city = city, .on = Gr::on(), .compat = Gr::compat(),
                                                             .shadows = Gr::shadows()});
    make_ground();
    if (models) {
        if (city && models->has(Scatter::CITY_PACK)) {
            // The wall piece is loaded ahead of the plan because its measured width is an input to
            // the town layout. If it fails to load, the plan is made with no width.
            const Part* wall = co_await part(Scatter::CITY_PACK, "wall_straight");
            const std::optional<float> wall_sx = wall ? std::optional<float>(wall->size.sx) : std::nullopt;
            // The plan must stay in a local until the await ends, because place() holds only a
            // reference to it.
            const Scatter::Plan plan = Scatter::town(maps_->mask(), lay, wall_sx);
            co_await place(plan);
        } else if (!city) {
            const nlohmann::json& set = obj(nat, str(sc_, "look"));
            if (models->has(str(set, "f"))) {
                const Scatter::Plan plan = Scatter::nature(maps_->mask(), set, sc_);
                co_await place(plan);
            }
        }
    }
    if (Gr::on()) {
        decor_ = make_child<Decor>();
        decor_->build(sc_, look_);
    }
    // Placing models painted on the maps after make_ground() uploaded them, so without this second
    // upload the ground would still show the earlier state.
    upload_info();
    built_ = true;
}

void Level::make_ground() {
    const GroundMaps::Tints& t = maps_->tints();
    // The ground starts with the plain shader variant; set_q() switches it when a higher level is
    // asked for.
    ground_ = std::make_shared<ShaderMaterial>(ground_shader(false));
    ground_->set("mask_tex", data_texture(maps_->mask_image()));
    ground_->set("stone", t.stone);
    if (maps_->options().on) {
        ground_->set("splat_tex", data_texture(maps_->splat_image()));
        ground_->set("layers", true);
        ground_->set("moss", t.moss);
        ground_->set("rock", t.rock);
        ground_->set("dry", !t.green);
        ground_->set("city", maps_->options().city);
        for (size_t i = 0; i < GroundMaps::GR_TEX.size(); ++i) {
            const std::string key = GroundMaps::GR_TEX[i].key;
            // Decoded once per run; each level uploads its own copy, as a GL texture belongs to
            // the context it was made in and a new window brings a new one.
            static std::map<std::string, std::optional<Image>> pictures;
            // first is true only when the key is new. A failed read leaves an empty entry, so it
            // is neither tried nor logged again for later levels.
            auto [found, first] = pictures.try_emplace(key);
            if (first) {
                const auto bytes = ContentFs::read("game/world/tex/gr_" + key + ".png");
                if (bytes) found->second = decode_image(*bytes);
                if (!found->second) logf_error("G0 ground picture gr_{} is missing", key);
            }
            if (found->second) ground_->set("t_" + key, ImageTexture::create(*found->second));
            ground_->set("m_" + key, maps_->reference(i));
        }
    }
    if (maps_->options().shadows) ground_->set("shade", GroundMaps::SHADE);
    upload_info();

    auto* ground = make_child<MeshInstance3D>("Ground");
    ground->set_mesh(plane_mesh({float(GroundMaps::CELLS), float(GroundMaps::CELLS)}));
    // The plane is centred on its position, so half the size as an offset makes it cover 0 to
    // CELLS on both axes.
    ground->set_position({GroundMaps::CELLS / 2.0f, 0, GroundMaps::CELLS / 2.0f});
    ground->set_material_override(ground_);
    ground->set_cast_shadow(false);

    // The water plane covers only the rectangle around the water cells: x0 10 and x1 16 give a
    // width of 6 centred on 13. A map without water gets no plane.
    if (const auto b = maps_->water_bounds()) {
        auto water = std::make_shared<ShaderMaterial>(WorldShaders::get(WATER));
        water->transparency = Transparency::alpha_blend;
        water->set("mask_tex", data_texture(maps_->mask_image()));
        water->set("water", t.water);
        water->set("sky", t.sky);
        auto* plane = make_child<MeshInstance3D>("Water");
        plane->set_mesh(plane_mesh({float(b->x1 - b->x0), float(b->z1 - b->z0)}));
        plane->set_position({(b->x0 + b->x1) / 2.0f, WATER_Y, (b->z0 + b->z1) / 2.0f});
        plane->set_material_override(water);
        plane->set_cast_shadow(false);
    }

    auto outer_look = std::make_shared<StandardMaterial>();
    outer_look->albedo = t.outer;
    outer_look->roughness = 1.0f;
    // After the ground: under the map its pixels then fail the depth test instead of being shaded twice.
    outer_look->render_priority = 1;
    auto* outer = make_child<MeshInstance3D>("Outer");
    outer->set_mesh(plane_mesh({OUTER, OUTER}));
    outer->set_position({GroundMaps::CELLS / 2.0f, OUTER_Y, GroundMaps::CELLS / 2.0f});
    outer->set_material_override(outer_look);
    outer->set_cast_shadow(false);
}

Decor* Level::decor() const { return decor_.get(); }

// Makes a new texture from the maps as they are now; later painting does not reach it until this
// is called again. ground_ must already exist.
void Level::upload_info() { ground_->set("info_tex", data_texture(maps_->info_image())); }

std::shared_ptr<const Shader3D> Level::ground_shader(const bool hi) {
    return WorldShaders::get(GROUND, ShaderKind::surface, {{"HI", hi}});
}

// Level 0 is the plain look and 1 or more the rich one. It may be called before the ground exists.
void Level::set_q(const int lv) {
    if (ground_) {
        ground_->set("hi", lv >= 1);
        ground_->set_shader(ground_shader(lv >= 1));
    }
    if (Decor* d = decor_.get()) d->set_q(lv);
    // The full strength is kept beside each material, so raising the level brings back the sway
    // that level 0 set to zero.
    for (auto& [key, s] : sway_) s.material->set("amp", lv >= 1 ? s.amp : 0.0f);
}

// ---- parts and materials ----

void Level::matte(Node3D& part) {
    std::vector<std::pair<const MeshInstance3D*, Transform3D>> found;
    if (auto* self = dynamic_cast<MeshInstance3D*>(&part); self && self->mesh()) found.emplace_back(self, Transform3D{});
    meshes_below(part, Transform3D{}, found);
    std::set<const Material*> done;
    for (const auto& [mi_const, local] : found) {
        auto* mi = const_cast<MeshInstance3D*>(mi_const);
        const auto& mesh = mi->mesh();
        for (size_t s = 0; s < mesh->surface_count(); ++s) {
            const std::shared_ptr<Material> m = mesh->surface_material(s);
            auto* standard = dynamic_cast<StandardMaterial*>(m.get());
            if (!standard) continue;
            if (!mesh->surface(s).has_normals()) {
                // Strength 0 means this material does not move; the facet flag is set for the
                // missing normals. The check comes before the done test because one material can
                // serve surfaces both with and without normals.
                mi->set_surface_override_material(s, sway_of(m, 0.0f, 1.0f, true));
                continue;
            }
            if (!done.insert(standard).second) continue;
            standard->metallic = 0.0f;
            // A floor, not a fixed value: 0.4 becomes 0.85, while 0.9 stays.
            standard->roughness = std::max(0.85f, standard->roughness);
        }
    }
}

// Gives the swaying counterpart of a material, made once and then shared. A null source, or a kind
// it cannot convert, comes back unchanged, so the caller can use the result either way.
std::shared_ptr<Material> Level::sway_of(const std::shared_ptr<Material>& source, const float amp, const float h,
                                         const bool facet) {
    if (!source) return source;
    // Values are rounded in the key, so strengths 0.101 and 0.104 both read 0.10 and share one
    // material.
    const std::string key = fmt::format("{}|{:.2f}|{:.1f}", static_cast<const void*>(source.get()), amp, h);
    if (const auto it = sway_.find(key); it != sway_.end()) return it->second.material;
    std::shared_ptr<ShaderMaterial> made;
    // A source that already uses the sway shader, such as one made by matte(), is copied so that
    // its other settings survive; only amp and h are replaced below. Other shaders are left alone.
    if (auto* sm = dynamic_cast<ShaderMaterial*>(source.get())) {
        if (!sm->shader() || sm->shader()->name() != SWAY) return source;
        made = sm->copy();
    } else if (auto* standard = dynamic_cast<StandardMaterial*>(source.get())) {
        made = std::make_shared<ShaderMaterial>(WorldShaders::get(SWAY));
        made->set("albedo", standard->albedo);
        if (standard->albedo_texture) {
            made->set("tex", standard->albedo_texture);
            made->set("use_tex", true);
        }
        made->set("use_vcol", standard->vertex_colour_as_albedo);
        made->set("rough", std::max(0.85f, standard->roughness));
        made->set("facet", facet);
        made->cull = standard->cull;
    } else {
        return source;
    }
    made->set("amp", amp);
    made->set("h", h);
    sway_[key] = {made, amp};
    return made;
}

// Loads, dulls and measures a part once. The returned pointer is borrowed from parts_, and null
// means that the part could not be had.
Task<const Level::Part*> Level::part(std::string pack, std::string name) {
    const std::string key = pack + "|" + name;
    // An entry without a value is a remembered failure, so a missing part is not requested again.
    if (const auto it = parts_.find(key); it != parts_.end()) co_return it->second ? &*it->second : nullptr;
    Models* models = models_.get();
    std::unique_ptr<Node3D> node;
    if (models) {
        Task<std::unique_ptr<Node3D>> first = models->part(pack, name);
        node = co_await first;
    }
    // Falls back to the name with "2" added, so "rock" would be tried as "rock2". models_ is read
    // again because the wait above may have outlived it.
    if (!node && (models = models_.get())) {
        Task<std::unique_ptr<Node3D>> second = models->part(pack, name + "2");
        node = co_await second;
    }
    std::optional<Scatter::PartSize> size;
    if (node) {
        matte(*node);
        size = Scatter::measure(visible_box(*node));
    }
    if (!node || !size) {
        parts_[key] = std::nullopt;
        co_return nullptr;
    }
    // The root's own transform is dropped because the part was measured in its own space; put()
    // and many() apply the measured scale and offset instead.
    node->set_transform(Transform3D{});
    parts_[key] = Part{std::move(node), *size};
    co_return &*parts_[key];
}

// ---- placing ----

Task<void> Level::place(const Scatter::Plan& plan) {
    // Each step is finished before the next begins, so nodes are added and the maps painted in
    // plan order, even when a part has to load first.
    for (const Scatter::Step& step : plan) {
        if (const auto* p = std::get_if<Scatter::Put>(&step)) {
            co_await put(*p);
        } else if (const auto* m = std::get_if<Scatter::Many>(&step)) {
            co_await many(*m);
        } else {
            box(std::get<Scatter::Box>(step));
        }
    }
}

Task<void> Level::put(const Scatter::Put& p) {
    const Part* rec = co_await part(p.pack, p.name);
    if (!rec) co_return;
    auto* holder = make_child<Node3D>(p.name);
    holder->set_position({p.x, p.y, p.z});
    holder->set_rotation({0, p.r, 0});
    // An explicit scale per axis wins; otherwise p.h scales all three evenly.
    holder->set_scale(p.scale.value_or(glm::vec3(p.h)));
    std::unique_ptr<Node> copy = duplicate_subtree(*rec->node);
    if (auto* copy3 = dynamic_cast<Node3D*>(copy.get())) {
        copy3->set_scale(glm::vec3(rec->size.k));
        // The offset is multiplied by k because scaling happens before moving: a point v ends at k
        // * (v + off). With k 0.5 and off.y 2, a point at y -2 lands on 0. The holder then applies
        // the place, turn and size of this entry.
        copy3->set_position(rec->size.off * rec->size.k);
        holder->add_child(std::move(copy));
    }
    // Painting comes last and needs the measured size, so a part that failed to load leaves no
    // mark on the maps.
    Scatter::paint(p, rec->size, *maps_);
}

// Draws many copies of one part as instances: each mesh of the part becomes one MultiMesh holding
// the whole list, instead of one node tree per entry as in put().
Task<void> Level::many(const Scatter::Many& m) {
    if (m.list.empty()) co_return;
    const Part* rec = co_await part(m.pack, m.name);
    if (!rec) co_return;
    Scatter::paint(m, rec->size, *maps_);
    std::vector<std::pair<const MeshInstance3D*, Transform3D>> meshes;
    if (const auto* self = dynamic_cast<const MeshInstance3D*>(rec->node.get()); self && self->mesh())
        meshes.emplace_back(self, Transform3D{});
    meshes_below(*rec->node, Transform3D{}, meshes);
    // The same scale and offset that put() gives its copy, as a matrix, so both ways of placing
    // agree.
    Transform3D norm;
    norm.basis = glm::mat3(rec->size.k);
    norm.origin = rec->size.off * rec->size.k;
    for (const auto& [mi, local] : meshes) {
        std::shared_ptr<Mesh> mesh = mi->mesh();
        std::shared_ptr<Material> whole = mi->material_override();
        if (m.sway > 0) {
            const float h = m.tree ? 4.0f : 1.0f;
            if (mesh->surface_count() == 1) {
                // The material is looked up in the order it takes effect: the override of the
                // whole instance, then that of the surface, then the mesh's own.
                std::shared_ptr<Material> src = whole ? whole : mi->surface_override_material(0);
                if (!src) src = mesh->surface_material(0);
                whole = sway_of(src, m.sway, h);
            } else {
                // One override would paint all surfaces alike, so each surface gets its own
                // swaying material. They go on a copy because the original mesh belongs to the
                // cached part.
                std::shared_ptr<Mesh> swayed = mesh->copy();
                for (size_t s = 0; s < mesh->surface_count(); ++s) {
                    std::shared_ptr<Material> src = whole ? whole : mi->surface_override_material(s);
                    if (!src) src = mesh->surface_material(s);
                    swayed->set_surface_material(s, sway_of(src, m.sway, h));
                }
                mesh = swayed;
                // Cleared so that an override does not cover the materials just set on the copy.
                whole = nullptr;
            }
        } else if (!whole) {
            whole = mi->surface_override_material(0);
        }
        auto set = std::make_shared<MultiMesh>(mesh);
        set->set_instance_count(m.list.size());
        for (size_t i = 0; i < m.list.size(); ++i) {
            const Scatter::Entry& e = m.list[i];
            // Read from right to left: the mesh's place within the part, then the part's measured
            // scale and offset, then the entry's size, turn and position.
            set->set_instance_transform(i, placement(e.x, e.z, e.yaw, e.h) * norm * local);
        }
        auto* node = make_child<MultiMeshInstance3D>(m.name);
        node->set_multimesh(set);
        if (whole) node->set_material_override(whole);
        node->set_cast_shadow(m.shadow);
        // trees_open() later edits the instances through this shared set.
        if (m.tree) tree_sets_.push_back(set);
    }
}

void Level::box(const Scatter::Box& b) {
    auto look = std::make_shared<StandardMaterial>();
    look->albedo = b.colour;
    look->roughness = b.rough;
    auto* node = make_child<MeshInstance3D>(b.name);
    node->set_mesh(box_mesh(b.size));
    node->set_position(b.centre);
    node->set_rotation({0, b.yaw, 0});
    node->set_material_override(look);
}

// ---- tree hiding ----

void Level::trees_open(const glm::vec2 c) {
    // Trees hidden by an earlier call are restored first, so the test below sees true positions
    // and no collapsed transform is saved as the original.
    trees_back();
    Transform3D gone;
    // A zero basis shrinks the instance to a point. The instance count and the indices stay the
    // same, which lets trees_back() restore by index.
    gone.basis = glm::mat3(0.0f);
    for (const auto& set : tree_sets_) {
        for (size_t i = 0; i < set->instance_count(); ++i) {
            const Transform3D t = set->instance_transform(i);
            // c holds x and z, so c.y is compared with the tree's z. The window is a rectangle
            // with separate reaches behind and ahead on z, and a tree exactly on its edge stays
            // visible.
            if (std::abs(t.origin.x - c.x) < OPEN_HALF && t.origin.z > c.y - OPEN_BEHIND && t.origin.z < c.y + OPEN_AHEAD) {
                hidden_.push_back({set, i, t});
                set->set_instance_transform(i, gone);
            }
        }
    }
}

// Puts back each saved transform and forgets it; with nothing hidden it does nothing, so repeated
// calls are harmless.
void Level::trees_back() {
    for (const Hidden& h : hidden_) h.set->set_instance_transform(h.index, h.saved);
    hidden_.clear();
}

}  // namespace olg::game
