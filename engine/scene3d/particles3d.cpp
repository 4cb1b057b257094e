/*
 * Simulates a fixed pool of particles in world space, where each slot is born at its own moment of
 * a repeating cycle one lifetime long. advance() drives it: on the first call after a start it
 * runs the preprocess time, then makes one step, and at the end of a one-shot run it emits
 * finished. A step ages and moves the living particles before it spawns the ones that are due. The
 * bounds are built from living particles and turned into node space for culling.
 */
#include "engine/scene3d/particles3d.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace olg {

// Piecewise linear, held flat outside the end points; the points must be in ascending order of
// time. With (0, 0), (0.5, 1), (1, 0), t = 0.25 gives 0 + 1 * 0.25 / 0.5 = 0.5. No points at all
// means a constant 1.
float ParticleRamp::at(float t) const {
    if (points.empty()) return 1.0f;
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& [t1, v1] = points[i];
        if (t <= t1) {
            const auto& [t0, v0] = points[i - 1];
            const float span = t1 - t0;
            return span > 0.0f ? v0 + (v1 - v0) * (t - t0) / span : v1;
        }
    }
    return points.back().second;
}

Particles3D::Particles3D(std::string name, uint64_t seed) : GeometryInstance3D(std::move(name)), rng_(seed), seed_(seed) {
    set_cast_shadow(false);
}

void Particles3D::set_emitting(bool on) {
    // Only a change from off to on starts a new cycle, and with it the preprocess. Living
    // particles carry on, whereas restart() kills them.
    if (on && !emitting_) {
        started_ = false;
        cycle_done_ = false;
        cycle_time_ = 0.0f;
    }
    emitting_ = on;
}

void Particles3D::restart() {
    for (Particle& p : particles_) p.alive = false;
    emitting_ = true;
    started_ = false;
    cycle_done_ = false;
    cycle_time_ = 0.0f;
}

size_t Particles3D::alive_count() const {
    return size_t(std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.alive; }));
}

float Particles3D::birth_time(int slot) const {
    const int n = std::max(amount, 1);
    // Spreads births evenly over the cycle: with amount 8, lifetime 2 and explosiveness 0, slot 2
    // is born at 0.5 s. Explosiveness shrinks the spread, and at 1 every slot is born at time 0.
    return float(slot) / float(n) * std::max(lifetime, 0.001f) * (1.0f - std::clamp(explosiveness, 0.0f, 1.0f));
}

void Particles3D::spawn(Particle& p) {
    const Transform3D t = global_transform();
    // The node's rotation is used without its scale, so scaling the node changes neither the
    // emission box nor the speed. Position and velocity are in world space from here on, and
    // moving the node later does not drag the particle along.
    const glm::mat3 turn = basis_orthonormalized(t.basis);
    const glm::vec3 in_box((rng_.randf() * 2.0f - 1.0f) * emission_box_extents.x,
                           (rng_.randf() * 2.0f - 1.0f) * emission_box_extents.y,
                           (rng_.randf() * 2.0f - 1.0f) * emission_box_extents.z);
    p.position = t.origin + turn * in_box;
    // A direction in the cone of `spread` degrees around `direction`, even over the cone's cap.
    const float len = glm::length(direction);
    const glm::vec3 axis = len > 1e-6f ? direction / len : glm::vec3(0, 1, 0);
    // The helper must not be parallel to the axis, or the cross product would vanish and could not
    // be normalized.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 v = glm::cross(axis, u);
    const float cos_max = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // Drawing the cosine evenly, not the angle, gives equal areas equal chances. With spread 60
    // cos_max is 0.5, and a draw of 0.5 gives 0.75, about 41 degrees.
    const float cos_theta = 1.0f - rng_.randf() * (1.0f - cos_max);
    // Rounding can push the difference just below zero, which sqrt would turn into NaN.
    const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
    const float phi = rng_.randf() * 6.28318531f;
    const glm::vec3 dir = axis * cos_theta + (u * std::cos(phi) + v * std::sin(phi)) * sin_theta;
    // A maximum below its minimum counts as equal to it.
    p.velocity = turn * dir * rng_.randf_range(velocity_min, std::max(velocity_min, velocity_max));
    p.damping = rng_.randf_range(damping_min, std::max(damping_min, damping_max));
    p.scale = rng_.randf_range(scale_min, std::max(scale_min, scale_max));
    // Randomness only shortens life: lifetime 2 with randomness 0.5 gives between 1 and 2 seconds.
    p.life = std::max(lifetime, 0.001f) * (1.0f - rng_.randf() * std::clamp(lifetime_randomness, 0.0f, 1.0f));
    p.age = 0.0f;
    p.alive = true;
}

