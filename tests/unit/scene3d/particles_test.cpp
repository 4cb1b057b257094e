/*
 * Checks the particle simulation without drawing anything: emitters are configured through their
 * fields, stepped by hand with advance(), and then read back through alive_count() and
 * particles(). Because time passes only in advance(), births, deaths and motion can be compared
 * with values worked out on paper. The tolerances cover the error of stepping and the births that
 * fall on either side of a step. Fields are set before the first advance(), which is where the
 * first particles are born.
 */
#include "engine/scene3d/particles3d.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace olg {
namespace {

// Steps the emitter through the given time. The small margin absorbs rounding in the summed t: 60
// steps of 1/60 may add up to a hair under 1.0, and without it a 61st step would run.
void run(Particles3D& p, double seconds, double step = 1.0 / 60.0) {
    for (double t = 0.0; t < seconds - 1e-9; t += step) p.advance(step);
}

TEST(ParticleRamp, InterpolatesBetweenPointsAndHoldsTheEnds) {
    // 0.1 is halfway up the first slope and 0.275 halfway down the second, so both give 0.5.
    // Outside the points the nearest end value holds, and a ramp with no points gives 1.
    const ParticleRamp blink = {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.35f, 0.0f}};
    EXPECT_FLOAT_EQ(blink.at(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(blink.at(0.1f), 0.5f);
    EXPECT_FLOAT_EQ(blink.at(0.2f), 1.0f);
    EXPECT_NEAR(blink.at(0.275f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(blink.at(0.9f), 0.0f);
    EXPECT_FLOAT_EQ(ParticleRamp().at(0.3f), 1.0f);
}

TEST(Particles3D, OneShotBurstBornAtOnceDiesWithinItsLifetimeAndSaysFinishedOnce) {
    Particles3D burst;
    burst.amount = 16;
    burst.one_shot = true;
    burst.explosiveness = 1.0f;
    burst.lifetime = 0.6f;
    burst.lifetime_randomness = 0.5f;
    burst.velocity_min = 3;
    burst.velocity_max = 7;
    int finished = 0;
    burst.finished.connect([&] { ++finished; });
    burst.advance(1.0 / 60.0);
    EXPECT_EQ(burst.alive_count(), 16u);
    // The randomness only shortens a life: 0.6 * (1 - 0.5) = 0.3 s is the least and 0.6 s the
    // most.
    for (const Particle& p : burst.particles()) {
        EXPECT_GE(p.life, 0.3f - 1e-5f);
        EXPECT_LE(p.life, 0.6f + 1e-5f);
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.5f);  // gravity has pulled for one step
        EXPECT_LE(speed, 7.5f);
    }
    // With the first step this passes 0.7 s, beyond the longest life. The further second below
    // shows that an ended burst neither starts again nor repeats its signal.
    run(burst, 0.7);
    EXPECT_EQ(burst.alive_count(), 0u);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(burst.emitting());
    run(burst, 1.0);
    EXPECT_EQ(finished, 1);
    burst.restart();
    burst.advance(1.0 / 60.0);
    EXPECT_EQ(burst.alive_count(), 16u) << "restart gives a new burst";
}

TEST(Particles3D, ContinuousEmitterSpreadsBirthsOverItsLifetimeAndStaysFull) {
    Particles3D e;
    e.amount = 10;
    e.lifetime = 1.0f;
    e.gravity = {0, 0, 0};
    run(e, 0.5, 0.05);
    EXPECT_NEAR(double(e.alive_count()), 5.0, 1.0) << "births every 0.1 s";
    // Two more lifetimes bring deaths as well as births. One particle may be missing where a death
    // and the next birth fall in different steps.
    run(e, 2.0, 0.05);
    EXPECT_GE(e.alive_count(), 9u);
    e.set_emitting(false);
    run(e, 1.1, 0.05);
    EXPECT_EQ(e.alive_count(), 0u) << "no births once off; the living ones run out";
}

TEST(Particles3D, PreprocessStartsAnAmbientEmitterFull) {
    Particles3D pollen;
    pollen.amount = 140;
    pollen.lifetime = 7.0f;
    pollen.preprocess = 7.0f;
    pollen.gravity = {0, 0, 0};
    // The first advance also runs the 7 s of preprocess, a whole lifetime. Births come every 7 /
    // 140 = 0.05 s, so a full set is there at once, give or take two at the edges.
    pollen.advance(1.0 / 60.0);
    EXPECT_GE(pollen.alive_count(), 138u);
}

TEST(Particles3D, GravityPullsAndDampingSlowsToAStop) {
    Particles3D e;
    e.amount = 1;
    e.one_shot = true;
    e.lifetime = 10.0f;
    e.gravity = {0, -10, 0};
    // A step of zero length gives birth to the particle without using up time, so the run that
    // follows is one full second of flight: -10 * 1 * 1 / 2 = -5.
    e.advance(0.0);
    run(e, 1.0);
    EXPECT_NEAR(e.particles()[0].position.y, -5.0f, 0.2f);

    Particles3D d;
    d.amount = 1;
    d.one_shot = true;
    d.lifetime = 10.0f;
    d.gravity = {0, 0, 0};
    d.direction = {1, 0, 0};
    d.spread = 0;
    d.velocity_min = d.velocity_max = 4.0f;
    d.damping_min = d.damping_max = 2.0f;
    d.advance(0.0);
    run(d, 1.0);
    EXPECT_NEAR(glm::length(d.particles()[0].velocity), 2.0f, 0.05f);
    // The speed reaches zero after 4 / 2 = 2 s and must stay there for the third second; damping
    // may not push the particle backwards.
    run(d, 2.0);
    EXPECT_FLOAT_EQ(glm::length(d.particles()[0].velocity), 0.0f);
    EXPECT_NEAR(d.particles()[0].position.x, 4.0f, 0.1f) << "4 at 2 per second: 4 units to a stop";
}

TEST(Particles3D, DirectionsStayInsideTheSpreadConeOfTheTurnedEmitter) {
    Particles3D e;
    e.amount = 200;
    e.one_shot = true;
    e.explosiveness = 1.0f;
    e.gravity = {0, 0, 0};
    e.direction = {1, 0, 0};
    e.spread = 25.0f;
    e.velocity_min = e.velocity_max = 1.0f;
    e.set_rotation({0, float(M_PI_2), 0});  // the emitter's +X is the world's -Z
    // A tiny step gives birth to all 200 at once and leaves them hardly any time to move.
    e.advance(1e-6);
    float widest = 0.0f;
    for (const Particle& p : e.particles()) {
        // Rounding can take the dot product of two unit vectors just past 1, where acos gives NaN;
        // hence the clamp.
        const float angle = glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(p.velocity), glm::vec3(0, 0, -1)), -1.0f, 1.0f)));
        EXPECT_LE(angle, 25.01f);
        widest = std::max(widest, angle);
    }
    // Guards against a cone that is too narrow, which the upper limit alone would let pass.
    EXPECT_GT(widest, 20.0f);
}

