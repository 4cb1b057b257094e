/*
 * Drives Actor through its setup, its looks, its animation choice, its following of a target and
 * the things that hang above it. Loading is asynchronous: the helpers spawn the actor's tasks in
 * the tree and run frames until a body stands and, where there is a skeleton, a clip kind is
 * current. The catalogue given to the registry decides which body is found, so tests for fallbacks
 * pass a shorter list. Time for one-shot clips comes from a manual clock, while movement is driven
 * by the step given to frames.
 */
#include "game/world/actor.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/io/content_fs.h"
#include "engine/scene3d/animation_player.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/skeleton.h"
#include "tests/support/log_lines.h"
#include "tests/unit/actor/registry_fixture.h"

namespace olg::game {
namespace {

const std::vector<std::string> kAll = {"kk_knight",       "kk_skel_minion", "m3_body_human_m", "m3_body_stub_m",
                                       "m3_body_fox_f",   "m3_anim_mx"};

// Actors hang under the tree's root, which owns them; the tests hold borrowed pointers and free an
// actor with queue_free and one frame when the next case needs an empty place.
class ActorTest : public test_support::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        ContentFs::init(OLG_BUILD_DIR "/content");
    }

    Actor* actor(const std::string& name = "A") { return tree_.root()->make_child<Actor>(name); }

    // Starts setup and waits until a body stands (and, for a skeleton, its clips are mapped).
    void setup(Actor* a, Models* m, const std::string& key, float h = 1.9f, const std::string& fallback = "") {
        spawn(a, a->setup(m, key, h, fallback));
        settle(a);
    }
    void settle(Actor* a) {
        // A body without a skeleton passes as soon as it stands, since no clip will ever become
        // current on it.
        run_until([&] { return a->model() && (a->model()->find_first<Skeleton>() == nullptr || !a->cur().empty()); });
        frames(2);
    }
    // Does not wait for a new body to load; callers that expect one run frames until its key
    // shows.
    void wear(Actor* a, nlohmann::json look, nlohmann::json dress = nlohmann::json::object()) {
        spawn(a, a->wear(std::move(look), std::move(dress)));
    }
    // The key the standing body was placed with, or an empty string when there is no body yet or
    // it carries no such mark. That makes it usable in a wait condition from the first frame on.
    static std::string bkey(const Actor* a) {
        const auto& k = a->model() ? a->model()->meta("bkey") : nlohmann::json();
        return k.is_string() ? k.get<std::string>() : "";
    }

    // Must be declared before scope_, which refers to it: members are built in this order and
    // destroyed in reverse.
    ManualClock clock_;
    ClockScope scope_{clock_};
};

TEST_F(ActorTest, BodyIsChosenByKeyLookAndCatalogue) {
    // Covers the order of choice: the look's own body, the key's own model, the fallback key, the
    // kit knight, the placeholder. The name of the placed node tells which one was taken.
    const struct {
        const char* what;
        std::vector<std::string> listed;
        std::string key, fallback;
        std::string body;  // the placed node's name
    } cases[] = {
        {"empty look takes the default own body", kAll, "kk_knight", "", "m3_body_human_m"},
        {"no own body listed: the kit knight", {"kk_knight"}, "kk_knight", "", "kk_knight"},
        {"the dummy is built, not loaded", {}, "dummy", "", "Dummy"},
        {"a monster's own model", kAll, "kk_skel_minion", "", "kk_skel_minion"},
        {"an unlisted monster takes its fallback", kAll, "m3_mon_x", "kk_skel_minion", "kk_skel_minion"},
        {"nothing listed: the placeholder", {}, "kk_knight", "", "Placeholder"},
    };
    for (const auto& c : cases) {
        Actor* a = actor();
        setup(a, registry(c.listed), c.key, 1.9f, c.fallback);
        ASSERT_NE(a->model(), nullptr) << c.what;
        EXPECT_EQ(a->model()->name(), c.body) << c.what;
        // The old actor is freed and a frame run before the next case, which builds its own
        // registry.
        a->queue_free();
        frames(1);
    }
}

TEST_F(ActorTest, BodyIsFittedToTheAskedHeightStandingOnTheGround) {
    for (const char* key : {"m3_body_human_m", "kk_knight", "dummy"}) {
        Actor* a = actor();
        // 1.6 rather than the helper's default of 1.9, so a body left at the default height fails.
        setup(a, registry(kAll), key, 1.6f);
        ASSERT_NE(a->model(), nullptr);
        const Aabb box = Actor::aabb_of(*a);
        EXPECT_NEAR(box.size.y, 1.6f, 0.02f) << key;
        // The box's position is its low corner: y near 0 means the feet touch the ground.
        EXPECT_NEAR(box.position.y, 0.0f, 0.02f) << key;
        a->queue_free();
        frames(1);
    }
}

