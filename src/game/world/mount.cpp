/*
 * Builds what a mount looks like and animates it. build awaits a model by key; when one arrives,
 * fit_model scales, places and tints it and maps its clips to gaits, otherwise figure assembles an
 * animal from boxes. Both set seat from the size they used. step then either switches clips on the
 * model's player or swings the box legs, depending on which was built.
 */
#include "game/world/mount.h"

#include <algorithm>
#include <cmath>

#include "engine/core/regex.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/standard_material.h"
#include "game/world/actor.h"
#include "game/world/dress.h"
#include "game/world/level.h"
#include "game/world/models.h"

namespace olg::game {
namespace {

using nlohmann::json;

constexpr float FIG_ROUGH = 0.85f;
constexpr float LEG_DROP = 0.38f;  // a leg's box hangs this far below its pivot

struct Part {
    const char* name;
    glm::vec3 size;
    char colour;  // 'c' coat, 'm' mane
    glm::vec3 at;
    float turn;
};

const Part kParts[] = {
    {"Body", {0.5f, 0.48f, 1.2f}, 'c', {0, 0.98f, 0}, 0.0f},
    {"Neck", {0.28f, 0.62f, 0.3f}, 'c', {0, 1.36f, 0.56f}, 0.6f},
    {"Mane", {0.1f, 0.5f, 0.2f}, 'm', {0, 1.44f, 0.48f}, 0.6f},
    {"Head", {0.24f, 0.26f, 0.52f}, 'c', {0, 1.64f, 0.84f}, 0.0f},
    {"Tail", {0.12f, 0.5f, 0.12f}, 'm', {0, 0.86f, -0.66f}, -0.5f},
};
// step relies on this order: 0 and 3 are one diagonal pair, 1 and 2 the other. The first two legs
// are at the head's end.
const glm::vec3 kPivots[4] = {{-0.17f, 0.76f, 0.46f}, {0.17f, 0.76f, 0.46f}, {-0.17f, 0.76f, -0.46f}, {0.17f, 0.76f, -0.46f}};

MeshInstance3D* add_box(Node3D& parent, const char* name, const glm::vec3 size, const glm::vec4 colour,
                        const glm::vec3 at, const float turn = 0.0f) {
    auto* box = parent.make_child<MeshInstance3D>(name);
    auto m = std::make_shared<StandardMaterial>();
    m->albedo = colour;
    m->roughness = FIG_ROUGH;
    auto mesh = box_mesh(size);
    mesh->set_surface_material(0, m);
    box->set_mesh(std::move(mesh));
    box->set_position(at);
    box->set_rotation({turn, 0.0f, 0.0f});
    return box;
}

// The first sorted clip name that matches, or "".
std::string first_match(const std::vector<std::string>& names, const Regex& pattern) {
    for (const std::string& n : names) {
        if (pattern.search(n)) return n;
    }
    return "";
}

}  // namespace

// Zero, negative, infinite and NaN values give def, so the scales worked out from the result stay
// above zero.
float Mount::size_of(const json& entry, const char* key, const float def) {
    const double v = num(entry, key, double(def));
    return std::isfinite(v) && v > 0.0 ? float(v) : def;
}

AnimationPlayer* Mount::ap() const { return ap_.get(); }
Node3D* Mount::leg(const int i) const { return i >= 0 && i < 4 ? legs_[size_t(i)].get() : nullptr; }

Task<void> Mount::build(Models* models, std::string mount_id, json entry) {
    id = std::move(mount_id);
    if (!entry.is_object()) entry = json::object();
    std::string key = str(entry, "f");
    if (key.empty()) key = "m3_" + id;
    Weak<Mount> self(this);
    std::unique_ptr<Node3D> model;
    if (models && models->has(key)) {
        Task<std::unique_ptr<Node3D>> making = models->make(key);
        model = co_await making;
        if (!self) co_return;
        // The mount may have left the tree during the load; it then gets neither model nor figure,
        // and the copy is freed with the coroutine.
        if (!is_inside_tree()) co_return;
    }
    if (model) {
        fit_model(std::move(model), entry);
    } else {
        figure(entry);
    }
}

void Mount::fit_model(std::unique_ptr<Node3D> fresh, const json& entry) {
    Node3D* model = add_child(std::move(fresh));
    const float h = size_of(entry, "h", H);
    const Aabb box = Actor::aabb_of(*model);
    // The box is measured before the scale is set: a height of 1.2 and h 2.4 give 2. The floor of
    // 0.05 covers a flat or empty box.
    const float scale = h / std::max(0.05f, box.size.y);
    model->set_scale(glm::vec3(scale));
    float z = box.centre().z;
    if (const auto* skel = model->find_first<Skeleton>()) {
        for (int b = 0; b < skel->bone_count(); ++b) {
            std::string name = skel->bone_name(b);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (name != "torso2") continue;
            glm::vec3 p(skel->bone_global_rest(b)[3]);
            // Carries the bone's rest point from the skeleton's space into the model's. It stops
            // short of the model itself, whose scale is applied to z below.
            for (const Node3D* n = skel; n && n != model; n = n->parent_3d()) p = n->transform().xform(p);
            z = p.z;
            break;
        }
    }
    // Puts the lowest point at y 0 and the torso2 bone, or else the box's centre, at SIT_Z. A box
    // starting at -0.1 with scale 2 is raised by 0.2.
    model->set_position({0.0f, -box.position.y * scale, SIT_Z - z * scale});
    seat = h * size_of(entry, "st", ST);
    if (entry.contains("tc")) {
        const glm::vec3 tc(Level::col(entry["tc"], glm::vec4(1.0f)));
        const double tk = num(entry, "tk", 0.5);
        const float k = std::isfinite(tk) ? float(std::clamp(tk, 0.0, 1.0)) : 0.5f;
        // The copy shares materials with its template, so they are changed through own_materials.
        // k 0 keeps the model's colour, 1 replaces it with tc; alpha stays.
        Dress::own_materials(*model, [&](StandardMaterial& m) { m.albedo = {glm::mix(glm::vec3(m.albedo), tc, k), m.albedo.a}; });
    }
    auto* player = model->find_first<AnimationPlayer>();
    if (!player) return;
    ap_ = player;
    anims_ = gait_map(player->clip_names());
    for (const auto& [kind, clip] : anims_) {
        // step starts a clip only on a change of gait, so one that did not loop would run out
        // while the gait lasts.
        if (auto c = player->clip(clip)) c->set_loop(true);
    }
}

std::map<std::string, std::string> Mount::gait_map(std::vector<std::string> names) {
    static const Regex idle("(?i)^idle$|idle"), walk("(?i)walk"), run("(?i)gallop|run");
    std::sort(names.begin(), names.end());
    const std::string i = first_match(names, idle);
    std::string w = first_match(names, walk), r = first_match(names, run);
    // A missing walk takes the run clip, then idle; a missing run takes the walk. "Gallop" and
    // "Idle" alone give Gallop for both walk and run. A missing idle gets no entry.
    if (w.empty()) w = !r.empty() ? r : i;
    if (r.empty()) r = w;
    std::map<std::string, std::string> map;
    for (const auto& [kind, clip] : {std::pair<const char*, std::string>{"idle", i}, {"walk", w}, {"run", r}}) {
        if (!clip.empty()) map[kind] = clip;
    }
    return map;
}

void Mount::figure(const json& entry) {
    auto* fig = make_child<Node3D>("Figure");
    const float s = size_of(entry, "s", 1.0f);
    fig->set_scale(glm::vec3(s));
    seat = FIG_SEAT * s;
    const glm::vec4 coat = Level::col(entry.value("c", json()), Level::rgb(8014378));
    const glm::vec4 mane = Level::col(entry.value("m", json()), Level::rgb(2759184));
    for (const Part& p : kParts) add_box(*fig, p.name, p.size, p.colour == 'c' ? coat : mane, p.at, p.turn);
    const bool long_ears = num(entry, "ear", 0) == 1;
    const glm::vec3 ear = long_ears ? glm::vec3(0.06f, 0.34f, 0.06f) : glm::vec3(0.06f, 0.14f, 0.06f);
    // A long ear is 0.2 taller, so its centre goes up by 0.1 and its lower end stays at 1.77, the
    // top of the head.
    const float ear_y = 1.84f + (long_ears ? 0.1f : 0.0f);
    add_box(*fig, "EarL", ear, coat, {-0.08f, ear_y, 0.7f});
    add_box(*fig, "EarR", ear, coat, {0.08f, ear_y, 0.7f});
    for (int i = 0; i < 4; ++i) {
        auto* pivot = fig->make_child<Node3D>("Leg" + std::to_string(i));
        pivot->set_position(kPivots[i]);
        add_box(*pivot, "Box", {0.13f, 0.76f, 0.13f}, coat, {0.0f, -LEG_DROP, 0.0f});
        legs_[size_t(i)] = pivot;
    }
    if (entry.contains("b") && !entry["b"].is_null()) {
        add_box(*fig, "Saddle", {0.58f, 0.06f, 0.66f}, Level::col(entry["b"], coat), {0, 1.24f, -0.04f});
        if (entry.contains("g") && !entry["g"].is_null())
            add_box(*fig, "Band", {0.6f, 0.04f, 0.08f}, Level::col(entry["g"], coat), {0, 1.25f, 0.3f});
    }
}

void Mount::step(const double dt, const float speed) {
    if (AnimationPlayer* player = ap()) {
        const char* kind = speed > RUN_AT ? "run" : speed > WALK_AT ? "walk" : "idle";
        const auto it = anims_.find(kind);
        // With no clip for the new gait, cur_ stays as it is and the running clip goes on.
        if (kind != cur_ && it != anims_.end()) {
            cur_ = kind;
            player->play(it->second, FADE);
        }
        return;
    }
    if (!legs_[0].get()) return;
    // The phase is summed up step by step, not worked out from total time, so a change of speed
    // does not make the legs jump.
    ph_ += dt * (2.0 + speed * 2.2);
    // The swing grows with speed, 0.3 at speed 3, and stops growing at 6; at 0 the legs hang
    // straight.
    const float swing = float(std::sin(ph_ * 1.6)) * std::min(0.6f, speed * 0.1f);
    for (int i = 0; i < 4; ++i) {
        if (Node3D* l = legs_[size_t(i)].get()) l->set_rotation({i == 0 || i == 3 ? swing : -swing, 0.0f, 0.0f});
    }
}

}  // namespace olg::game