TEST(Particles3D, ParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    Particles3D e;
    e.amount = 4;
    e.lifetime = 1.0f;
    e.gravity = {0, 0, 0};
    e.emission_box_extents = {0, 0, 0};
    // Four births over 1 s come 0.25 s apart. Those at 0 and 0.25 s happen at the origin, the one
    // at 0.5 s after the move to x = 10.
    e.advance(0.3);
    e.set_position({10, 0, 0});
    e.advance(0.3);
    int at_start = 0, at_new = 0;
    for (const Particle& p : e.particles()) {
        // A slot without a living particle says nothing about where births happened, so it counts
        // for neither place.
        if (!p.alive) continue;
        if (glm::length(p.position) < 1e-4f) ++at_start;
        if (glm::length(p.position - glm::vec3(10, 0, 0)) < 1e-4f) ++at_new;
    }
    EXPECT_GT(at_start, 0);
    EXPECT_GT(at_new, 0);
}

TEST(Particles3D, SameSeedSameParticles) {
    auto make = [] {
        auto e = std::make_unique<Particles3D>("E", 42);
        e->amount = 8;
        e->explosiveness = 1.0f;
        e->spread = 180;
        e->velocity_max = 3;
        e->emission_box_extents = {13, 2.5f, 11};
        e->advance(0.1);
        return e;
    };
    const auto a = make(), b = make();
    // Compared exactly, not nearly: the same seed must draw the same random numbers in the same
    // order.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
}

}  // namespace
}  // namespace olg
