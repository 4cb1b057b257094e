/*
 * Checks which pet a look selects and how that pet moves near its host. The pure functions are
 * tested without a scene; the rest place a host by hand, run frames of fixed length and read where
 * the pet went, how high it is and which clip it plays. The host, the world and a walkability test
 * are handed to the pet before its build starts. Most distances are on the ground plane, where the
 * second coordinate is the scene's z.
 */
#include "game/world/pet.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/io/content_fs.h"
#include "engine/scene3d/standard_material.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "tests/unit/actor/registry_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;

class PetTest : public test_support::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        ContentFs::init(OLG_BUILD_DIR "/content");
        host_ = tree_.root()->make_child<Actor>("Host");
        // The host must move only when a test places it, as the expected pet positions are worked
        // out from that place.
        host_->follow = false;
        world_ = tree_.root()->make_child<Node>("World");
    }
    Pet* pet(Models* m, const std::string& key, json entry) {
        auto* p = tree_.root()->make_child<Pet>();
        p->host = host_;
        p->world = world_;
        // Reads wall_ at each call, so a test can raise or drop the wall while the pet lives. With
        // the wall up, x above 0 is blocked and x = 0 is still free.
        p->walkable = [this](float x, float) { return !wall_ || !(x > 0.0f); };
        spawn(p, p->build(m, key, std::move(entry)));
        // The figure built without a registry sets model() too, so this wait serves both kinds of
        // pet.
        run_until([&] { return p->model() != nullptr; });
        return p;
    }
    // Here y is a ground coordinate and lands in the scene's z; r is the turn about the vertical
    // axis, in radians.
    void stand(float x, float y, float r) {
        host_->set_position({x, 0.0f, y});
        host_->set_rotation({0.0f, r, 0.0f});
    }

    Actor* host_ = nullptr;
    Node* world_ = nullptr;
    bool wall_ = false;
    ManualClock clock_;
    ClockScope scope_{clock_};
};

TEST(PetPick, TheLooksPetWithItsEvolvedFormMerged) {
    const json pets = {{"lisenok", {{"f", "m3_pet_lisenok"}, {"h", 0.45}, {"ev", {{"h", 0.6}, {"c", "#ffffff"}}}}},
                       {"sunduchok", {{"h", 0.5}}}};
    const auto plain = Pet::pick(pets, {{"pet", "lisenok"}});
    EXPECT_EQ(plain.key, "lisenok");
    // The "ev" part is left out of the entry even when the look does not ask for the evolved form.
    EXPECT_EQ(plain.entry, json({{"f", "m3_pet_lisenok"}, {"h", 0.45}}));
    const auto ev = Pet::pick(pets, {{"pet", "lisenok"}, {"pe", 1}});
    EXPECT_EQ(ev.key, "lisenok:ev");
    // The evolved fields win over the base ones, so "h" becomes 0.6, while "f" is kept because
    // "ev" does not name it.
    EXPECT_EQ(ev.entry, json({{"f", "m3_pet_lisenok"}, {"h", 0.6}, {"c", "#ffffff"}}));
    // The key gets its suffix even though this pet has no "ev" part to merge.
    EXPECT_EQ(Pet::pick(pets, {{"pet", "sunduchok"}, {"pe", true}}).key, "sunduchok:ev");
    // An unknown name, a name that is not text and a catalogue that is not an object all give an
    // empty key.
    EXPECT_EQ(Pet::pick(pets, {{"pet", "drakon"}}).key, "");
    EXPECT_EQ(Pet::pick(pets, {{"pet", 5}}).key, "");
    EXPECT_EQ(Pet::pick(json::array(), {{"pet", "lisenok"}}).key, "");
}

TEST(PetSpeed, WantedSpeedRisesWithDistanceUpToNine) {
    // Below 0.2 the pet does not want to move at all, so it comes to rest near its spot and not
    // exactly on it. The 0.21 tolerances in the tests below allow for this.
    EXPECT_EQ(Pet::want(0.19f), 0.0f);
    EXPECT_NEAR(Pet::want(0.2f), 0.32f, 1e-5);
    EXPECT_EQ(Pet::want(3.0f), 9.0f);
}

