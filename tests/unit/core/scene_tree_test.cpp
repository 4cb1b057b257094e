// Frame stages that come and go, and a nested scene tree inside a node of the main tree: it must
// leave the main tree's current slot and the process-wide task queue alone, while its own nodes
// keep process, timers, tweens and tasks that die with them.
#include "engine/core/scene_tree.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/task.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"

namespace olg {
namespace {

// Steps a nested tree from its own process step, as a sub-viewport does.
class Holder : public Node {
public:
    Holder() : Node("Holder") {}
    std::unique_ptr<SceneTree> inner = std::make_unique<SceneTree>(SceneTree::Kind::nested);

protected:
    void process(double dt) override {
        // The pointer is tested because the tests drop the inner tree while the holder stays in
        // the main tree.
        if (inner) inner->frame(dt);
    }
};

class Counter : public Node {
public:
    explicit Counter(std::string name) : Node(std::move(name)) {}
    int processed = 0;

protected:
    void process(double) override { ++processed; }
};

// Never returns by itself: the coroutine ends when its owner's tasks are destroyed. The counter is
// a plain pointer and must be alive whenever a frame runs.
Task<void> tick_every_frame(int* ticks) {
    for (;;) {
        co_await next_frame();
        ++*ticks;
    }
}

// The shared pointer is taken by value, so the suspended coroutine holds a reference and the use
// count shows whether it still exists.
Task<void> after_seconds(double seconds, std::shared_ptr<int> done) {
    co_await wait(seconds);
    ++*done;
}

TEST(SceneTreeStages, RunByOrderAndARemovedOneNoLongerRuns) {
    SceneTree tree;
    std::vector<int> ran;
    tree.add_stage(300, [&ran] { ran.push_back(300); });
    const uint64_t gone = tree.add_stage(200, [&ran] { ran.push_back(200); });
    // Declared before the stage that captures it by reference, as its id is known only once the
    // 250 stage is added below.
    uint64_t later = 0;
    // A stage that removes one due after it in the same frame.
    tree.add_stage(100, [&] {
        ran.push_back(100);
        tree.remove_stage(later);
    });
    later = tree.add_stage(250, [&ran] { ran.push_back(250); });
    tree.frame(0.1);
    // Stages were added as 300, 200, 100, 250 but run by number. Stage 100 removes 250 before its
    // turn, so 250 is missing even from the first frame.
    EXPECT_EQ(ran, (std::vector<int>{100, 200, 300}));
    ran.clear();
    tree.remove_stage(gone);
    tree.frame(0.1);
    EXPECT_EQ(ran, (std::vector<int>{100, 300}));
}

TEST(NestedSceneTree, NeitherBecomesCurrentNorClearsTheMainTreesTasks) {
    SceneTree outer;
    auto* game = outer.root()->make_child<Node>("Game");
    int ticks = 0;
    auto waited = std::make_shared<int>(0);
    spawn(game, tick_every_frame(&ticks));
    spawn(game, after_seconds(0.5, waited));

    auto* holder = outer.root()->make_child<Holder>();
    EXPECT_EQ(SceneTree::current(), &outer);
    EXPECT_TRUE(holder->inner->is_nested());
    EXPECT_FALSE(outer.is_nested());
    for (int i = 0; i < 3; ++i) outer.frame(0.1);
    // Destroying the nested tree halfway is the point: the coroutine and the half-second wait of
    // the main tree must carry on.
    holder->inner.reset();  // a nested tree going away
    EXPECT_EQ(SceneTree::current(), &outer);
    for (int i = 0; i < 3; ++i) outer.frame(0.1);
    holder->inner = std::make_unique<SceneTree>(SceneTree::Kind::nested);
    outer.frame(0.1);

    // Three frames before the reset, three after it and one with a new nested tree make 7.
    EXPECT_EQ(ticks, 7) << "the main tree's coroutine was resumed every frame";
    EXPECT_EQ(*waited, 1) << "its timed wait was kept";
    EXPECT_EQ(SceneTree::current(), &outer);
}

TEST(NestedSceneTree, NodesInsideGetProcessTimersTweensAndTasks) {
    SceneTree outer;
    auto* holder = outer.root()->make_child<Holder>();
    SceneTree& inner = *holder->inner;
    auto* counter = inner.root()->make_child<Counter>("Counter");
    EXPECT_EQ(counter->tree(), &inner);

    int fired = 0;
    auto* timer = counter->make_child<Timer>(0.25, false);
    timer->timeout.connect([&fired] { ++fired; });
    timer->start();
    float value = 0.0f;
    // The tween runs from 0 to 1 in 0.5 seconds, so it is over by the fifth or sixth frame and
    // must then rest at exactly its end value.
    create_tween(counter)->tween_method<float>([&value](float v) { value = v; }, 0.0f, 1.0f, 0.5);
    auto waited = std::make_shared<int>(0);
    int ticks = 0;
    spawn(counter, after_seconds(0.3, waited));
    spawn(counter, tick_every_frame(&ticks));

    // Only the outer tree is stepped here; the holder passes each step on to the inner one.
    for (int i = 0; i < 10; ++i) outer.frame(0.1);
    EXPECT_EQ(counter->processed, 10);
    // Ten frames of 0.1 are one second, which holds four periods of 0.25, so the timer has to
    // restart itself and carry over the time beyond each period.
    EXPECT_EQ(fired, 4);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(*waited, 1) << "resumed by the main tree's task phase on its clock";
    EXPECT_EQ(ticks, 10);
}

TEST(NestedSceneTree, TasksInsideDieWithTheirNodesAndWithTheTree) {
    SceneTree outer;
    auto* holder = outer.root()->make_child<Holder>();
    auto* freed = holder->inner->root()->make_child<Node>("Freed");
    auto* kept = holder->inner->root()->make_child<Node>("Kept");
    auto freed_box = std::make_shared<int>(0);
    auto kept_box = std::make_shared<int>(0);
    spawn(freed, after_seconds(1.0, freed_box));
    spawn(kept, after_seconds(1.0, kept_box));
    // One reference is the local variable, the other belongs to the suspended coroutine.
    EXPECT_EQ(freed_box.use_count(), 2);

    freed->queue_free();
    outer.frame(0.1);
    EXPECT_EQ(freed_box.use_count(), 1) << "the suspended frame went with its node";
    holder->inner.reset();
    EXPECT_EQ(kept_box.use_count(), 1) << "and the other with the nested tree";
    // Two more seconds pass, well beyond the one-second waits, to show that neither coroutine is
    // resumed after its destruction.
    for (int i = 0; i < 20; ++i) outer.frame(0.1);
    EXPECT_EQ(*freed_box, 0);
    EXPECT_EQ(*kept_box, 0);
}

}  // namespace
}  // namespace olg
