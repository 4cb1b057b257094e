/*
 * Builds mounts and riders in a live scene tree and checks their size, seat height, gait, leg pose
 * and the rider's place on the seat. Models come over a loopback server, so building is a
 * coroutine: a test spawns it and then runs frames until a condition shows that it has finished.
 * The first tests drive a mount alone, with a listed model or with the box figure used when there
 * is none. The rider tests then mount an actor and compare its height with the one it had on foot,
 * so that height is read before the ride starts.
 */
#include "game/world/mount.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/clock.h"
#include "engine/io/content_fs.h"
#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/skeleton.h"
#include "game/world/actor.h"
#include "game/world/ride_legs.h"
#include "tests/unit/actor/registry_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;

class MountTest : public test_support::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        ContentFs::init(OLG_BUILD_DIR "/content");
    }
    // Runs the mount's build to its end and returns the mount, which the tree's root owns. The
    // lambda captures nothing and takes all it needs as parameters, because a coroutine keeps its
    // parameters in its own frame while captures would die with the temporary lambda. A null
    // registry gives the box figure.
    Mount* build(Models* m, const std::string& id, json entry) {
        auto* mount = tree_.root()->make_child<Mount>();
        bool done = false;
        spawn(mount, [](Mount* mt, Models* m, std::string id, json e, bool* d) -> Task<void> {
            Task<void> b = mt->build(m, id, e);
            co_await b;
            *d = true;
        }(mount, m, id, std::move(entry), &done));
        // The wait has a limit, so a build that never ends makes the checks after it fail instead
        // of hanging the run.
        run_until([&] { return done; });
        return mount;
    }
    ManualClock clock_;
    // Declared after the clock it refers to, so it is built after it and destroyed before it.
    ClockScope scope_{clock_};
};

TEST_F(MountTest, AModelIsFittedToItsHeightWithItsMiddleUnderTheRider) {
    Models* m = registry({"m3_mnt_horse"});
    Mount* horse = build(m, "gnedko", {{"f", "m3_mnt_horse"}});
    EXPECT_EQ(horse->id, "gnedko");
    ASSERT_NE(horse->ap(), nullptr);
    const Aabb box = Actor::aabb_of(*horse);
    EXPECT_NEAR(box.size.y, Mount::H, 0.01f);
    EXPECT_NEAR(box.position.y, 0.0f, 0.01f);
    EXPECT_NEAR(horse->seat, 1.015f, 1e-5);
    const auto* skel = horse->find_first<Skeleton>();
    ASSERT_NE(skel, nullptr);
    // Column 3 of a bone's rest matrix is its origin in the skeleton's space; it goes to world
    // space and then into the mount's. The rest pose keeps the result free of whatever clip is
    // playing.
    const glm::vec3 torso = horse->to_local(skel->to_global(glm::vec3(skel->bone_global_rest(skel->find_bone("torso2"))[3])));
    EXPECT_NEAR(torso.z, Mount::SIT_Z, 1e-4) << "the back's middle stands just behind the rider";

    // Without "f" the key is "m3_" + id; a size that is not above 0 takes its default.
    Models* m2 = registry({"m3_gnedko"});
    // The registry lists only "m3_gnedko" while this id asks for "m3_oslik", so no model is found.
    // The negative height and the text in place of a number must not stop the build either.
    Mount* bad = build(m2, "oslik", {{"h", -3}, {"st", "high"}});
    EXPECT_NE(bad->find_child("Figure"), nullptr) << "no model listed: the box figure";
    // The given height is kept and the zero "st" falls back to Mount::ST, so the seat is 2.0 * ST:
    // it scales with the height of the mount.
    Mount* scaled = build(registry({"m3_mnt_horse"}), "x", {{"f", "m3_mnt_horse"}, {"h", 2.0}, {"st", 0}});
    EXPECT_NEAR(Actor::aabb_of(*scaled).size.y, 2.0f, 0.01f);
    EXPECT_NEAR(scaled->seat, 2.0f * Mount::ST, 1e-5);
}

