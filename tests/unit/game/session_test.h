// The fixture under the session tests (Hero, Fight, WorldNet against a loopback server): a virtual
// clock that moves only when a step says so, frames of the scene tree, and tasks awaited by a
// caller node of their own, as a window would await them.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"

namespace olg::test {

class SessionTest : public ::testing::Test {
protected:
    SessionTest() = default;
    explicit SessionTest(const int64_t unix_start_ms) : clock_(unix_start_ms) {}

    // One frame of dt seconds of game time; a real millisecond lets the loopback sockets move.
    void step(const double dt) {
        clock_.advance_ms(std::llround(dt * 1000.0));
        tree_.frame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Frames without game time until the condition holds (bounded in real time).
    bool until(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) step(0.0);
        return done();
    }

    // The task's result, there once the task has ended.
    template <typename T>
    std::shared_ptr<std::optional<T>> start(Task<T> task) {
        auto out = std::make_shared<std::optional<T>>();
        Node* caller = tree_.root()->make_child<Node>("Caller");
        spawn(caller, [](Task<T> t, std::shared_ptr<std::optional<T>> o) -> Task<void> {
            *o = co_await t;
        }(std::move(task), out));
        return out;
    }
    template <typename T>
    T finish(Task<T> task) {
        auto out = start(std::move(task));
        EXPECT_TRUE(until([&] { return out->has_value(); })) << "the call never ended";
        return out->value_or(T{});
    }

    ManualClock clock_;
    ClockScope clock_scope_{clock_};
    SceneTree tree_;
};

}  // namespace olg::test
