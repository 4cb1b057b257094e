/*
 * Turns the fight map's output into scene nodes in two ways. marks sets the ground marks anew on
 * each call by hiding, picking and placing pooled meshes of unit size, so that a scale is the real
 * size. float_over and flash make nodes per event and list them in floats_ and fading_, which step
 * ages and empties; without step they would stand still on screen. Nodes sit behind weak handles
 * that are checked before use, since the scene may free them first.
 */
#include "game/world/fight_map_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene3d/label3d.h"
#include "engine/scene3d/material.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "game/world/actor.h"
#include "game/world/flat_look.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using ui::T;

constexpr float PI = 3.14159265f;
constexpr float HERO_H = 1.9f;

// Yaw about the vertical axis, 0 along map +y, which is world z: (1, 0) gives π/2. Hence x comes
// first in atan2.
float yaw_of(glm::vec2 d) { return std::atan2(d.x, d.y); }

float height_of(Node3D& a) {
    const auto* actor = dynamic_cast<Actor*>(&a);
    return actor ? actor->height : HERO_H;
}

void colour(StandardMaterial& m, Color c) { m.albedo = {c.r, c.g, c.b, c.a}; }

// Fast at first, slow at the end; the clamp keeps a time past 1 at the top. At 0.5 it gives 1 -
// 0.125 = 0.875.
float ease_out_cubic(double t) {
    const double u = 1.0 - std::clamp(t, 0.0, 1.0);
    return float(1.0 - u * u * u);
}

}  // namespace

FightMapView::FightMapView() : Node3D("FightMap") {
    // Thin marks: the tube of the rings is a fraction of their radius of 1.
    for (int k = 0; k < FightMap::RING_N; ++k) {
        // Slot 1 carries the target ring, with a band of 0.2 of its radius against 0.07 for the
        // others; being a share, it widens with the ring's scale.
        rings_[size_t(k)] = make("Ring", torus_mesh(k == 1 ? 0.8f : 0.93f, 1.0f, 64, 4));
    }
    // A sector of 120 degrees. flash builds its fan with the same angle, so change both together.
    const std::shared_ptr<Mesh> fan = fan_mesh(1.0f, PI * 2.0f / 3.0f, 24);
    const std::shared_ptr<Mesh> bar = box_mesh({1.0f, 0.02f, 1.0f});
    for (int k = 0; k < FightMap::RING_N; ++k) {
        sectors_[size_t(k)] = make("Sector", fan);
        bars_[size_t(k)] = make("Bar", bar);
    }
    zone_ = make("Zone", annulus_mesh(0.985f, 1.0f, 96));
    aim_disc_ = make("AimDisc", disc_mesh(1.0f, 40));
    aim_bar_ = make("AimBar", bar);
}

FightMapView::Pool FightMapView::make(const char* name, std::shared_ptr<Mesh> mesh) {
    auto* m = make_child<MeshInstance3D>(name);
    m->set_mesh(std::move(mesh));
    // Each slot owns its material because place writes the mark's colour into it; the colour given
    // here is replaced before the node is first shown.
    Pool p{m, flat_look(T::HEAVY_RING, CullMode::none)};
    m->set_material_override(p.look);
    m->set_cast_shadow(false);
    m->hide();
    return p;
}

MeshInstance3D* FightMapView::ring(const int k) const {
    return k >= 0 && k < FightMap::RING_N ? rings_[size_t(k)].node.get() : nullptr;
}

void FightMapView::place(Pool& p, const Flat& f, const float y, const Color c) {
    MeshInstance3D* m = p.node.get();
    if (!m) return;
    colour(*p.look, c);
    const bool bar = f.shape == Shape::bar;
    m->set_position({f.at.x, y, f.at.y});
    m->set_rotation({0.0f, yaw_of(f.dir), 0.0f});
    // A bar is w across and len along dir, so w 0.8 and len 4 scale to (0.8, 1, 4); the other
    // shapes use r both ways. The height stays unscaled.
    m->set_scale(bar ? glm::vec3(f.w, 1.0f, f.len) : glm::vec3(f.r, 1.0f, f.r));
    m->show();
}

void FightMapView::put_ring(Pool& p, const Ring& r) {
    MeshInstance3D* m = p.node.get();
    if (!m) return;
    if (!r.on) {
        m->hide();
        return;
    }
    place(p, Flat{Shape::ring, r.at, {0.0f, 1.0f}, r.r, 1.0f, 1.0f}, r.y, r.colour);
}

