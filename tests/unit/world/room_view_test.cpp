// The room's views follow the model: a hero or monster made again gets a new actor, culling and
// deaths hide actors, a bubble stands over its speaker for five seconds, bushes and bags show
// their growth, glow and label. Headless: no registry, placeholder bodies, no GL.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/standard_material.h"
#include "game/world/actor.h"
#include "game/world/loot_view.h"
#include "game/world/plants_view.h"
#include "game/world/room_view.h"
#include "game/world/world_model.h"
#include "tests/support/scratch_dir.h"
#include "ui/t.h"
#include "world_fixture.h"

namespace olg::game {
namespace {

using nlohmann::json;

// Each test feeds messages to a real world model, runs whole frames, then looks at the nodes the
// view has made. The members build in declared order, so the scratch folder and the recorder exist
// before SetUp hands them to the model, and the tree goes away before the model it was synced
// from.
class RoomViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        model = std::make_unique<WorldModel>(out, test::catalogue(), "h1", WorldModel::Options{.save_path = dir.file("at.json")});
        world = tree.root()->make_child<Node3D>("World");
        view = world->make_child<RoomView>();
    }
    // The scene is entered before its room message, as the message fills the scene the model is
    // already in. "me" has to match the hero id given to the model in SetUp. The own hero starts
    // at (32, 32), from which the tests' distances count.
    void enter(const std::string& scene, json who = json::array(), json mon = json::array()) {
        model->enter_scene(scene, {32, 32}, 0);
        model->on_msg({{"t", "room"}, {"scene", scene}, {"me", "h1"}, {"who", who}, {"mon", mon}});
    }
    // Runs the time in steps of 50 ms: frames(0.1) makes two, at t = 0 and t = 0.05. The 1e-9
    // keeps the rounding in the summed t from adding one more frame at the end.
    void frames(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            // The clock moves by the same 50 ms as the model and the tree, so what is timed by the
            // clock and what is timed by the step agree. The view syncs after the model's step and
            // so shows this frame's state.
            clock.advance_ms(50);
            model->step(0.05, {0, 0});
            view->sync(*model, nullptr, json::object(), nullptr);
            tree.frame(0.05);
        }
    }

    ManualClock clock;
    // Declared after the clock it refers to, so it is also destroyed before it.
    ClockScope scope{clock};
    test::RecordingOut out;
    olg::test::ScratchDir dir;
    std::unique_ptr<WorldModel> model;
    SceneTree tree;
    Node3D* world = nullptr;
    RoomView* view = nullptr;
};

TEST_F(RoomViewTest, AHeroThatLeavesAndComesAgainGetsAFreshActorWithItsTag) {
    enter("city", json::array({{{"id", "h2"}, {"n", 2}, {"name", "Ждан"}, {"x", 30}, {"y", 30}, {"nk", "Страж"}}}));
    frames(0.1);
    // The weak handle goes empty once its actor is destroyed, which is how the test tells a new
    // actor from one that was reused under the same id.
    Weak<Actor> first = view->hero_of("h2");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tag()->text(), "Ждан");
    EXPECT_EQ(first->sub()->text(), "Страж");
    // The model's flat (x, y) becomes (x, 0, y) in the 3D world, so a message's y is compared with
    // z.
    EXPECT_EQ(first->target(), glm::vec3(30, 0, 30));
    model->on_msg({{"t", "pos"}, {"id", "h2"}, {"x", 31}, {"y", 29}, {"r", 1}});
    frames(0.1);
    EXPECT_EQ(first->target(), glm::vec3(31, 0, 29));
    // Both messages arrive between two frames, so the view never syncs with h2 missing. It has to
    // notice that the hero was made again, not just that an id is gone.
    model->on_msg({{"t", "out"}, {"id", "h2"}});
    model->on_msg({{"t", "in"}, {"p", {{"id", "h2"}, {"n", 2}, {"name", "Ждан"}, {"x", 5}, {"y", 5}}}});
    frames(0.1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(view->hero_of("h2"));
    EXPECT_EQ(view->hero_of("h2")->position(), glm::vec3(5, 0, 5));  // snapped, not walked over
}

TEST_F(RoomViewTest, CulledHeroesHideAndABubbleStandsFiveSecondsAtItsWidth) {
    // With room for one other hero, h2 at distance 1 from (32, 32) stays and h3, about 25 away, is
    // hidden.
    out.limit = 1;
    enter("city", json::array({{{"id", "h2"}, {"x", 33}, {"y", 32}}, {{"id", "h3"}, {"x", 50}, {"y", 50}}}));
    // A whole culling interval passes in one call, so the choice is made before the first frame is
    // drawn.
    model->life(WorldModel::CULL_S);
    model->on_msg({{"t", "say"}, {"id", "h2"}, {"text", "Кто в лес за ягодой?"}});
    frames(0.1);
    EXPECT_TRUE(view->hero_of("h2")->visible());
    EXPECT_FALSE(view->hero_of("h3")->visible());
    const auto* bubble = dynamic_cast<Label3D*>(view->hero_of("h2")->get_node("Bubble"));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->text(), "Кто в лес за ягодой?");
    EXPECT_FLOAT_EQ(bubble->width, RoomView::BUBBLE_W);
    EXPECT_FLOAT_EQ(bubble->position().y, 1.9f + RoomView::BUBBLE_UP);
    // Together with the 0.1 s above this makes 5.1 s since the words were said, just past the
    // bubble's time.
    frames(5.0);
    EXPECT_EQ(view->hero_of("h2")->get_node("Bubble"), nullptr);
}