TEST_F(MountTest, TheBoxFigureSeatsByItsScaleAndHasASaddleOnlyWithOne) {
    const struct {
        json entry;
        float seat;
        // A saddle needs "b"; a band needs both "b" and "g", so the second row, with "g" alone,
        // has neither. Colours may come as "#rrggbb" text or as a plain number.
        bool saddle, band;
    } cases[] = {
        {{{"s", 1.2}, {"b", "#5a2a1a"}, {"g", 0xc8962e}}, 1.488f, true, true},
        {{{"g", "#c8962e"}}, 1.24f, false, false},
        {{{"b", 6000000}}, 1.24f, true, false},
        {{{"s", 0}, {"ear", 1}}, 1.24f, false, false},
    };
    for (const auto& c : cases) {
        Mount* fig = build(nullptr, "oslik", c.entry);
        const Node* figure = fig->find_child("Figure");
        ASSERT_NE(figure, nullptr);
        // The seat is 1.24 times "s": 1.2 gives 1.488. A missing or zero "s" counts as 1.
        EXPECT_NEAR(fig->seat, c.seat, 1e-5) << c.entry.dump();
        EXPECT_EQ(figure->find_child("Saddle") != nullptr, c.saddle) << c.entry.dump();
        EXPECT_EQ(figure->find_child("Band") != nullptr, c.band) << c.entry.dump();
    }
    Mount* eared = build(nullptr, "oslik", {{"ear", 1}});
    const auto* ear = dynamic_cast<const Node3D*>(eared->find_child("Figure")->find_child("EarL"));
    EXPECT_NEAR(ear->position().y, 1.94f, 1e-5) << "long ears stand 0.1 higher";
}

TEST_F(MountTest, GaitFollowsTheRidersSpeed) {
    Mount* horse = build(registry({"m3_mnt_horse"}), "gnedko", {{"f", "m3_mnt_horse"}});
    // Pairs on both sides of each limit: up to 0.3 is idle, above it walk, and above 3.2 run. The
    // last step drops from run straight to idle, with no walk between.
    const std::pair<float, const char*> steps[] = {{0.3f, "idle"}, {0.31f, "walk"}, {3.2f, "walk"}, {3.21f, "run"}, {0.0f, "idle"}};
    for (const auto& [v, kind] : steps) {
        // One step is enough to change the gait, so the kind and the playing clip are read right
        // after it.
        horse->step(0.016, v);
        EXPECT_EQ(horse->cur(), kind) << v;
        EXPECT_EQ(horse->ap()->current_clip(), horse->anims().at(kind)) << v;
    }
    EXPECT_EQ(horse->anims().at("run"), "Gallop");

    // A model whose only clip is a gallop gallops for walk and run, and keeps galloping at rest.
    const auto gallop = Mount::gait_map({"Horse_Gallop"});
    EXPECT_EQ(gallop.count("idle"), 0u);
    EXPECT_EQ(gallop.at("walk"), "Horse_Gallop");
    EXPECT_EQ(gallop.at("run"), "Horse_Gallop");
    // With no run clip the walk clip serves for running too, and "Idle_Look" is accepted as idle
    // though its name is longer than the gait's.
    const auto walk_only = Mount::gait_map({"Walk", "Idle_Look"});
    EXPECT_EQ(walk_only.at("run"), "Walk");
    EXPECT_EQ(walk_only.at("idle"), "Idle_Look");
}

TEST_F(MountTest, TheBoxFiguresDiagonalLegsSwingWithSpeed) {
    // The second number is the widest swing in radians: 0.5 at speed 5, then a ceiling of 0.6 that
    // speeds 10 and 20 share. At speed 0 both bounds are zero, so the legs must stay still.
    for (const auto& [v, most] : std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {5.0f, 0.5f}, {10.0f, 0.6f}, {20.0f, 0.6f}}) {
        Mount* fig = build(nullptr, "oslik", json::object());
        float seen = 0.0f;
        for (int i = 0; i < 400; ++i) {
            fig->step(0.01, v);
            const float a = fig->leg(0)->rotation().x;
            // Legs 0 and 3 swing together, and legs 1 and 2 swing by the same angle the other way.
            EXPECT_NEAR(fig->leg(3)->rotation().x, a, 1e-6);
            EXPECT_NEAR(fig->leg(1)->rotation().x, -a, 1e-6);
            EXPECT_NEAR(fig->leg(2)->rotation().x, -a, 1e-6);
            seen = std::max(seen, std::abs(a));
        }
        EXPECT_LE(seen, most + 1e-5f) << v;
        // The swing is sampled every 0.01 s, so a sample may miss the exact peak; 98% of it within
        // the 4 simulated seconds is enough.
        EXPECT_GE(seen, most * 0.98f) << v;
    }
}