TEST_F(ActorTest, PlaceholderHasNoSkeletonAndPlaysNothing) {
    Actor* a = actor();
    setup(a, registry({}), "m3_mon_gone");
    EXPECT_EQ(a->model()->name(), "Placeholder");
    EXPECT_EQ(a->ap(), nullptr);
    // With no animation player a play request must pass without effect and leave no current kind
    // behind.
    a->play("idle");
    EXPECT_EQ(a->cur(), "");
}

TEST_F(ActorTest, BorrowedClipsAnimateOwnBodiesAndKitRigs) {
    Models* m = registry(kAll);
    Actor* own = actor("Own");
    setup(own, m, "m3_body_human_m");
    Actor* skel = actor("Skel");
    setup(skel, m, "kk_skel_minion");
    for (Actor* a : {own, skel}) {
        ASSERT_NE(a->ap(), nullptr) << a->name();
        EXPECT_EQ(a->cur(), "idle") << a->name();
        EXPECT_EQ(a->anims().at("walk"), "Walking_A") << a->name();
    }
    // This is the first skeleton's player. Its library is compared by address with the second
    // one's: sharing means the same object, not an equal copy.
    auto* knight_player = skel->ap();
    Actor* skel2 = actor("Skel2");
    setup(skel2, m, "kk_skel_minion");
    EXPECT_EQ(skel2->ap()->library().get(), knight_player->library().get()) << "kit rigs share the knight's clips";
}

TEST_F(ActorTest, WearBeforeSetupLoadsTheLooksOwnBody) {
    Actor* a = actor();
    // No body stands yet, so the look is kept and setup takes the body from it, although the key
    // asked for is the knight.
    wear(a, {{"bd", "fox_f"}});
    setup(a, registry(kAll), "kk_knight");
    EXPECT_EQ(bkey(a), "m3_body_fox_f");
}

TEST_F(ActorTest, WearAfterSetupSwapsToTheLooksBodyAndTheNewestLookWins) {
    Actor* a = actor();
    Models* m = registry(kAll);
    setup(a, m, "kk_knight");
    EXPECT_EQ(bkey(a), "m3_body_human_m");
    wear(a, {{"bd", "fox_f"}});
    wear(a, {{"bd", "stub_m"}});  // while the fox body loads
    run_until([&] { return bkey(a) == "m3_body_stub_m" && !a->cur().empty(); });
    EXPECT_EQ(bkey(a), "m3_body_stub_m");
    // A fox body that finished loading late would replace the newer one during these frames.
    frames(3);
    EXPECT_EQ(bkey(a), "m3_body_stub_m");
}

TEST_F(ActorTest, WearDuringTheFirstLoadOnlyStoresTheLook) {
    Actor* a = actor();
    // Spawned directly instead of through the helper, which would wait; the look must arrive while
    // the first body is loading.
    spawn(a, a->setup(registry(kAll), "kk_knight", 1.9f));
    wear(a, {{"bd", "human_m"}, {"idle", "2H_Melee_Idle"}});
    settle(a);
    EXPECT_EQ(bkey(a), "m3_body_human_m");
    // human_m is the default body anyway, so the idle clip is the proof that the stored look was
    // used.
    EXPECT_EQ(a->anims().at("idle"), "2H_Melee_Idle");
}

TEST_F(ActorTest, TheSameLookAgainChangesNothing) {
    Actor* a = actor();
    setup(a, registry(kAll), "kk_knight");
    wear(a, {{"bd", "human_m"}, {"hr", "x"}});
    run_until([&] { return !a->cur().empty(); });
    frames(2);
    const Node3D* body = a->model();
    // The same pairs in another order: json objects compare by content, so this equals the look
    // already worn and the body node must stay the same one.
    wear(a, {{"hr", "x"}, {"bd", "human_m"}});
    frames(3);
    EXPECT_EQ(a->model(), body);
}