void FightMapView::marks(const Marks& m) {
    put_ring(zone_, m.zone);
    put_ring(rings_[0], m.reach);
    put_ring(rings_[1], m.target);
    // Slots 0 and 1 belong to reach and target, so telegraphs start at 2. All three shapes of a
    // slot are hidden first, or a telegraph that ended or changed shape would stay on the ground.
    for (int k = 2; k < FightMap::RING_N; ++k) {
        for (auto* pool : {&rings_[size_t(k)], &sectors_[size_t(k)], &bars_[size_t(k)]})
            if (MeshInstance3D* n = pool->node.get()) n->hide();
    }
    for (size_t k = 0; k < m.tele.size() && k < size_t(FightMap::TELE_N); ++k) {
        const Telegraph& t = m.tele[k];
        const size_t slot = k + 2;
        // Telegraph 2 as a bar lights bars_[4]; a disc falls through to the ring mesh and shows as
        // an outline. TELE_N plus the two fixed slots must not exceed RING_N, or slot runs past
        // the arrays.
        Pool& p = t.f.shape == Shape::bar ? bars_[slot] : t.f.shape == Shape::sector ? sectors_[slot] : rings_[slot];
        place(p, t.f, TELE_Y, t.colour);
    }
    const bool bar = m.aim.on && m.aim.f.shape == Shape::bar;
    if (MeshInstance3D* n = aim_bar_.node.get()) n->set_visible(bar);
    if (MeshInstance3D* n = aim_disc_.node.get()) n->set_visible(m.aim.on && !bar);
    if (m.aim.on) place(bar ? aim_bar_ : aim_disc_, m.aim.f, AIM_Y, T::AIM_MARK);
}

// ---- actors ----

void FightMapView::one(Node3D& a, const std::string& clip, const double sec, const std::string& fallback) {
    if (auto* actor = dynamic_cast<Actor*>(&a)) actor->one(clip, sec, fallback);
}

void FightMapView::drive_foe(Node3D& a, const Drive& d) {
    auto* actor = dynamic_cast<Actor*>(&a);
    if (!actor) return;
    if (d.move) {
        const glm::vec2 to = d.face - d.p;
        // A foe standing on the point it faces keeps its yaw; the angle of a zero vector would
        // snap it to 0.
        const float yaw = glm::length(to) > 1e-4f ? yaw_of(to) : actor->rotation().y;
        actor->pos_to(d.p.x, d.p.y, yaw);
    }
    actor->dead = false;
    if (Label3D* tag = actor->tag()) tag->set_visible(d.tag);
    if (Label3D* sub = actor->sub()) sub->set_visible(d.tag);
    actor->set_hp(d.hp, false);
}

void FightMapView::drive_hero(Node3D& a, const float hp) {
    if (auto* actor = dynamic_cast<Actor*>(&a)) actor->set_hp(hp, true);
}

void FightMapView::tag_on(Node3D& a) {
    auto* actor = dynamic_cast<Actor*>(&a);
    if (!actor) return;
    if (Label3D* tag = actor->tag()) tag->show();
    if (Label3D* sub = actor->sub()) sub->show();
}

void FightMapView::sparks(const std::string& kind, Node3D& from, Node3D& to) {
    if (sparks_to) sparks_to(kind, from, to);
}

// ---- floating texts and the board ----

uint64_t FightMapView::float_over(Node3D& a, const Float& f) {
    auto* label = make_child<Label3D>("Float");
    label->set_text(f.text);
    label->font_size = f.fs;
    label->outline_size = f.fs > 20 ? 10 : 4;
    label->pixel_size = FLOAT_PX;
    label->fixed_size = true;
    label->no_depth_test = true;
    label->modulate = f.colour.to_vec4();
    label->outline_modulate = T::SAY_EDGE.to_vec4();
    // The view stands at the world's origin, so the actor's global point is ours too.
    glm::vec3 at = a.global_position() + glm::vec3(0.0f, height_of(a) + T::DMG_Y + f.up, 0.0f);
    // Exact zero is the caller's signal, not a measured height. The shift keeps texts over one
    // actor from covering each other fully.
    if (f.up == 0.0f) at.x += std::uniform_real_distribution<float>(-SIDE, SIDE)(rng_);
    label->set_position(at);
    // Ids start at 1, as 0 means that no text was made. The point is stored once: the text rises
    // from where the actor was and does not follow it.
    floats_.push_back({++next_id_, label, at, 0.0, 1.0f});
    return next_id_;
}

void FightMapView::float_drop(const uint64_t id) {
    for (auto it = floats_.begin(); it != floats_.end(); ++it) {
        if (it->id != id) continue;
        if (Label3D* l = it->label.get()) l->queue_free();
        floats_.erase(it);
        return;
    }
}

