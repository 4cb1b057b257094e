// The fight map's nodes, headless: pooled marks only move and hide, floating texts rise, fade and
// go after 1.26 s (or at once when dropped), flashes and balls are freed after their flight, the
// board follows its host and the actors take what the model drives.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/scene3d/label3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "game/world/actor.h"
#include "game/world/fight_map_view.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using ui::T;
using Shape = FightMapShow::Shape;

// The tree owns every node here; the raw pointers below only borrow them, so a pointer is good
// only as long as its node stays in the tree.
class FightMapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContentFs::init(OLG_BUILD_DIR "/content");  // the health bar's shader
        world = tree.root()->make_child<Node3D>("World");
        view = world->make_child<FightMapView>();
        mon = world->make_child<Actor>("Mon");
        mon->height = 2.0f;
        mon->set_position({4, 0, 5});
        mon->set_tag("Волк", T::TGT_RING);
        tree.frame(0.0);
    }
    // Counts direct children of the view by exact name. The tests run a zero-length tree frame
    // before counting what they have just added or dropped.
    int children_named(const char* name) const {
        int n = 0;
        for (const auto& c : view->children()) n += c->name() == name;
        return n;
    }
    // The view is stepped by hand before each tree frame. The small slack keeps rounding in the
    // summed time from adding a step: 0.3 s at 0.05 makes six.
    void run(double s, double dt = 0.05) {
        for (double t = 0; t < s - 1e-9; t += dt) {
            view->step(dt);
            tree.frame(dt);
        }
    }

    SceneTree tree;
    Node3D* world = nullptr;
    FightMapView* view = nullptr;
    Actor* mon = nullptr;
};

TEST_F(FightMapViewTest, MarksMoveThePooledNodesAndHideWhatAFrameDoesNotUse) {
    // Taken before the first marks, so the last check proves that neither call added or removed a
    // node.
    const size_t nodes = view->children().size();
    FightMapShow::Marks m;
    m.reach = {true, {1, 2}, 0.05f, 2.5f, T::REACH_OK};
    // Telegraphs start at slot 2, after the reach ring in slot 0 and the unused slot 1, so this
    // bar takes 2 and the ring below takes 3.
    m.tele.push_back({{Shape::bar, {3, 3}, {1, 0}, 1, 4, 1.8f}, T::HEAVY_RING});
    m.tele.push_back({{Shape::ring, {6, 6}, {0, 1}, 1.3f, 1, 1}, T::HEAVY_RING});
    view->marks(m);
    EXPECT_TRUE(view->ring(0)->visible());
    EXPECT_FLOAT_EQ(view->ring(0)->scale().x, 2.5f);
    EXPECT_FLOAT_EQ(view->ring(0)->position().z, 2.0f);
    EXPECT_FALSE(view->ring(1)->visible());
    EXPECT_FALSE(view->ring(2)->visible());  // slot 2 holds the bar
    EXPECT_TRUE(view->ring(3)->visible());
    view->marks({});
    for (int k = 0; k < FightMap::RING_N; ++k) EXPECT_FALSE(view->ring(k)->visible()) << k;
    EXPECT_EQ(view->children().size(), nodes);
}

TEST_F(FightMapViewTest, AFloatingTextRisesFadesAndGoesAfterItsTimeOrWhenDropped) {
    const uint64_t a = view->float_over(*mon, {"12", T::DMG_HIT, 0.5f, 34});
    view->float_over(*mon, {"7", T::DMG_HIT, 0.0f, 13});
    tree.frame(0.0);
    ASSERT_EQ(children_named("Float"), 2);
    // New floats are appended, so with two of them the older is the last child but one.
    auto* first = static_cast<Label3D*>(view->children()[view->children().size() - 2].get());
    EXPECT_FLOAT_EQ(first->position().y, 2.0f + T::DMG_Y + 0.5f);
    EXPECT_FLOAT_EQ(first->position().x, 4.0f);  // raised: no sideways shift
    EXPECT_EQ(first->outline_size, 10);
    run(0.3);
    EXPECT_GT(first->position().y, 2.0f + T::DMG_Y + 0.5f);
    EXPECT_FLOAT_EQ(first->modulate.a, 1.0f);
    run(0.5);
    EXPECT_LT(first->modulate.a, 1.0f);
    // Dropped at 0.8 s, well before its time, so only the second text is left.
    view->float_drop(a);
    tree.frame(0.0);
    EXPECT_EQ(children_named("Float"), 1);
    // The second text has now lived 0.3 + 0.5 + 0.5 = 1.3 s, just past its 1.26 s, and the view's
    // own count must reach zero together with the nodes.
    run(0.5);
    EXPECT_EQ(children_named("Float"), 0);
    EXPECT_EQ(view->floats(), 0u);
}

TEST_F(FightMapViewTest, FlashesFadeAndBallsFlyThenBothAreFreed) {
    FightMapShow::Flash f;
    f.k = "line";
    f.f = {Shape::bar, {0, 6}, {0, 1}, 1, 12, 1.6f};
    f.pj = true;
    f.ball_a = {0, 0};
    f.ball_b = {0, 8};
    view->flash(f);
    tree.frame(0.0);
    EXPECT_EQ(children_named("Flash"), 1);
    EXPECT_EQ(children_named("Ball"), 1);
    // The ball crosses its 8 m and is gone within 0.2 s, while the flash outlives it and goes by
    // 0.5 s.
    run(0.2);
    EXPECT_EQ(children_named("Ball"), 0);
    EXPECT_EQ(children_named("Flash"), 1);
    run(0.3);
    EXPECT_EQ(children_named("Flash"), 0);
}

TEST_F(FightMapViewTest, TheBoardHangsOverItsHostAndMovesWithANewOne) {
    auto* other = world->make_child<Actor>("Other");
    view->board(mon, "Урон в секунду: 5");
    ASSERT_NE(view->board_label(), nullptr);
    EXPECT_EQ(view->board_label()->parent(), mon);
    EXPECT_FLOAT_EQ(view->board_label()->offset.y, 27.0f);
    // The same host again only replaces the text; a new host moves the label, and a null host
    // removes it.
    view->board(mon, "Урон в секунду: 6");
    EXPECT_EQ(view->board_label()->text(), "Урон в секунду: 6");
    view->board(other, "x");
    EXPECT_EQ(view->board_label()->parent(), other);
    view->board(nullptr, "");
    EXPECT_EQ(view->board_label(), nullptr);
}

TEST_F(FightMapViewTest, DrivenFoesShowTheirTagOnlyWhenAskedAndTheirBarAsGiven) {
    // The last value fills the health bar. Zero empties it but does not by itself mark the actor
    // dead.
    view->drive_foe(*mon, {{8, 9}, {0, 0}, true, false, 0.0f});
    EXPECT_FALSE(mon->tag()->visible());
    EXPECT_FALSE(mon->dead);
    EXPECT_FLOAT_EQ(mon->target().x, 8.0f);
    ASSERT_NE(mon->hp_bar(), nullptr);
    EXPECT_TRUE(mon->hp_bar()->visible());  // an empty bar, not a hidden one
    // Asked for after the drive call, because driving a foe leaves its tag hidden.
    view->tag_on(*mon);
    EXPECT_TRUE(mon->tag()->visible());
}

}  // namespace
}  // namespace olg::game
