/*
 * Keeps scene nodes in step with the world model: sync() compares what is shown with what the
 * model holds, frees the surplus, builds what is new and then moves the figures. Nodes are held
 * through weak handles and matched by a key: the index for a flag, the number n for the rune and
 * for a tomato. Meshes are made on first use and shared by later figures. A map point (x, y)
 * becomes the scene's x and z, with height as the scene's y.
 */
#include "game/world/arena_view.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/clock.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/primitives.h"
#include "engine/scene3d/standard_material.h"
#include "game/world/flat_look.h"
#include "game/world/world_model.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using ui::T;

constexpr glm::vec4 kPole{0.35f, 0.25f, 0.15f, 1.0f};
constexpr glm::vec3 kCloth{0.9f, 0.6f, 0.05f};

Label3D* label_on(Node3D& node, const std::string& text, glm::vec4 colour, float up) {
    auto* label = node.make_child<Label3D>("Label");
    label->set_text(text);
    label->font_size = int(T::TAG_FS);
    label->pixel_size = ArenaView::LABEL_PX;
    label->fixed_size = true;
    label->no_depth_test = true;
    label->outline_size = 4;
    label->modulate = colour;
    label->set_position({0.0f, up, 0.0f});
    return label;
}

// Sine-eased bob: 0 up to the top first, then between the bottom and the top, each leg RUNE_BOB_S.
float bob(double s) {
    // The whole part of legs picks the two ends and the fraction picks the place between them. At
    // 0.3 s the first leg is half done, from 0 to 0.25, giving 0.125; at 0.9 s the second is half
    // way from 0.25 down to −0.1, giving 0.075; at 1.2 s the third starts from −0.1.
    const double legs = s / ArenaView::RUNE_BOB_S;
    const double leg = std::floor(legs);
    const float f = float(0.5 - 0.5 * std::cos((legs - leg) * glm::pi<double>()));
    float from = ArenaView::RUNE_BOB_LO, to = ArenaView::RUNE_BOB_HI;
    // Leg 0 is even, so it is not swapped and rises from the rest height; odd legs go down. Each
    // leg starts where the one before ended, so the height never jumps.
    if (leg < 1.0) from = 0.0f;
    if (int64_t(leg) % 2 == 1) std::swap(from, to);
    return from + (to - from) * f;
}

}  // namespace

std::shared_ptr<StandardMaterial> ArenaView::flat(const glm::vec4 colour) const {
    return flat_look(Color(colour.r, colour.g, colour.b, colour.a), CullMode::back, false);
}

// Counts live nodes, so the result is below the size of flags_ once a node has been destroyed
// elsewhere.
size_t ArenaView::flags_shown() const {
    size_t n = 0;
    for (const auto& f : flags_) n += f.get() ? 1 : 0;
    return n;
}

Node3D* ArenaView::make_flag(const size_t i) {
    // pole_ alone tells whether the shared parts exist, so they must all be created together in
    // this block.
    if (!pole_) {
        pole_ = cylinder_mesh(POLE_TOP, POLE_BOTTOM, POLE_H, 10);
        cloth_ = box_mesh(kCloth);
        flag_ring_ = torus_mesh(FLAG_RING_IN, FLAG_RING_OUT, 48, 8);
        pole_look_ = std::make_shared<StandardMaterial>();
        pole_look_->albedo = kPole;
    }
    // The index also chooses the colour, so i must lie within FLAG_COL; sync() passes the place
    // the new flag will take in flags_.
    const glm::vec4 colour = T::FLAG_COL[i].to_vec4();
    auto* node = make_child<Node3D>("Flag");
    auto* pole = node->make_child<MeshInstance3D>("Pole");
    pole->set_mesh(pole_);
    pole->set_material_override(pole_look_);
    pole->set_position({0.0f, POLE_H / 2.0f, 0.0f});
    auto* cloth = node->make_child<MeshInstance3D>("Cloth");
    cloth->set_mesh(cloth_);
    cloth->set_material_override(flat(colour));
    cloth->set_position(FLAG_CLOTH_AT);
    auto* ring = node->make_child<MeshInstance3D>("Ring");
    ring->set_mesh(flag_ring_);
    ring->set_material_override(flat(T::FLAG_COL[i].with_alpha(FLAG_RING_A).to_vec4()));
    ring->set_position({0.0f, FLAG_RING_UP, 0.0f});
    ring->set_cast_shadow(false);
    label_on(*node, "знамя", colour, FLAG_LABEL_UP);
    return node;
}