void FightMapView::board(Node3D* a, const std::string& text) {
    // The label is a child of its host, so another host needs a new one. A host that has died
    // reads as null here, which clears both handles too.
    if (!a || board_host_.get() != a) {
        if (Label3D* old = board_.get()) old->queue_free();
        board_.reset();
        board_host_.reset();
    }
    if (!a) return;
    Label3D* label = board_.get();
    if (!label) {
        label = a->make_child<Label3D>("Board");
        label->font_size = int(T::DUMMY_FS);
        label->outline_size = 8;
        label->pixel_size = BOARD_PX;
        label->fixed_size = true;
        label->no_depth_test = true;
        label->modulate = T::DUMMY_BOARD.to_vec4();
        label->outline_modulate = T::SAY_EDGE.to_vec4();
        label->vertical_alignment = LabelAlign::bottom;
        label->offset = {0.0f, T::TAG_FS * T::DUMMY_UP};
        label->set_position({0.0f, height_of(*a) + 0.3f, 0.0f});
        board_ = label;
        board_host_ = a;
    }
    if (label->text() != text) label->set_text(text);
}

// ---- flashes ----

void FightMapView::flash(const Flash& f) {
    // One material per flash, since step fades it through its albedo; a shared one would dim all
    // running flashes together.
    auto look = flat_look(T::SHAPE_FX, CullMode::none);
    std::shared_ptr<Mesh> mesh;
    switch (f.f.shape) {
        case Shape::sector: mesh = fan_mesh(1.0f, PI * 2.0f / 3.0f, 24); break;
        case Shape::bar: mesh = box_mesh({1.0f, 0.02f, 1.0f}); break;
        default: mesh = cylinder_mesh(1.0f, 1.0f, 0.02f, 40); break;
    }
    auto* m = make_child<MeshInstance3D>("Flash");
    m->set_mesh(std::move(mesh));
    m->set_material_override(look);
    m->set_cast_shadow(false);
    Pool p{m, look};
    place(p, f.f, FLASH_Y, T::SHAPE_FX);
    fading_.push_back({m, look, 0.0, false, {}, {}});
    if (!f.pj) return;
    auto ball_look = flat_look(Color(1.0f, 0.92f, 0.6f, 0.95f), CullMode::none);
    auto* ball = make_child<MeshInstance3D>("Ball");
    ball->set_mesh(sphere_mesh(BALL_R, 12, 6));
    ball->set_material_override(ball_look);
    ball->set_cast_shadow(false);
    const glm::vec3 a{f.ball_a.x, BALL_UP, f.ball_a.y}, b{f.ball_b.x, BALL_UP, f.ball_b.y};
    ball->set_position(a);
    fading_.push_back({ball, ball_look, 0.0, true, a, b});
}

void FightMapView::step(const double dt) {
    const double fade = T::DMG_SEC;
    // A text lives 1.4 × DMG_SEC: it rises during the first 1.0 and fades from 0.4 to the end. At
    // 0.9 × DMG_SEC its alpha is 1 - 0.5 = 0.5.
    const double hold = 0.4 * T::DMG_SEC;
    for (auto it = floats_.begin(); it != floats_.end();) {
        Label3D* l = it->label.get();
        it->t += dt;
        if (!l || it->t >= hold + fade) {
            if (l) l->queue_free();
            it = floats_.erase(it);
            continue;
        }
        l->set_position(it->at + glm::vec3(0.0f, T::DMG_RISE * ease_out_cubic(it->t / T::DMG_SEC), 0.0f));
        const float alpha = 1.0f - float(std::clamp((it->t - hold) / fade, 0.0, 1.0));
        if (alpha != it->alpha) {
            it->alpha = alpha;
            l->modulate.a = alpha;
            l->outline_modulate.a = T::SAY_EDGE.a * alpha;
        }
        ++it;
    }
    for (auto it = fading_.begin(); it != fading_.end();) {
        MeshInstance3D* m = it->node.get();
        it->t += dt;
        const double life = it->ball ? BALL_S : FLASH_S;
        if (!m || it->t >= life) {
            if (m) m->queue_free();
            it = fading_.erase(it);
            continue;
        }
        const float k = float(it->t / life);
        if (it->ball) {
            m->set_position(it->a + (it->b - it->a) * k);
        } else {
            // Computed from the base alpha, not the current one, so the fade is linear at any
            // frame rate.
            it->look->albedo.a = T::SHAPE_FX.a * (1.0f - k);
        }
        ++it;
    }
}

}  // namespace olg::game
