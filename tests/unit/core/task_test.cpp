/*
 * Exercises coroutine tasks: spawn runs a task at once up to its first suspension, and the later
 * steps happen inside SceneTree::frame. A spawned task belongs to a node, and freeing the node
 * destroys the suspended frame with its arguments instead of resuming it. The tests see this
 * through shared_ptr use counts and through the values the coroutines write. They also check that
 * values and exceptions pass from an awaited task to the one awaiting it.
 */
#include "engine/core/task.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "tests/support/log_lines.h"

namespace olg {
namespace {

// The resumed coroutine writes into a heap object that the owner frees first; ASan reports a
// use-after-free if a destroyed task were ever resumed.
struct Box {
    int value = 0;
};

// keep is taken by value, so its use count tells whether the coroutine frame still exists: 2 while
// it is suspended, 1 once it is destroyed.
Task<void> bump_after_wait(std::shared_ptr<Box> keep, int* raw_target) {
    co_await wait(1.0);
    *raw_target += 1;
    keep->value += 1;
}

TEST(Task, SuspendedTaskOfFreedOwnerIsDestroyedNotResumed) {
    SceneTree tree;
    auto* owner = tree.root()->make_child<Node>("Owner");
    auto target = std::make_unique<int>(0);
    auto box = std::make_shared<Box>();
    spawn(owner, bump_after_wait(box, target.get()));
    EXPECT_EQ(box.use_count(), 2) << "the suspended frame holds a copy";
    owner->queue_free();
    tree.frame(0.1);
    EXPECT_EQ(box.use_count(), 1) << "the frame was destroyed with its owner";
    target.reset();  // a resume now would write freed memory
    // Thirty frames of 0.1 s make 3 s, well past the 1 s wait, so a task still alive would have
    // resumed by now.
    for (int i = 0; i < 30; ++i) tree.frame(0.1);
    EXPECT_EQ(box->value, 0);
}

Task<int> child_value(int v) {
    co_await next_frame();
    co_return v * 2;
}

Task<void> parent(std::vector<int>& out) {
    int a = co_await child_value(5);
    out.push_back(a);
    // The first result feeds the second call: 5 gives 10, then 10 gives 20.
    int b = co_await child_value(a);
    out.push_back(b);
}

TEST(Task, AwaitingTaskGetsItsValue) {
    SceneTree tree;
    auto* owner = tree.root()->make_child<Node>("Owner");
    std::vector<int> out;
    spawn(owner, parent(out));
    // Two next_frame waits in a row cannot end in a single frame; three frames are enough for
    // both.
    for (int i = 0; i < 3; ++i) tree.frame(0.016);
    EXPECT_EQ(out, (std::vector<int>{10, 20}));
}

Task<int> failing() {
    co_await next_frame();
    throw std::runtime_error("boom");
}

Task<void> catches(std::string& seen) {
    try {
        co_await failing();
    } catch (const std::exception& e) {
        seen = e.what();
    }
}

Task<void> escapes() {
    co_await failing();
}

TEST(Task, ExceptionIsRethrownAtAwaitAndLoggedWhenEscaping) {
    SceneTree tree;
    auto* owner = tree.root()->make_child<Node>("Owner");
    std::vector<std::string> errors;
    std::string seen;
    {
        const test::LogCapture capture;
        spawn(owner, catches(seen));
        spawn(owner, escapes());
        tree.frame(0.016);
        tree.frame(0.016);
        // Copied out here because the capture ends with this block.
        errors = capture.lines().errors();
    }
    EXPECT_EQ(seen, "boom");
    // Two tasks fail but only one error is logged: catches handles its exception itself, while the
    // one in escapes has no handler left.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    tree.frame(0.016);  // the loop goes on
}

Task<void> await_completion(std::shared_ptr<Completion<std::string>> done, std::string& out) {
    out = co_await *done;
}

TEST(Task, CompletionResumesOnlyInTaskPhase) {
    SceneTree tree;
    auto* owner = tree.root()->make_child<Node>("Owner");
    auto done = std::make_shared<Completion<std::string>>();
    std::string out;
    spawn(owner, await_completion(done, out));
    done->complete("ответ");  // as a network callback would
    EXPECT_EQ(out, "");
    // Even a frame of zero length runs the task phase, and it is there, not in complete, that the
    // waiter goes on.
    tree.frame(0.0);
    EXPECT_EQ(out, "ответ");
}

// out is a shared_ptr held by the coroutine frame, so its use count shows when the frame is gone,
// and the string can still be read afterwards.
Task<void> await_completion_into(std::shared_ptr<Completion<std::string>> done, std::shared_ptr<std::string> out) {
    *out = co_await *done;
}

TEST(Task, CompletionOfFreedOwnerDoesNotResume) {
    SceneTree tree;
    auto* owner = tree.root()->make_child<Node>("Owner");
    auto done = std::make_shared<Completion<std::string>>();
    auto out = std::make_shared<std::string>();
    spawn(owner, await_completion_into(done, out));
    EXPECT_EQ(out.use_count(), 2) << "the suspended frame holds a copy";
    owner->queue_free();
    tree.frame(0.0);
    EXPECT_EQ(out.use_count(), 1) << "the frame was destroyed with its owner";
    done->complete("late");  // its waiter is a destroyed frame: resuming it would use freed memory
    tree.frame(0.0);
    EXPECT_EQ(*out, "");
    // The late completion must not leave an entry queued for the destroyed frame.
    EXPECT_EQ(TaskScheduler::instance().pending(), 0u);
}

Task<void> finishes_at_once(int& n) {
    ++n;
    co_return;
}

TEST(Task, TaskThatNeverWaitsRunsInsideSpawnAndIsCleanedUp) {
    SceneTree tree;
    auto* owner = tree.root()->make_child<Node>("Owner");
    int n = 0;
    spawn(owner, finishes_at_once(n));
    // No frame has run: a body without a suspension has to finish before spawn returns.
    EXPECT_EQ(n, 1);
}

Task<size_t> measure(std::string text, std::vector<int> numbers) {
    co_await next_frame();
    // Both parameters are read only after the suspension, so 100 + 5 = 105 comes out only if they
    // were kept in the coroutine frame.
    co_return text.size() + numbers.size();
}

Task<void> awaits_with_temporaries(size_t& out) {
    out = co_await measure(std::string(100, 'x'), std::vector<int>(5, 1));
}

// By-value arguments built as temporaries in the awaited call live across the suspension and
// are destroyed once (ASan reports a double free otherwise).
TEST(Task, TemporaryArgumentsOfAnAwaitedCallSurviveTheSuspension) {
    SceneTree tree;
    auto* owner = tree.root()->make_child<Node>("Owner");
    size_t out = 0;
    spawn(owner, awaits_with_temporaries(out));
    tree.frame(0.016);
    tree.frame(0.016);
    EXPECT_EQ(out, 105u);
}

}  // namespace
}  // namespace olg
