/*
 * Tests how nodes live in a scene tree: the order of their hooks, path lookup, deferred freeing
 * and weak references, per-frame processing, type names and metadata. Probe nodes write each hook
 * call into a journal owned by the test, and comparing the journal with an expected list checks
 * both which hooks ran and their order.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

namespace olg {
namespace {

// Records lifecycle hooks into a shared journal.
class Probe : public Node {
public:
    Probe(std::string name, std::vector<std::string>* journal) : Node(std::move(name)), journal_(journal) {}
    void enter_tree() override { journal_->push_back("enter " + name()); }
    void ready() override { journal_->push_back("ready " + name()); }
    void exit_tree() override { journal_->push_back("exit " + name()); }
    void process(double) override {
        journal_->push_back("process " + name());
        if (on_process) on_process();
    }
    // Lets a test change the tree in the middle of a processing pass. It may stay empty.
    std::function<void()> on_process;

private:
    // Not owned, and used by every hook, so the vector must live longer than the node.
    std::vector<std::string>* journal_;
};

TEST(Node, LifecycleOrderIsParentFirstOnEnterChildrenFirstOnReadyAndExit) {
    std::vector<std::string> j;  // outlives the tree, whose teardown still reports exits
    SceneTree tree;
    auto a = std::make_unique<Probe>("A", &j);
    // make_child returns the new child, so the chained call puts C under B, not beside it.
    a->make_child<Probe>("B", &j)->make_child<Probe>("C", &j);
    Probe* raw = tree.root()->add_child(std::move(a));
    EXPECT_EQ(j, (std::vector<std::string>{"enter A", "enter B", "enter C", "ready C", "ready B", "ready A"}));
    j.clear();
    // Removing hands ownership back, so the subtree survives outside the tree and can be added
    // again.
    auto owned = tree.root()->remove_child(raw);
    EXPECT_EQ(j, (std::vector<std::string>{"exit C", "exit B", "exit A"}));
    j.clear();
    tree.root()->add_child(std::move(owned));
    // ready runs only once per node.
    EXPECT_EQ(j, (std::vector<std::string>{"enter A", "enter B", "enter C"}));
}

TEST(Node, GetNodeFollowsRelativeAndParentPaths) {
    SceneTree tree;
    auto* main = tree.root()->make_child<Node>("Main");
    auto* hud = main->make_child<Node>("Hud");
    auto* dock = hud->make_child<Node>("Dock");
    EXPECT_EQ(main->get_node("Hud/Dock"), dock);
    EXPECT_EQ(dock->get_node("../.."), main);
    EXPECT_EQ(dock->get_node("/root/Main/Hud"), hud);
    EXPECT_EQ(main->get_node("Hud/Nope"), nullptr);
    EXPECT_EQ(dock->path(), "/root/Main/Hud/Dock");
}

TEST(Node, WeakReadsNullOnceNodeIsFreedAtEndOfFrame) {
    SceneTree tree;
    auto* n = tree.root()->make_child<Node>("N");
    Weak<Node> w(n);
    n->queue_free();
    EXPECT_EQ(w.get(), n) << "still alive until the frame ends";
    // queue_free only marks the node; the end of this frame destroys it, and the weak reference
    // turns null instead of dangling.
    tree.frame(0.016);
    EXPECT_EQ(w.get(), nullptr);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST(Node, ProcessRunsOverSnapshotSkippingFreedAndDeferringAdded) {
    std::vector<std::string> j;  // outlives the tree, whose teardown still reports exits
    SceneTree tree;
    auto* a = tree.root()->make_child<Probe>("A", &j);
    auto* b = tree.root()->make_child<Probe>("B", &j);
    Weak<Probe> wb(b);
    a->on_process = [&] {
        // A runs before B, so B is already in this frame's pass when it is queued for freeing, and
        // it must be skipped although it still exists. In the second frame the weak reference is
        // null and nothing is queued.
        if (Probe* p = wb.get()) p->queue_free();
        // C is created once, during the first frame, and has to wait for the second to be
        // processed.
        if (!tree.root()->find_child("C")) tree.root()->make_child<Probe>("C", &j);
    };
    // Keeps just the process entries and empties the journal, so each call reports what happened
    // since the last one.
    const auto processed = [&] {
        std::vector<std::string> p;
        for (const auto& e : j)
            if (e.starts_with("process")) p.push_back(e);
        j.clear();
        return p;
    };
    j.clear();
    tree.frame(0.016);
    EXPECT_EQ(processed(), (std::vector<std::string>{"process A"}));
    tree.frame(0.016);
    EXPECT_EQ(processed(), (std::vector<std::string>{"process A", "process C"}));
}

template <typename T>
class Holder : public Node {};

TEST(Node, KindIsTheClassNameWithoutNamespaces) {
    EXPECT_EQ(Node().kind(), "Node");
    // The null journal is harmless here because the node never enters a tree and no hook runs.
    EXPECT_EQ(Probe("p", nullptr).kind(), "Probe");
    // Only the outer name loses its namespaces; the template argument keeps its own.
    EXPECT_EQ(Holder<Probe>().kind(), "Holder<olg::(anonymous namespace)::Probe>");
}

TEST(Node, MetaTagsDefaultToNull) {
    Node n("N");
    n.set_meta("id", 42);
    EXPECT_EQ(n.meta("id").get<int>(), 42);
    EXPECT_TRUE(n.meta("missing").is_null());
}

}  // namespace
}  // namespace olg