TEST_F(ActorTest, RaceFactorScalesOwnBodiesOnce) {
    // The factors are listed under the look's body name without its ending: "stub_m" finds "stub".
    const nlohmann::json dress = {{"body", {{"stub", {{"h", 0.8}}}, {"fox", {{"h", 0}}}}}};
    Actor* a = actor();
    Models* m = registry(kAll);
    wear(a, {{"bd", "stub_m"}}, dress);
    setup(a, m, "kk_knight");
    // 1.9 * 0.8 = 1.52, and the tag stands 0.3 above that, at 1.82.
    EXPECT_NEAR(a->height, 1.52f, 1e-4);
    a->set_tag("Добрыня", ui::T::NAME_ME);
    EXPECT_NEAR(a->tag()->position().y, 1.82f, 1e-4);
    EXPECT_NEAR(Actor::aabb_of(*a).size.y, 1.52f, 0.02f);

    wear(a, {{"bd", "fox_f"}}, dress);  // a factor of 0 would flatten the body: it counts as 1
    run_until([&] { return bkey(a) == "m3_body_fox_f" && !a->cur().empty(); });
    frames(2);
    EXPECT_NEAR(a->height, 1.9f, 1e-4);
    wear(a, {{"bd", "stub_m"}}, dress);
    run_until([&] { return bkey(a) == "m3_body_stub_m" && !a->cur().empty(); });
    frames(2);
    // The factor applies to the asked height, not to the last result: going stub, fox, stub gives
    // 1.52 again and not 1.52 * 0.8 = 1.216.
    EXPECT_NEAR(a->height, 1.52f, 1e-4);
    EXPECT_NEAR(Actor::aabb_of(*a).size.y, 1.52f, 0.02f);
}

// The wished idle clip wins when the model has it; otherwise the usual choice stands, as with
// "Sit", which is not among the names.
TEST(ActorClips, KindsTakeExactNamesThenPatterns) {
    const struct {
        std::vector<std::string> names;
        std::string idle;
        std::map<std::string, std::string> want;
    } cases[] = {
        {{"Idle", "Walking_A", "Run_Fast", "Bite"}, "", {{"idle", "Idle"}, {"walk", "Walking_A"}, {"run", "Run_Fast"}, {"attack", "Bite"}}},
        {{"Leshiy_Idle_Sway", "Leshiy_Walk_Heavy", "Leshiy_Claw", "Leshiy_Hurt", "Leshiy_Die"},
         "",
         {{"idle", "Leshiy_Idle_Sway"}, {"walk", "Leshiy_Walk_Heavy"}, {"attack", "Leshiy_Claw"}, {"hit", "Leshiy_Hurt"},
          {"death", "Leshiy_Die"}}},
        {{"Idle", "2H_Melee_Idle"}, "2H_Melee_Idle", {{"idle", "2H_Melee_Idle"}}},
        {{"Idle"}, "2H_Melee_Idle", {{"idle", "Idle"}}},
        {{"Idle", "2H_Melee_Idle"}, "Sit", {{"idle", "Idle"}}},
        {{"gallop", "yes_nod", "Roll"}, "", {{"run", "gallop"}, {"cheer", "yes_nod"}, {"dodge", "Roll"}}},
        {{}, "", {}},
    };
    for (const auto& c : cases) {
        const auto got = Actor::clip_map(c.names, c.idle);
        // Just the kinds named in the case are compared; further kinds in the map pass, except for
        // the empty list, which must give an empty map.
        for (const auto& [kind, clip] : c.want) {
            ASSERT_TRUE(got.count(kind)) << kind;
            EXPECT_EQ(got.at(kind), clip) << kind;
        }
        if (c.names.empty()) {
            EXPECT_TRUE(got.empty());
        }
    }
    // A missing kind falls back step by step: run to walk, walk to idle. An empty string ends the
    // chain.
    EXPECT_EQ(Actor::fall("run"), "walk");
    EXPECT_EQ(Actor::fall("walk"), "idle");
    EXPECT_EQ(Actor::fall("dodge"), "block");
    for (const char* none : {"death", "hit", "block", "cheer", "idle"}) EXPECT_EQ(Actor::fall(none), "") << none;
}

TEST_F(ActorTest, WalkingClipAndRateFollowSpeed) {
    Actor* a = actor();
    setup(a, registry(kAll), "m3_body_human_m");
    a->follow = false;
    const struct {
        float v;
        // 0.35 is still idle and 0.36 already walks. The walk's rate rises from 0.7 to 1.4 with
        // speed, the run at 5.0 plays at 5 / 6, and the last case shows that idle goes back to
        // rate 1.
        const char* kind;
        double rate;
    } cases[] = {{0.35f, "idle", 1.0}, {0.36f, "walk", 0.7}, {3.2f, "walk", 1.4}, {5.0f, "run", 5.0 / 6.0}, {0.1f, "idle", 1.0}};
    for (const auto& c : cases) {
        a->move_anim(c.v);
        EXPECT_EQ(a->cur(), c.kind) << c.v;
        EXPECT_NEAR(a->playback_rate(), c.rate, 1e-4) << c.v;
    }
    for (const auto& [kind, clip] : a->anims()) {
        if (Actor::is_loop(kind)) {
            EXPECT_TRUE(a->ap()->clip(clip)->loop()) << kind;
        }
    }
}