Node3D* ArenaView::make_rune(const std::string& kind) {
    if (!rune_ball_) {
        rune_ball_ = sphere_mesh(RUNE_R, 2.0f * RUNE_R, 16, 8);
        rune_ring_ = torus_mesh(RUNE_RING_IN, RUNE_RING_OUT, 48, 8);
    }
    const Color colour = T::rune_col(kind);
    auto* node = make_child<Node3D>("Rune");
    // Ball and label hang under this inner node and bob together, while the ring is a child of the
    // outer node and keeps its height.
    auto* bobbing = node->make_child<Node3D>("Bob");
    rune_bob_ = bobbing;
    auto* ball = bobbing->make_child<MeshInstance3D>("Ball");
    ball->set_mesh(rune_ball_);
    ball->set_material_override(flat(colour.to_vec4()));
    label_on(*bobbing, T::rune_name(kind), colour.to_vec4(), RUNE_LABEL_UP);
    auto* ring = node->make_child<MeshInstance3D>("Ring");
    ring->set_mesh(rune_ring_);
    ring->set_material_override(flat(colour.with_alpha(RUNE_RING_A).to_vec4()));
    // sync() puts the outer node 0.9 above the ground, so −0.85 here leaves the ring 0.05 above
    // it.
    ring->set_position({0.0f, 0.05f - RUNE_UP, 0.0f});
    ring->set_cast_shadow(false);
    return node;
}

void ArenaView::sync(const WorldModel& model) {
    const size_t want = model.flag_count();
    // Trimming from the back leaves every remaining flag at its index, and so in its colour.
    while (flags_.size() > want) {
        if (Node3D* n = flags_.back().get()) n->queue_free();
        flags_.pop_back();
    }
    while (flags_.size() < want) flags_.push_back(make_flag(flags_.size()));
    for (size_t i = 0; i < flags_.size(); ++i) {
        Node3D* n = flags_[i].get();
        if (!n) continue;
        const WorldModel::FlagSpot s = model.flag_spot(i);
        n->set_position({s.at.x, 0.0f, s.at.y});
        n->set_scale(glm::vec3(s.scale));
    }

    if (!model.rune || model.rune->n != rune_n_) {
        if (Node3D* n = rune_.get()) n->queue_free();
        // Dropping the handle at once lets the next step build the new rune in this same call,
        // even if the old node is still waiting to be freed.
        rune_ = nullptr;
        rune_n_ = 0;
    }
    if (model.rune && !rune_.get()) {
        rune_ = make_rune(model.rune->k);
        rune_n_ = model.rune->n;
    }
    // A live handle here means that model.rune holds a value, since the handle is cleared above
    // when it does not.
    if (Node3D* n = rune_.get()) {
        n->set_position({model.rune->at.x, RUNE_UP, model.rune->at.y});
        if (Node3D* b = rune_bob_.get()) {
            // The phase comes from the rune's birth time in milliseconds, not from when its node
            // was made, so a rune first drawn late joins the bob part way.
            const double s = double(clock().ticks_ms() - model.rune->born) / 1000.0;
            b->set_position({0.0f, bob(s), 0.0f});
        }
    }

    // Tomatoes still in flight move from tomatoes_ to kept, and whatever remains in tomatoes_
    // afterwards is freed. Numbers must differ within the model's list, as kept holds one node for
    // each.
    std::map<uint64_t, Weak<Node3D>> kept;
    for (const WorldModel::Tomato& t : model.tomatoes) {
        const auto at = model.tomato_at(t);
        // Without a position the tomato stays in the old map, so its ball is freed below.
        if (!at) continue;
        auto it = tomatoes_.find(t.n);
        Weak<Node3D> node;
        if (it != tomatoes_.end()) {
            node = it->second;
            tomatoes_.erase(it);
        }
        // This also holds for a known tomato whose ball has been destroyed, which then gets a new
        // one.
        if (!node.get()) {
            if (!tomato_) {
                tomato_ = sphere_mesh(TOMATO_R, 2.0f * TOMATO_R, 10, 5);
                tomato_look_ = std::make_shared<StandardMaterial>();
                tomato_look_->albedo = T::TOMATO.to_vec4();
            }
            auto* ball = make_child<MeshInstance3D>("Tomato");
            ball->set_mesh(tomato_);
            ball->set_material_override(tomato_look_);
            node = ball;
        }
        if (Node3D* n = node.get()) n->set_position(*at);
        kept.emplace(t.n, node);
    }
    for (auto& [n, node] : tomatoes_) {
        if (Node3D* gone = node.get()) gone->queue_free();
    }
    tomatoes_ = std::move(kept);
}

}  // namespace olg::game