// The thigh's final orientation against its clip pose, as one rotation in the skeleton's space.
glm::mat3 turn_of(Skeleton& s, const int bone) {
    const glm::mat4 before = s.bone_global_rest(bone);
    const glm::mat4 after = s.bone_global_pose(bone);
    return glm::mat3(after) * glm::transpose(glm::mat3(before));
}

// The right factor acts first: the thigh bends about X, then tilts outward about Z. The side is 1
// for the left leg and -1 for the right, which mirrors the tilt and leaves the bend alone.
glm::mat3 want_turn(const float bend, const float side) {
    return glm::mat3(glm::rotate(glm::mat4(1.0f), side * RideLegs::OUT, glm::vec3(0, 0, 1)) *
                     glm::rotate(glm::mat4(1.0f), bend, glm::vec3(1, 0, 0)));
}

TEST_F(MountTest, RideLegsBendsBothRigsThighsForwardAndOutward) {
    Models* m = registry({"kk_knight", "m3_body_human_m"});
    const struct {
        const char* key;
        const char* left;
        const char* right;
        // The two rigs need bends of different size and sign for the same forward pose, so each
        // row names its own constant.
        float bend;
    } rigs[] = {
        {"kk_knight", "upperleg.l", "upperleg.r", RideLegs::DN},
        {"m3_body_human_m", "mixamorig_LeftUpLeg", "mixamorig_RightUpLeg", -RideLegs::FW},
    };
    for (const auto& r : rigs) {
        std::unique_ptr<Node3D> model;
        bool done = false;
        spawn(tree_.root(), [](Models* m, std::string k, std::unique_ptr<Node3D>* out, bool* d) -> Task<void> {
            Task<std::unique_ptr<Node3D>> making = m->make(k);
            *out = co_await making;
            *d = true;
        }(m, r.key, &model, &done));
        run_until([&] { return done; });
        ASSERT_NE(model, nullptr);
        // The tree takes ownership here; the raw pointer stays valid until the body is freed at
        // the end of the loop.
        Node3D* body = tree_.root()->add_child(std::move(model));
        auto* skel = body->find_first<Skeleton>();
        if (auto* p = body->find_first<AnimationPlayer>()) p->queue_free();  // a clip-less rider
        auto* legs = skel->make_child<RideLegs>();
        // The pose is read only after 1.6 simulated seconds, which also lets the queued removal of
        // the player take effect.
        for (int i = 0; i < 100; ++i) tree_.frame(0.016);
        ASSERT_EQ(legs->thighs().size(), 2u) << r.key;
        for (const auto& [name, side] : {std::pair{r.left, 1.0f}, std::pair{r.right, -1.0f}}) {
            const int bone = skel->find_bone(name);
            const glm::mat3 got = turn_of(*skel, bone), want = want_turn(r.bend, side);
            for (int c = 0; c < 3; ++c) {
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[c][k], want[c][k], 1e-4) << r.key << " " << name;
            }
            EXPECT_NEAR(glm::length(glm::vec3(skel->bone_global_pose(bone)[3]) -
                                    glm::vec3(skel->bone_global_rest(bone)[3])), 0.0f, 1e-5)
                << "the thigh turns about its own origin";
        }
        // Freed and flushed by one frame, so the next rig starts without this body in the tree.
        body->queue_free();
        tree_.frame(0.016);
    }
}

// Adds a rider to the mount fixture: an actor that is fully set up before it mounts, and a ride
// that is started but not awaited.
class RideTest : public MountTest {
protected:
    Actor* rider(Models* m, const std::string& key) {
        Actor* a = tree_.root()->make_child<Actor>("Rider");
        spawn(a, a->setup(m, key, 1.9f));
        // A model alone is not enough: the actor is ready once a clip has been chosen as well.
        run_until([&] { return a->model() && !a->cur().empty(); });
        return a;
    }
    // Returns while the mount may still be loading. Tests wait for legs() to know that the rider
    // is seated; an empty id dismounts.
    void ride(Actor* a, const std::string& id, const json& dress) { spawn(a, a->ride(id, dress)); }
};