void Particles3D::step(float dt) {
    const int n = std::max(amount, 1);
    // A changed amount takes effect here, before slots are indexed up to n.
    if (int(particles_.size()) != n) particles_.resize(size_t(n));
    for (Particle& p : particles_) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            continue;
        }
        p.velocity += gravity * dt;
        const float speed = glm::length(p.velocity);
        // Damping takes a fixed amount of speed per second and keeps the direction. Speed 5 with
        // damping 2 over 0.5 s is scaled by 4/5; the clamp at zero stops it from reversing the
        // motion.
        if (p.damping > 0.0f && speed > 0.0f) p.velocity *= std::max(0.0f, speed - p.damping * dt) / speed;
        p.position += p.velocity * dt;
    }
    // Comes after the movement, so living particles finish their flight once births have stopped.
    if (!emitting_ || cycle_done_) return;
    const float cycle = std::max(lifetime, 0.001f);
    const float from = cycle_time_, to = cycle_time_ + dt;
    // Births in [from, to), the cycle wrapping round when it passes its end.
    for (int slot = 0; slot < n; ++slot) {
        const float b = birth_time(slot);
        // The second half catches births of the next cycle. With a cycle of 1 and a step from 0.9
        // to 1.1, a slot born at 0.05 is due at 1.05. One-shot runs have no next cycle.
        const bool due = (b >= from && b < to) || (to >= cycle && b + cycle >= from && b + cycle < to && !one_shot);
        if (due) spawn(particles_[size_t(slot)]);
    }
    cycle_time_ = to;
    if (cycle_time_ >= cycle) {
        if (one_shot) {
            cycle_done_ = true;
        } else {
            // Keeps the overshoot, 1.1 becoming 0.1, so the next step begins where this one ended
            // and no birth is repeated or lost.
            cycle_time_ = std::fmod(cycle_time_, cycle);
        }
    }
}

void Particles3D::advance(double dt) {
    if (dt < 0.0) return;
    if (emitting_ && !started_) {
        started_ = true;
        // Runs in steps of 1/30 s with a shorter last one: 0.05 becomes about 0.033 and 0.017.
        for (float t = 0.0f; t < preprocess; t += 1.0f / 30.0f) step(std::min(1.0f / 30.0f, preprocess - t));
    }
    step(float(dt));
    if (cycle_done_ && emitting_ && alive_count() == 0) {
        // Switched off before the signal, so a handler that calls restart() is not undone
        // afterwards.
        emitting_ = false;
        finished.emit();
    }
}

Aabb Particles3D::world_bounds() const {
    Aabb box;
    bool any = false;
    float reach = 0.0f;
    for (const Particle& p : particles_) {
        if (!p.alive) continue;
        // The first living particle starts the box; merging into the default box would draw in the
        // world origin.
        box = any ? box.expanded_to(p.position) : Aabb{p.position, glm::vec3(0.0f)};
        any = true;
        reach = std::max(reach, p.scale);
    }
    if (!any) return {global_position(), glm::vec3(0.0f)};
    // Widens the box from particle centres to their quads: half the diagonal of a unit square is
    // about 0.707, so 0.75 covers it at any angle.
    return box.grown(reach * quad_size * 0.75f);
}

Aabb Particles3D::content_aabb() const { return world_bounds().transformed(global_transform().affine_inverse()); }

std::unique_ptr<Node> Particles3D::clone_node() const {
    // The copy gets the same seed but no particles or cycle time, so it starts its run from the
    // beginning, preprocess included, if this one is emitting.
    auto copy = std::make_unique<Particles3D>(name(), seed_);
    copy->copy_geometry_state(*this);
    copy->amount = amount;
    copy->lifetime = lifetime;
    copy->lifetime_randomness = lifetime_randomness;
    copy->one_shot = one_shot;
    copy->explosiveness = explosiveness;
    copy->preprocess = preprocess;
    copy->emission_box_extents = emission_box_extents;
    copy->direction = direction;
    copy->spread = spread;
    copy->velocity_min = velocity_min;
    copy->velocity_max = velocity_max;
    copy->gravity = gravity;
    copy->damping_min = damping_min;
    copy->damping_max = damping_max;
    copy->scale_min = scale_min;
    copy->scale_max = scale_max;
    copy->scale_ramp = scale_ramp;
    copy->alpha_ramp = alpha_ramp;
    copy->colour = colour;
    copy->quad_size = quad_size;
    copy->material = material;
    copy->emitting_ = emitting_;
    return copy;
}

}  // namespace olg
