// FightMapView: what the fight map shows, on 3D nodes. The ground marks are pools made once (six
// rings, the reach ring a thin torus; six sectors sharing one fan; six bars; the zone ring; the aim
// marker) that are only moved, scaled, recoloured and hidden; floating texts, strike flashes and
// projectile balls are made per event and freed when their animation ends; the dummy's board hangs
// over its actor. It drives the fight's actors as the model says.
//
//   auto* view = world->make_child<FightMapView>();
//   FightMap fmap(link, *view);
//   view->sparks_to = [fx](auto& kind, Node3D& a, Node3D& b) { fx->hit(kind, a, b); };
//   fmap.step(dt);  view->step(dt);       // each frame: marks from the model, then the animations
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene3d/node3d.h"
#include "game/world/fight_map.h"

namespace olg {
class Label3D;
class Mesh;
class MeshInstance3D;
class StandardMaterial;
}  // namespace olg

namespace olg::game {

class FightMapView : public Node3D, public FightMapShow {
public:
    static constexpr float FLOAT_PX = 0.0014f;
    static constexpr float BOARD_PX = 0.0012f;
    static constexpr float FLASH_Y = 0.08f;
    static constexpr double FLASH_S = 0.45;
    static constexpr double BALL_S = 0.18;
    static constexpr float BALL_R = 0.16f;
    static constexpr float BALL_UP = 1.0f;
    static constexpr float AIM_Y = 0.07f;
    static constexpr float TELE_Y = 0.06f;
    static constexpr float SIDE = 0.3f;  // the random sideways shift of a floating text

    FightMapView();

    // The floating texts, flashes and balls move on by dt.
    void step(double dt);

    // Sparks from one actor to another, for the map effects; nothing when unset.
    std::function<void(const std::string&, Node3D&, Node3D&)> sparks_to;

    // ---- FightMapShow ----
    void one(Node3D& a, const std::string& clip, double sec, const std::string& fallback) override;
    uint64_t float_over(Node3D& a, const Float& f) override;
    void float_drop(uint64_t id) override;
    void sparks(const std::string& kind, Node3D& from, Node3D& to) override;
    void flash(const Flash& f) override;
    void board(Node3D* a, const std::string& text) override;
    void drive_foe(Node3D& a, const Drive& d) override;
    void drive_hero(Node3D& a, float hp) override;
    void tag_on(Node3D& a) override;
    void marks(const Marks& m) override;

    // For tests and reports.
    size_t floats() const { return floats_.size(); }
    MeshInstance3D* ring(int k) const;
    Label3D* board_label() const { return board_.get(); }

private:
    struct Pool {
        Weak<MeshInstance3D> node;
        std::shared_ptr<StandardMaterial> look;
    };
    struct Floating {
        uint64_t id = 0;
        Weak<Label3D> label;
        glm::vec3 at{0.0f};
        double t = 0.0;
        float alpha = 1.0f;
    };
    struct Fading {
        Weak<MeshInstance3D> node;
        std::shared_ptr<StandardMaterial> look;
        double t = 0.0;
        bool ball = false;
        glm::vec3 a{0.0f}, b{0.0f};
    };

    Pool make(const char* name, std::shared_ptr<Mesh> mesh);
    static void place(Pool& p, const Flat& f, float y, Color c);
    static void put_ring(Pool& p, const Ring& r);

    std::array<Pool, FightMap::RING_N> rings_;
    std::array<Pool, FightMap::RING_N> sectors_;
    std::array<Pool, FightMap::RING_N> bars_;
    Pool zone_, aim_disc_, aim_bar_;
    std::vector<Floating> floats_;
    std::vector<Fading> fading_;
    Weak<Label3D> board_;
    Weak<Node3D> board_host_;
    uint64_t next_id_ = 0;
    std::minstd_rand rng_{7};
};

}  // namespace olg::game
