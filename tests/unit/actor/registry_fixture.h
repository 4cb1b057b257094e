// A model registry over the generated models, served by a loopback server, with a scratch user folder.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "game/launch_options.h"
#include "game/net/api.h"
#include "game/world/gr.h"
#include "game/world/models.h"
#include "tests/support/generated_models.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"

namespace olg::game::test_support {


class RegistryFixture : public ::testing::Test {
protected:
    // Every key is served from "/m/<key>.glb" when the generated models have it.
    void SetUp() override {
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima", "--gr=1"}));
        Gr::reset_for_tests();
        server_.set_http_handler([this](const test::SeenRequest& r) { return serve(r); });
        api_ = tree_.root()->add_child(std::make_unique<Api>(server_.http_url("")));
    }
    void TearDown() override { Gr::reset_for_tests(); }

    virtual test::Reply serve(const test::SeenRequest& r) { return test::serve_generated_model(r); }

    Models* registry(const std::vector<std::string>& keys) {
        nlohmann::json files = nlohmann::json::object();
        for (const auto& k : keys) files[k] = "m/" + k + ".glb";
        return tree_.root()->add_child(std::make_unique<Models>(api_, files));
    }

    // Frames (with real time for the loopback answers) until done() or about four seconds.
    void run_until(const std::function<bool()>& done) {
        for (int i = 0; i < 4000 && !done(); ++i) {
            tree_.frame(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void frames(int n, double dt = 0.016) {
        for (int i = 0; i < n; ++i) tree_.frame(dt);
    }

    // Awaits one task of the registry from a caller node of its own.
    template <typename T>
    T wait_for(Task<T> task) {
        std::optional<T> out;
        auto* caller = tree_.root()->make_child<Node>("Caller");
        spawn(caller, [](Task<T> t, std::optional<T>& o) -> Task<void> { o = co_await t; }(std::move(task), out));
        run_until([&] { return out.has_value(); });
        caller->queue_free();
        tree_.frame(0);
        return out ? std::move(*out) : T{};
    }

    size_t hits(const std::string& target) const {
        size_t n = 0;
        for (const auto& r : server_.requests()) n += r.target == target;
        return n;
    }

    test::ScratchDir dir_;
    SceneTree tree_;
    test::LoopbackServer server_;
    Api* api_ = nullptr;
};

}  // namespace olg::game::test_support
