/*
 * Keeps one small scene node per bag in step with Loot, which it only reads. Each sync first drops
 * figures whose bag is gone or replaced, then makes the lacking ones, repaints those whose bag
 * changed and turns them a little further, so it has to be called repeatedly.
 */
#include "game/world/loot_view.h"

#include "engine/io/json_read.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

Node3D* LootView::figure(const int64_t id) const {
    const auto it = figures_.find(id);
    return it == figures_.end() ? nullptr : it->second.node.get();
}

LootView::Figure LootView::make(const Loot::Bag& bag) {
    // The meshes and the sack and knot materials are made with the first bag and shared by later
    // ones.
    if (!sack_) {
        sack_ = sphere_mesh(SACK_R, SACK_H, 10, 5);
        knot_ = cylinder_mesh(KNOT_TOP, KNOT_BOTTOM, KNOT_H, 10);
        disc_ = cylinder_mesh(GLOW_R, GLOW_R, GLOW_H, 24);
        sack_look_ = std::make_shared<StandardMaterial>();
        sack_look_->albedo = T::SACK.to_vec4();
        sack_look_->roughness = 0.95f;
        knot_look_ = std::make_shared<StandardMaterial>();
        knot_look_->albedo = T::SACK_TIE.to_vec4();
    }
    Figure f;
    f.gen = bag.gen;
    auto* node = make_child<Node3D>("Bag");
    // The bag's y is the world's z. An update under the same gen does not move the figure, as its
    // place is set here alone.
    node->set_position({num(bag.b, "x", 0.0f), 0.0f, num(bag.b, "y", 0.0f)});
    auto* sack = node->make_child<MeshInstance3D>("Sack");
    sack->set_mesh(sack_);
    sack->set_material_override(sack_look_);
    sack->set_position({0.0f, SACK_UP, 0.0f});
    sack->set_scale({1.0f, 1.0f, SACK_DEPTH});
    auto* knot = node->make_child<MeshInstance3D>("Knot");
    knot->set_mesh(knot_);
    knot->set_material_override(knot_look_);
    knot->set_position({0.0f, KNOT_UP, 0.0f});
    // Each figure has its own glow material because the colour follows the bag's tier; a shared
    // one would recolour the other bags.
    f.glow = std::make_shared<StandardMaterial>();
    f.glow->unshaded = true;
    f.glow->transparency = Transparency::alpha_blend;
    auto* disc = node->make_child<MeshInstance3D>("Glow");
    disc->set_mesh(disc_);
    disc->set_material_override(f.glow);
    disc->set_position({0.0f, GLOW_UP, 0.0f});
    disc->set_cast_shadow(false);
    auto* label = node->make_child<Label3D>("Label");
    label->pixel_size = LABEL_PX;
    label->no_depth_test = true;
    label->modulate = T::GOLD_L.to_vec4();
    label->outline_size = 4;
    label->set_position({0.0f, LABEL_UP, 0.0f});
    f.label = label;
    f.node = node;
    return f;
}

void LootView::sync(const Loot& loot, const double dt) {
    const auto& bags = loot.bags();
    for (auto it = figures_.begin(); it != figures_.end();) {
        const auto b = bags.find(it->first);
        // The id alone is not enough: a bag dropped and added again between two syncs has the same
        // id but a higher gen, and its old figure would stay at the old place.
        if (b == bags.end() || b->second.gen != it->second.gen || !it->second.node.get()) {
            if (Node3D* n = it->second.node.get()) n->queue_free();
            it = figures_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [id, bag] : bags) {
        auto it = figures_.find(id);
        if (it == figures_.end()) it = figures_.emplace(id, make(bag)).first;
        Figure& f = it->second;
        Node3D* node = f.node.get();
        if (!node) continue;
        // Glow colour and label text depend on the bag's items, so they are redone only after an
        // update.
        if (f.rev != bag.rev) {
            f.rev = bag.rev;
            f.glow->albedo = T::tier(loot.glow_tier(id)).with_alpha(Loot::GLOW_A).to_vec4();
            if (Label3D* l = f.label.get()) l->set_text(loot.label(id));
        }
        node->set_rotation({0.0f, node->rotation().y + SPIN * float(dt), 0.0f});
    }
}

}  // namespace olg::game