TEST_F(RoomViewTest, ADeadMonsterHidesAfterItsDeathAndOneMadeAgainStaysInView) {
    enter("land:les", json::array(), json::array({json::array({0, 10, 10, 0, 4, "h2", 30})}));
    frames(0.1);
    Weak<Actor> mon = view->mon_of(0);
    ASSERT_TRUE(mon);
    EXPECT_TRUE(mon->dead);
    ASSERT_NE(mon->hp_bar(), nullptr);
    EXPECT_TRUE(mon->hp_bar()->visible());
    // The row's fifth value goes from 4 to 5. After 1.0 s the health bar is gone while the body
    // still shows; after 2.1 s in all the body is hidden too.
    model->on_msg({{"t", "mon"}, {"m", {{0, 10, 10, 0, 5}}}});
    frames(1.0);
    EXPECT_TRUE(mon->visible());
    EXPECT_FALSE(mon->hp_bar()->visible());
    frames(1.1);
    EXPECT_FALSE(mon->visible());
    model->on_msg({{"t", "mon"}, {"m", {{0, 10, 10, 0, 5}}}});
    // The new land uses monster number 0 again. Its actor must be a new one, or it would inherit
    // the hidden state of the dead monster.
    enter("land:topi", json::array(), json::array({json::array({0, 8, 8, 0, 0})}));
    frames(0.1);
    EXPECT_FALSE(mon);
    ASSERT_TRUE(view->mon_of(0));
    EXPECT_TRUE(view->mon_of(0)->visible());
}

TEST_F(RoomViewTest, BushesScaleWithTheirGrowthAndBagsGlowAndLabelAsTheModelSays) {
    model->enter_scene("land:les", {32, 32}, 0);
    // frames() syncs only the room view, so the bushes and bags here are synced by hand after each
    // change of the model.
    auto* bushes = world->make_child<PlantsView>();
    bushes->build(model->plants);
    ASSERT_NE(bushes->figure(0), nullptr);
    EXPECT_EQ(bushes->figure(0)->position(), glm::vec3(30.5f, 0, 30.5f));
    model->on_msg({{"t", "room"}, {"scene", "land:les"}, {"plant", {0}}});
    bushes->sync(model->plants);
    EXPECT_FALSE(bushes->figure(0)->visible());
    model->on_msg({{"t", "plant"}, {"p", {1}}});
    // 0.078125 is 5/64, exact in binary, so the four steps add up to 0.3125 s without rounding,
    // and the expected scale is a fixed point on the growth curve.
    for (int i = 0; i < 4; ++i) model->step(0.078125, {0, 0});
    bushes->sync(model->plants);
    EXPECT_TRUE(bushes->figure(0)->visible());
    EXPECT_NEAR(bushes->figure(0)->scale().x, 0.875f, 1e-4f);

    auto* bags = world->make_child<LootView>();
    model->on_msg({{"t", "loot"}, {"b", {{"id", 4}, {"x", 20}, {"y", 21}, {"it", {{{"j", 0}, {"tr", 3}, {"can", 1}}}}}}});
    // The time passed in turns the bag: half a second brings its yaw to 0.3.
    bags->sync(model->loot, 0.5);
    Node3D* bag = bags->figure(4);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->position(), glm::vec3(20, 0, 21));
    EXPECT_NEAR(bag->rotation().y, 0.3f, 1e-5f);
    EXPECT_EQ(dynamic_cast<Label3D*>(bag->get_node("Label"))->text(), "Ваше!");
    const auto* glow = dynamic_cast<MeshInstance3D*>(bag->get_node("Glow"));
    const auto* look = dynamic_cast<const StandardMaterial*>(glow->material_override().get());
    EXPECT_EQ(look->albedo, ui::T::tier(3).with_alpha(Loot::GLOW_A).to_vec4());
    // The same bag comes again with its one item marked as taken, so nothing is left to show and
    // the figure goes.
    model->on_msg({{"t", "loot"}, {"b", {{"id", 4}, {"x", 20}, {"y", 21}, {"it", {{{"j", 0}, {"got", 1}}}}}}});
    bags->sync(model->loot, 0.1);
    EXPECT_EQ(bags->figure(4), nullptr);
}

}  // namespace
}  // namespace olg::game
