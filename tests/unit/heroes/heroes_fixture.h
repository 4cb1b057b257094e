// Tests of the hero screens: the kit's interface world with the game's theme, a loopback server
// that serves the generated models under "/m/<key>.glb" and answers what each test says, and a
// model registry over it. Real milliseconds pass between frames so the loopback answers arrive.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/launch_options.h"
#include "game/net/api.h"
#include "game/world/gr.h"
#include "game/world/models.h"
#include "tests/support/log_lines.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/unit/actor/registry_fixture.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::game::test {

inline const std::vector<std::string>& own_bodies() {
    static const std::vector<std::string> keys = {"kk_knight",      "m3_body_human_m", "m3_body_human_f",
                                                  "m3_body_cat_m",  "m3_body_cat_f",   "m3_body_fox_m",
                                                  "m3_body_fox_f",  "m3_body_stub_m",  "m3_anim_mx"};
    return keys;
}

class HeroesTest : public ui::test::KitTest {
protected:
    using Handler = std::function<olg::test::Reply(const olg::test::SeenRequest&)>;

    HeroesTest() {
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima", "--gr=1"}));
        Gr::reset_for_tests();
        server_.set_http_handler([this](const olg::test::SeenRequest& r) {
            const std::lock_guard lock(mutex_);
            if (r.target.starts_with("/m/") && r.target.ends_with(".glb")) {
                const std::string body = olg::test::generated_model(r.target.substr(3, r.target.size() - 7));
                if (!body.empty()) return olg::test::Reply{.body = body};
                return olg::test::Reply{.status = 404};
            }
            seen_.push_back(r);
            return answer_ ? answer_(r) : olg::test::Reply{.status = 404};
        });
        api_ = tree.root()->add_child(std::make_unique<Api>(server_.http_url("")));
    }
    ~HeroesTest() override {
        Gr::reset_for_tests();
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima"}));
    }

    void answer(Handler h) {
        const std::lock_guard lock(mutex_);
        answer_ = std::move(h);
    }
    std::vector<olg::test::SeenRequest> seen() {
        const std::lock_guard lock(mutex_);
        return seen_;
    }
    size_t seen_count(const std::string& target) {
        size_t n = 0;
        for (const auto& r : seen()) n += r.target == target;
        return n;
    }
    Models* registry(const std::vector<std::string>& keys = own_bodies()) {
        nlohmann::json files = nlohmann::json::object();
        for (const auto& k : keys) files[k] = "m/" + k + ".glb";
        return tree.root()->add_child(std::make_unique<Models>(api_, files));
    }
    // Frames of game time with a real millisecond each, until done() or about six seconds.
    bool until(const std::function<bool()>& done, double max_s = 6.0) {
        for (double t = 0; t < max_s && !done(); t += 0.02) {
            run(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    olg::test::ScratchDir dir_;
    olg::test::LogCapture log;
    std::mutex mutex_;
    Handler answer_;
    std::vector<olg::test::SeenRequest> seen_;
    olg::test::LoopbackServer server_;  // after what its handler reads, so it stops before they go
    Api* api_ = nullptr;
};

}  // namespace olg::game::test
