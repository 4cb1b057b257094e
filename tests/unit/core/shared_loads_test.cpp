/*
 * Tests that callers asking SharedLoads for the same key share one running load and that each gets
 * its result. Loader starts loads that park on the Completion held in release, so a test decides
 * when a load ends and with what value. fetch runs one caller as a task owned by a node and writes
 * the result through a pointer. Results are checked after a frame, as the waiters resume there.
 */
#include "engine/core/shared_loads.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

namespace olg {
namespace {

// A service whose loads finish when the test says so, counting how many it started.
class Loader : public Node {
public:
    Loader() : Node("Loader") {}

    Task<int> get(std::string key) {
        int value = co_await loads_.get(this, key, &Loader::load);
        co_return value;
    }

    std::shared_ptr<Completion<int>> release = std::make_shared<Completion<int>>();
    int started = 0;
    SharedLoads<int>& loads() { return loads_; }

private:
    Task<int> load(std::string key) {
        ++started;
        // The local copy keeps the awaited Completion alive even if release is replaced while this
        // load is suspended.
        auto done = release;
        int value = co_await *done;
        // A negative value is how a test asks for a failing load: complete(-1) makes this throw.
        if (value < 0) throw std::runtime_error("bad " + key);
        co_return value;
    }

    SharedLoads<int> loads_;
};

Task<void> fetch(Loader* loader, std::string key, int* out) {
    *out = co_await loader->get(std::move(key));
}

struct Fixture {
    SceneTree tree;
    Loader* loader = tree.root()->make_child<Loader>();
    Node* first = tree.root()->make_child<Node>("First");
    Node* second = tree.root()->make_child<Node>("Second");
};

TEST(SharedLoads, TwoCallersShareOneLoad) {
    Fixture f;
    int a = 0, b = 0;
    spawn(f.first, fetch(f.loader, "p", &a));
    spawn(f.second, fetch(f.loader, "p", &b));
    f.tree.frame(0.016);
    EXPECT_EQ(f.loader->started, 1);
    f.loader->release->complete(7);
    f.tree.frame(0.016);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 7);
    EXPECT_FALSE(f.loader->loads().loading("p"));
}

TEST(SharedLoads, FreedFirstCallerLeavesTheLoadToTheOthers) {
    Fixture f;
    int a = 0, b = 0;
    spawn(f.first, fetch(f.loader, "p", &a));
    spawn(f.second, fetch(f.loader, "p", &b));
    f.first->queue_free();
    f.tree.frame(0.016);
    f.loader->release->complete(9);
    f.tree.frame(0.016);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(f.loader->started, 1);
}

TEST(SharedLoads, FreedServiceResumesItsWaitersEmpty) {
    Fixture f;
    // Starts at -1 so that a final 0 proves the waiter was resumed with an empty value, not just
    // left hanging.
    int b = -1;
    spawn(f.second, fetch(f.loader, "p", &b));
    f.loader->queue_free();
    f.tree.frame(0.016);
    f.tree.frame(0.016);
    EXPECT_EQ(b, 0);
}

TEST(SharedLoads, ThrowingLoadGivesEmptyAndAllowsAnotherTry) {
    Fixture f;
    int a = -1;
    spawn(f.first, fetch(f.loader, "p", &a));
    f.loader->release->complete(-1);
    f.tree.frame(0.016);
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(f.loader->loads().loading("p"));
    // The old Completion already holds -1, so the second load needs a fresh one to end with 3.
    f.loader->release = std::make_shared<Completion<int>>();
    int again = 0;
    spawn(f.first, fetch(f.loader, "p", &again));
    f.loader->release->complete(3);
    f.tree.frame(0.016);
    EXPECT_EQ(again, 3);
    EXPECT_EQ(f.loader->started, 2);
}

}  // namespace
}  // namespace olg
