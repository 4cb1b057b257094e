/*
 * Tests the functions that turn a scene's look JSON into sky, light, fog and glow values, and the
 * ones that choose post effects, fog density and torch strength. They are called statically on
 * literal input, without building a scene. Most cases compare a result with its default, so a
 * changed default in the code needs the same change here.
 */
#include <gtest/gtest.h>

#include "game/world/atmo_look.h"
#include "game/world/level.h"

namespace olg::game {
namespace {

TEST(AtmoLook, SunDirectionIsTheForwardAxisTurnedBySunRot) {
    const glm::vec3 d = AtmoLook::sun_dir();
    // The vector has length one, and its negative y means that the light travels downwards.
    EXPECT_NEAR(d.x, -0.3531f, 1e-4f);
    EXPECT_NEAR(d.y, -0.7880f, 1e-4f);
    EXPECT_NEAR(d.z, -0.5043f, 1e-4f);
}

TEST(AtmoLook, LookValues) {
    const AtmoLook::Look plain = AtmoLook::of(nlohmann::json::object());
    EXPECT_EQ(plain.top, Level::hex("#8eb4d8"));
    EXPECT_EQ(plain.hz, Level::rgb(14212303));
    EXPECT_EQ(plain.bot, Level::hex("#5f8a3a"));
    // With no fog colour given, the fog takes the horizon's colour, and the ambient light lies
    // halfway between top and horizon.
    EXPECT_EQ(plain.fog, plain.hz);
    EXPECT_EQ(plain.ambient, Level::mix(plain.top, plain.hz, 0.5f));
    EXPECT_FLOAT_EQ(plain.ambient_energy, 0.5f);
    EXPECT_FLOAT_EQ(plain.sun_energy, 1.0f);
    EXPECT_FLOAT_EQ(plain.sun_k, 1.0f);
    EXPECT_FLOAT_EQ(plain.torch, 0);
    EXPECT_FLOAT_EQ(plain.glow, 0.56f);
    EXPECT_FLOAT_EQ(plain.glow_threshold, 1.05f);
    EXPECT_FLOAT_EQ(plain.con, 1.03f);

    // The "ns" flag overrides other keys: the red "hz" gives way to the sky colour, and the sun's
    // energy is 0.35 although 0.95 is asked for. The torch value passes through unchanged.
    const AtmoLook::Look cave = AtmoLook::of({{"ns", 1}, {"sky", "#202020"}, {"hz", "#ff0000"}, {"sun", 0.95}, {"torch", 1.2}});
    EXPECT_TRUE(cave.sky_less);
    EXPECT_EQ(cave.hz, Level::hex("#202020"));
    EXPECT_EQ(cave.bot, Level::hex("#202020"));
    EXPECT_EQ(cave.fog, Level::hex("#202020"));
    EXPECT_EQ(cave.ambient, Level::hex("#3a3028"));
    EXPECT_FLOAT_EQ(cave.sun_energy, 0.35f);
    EXPECT_FLOAT_EQ(cave.sun_k, 0);
    EXPECT_FLOAT_EQ(cave.torch, 1.2f);

    EXPECT_FLOAT_EQ(AtmoLook::of({{"hemi", 1.2}}).ambient_energy, 1.0f);
    // A key that holds null must act like a missing key, not fail or read as zero.
    const AtmoLook::Look nulls = AtmoLook::of({{"hz", nullptr}, {"fd", nullptr}, {"cg", nullptr}, {"vg", nullptr}, {"bl", nullptr}});
    EXPECT_EQ(nulls.hz, Level::rgb(14212303));
    EXPECT_FLOAT_EQ(nulls.fd, 0.01f);
    EXPECT_FLOAT_EQ(nulls.vig, 0.3f);
}

TEST(AtmoLook, ShortOrOddGradeAndGlowListsTakeTheDefaultElements) {
    // Defaults are filled in element by element: 0.8 is kept, the text "x" gives way to 1.03, and
    // the missing third element becomes 0.
    const AtmoLook::Look v = AtmoLook::of({{"cg", {0.8, "x"}}, {"bl", {0.5}}});
    EXPECT_FLOAT_EQ(v.sat, 0.8f);
    EXPECT_FLOAT_EQ(v.con, 1.03f);
    EXPECT_FLOAT_EQ(v.warm, 0.0f);
    // The glow is twice the first "bl" element: 0.5 gives 1.0 here and 0.1 gives 0.2 below.
    EXPECT_FLOAT_EQ(v.glow, 1.0f);
    EXPECT_FLOAT_EQ(v.glow_threshold, 1.05f);
    // Surplus elements are ignored, and a text in place of a whole list gives that list's
    // defaults.
    const AtmoLook::Look longer = AtmoLook::of({{"bl", {0.1, 2.0, 9, 9}}, {"cg", "grey"}});
    EXPECT_FLOAT_EQ(longer.glow, 0.2f);
    EXPECT_FLOAT_EQ(longer.glow_threshold, 1.4f);
    EXPECT_FLOAT_EQ(longer.sat, 1.0f);
}

TEST(AtmoLook, QualityDecidesPostShadowsAndScaling) {
    struct Case {
        const char* what;
        int lv;
        bool phone, compat;
        // In these cases FSR needs both a phone and the full renderer; the last row differs from
        // the one before only in compat and loses it.
        bool grade, glow, reflections, fsr, two_splits;
        int msaa;
        float reach;
    };
    const Case cases[] = {
        {"tier 0", 0, false, false, false, false, false, false, true, 2, 35},
        {"tier 1 at full scale", 1, false, false, true, false, true, false, true, 4, 35},
        {"tier 2", 2, false, false, true, true, true, false, true, 4, 35},
        {"a phone at 2 upscales with FSR", 2, true, false, true, true, true, true, false, 2, 25},
        {"bilinear on the compatibility renderer", 2, true, true, true, true, true, false, false, 2, 25},
    };
    for (const Case& c : cases) {
        const AtmoLook::Post p = AtmoLook::post(QualityParams::of(c.lv, c.phone), c.compat);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(p.grade, c.grade);
        EXPECT_EQ(p.glow, c.glow);
        EXPECT_EQ(p.reflections, c.reflections);
        EXPECT_EQ(p.fsr, c.fsr);
        EXPECT_EQ(p.two_splits, c.two_splits);
        EXPECT_EQ(p.msaa, c.msaa);
        EXPECT_FLOAT_EQ(p.shadow_reach, c.reach);
    }
}

TEST(AtmoLook, FogDensityAndItsTwoPercentRule) {
    // The square of 0.01 * 16.7 is about 0.0279, and dividing by the distance 15.95 gives 0.00175.
    // At 0.2 below, the undivided square is expected.
    EXPECT_NEAR(AtmoLook::fog_density(0.01f, 15.95f), 0.00175f, 0.00001f);
    EXPECT_FLOAT_EQ(AtmoLook::fog_density(0, 15), 0);
    EXPECT_FLOAT_EQ(AtmoLook::fog_density(0.01f, 0.2f), 0.01f * 16.7f * 0.01f * 16.7f) << "near the camera it stops growing";
    // A change of exactly two percent does not count yet. From zero the slightest fog counts,
    // while zero to zero does not.
    EXPECT_FALSE(AtmoLook::fog_moved(1.02f, 1.0f));
    EXPECT_TRUE(AtmoLook::fog_moved(1.03f, 1.0f));
    EXPECT_TRUE(AtmoLook::fog_moved(0.001f, 0.0f));
    EXPECT_FALSE(AtmoLook::fog_moved(0.0f, 0.0f));
}

TEST(AtmoLook, TorchFlickersAroundItsStrength) {
    // At time zero the factor is 1 + 0.05 * 0.8415, so 1.2 becomes about 1.2505.
    EXPECT_FLOAT_EQ(AtmoLook::torch_energy(1.2f, 0), float(1.2 * (1 + 0.05 * std::sin(1.0))));
    for (double t = 0; t < 5; t += 0.37) {
        EXPECT_NEAR(AtmoLook::torch_energy(1.0f, t), 1.0f, 0.15f);
    }
}

}  // namespace
}  // namespace olg::game