TEST_F(PetTest, ItSettlesBehindAndLeftOfItsHostFacingItsWayOrStraightBehindAtAWall) {
    Pet* p = pet(nullptr, "sunduchok", {{"h", 0.5}});
    EXPECT_EQ(p->meta("fig"), 1);
    for (const float r : {0.0f, 1.2f}) {
        stand(3.0f, 4.0f, r);
        frames(300);
        // The spot is 1.1 behind the host and 0.7 to its left, turned with it. For r = 0 and a
        // host at (3, 4) that is (3.7, 2.9).
        const glm::vec2 want = glm::vec2(3.0f, 4.0f) + glm::vec2(-std::sin(r) * 1.1f + std::cos(r) * 0.7f,
                                                                 -std::cos(r) * 1.1f - std::sin(r) * 0.7f);
        EXPECT_LT(glm::length(p->ground() - want), 0.21f) << r;
        // The remainder folds the difference into half a turn either way, so angles a full turn
        // apart count as equal.
        EXPECT_NEAR(std::remainder(p->rotation().y - r, 6.2831853f), 0.0f, 1e-3) << r;
    }
    wall_ = true;  // everything at x > 0 is blocked
    stand(0.0f, 0.0f, 0.0f);
    frames(300);
    // The usual spot (0.7, -1.1) lies behind the wall, so the pet takes the one 0.9 straight
    // behind, at x = 0.
    EXPECT_LT(glm::length(p->ground() - glm::vec2(0.0f, -0.9f)), 0.21f);
    stand(10.0f, 0.0f, 0.0f);
    wall_ = false;
    frames(1);
    // After a single frame the tolerance is far below 0.2, which only a jump to the exact spot can
    // meet.
    EXPECT_LT(glm::length(p->ground() - glm::vec2(10.7f, -1.1f)), 1e-4) << "a 10 m teleport: it jumps there";
}

TEST_F(PetTest, TheChestHopsOnlyWhileMovingAndFlyersBob) {
    Pet* chest = pet(nullptr, "sunduchok", json::object());
    stand(0, 0, 0);
    frames(300);
    EXPECT_EQ(chest->position().y, 0.0f) << "at rest";
    float top = 0.0f;
    for (int i = 0; i < 60; ++i) {
        // The host moves 0.05 per 0.016 s frame, about 3.1 a second, which keeps the pet on the
        // move while its height is sampled.
        stand(0.0f, float(i) * 0.05f, 0.0f);
        frames(1);
        top = std::max(top, chest->position().y);
    }
    EXPECT_GT(top, 0.05f);
    EXPECT_LE(top, 0.12f + 1e-5f);
    ASSERT_NE(chest->lid(), nullptr);

    Pet* fly = pet(nullptr, "sv", {{"fly", 1.2}});
    float lo = 9.0f, hi = 0.0f;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        lo = std::min(lo, fly->position().y);
        hi = std::max(hi, fly->position().y);
    }
    // The flyer bobs by 0.08 about its "fly" height of 1.2, even with a host that stands still.
    EXPECT_NEAR(lo, 1.12f, 0.005f);
    EXPECT_NEAR(hi, 1.28f, 0.005f);
}

TEST_F(PetTest, AModelPetStaysOnTheGroundPlaysClipsBySpeedAndTakesItsTint) {
    Models* m = registry({"kk_knight", "m3_pet_lisenok", "m3_pet_svetlyachok"});
    Pet* fox = pet(m, "lisenok", {{"f", "m3_pet_lisenok"}, {"h", 0.45}, {"c", 0xffffff}, {"ck", 2}});
    run_until([&] { return !fox->cur().empty(); });
    EXPECT_EQ(fox->meta("fig"), nlohmann::json());
    EXPECT_NEAR(Actor::aabb_of(*fox).size.y, 0.45f, 0.01f);
    stand(0, 0, 0);
    frames(200);
    EXPECT_EQ(fox->cur(), "idle");
    // Six away is still walked, unlike the jump after ten. The clip follows the pet's own speed,
    // so it passes through walk before run.
    stand(0.0f, 6.0f, 0.0f);
    frames(3);
    EXPECT_EQ(fox->cur(), "walk") << "speed eases up";
    frames(5);
    EXPECT_EQ(fox->cur(), "run");
    EXPECT_EQ(fox->position().y, 0.0f);
    frames(200);
    EXPECT_EQ(fox->cur(), "idle");
    const auto* mi = fox->model()->find_first<MeshInstance3D>();
    auto tinted = std::dynamic_pointer_cast<StandardMaterial>(mi->active_material(0));
    ASSERT_NE(tinted, nullptr);
    // The tint sits on a material of the instance's own, so the one stored in the mesh keeps its
    // colours for other users of that mesh.
    EXPECT_NE(tinted, mi->mesh()->surface_material(0));
    EXPECT_NEAR(tinted->albedo.r, 1.0f, 1e-5) << "a share past 1 counts as 1";

    Pet* fly = pet(m, "svetlyachok", {{"f", "m3_pet_svetlyachok"}, {"e", "#ffd24a"}, {"fly", 1.2}});
    const auto* glow = fly->model()->find_first<MeshInstance3D>();
    auto g = std::dynamic_pointer_cast<StandardMaterial>(glow->active_material(0));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->emission_enabled);
    EXPECT_NEAR(g->emission_energy, 0.45f, 1e-5);
}

TEST_F(PetTest, APetWhoseHostIsGoneFreesItself) {
    Pet* p = pet(nullptr, "sunduchok", json::object());
    // A weak handle, because the raw pointer may not be used once the pet has freed itself.
    Weak<Pet> alive(p);
    host_->hide();
    frames(1);
    EXPECT_FALSE(p->visible()) << "hidden with its host";
    host_->queue_free();
    frames(3);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace olg::game