TEST_F(RideTest, ARiderSitsOnTheSeatWithBentLegsAndStandsAgainAtOnce) {
    Models* m = registry({"kk_knight", "m3_body_human_m", "m3_anim_mx", "m3_mnt_horse"});
    Actor* a = rider(m, "m3_body_human_m");
    const float base = a->model()->position().y;
    const auto* skel = a->model()->find_first<Skeleton>();
    // The hip height is the thigh's rest height less 0.02, brought to the actor's size by the
    // model's scale. The rider is lifted by the seat height less this, so that the hips and not
    // the feet meet the seat.
    const float hip = (skel->bone_global_rest(skel->find_bone("mixamorig_LeftUpLeg"))[3].y - 0.02f) * a->model()->scale().y;
    const json dress = {{"mnt", {{"gnedko", {{"f", "m3_mnt_horse"}}}}}};
    ride(a, "gnedko", dress);
    run_until([&] { return a->legs() != nullptr; });
    ASSERT_NE(a->mount(), nullptr);
    EXPECT_EQ(a->mount()->id, "gnedko");
    EXPECT_NEAR(a->seat_offset(), 1.015f - hip, 1e-4);
    EXPECT_NEAR(a->model()->position().y, base + 1.015f - hip, 1e-4);
    EXPECT_EQ(a->legs()->parent(), skel);
    EXPECT_NEAR(a->blob()->scale().x, 1.6f, 1e-5);
    a->play("walk");
    EXPECT_EQ(a->cur(), a->anims().count("sit") ? "sit" : "idle") << "mounted, loop kinds sit";

    ride(a, "", dress);
    EXPECT_EQ(a->mount(), nullptr) << "dismounted at once, though the mount is freed at the frame's end";
    EXPECT_EQ(a->legs(), nullptr);
    EXPECT_EQ(skel->find_child("RideLegs"), nullptr);
    EXPECT_NEAR(a->model()->position().y, base, 1e-5);
    EXPECT_NEAR(a->blob()->scale().x, 1.0f, 1e-5);
    // The mount node outlives the dismount until its queued removal runs, so its absence from the
    // tree is checked only after some frames.
    frames(2);
    EXPECT_EQ(a->find_child("Mount"), nullptr);
}

TEST_F(RideTest, DismountingWhileTheMountBuildsStopsItsSeating) {
    Models* m = registry({"kk_knight", "m3_body_human_m", "m3_anim_mx", "m3_mnt_horse"});
    Actor* a = rider(m, "m3_body_human_m");
    const float base = a->model()->position().y;
    const json dress = {{"mnt", {{"gnedko", {{"f", "m3_mnt_horse"}}}}}};
    ride(a, "gnedko", dress);
    ASSERT_NE(a->mount(), nullptr);
    EXPECT_EQ(a->mount()->id, "gnedko") << "a mount being built already carries its id";
    ride(a, "", dress);
    int n = 0;
    // The predicate turns true on its 401st call, so 400 frames pass whatever happens. That gives
    // the abandoned build time to finish, and a late seating would show in the checks below.
    run_until([&] { return ++n > 400; });
    EXPECT_EQ(a->mount(), nullptr);
    EXPECT_EQ(a->legs(), nullptr);
    EXPECT_NEAR(a->model()->position().y, base, 1e-5);
}

TEST_F(RideTest, AKitRiderUsesTheCataloguesHipHeight) {
    Models* m = registry({"kk_knight"});
    Actor* a = rider(m, "kk_knight");
    const float base = a->model()->position().y;
    // The hip height is the given "sit" of 0.5. The box figure's seat is 1.24 * 1.2 = 1.488, so
    // the rider rises by 0.988, and a name tag set while mounted rises by the same amount.
    ride(a, "oslik", {{"sit", 0.5}, {"mnt", {{"oslik", {{"s", 1.2}}}}}});
    run_until([&] { return a->legs() != nullptr; });
    EXPECT_NEAR(a->model()->position().y, base + 1.488f - 0.5f, 1e-4);
    a->set_tag("Илья", ui::T::NAME_ME);
    EXPECT_NEAR(a->tag()->position().y, a->height + 0.3f + 0.988f, 1e-4);
}

}  // namespace
}  // namespace olg::game
