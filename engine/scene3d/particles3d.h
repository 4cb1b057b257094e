// Particles3D: a CPU emitter of camera-facing textured quads that live in world space, so a
// moving emitter leaves its particles where they were born (dust behind running feet).
//
//   auto* sparks = world->make_child<Particles3D>("Sparks");
//   sparks->set_position(to);
//   sparks->amount = 16;  sparks->lifetime = 0.6f;  sparks->lifetime_randomness = 0.5f;
//   sparks->one_shot = true;  sparks->explosiveness = 1.0f;          // one burst, all at once
//   sparks->direction = glm::normalize(d + glm::vec3(0, 0.5f, 0));  sparks->spread = 60;
//   sparks->velocity_min = 3;  sparks->velocity_max = 7;  sparks->gravity = {0, -9, 0};
//   sparks->damping_min = 2;  sparks->damping_max = 3;  sparks->scale_min = 0.75f;  sparks->scale_max = 1.25f;
//   sparks->alpha_ramp = {{0, 0}, {0.15f, 1}, {1, 0}};
//   sparks->colour = {2.4f, 1.5f, 0.6f, 1};  sparks->quad_size = 0.16f;
//   sparks->material = spot_material;      // texture, blend (mix or add), depth test, fog
//   sparks->finished.connect(sparks, [sparks] { sparks->queue_free(); });
//   sparks->restart();
//
// Slots: `amount` particles are born over one `lifetime` (spread evenly; explosiveness 1 gives
// them all at its start), and the cycle repeats while emitting. A one-shot emitter runs one cycle,
// stops emitting and, when its last particle has died, emits `finished`. preprocess seconds are
// run at once when emission (re)starts, so an ambient emitter begins full. The simulation runs in
// process(dt); advance(dt) steps it directly (tests). Directions are in the emitter's space,
// positions and velocities in the world's. Colours are sRGB; channels above 1 glow.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/scene3d/geometry_instance3d.h"
#include "engine/scene3d/standard_material.h"

namespace olg {

// A curve over a particle's life (0 at birth, 1 at death), straight between its points. With no
// point it is 1 everywhere; before the first and after the last point it holds their values.
struct ParticleRamp {
    std::vector<std::pair<float, float>> points;  // (time 0..1, value), in time order

    ParticleRamp() = default;
    ParticleRamp(std::initializer_list<std::pair<float, float>> list) : points(list) {}
    float at(float t) const;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float life = 1.0f;
    float damping = 0.0f;
    float scale = 1.0f;
    bool alive = false;
};

class Particles3D : public GeometryInstance3D {
public:
    explicit Particles3D(std::string name = "Particles3D", uint64_t seed = 1);

    int amount = 8;  // at least 1
    float lifetime = 1.0f;
    float lifetime_randomness = 0.0f;  // each life up to this part shorter
    bool one_shot = false;
    float explosiveness = 0.0f;        // 0: births spread over the lifetime, 1: all at once
    float preprocess = 0.0f;
    glm::vec3 emission_box_extents{0.0f};  // half sizes of the box births happen in
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    float spread = 45.0f;  // degrees around the direction; 180 is every way
    float velocity_min = 0.0f;
    float velocity_max = 0.0f;
    glm::vec3 gravity{0.0f, -9.8f, 0.0f};
    float damping_min = 0.0f;  // speed lost per second
    float damping_max = 0.0f;
    float scale_min = 1.0f;
    float scale_max = 1.0f;
    ParticleRamp scale_ramp;
    ParticleRamp alpha_ramp;
    glm::vec4 colour{1.0f};
    float quad_size = 1.0f;
    std::shared_ptr<StandardMaterial> material;

    Signal<> finished;

    bool emitting() const { return emitting_; }
    void set_emitting(bool on);
    // Kills every particle and starts emission afresh (a new burst for a one-shot emitter).
    void restart();
    void advance(double dt);

    const std::vector<Particle>& particles() const { return particles_; }
    size_t alive_count() const;
    // Around the living particles and their quads, in the world.
    Aabb world_bounds() const;

    Aabb content_aabb() const override;
    std::unique_ptr<Node> clone_node() const override;

protected:
    void process(double dt) override { advance(dt); }

private:
    void step(float dt);
    void spawn(Particle& p);
    float birth_time(int slot) const;

    std::vector<Particle> particles_;
    Rng32 rng_;
    uint64_t seed_;
    bool emitting_ = true;
    bool started_ = false;  // preprocess has run for this emission
    bool cycle_done_ = false;
    float cycle_time_ = 0.0f;
};

}  // namespace olg
