/*
 * Turns the bush data into scene nodes once per build and afterwards changes only their visibility
 * and scale. Figures and bushes share their indices, so build has to run again whenever the set of
 * bushes is rebuilt.
 */
#include "game/world/plants_view.h"

#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

void PlantsView::build(const Plants& plants) {
    for (const Weak<Node3D>& f : figures_) {
        // The references are weak, so a figure that is already gone reads as null and is skipped.
        if (Node3D* n = f.get()) n->queue_free();
    }
    figures_.clear();
    // All bushes share these two materials and the two meshes below; changing one of them later
    // would alter every figure.
    auto leaves = std::make_shared<StandardMaterial>();
    leaves->albedo = T::BUSH.to_vec4();
    leaves->roughness = LEAF_ROUGH;
    auto berries = std::make_shared<StandardMaterial>();
    berries->albedo = T::BERRY.to_vec4();
    berries->emission_enabled = true;
    const glm::vec4 berry = T::BERRY.to_vec4();
    // With a glow of 0.6, a colour channel of 0.5 is emitted as 0.2.
    berries->emission = {berry.r * (1.0f - BERRY_GLOW), berry.g * (1.0f - BERRY_GLOW), berry.b * (1.0f - BERRY_GLOW), 1.0f};
    const auto clump = sphere_mesh(Plants::CLUMP_R, Plants::CLUMP_H, 8, 4);
    const auto bead = sphere_mesh(Plants::BERRY_R, Plants::BERRY_H, 6, 3);
    for (size_t i = 0; i < plants.size(); ++i) {
        const Plants::Bush& b = plants.bush(i);
        auto* fig = make_child<Node3D>("Bush");
        fig->set_position({b.at.x, 0.0f, b.at.y});
        for (const Plants::Clump& c : b.clumps) {
            auto* m = fig->make_child<MeshInstance3D>("Leaves");
            m->set_mesh(clump);
            m->set_material_override(leaves);
            m->set_position(c.at);
            m->set_rotation(c.rot);
            m->set_scale(glm::vec3(c.scale));
        }
        for (const glm::vec3& at : b.berries) {
            auto* m = fig->make_child<MeshInstance3D>("Berry");
            m->set_mesh(bead);
            m->set_material_override(berries);
            m->set_position(at);
        }
        figures_.push_back(fig);
    }
    // New figures take their state at once, so a bush without growth is not left visible until the
    // next frame's sync.
    sync(plants);
}

void PlantsView::sync(const Plants& plants) {
    for (size_t i = 0; i < figures_.size() && i < plants.size(); ++i) {
        Node3D* f = figures_[i].get();
        if (!f) continue;
        const bool shown = plants.shown(int(i));
        if (f->visible() != shown) f->set_visible(shown);
        // A hidden figure keeps its last scale; it is set again as soon as the bush is shown.
        if (shown) f->set_scale(glm::vec3(plants.scale(int(i))));
    }
}

}  // namespace olg::game