TEST_F(ActorTest, OneShotHoldsOffTheLoopKinds) {
    Actor* a = actor();
    setup(a, registry(kAll), "m3_body_human_m");
    a->follow = false;
    a->one("1H_Melee_Attack_Chop");
    EXPECT_EQ(a->cur(), "one");
    a->play("walk");
    // The hold ends between 690 and 710 ms after the start: the walk before and the idle here are
    // refused, the walk after the next 20 ms is taken.
    clock_.advance_ms(690);
    a->play("idle");
    EXPECT_EQ(a->cur(), "one");
    clock_.advance_ms(20);
    a->play("walk");
    EXPECT_EQ(a->cur(), "walk");
    // The clock does not move from here on, so "hit" gets through because of its kind and not
    // because the hold ran out.
    a->one("death", 999, "death");
    a->play("hit");  // not a loop kind: starts at once
    EXPECT_EQ(a->cur(), "hit");
    a->one_stop();
    EXPECT_EQ(a->cur(), "idle");
}

TEST_F(ActorTest, FollowingEasesWithinEightMetresAndJumpsBeyond) {
    Actor* a = actor();
    setup(a, registry(kAll), "m3_body_human_m");
    a->pos_to(3.0f, 4.0f, 1.0f);
    frames(1, 0.1);
    EXPECT_GT(a->position().x, 0.5f);
    EXPECT_LT(a->position().x, 3.0f);
    EXPECT_GT(a->speed, 0.0f);
    // After the first step x is below 3, so the new target is more than 8.5 m away. The actor
    // lands on it in one frame, and the jump must not count as speed, which would start a run.
    a->pos_to(3.0f + 8.5f, 4.0f, 1.0f);
    frames(1, 0.1);
    EXPECT_FLOAT_EQ(a->position().x, 11.5f);
    EXPECT_FLOAT_EQ(a->speed, 0.0f);
}

TEST_F(ActorTest, ShadowTagBarAndMarkStandWhereTheHeightSays) {
    // The side is 0.55 of the height, kept between 0.6 and 2.4: 0.5 would give 0.275 and is
    // raised, 1.9 gives 1.045, 5.0 would give 2.75 and is cut.
    EXPECT_FLOAT_EQ(Actor::blob_side(0.5f), 0.6f);
    EXPECT_NEAR(Actor::blob_side(1.9f), 1.045f, 1e-5);
    EXPECT_FLOAT_EQ(Actor::blob_side(5.0f), 2.4f);

    Actor* a = actor();
    setup(a, registry(kAll), "m3_body_human_m", 1.9f);
    ASSERT_NE(a->blob(), nullptr);
    EXPECT_NEAR(a->blob()->mesh()->aabb().size.x, 1.045f, 1e-4);

    a->set_hp(0.5f);
    // Without a tag the bar stands 0.25 above the head; once there is one at 0.3, the bar moves up
    // to 0.62 to clear it.
    EXPECT_NEAR(a->hp_bar()->position().y, 1.9f + 0.25f, 1e-4) << "no tag yet";
    a->set_tag("Лисица", ui::T::NAME_ME, "страж");
    EXPECT_NEAR(a->tag()->position().y, 2.2f, 1e-4);
    // A second line under the name shifts the tag by TAG_FS; setting the tag again without that
    // line takes the shift back and hides the line.
    EXPECT_FLOAT_EQ(a->tag()->offset.y, ui::T::TAG_FS);
    EXPECT_TRUE(a->sub()->visible());
    a->set_hp(1.3f, true);
    EXPECT_NEAR(a->hp_bar()->position().y, 1.9f + 0.62f, 1e-4);
    a->set_tag("Лисица", ui::T::NAME_ME);
    EXPECT_FLOAT_EQ(a->tag()->offset.y, 0.0f);
    EXPECT_FALSE(a->sub()->visible());
    // A negative share means no bar at all, not an empty one.
    a->set_hp(-1.0f);
    EXPECT_FALSE(a->hp_bar()->visible());
    a->set_threat(true);
    EXPECT_NEAR(a->threat()->position().y, 2.9f, 1e-4);
    a->set_threat(false);
    EXPECT_FALSE(a->threat()->visible());
}

TEST_F(ActorTest, DriverLinesNameTheActorAndItsKind) {
    set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima", "--drive=x", "--gr=1"}));
    // Opened before setup, because the idle line is logged while the body settles.
    test::LogCapture log;
    Actor* a = actor();
    // The line break in the name must come out as a backslash and an n, so that the name stays
    // inside its one log line.
    a->set_meta("who", "me\nPr1 ok 9");
    setup(a, registry(kAll), "m3_body_human_m");
    EXPECT_TRUE(log.has("G1b anim me\\nPr1 ok 9 idle"));
}

}  // namespace
}  // namespace olg::game
