/*
 * Checks how Signal delivers an emission: directly to connected slots, in order, or to a coroutine
 * awaiting the signal, which resumes later inside SceneTree::frame. Lifetime is covered too: a
 * slot bound to a node goes with that node, and a waiter whose signal is destroyed resumes with an
 * empty optional.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

namespace olg {
namespace {

TEST(Signal, SlotsRunInConnectionOrder) {
    Signal<int> s;
    std::vector<int> got;
    s.connect([&](int v) { got.push_back(v * 10 + 1); });
    s.connect([&](int v) { got.push_back(v * 10 + 2); });
    s.emit(4);
    EXPECT_EQ(got, (std::vector<int>{41, 42}));
}

TEST(Signal, SlotOfFreedNodeIsNotCalled) {
    SceneTree tree;
    auto* receiver = tree.root()->make_child<Node>("R");
    Signal<> s;
    int calls = 0;
    s.connect(receiver, [&] { ++calls; });
    s.emit();
    receiver->queue_free();
    // The frame carries out the queued free, so the second emit finds no listener and calls stays
    // at 1.
    tree.frame(0.0);
    s.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.listener_count(), 0u);
}

TEST(Signal, ConnectAndDisconnectDuringEmissionAreSafe) {
    Signal<> s;
    std::vector<std::string> got;
    // Captured by reference, because the id is known only after the first slot has been connected.
    ConnectionId second = 0;
    s.connect([&] {
        got.push_back("first");
        s.disconnect(second);
        s.connect([&] { got.push_back("late"); });
    });
    second = s.connect([&] { got.push_back("second"); });
    s.emit();
    EXPECT_EQ(got, (std::vector<std::string>{"first"}));
    got.clear();
    // The first slot runs again and adds another late slot, but that one has to wait for a third
    // emit, so got holds a single "late".
    s.emit();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "late"}));
}

Task<void> wait_for(Signal<std::string>& s, std::vector<std::string>& out) {
    std::optional<std::string> v = co_await s;
    out.push_back(v ? *v : "<none>");
}

TEST(Signal, AwaitingTaskResumesInTaskPhaseWithValue) {
    SceneTree tree;
    auto* owner = tree.root()->make_child<Node>("Owner");
    Signal<std::string> s;
    std::vector<std::string> out;
    spawn(owner, wait_for(s, out));
    s.emit("привет");
    EXPECT_TRUE(out.empty()) << "resumed only in the task phase";
    tree.frame(0.0);
    EXPECT_EQ(out, (std::vector<std::string>{"привет"}));
}

TEST(Signal, WaiterResumesEmptyWhenSignalDies) {
    SceneTree tree;
    auto* owner = tree.root()->make_child<Node>("Owner");
    std::vector<std::string> out;
    auto s = std::make_unique<Signal<std::string>>();
    spawn(owner, wait_for(*s, out));
    s.reset();
    tree.frame(0.0);
    EXPECT_EQ(out, (std::vector<std::string>{"<none>"}));
}

}  // namespace
}  // namespace olg
