/*
 * Builds a small companion's body from a catalogue entry and moves it after its host every frame.
 * The frame step runs in a fixed order: target spot, step towards it, smoothed speed, heading,
 * phase, and then height and animation, each using what came before. The ground position is kept
 * apart from the node's height, so hopping and hovering do not disturb the following. One phase
 * counter drives the hop, the hover and the chest's lid.
 */
#include "game/world/pet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "engine/ui/canvas.h"
#include "game/world/dress.h"
#include "game/world/level.h"
#include "game/world/models.h"
#include "game/world/mount.h"

namespace olg::game {
namespace {

using nlohmann::json;

constexpr float CHEST_ROUGH = 0.8f;
constexpr float HOP = 0.12f;
constexpr float BOB = 0.08f;
constexpr float LID_HOP = 0.5f, LID_REST = 0.15f;
constexpr float RUN_ABOVE = 3.2f, WALK_ABOVE = 0.25f;

MeshInstance3D* part(Node3D& parent, const char* name, std::shared_ptr<Mesh> mesh, const char* colour,
                     const glm::vec3 at) {
    auto* mi = parent.make_child<MeshInstance3D>(name);
    auto m = std::make_shared<StandardMaterial>();
    m->albedo = Color::hex(colour).to_vec4();
    m->roughness = CHEST_ROUGH;
    mesh->set_surface_material(0, m);
    mi->set_mesh(std::move(mesh));
    mi->set_position(at);
    return mi;
}

// The remainder brings the difference into -pi..pi, so the turn takes the shorter way round. From
// 3.0 to -3.0 the raw difference of -6 becomes about 0.283, and k = 0.5 gives 3.14 rather than 0.
float toward_yaw(const float from, const float to, const float k) {
    return from + std::remainder(to - from, 6.2831853f) * k;
}

}  // namespace

// Facing r means looking along (sin r, cos r). At r = 0 the spot is o + (0.7, -1.1).
glm::vec2 Pet::spot_of(const glm::vec2 o, const float r) {
    const float s = std::sin(r), c = std::cos(r);
    return o + glm::vec2(-s * BEHIND + c * LEFT, -c * BEHIND - s * LEFT);
}

Pet::Pick Pet::pick(const json& pets, const json& look) {
    const std::string id = str(look, "pet");
    const json& entry = obj(pets, id);
    if (id.empty() || !pets.is_object() || !pets.contains(id)) return {"", json::object()};
    Pick p{id, entry};
    // The overlay is written into the copy in p, so the catalogue stays unchanged. With {"h": 0.5,
    // "ev": {"h": 0.7}} the result has h 0.7; "ev" itself is erased in either case.
    if (Dress::flag(look, "pe")) {
        p.key += ":ev";
        for (const auto& [k, v] : obj(entry, "ev").items()) p.entry[k] = v;
    }
    p.entry.erase("ev");
    return p;
}

// Inside NEAR the pet stands still, which keeps it from fidgeting around the spot. At 1.1 m the
// result is 3.2 m/s, and the cap of 9 is reached from about 2.9 m.
float Pet::want(const float dist) { return dist < NEAR ? 0.0f : std::min(V_MAX, (dist - 0.1f) * 3.2f); }

std::unique_ptr<Node3D> Pet::chest() {
    auto fig = std::make_unique<Node3D>("Chest");
    part(*fig, "Box", box_mesh({0.5f, 0.3f, 0.36f}), "#7a4a26", {0, 0.15f, 0});
    part(*fig, "Band", box_mesh({0.52f, 0.05f, 0.38f}), "#c8a040", {0, 0.3f, 0});
    auto* pivot = fig->make_child<Node3D>("Lid");
    // The pivot sits on the box's back edge and the top is shifted forward by half its depth, so
    // turning the pivot swings the lid about a hinge instead of its middle.
    pivot->set_position({0, 0.32f, -0.18f});
    part(*pivot, "Top", box_mesh({0.5f, 0.14f, 0.36f}), "#8a5a2e", {0, 0.07f, 0.18f});
    part(*fig, "EyeL", sphere_mesh(0.035f, 12, 6), "#ffffff", {-0.1f, 0.24f, 0.19f});
    part(*fig, "EyeR", sphere_mesh(0.035f, 12, 6), "#ffffff", {0.1f, 0.24f, 0.19f});
    lid_ = pivot;
    return fig;
}

Task<void> Pet::build(Models* models, std::string pet_key, json entry) {
    if (!entry.is_object()) entry = json::object();
    key = std::move(pet_key);
    follow = false;
    const double f = num(entry, "fly", 0.0);
    fly = std::isfinite(f) && f > 0.0 ? float(f) : 0.0f;
    // One generator serves all pets, so pets built one after another start at different phases and
    // do not bob in step.
    static Rng32 phases(7);
    ph_ = double(phases.randf()) * 6.0;
    // The pet starts where its host stands, so host has to be set before build runs.
    if (Actor* h = host.get()) {
        p_ = {h->position().x, h->position().z};
        set_position(h->position());
    }
    const float h = Mount::size_of(entry, "h", H);
    const std::string model_key = str(entry, "f");
    if (!model_key.empty() && models && models->has(model_key)) {
        // The pet may be freed while the model is being set up; after the wait no member may be
        // touched until self has been checked.
        Weak<Pet> self(this);
        Task<void> setting = setup(models, model_key, h);
        co_await setting;
        if (!self) co_return;
        if (model()) tint(entry);
        shade_off();
    } else {
        fig_ = true;
        set_meta("fig", 1);
        place(models, chest(), h);
        shade_off();
    }
}

// A pet is small and carries its ground shadow: it casts none into the sun's map.
void Pet::shade_off() {
    const std::function<void(Node&)> walk = [&](Node& node) {
        for (const auto& child : node.children()) {
            if (auto* mi = dynamic_cast<MeshInstance3D*>(child.get())) mi->set_cast_shadow(false);
            walk(*child);
        }
    };
    if (Node3D* body = model()) walk(*body);
}

void Pet::tint(const json& entry) {
    const bool c = entry.contains("c"), e = entry.contains("e");
    if (!c && !e) return;
    const glm::vec3 to(Level::col(entry.value("c", json()), glm::vec4(1.0f)));
    const double ck = num(entry, "ck", 0.5);
    // A ck that is not finite falls back to an even mix. With ck 0.25, a channel of 1.0 tinted
    // towards 0.2 becomes 0.8; the alpha is kept.
    const float k = std::isfinite(ck) ? float(std::clamp(ck, 0.0, 1.0)) : 0.5f;
    const glm::vec3 glow(Level::col(entry.value("e", json()), glm::vec4(1.0f)));
    Dress::own_materials(*model(), [&](StandardMaterial& m) {
        if (c) m.albedo = {glm::mix(glm::vec3(m.albedo), to, k), m.albedo.a};
        if (e) {
            m.emission_enabled = true;
            m.emission = {glow, 1.0f};
            m.emission_energy = GLOW;
        }
    });
}

void Pet::process(const double dt) {
    Actor* h = host.get();
    if (!h) {
        queue_free();
        return;
    }
    set_visible(h->visible());
    const glm::vec2 o(h->position().x, h->position().z);
    const float hr = h->rotation().y;
    glm::vec2 spot = spot_of(o, hr);
    if (world.get() && walkable && !walkable(spot.x, spot.y))
        spot = o - glm::vec2(std::sin(hr), std::cos(hr)) * STRAIGHT;
    glm::vec2 d = spot - p_;
    float dist = glm::length(d);
    // After a jump d and dist are zeroed, so the step below is skipped and the pet turns to its
    // host's heading.
    if (dist > JUMP) {
        p_ = spot;
        d = {0.0f, 0.0f};
        dist = 0.0f;
    }
    const float v = want(dist);
    // The step is capped at the remaining distance, so a long frame cannot overshoot the spot, and
    // the check on dist prevents a division by zero.
    if (dist > 0.0f) p_ += d / dist * std::min(dist, v * float(dt));
    // The smoothed speed serves turning and animation only; the step above uses v directly. The
    // cap at 1 keeps a long frame from swinging past v.
    sp_ += (v - sp_) * std::min(1.0f, float(dt) * 8.0f);
    const float aim = sp_ > MOVING && dist > 0.0f ? std::atan2(d.x, d.y) : hr;
    r_ = toward_yaw(r_, aim, std::min(1.0f, float(dt) * 10.0f));
    ph_ += dt * (2.0 + sp_ * 2.5);
    float y = 0.0f;
    if (fly > 0.0f) {
        y = fly + float(std::sin(ph_ * 0.6)) * BOB;
    } else if (fig_ && sp_ > MOVING) {
        y = std::abs(float(std::sin(ph_ * 1.6))) * HOP;
    }
    set_position({p_.x, y, p_.y});
    set_rotation({0.0f, r_, 0.0f});
    if (Node3D* l = lid()) {
        // Only the positive half of the sine opens the lid, while the hop uses its absolute value,
        // so the lid opens on every other hop.
        const float open = std::max(0.0f, float(std::sin(ph_ * 1.6))) * (sp_ > MOVING ? LID_HOP : LID_REST);
        l->set_rotation({-open, 0.0f, 0.0f});
    } else {
        play(sp_ > RUN_ABOVE ? "run" : sp_ > WALK_ABOVE ? "walk" : "idle");
    }
}

}  // namespace olg::game
