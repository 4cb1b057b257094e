// The main node's session flow against the stand-in server, headless: entering with a stored
// cookie, then logging out.
#include "game/main.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/io/files.h"
#include "engine/io/user_dir.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_root.h"
#include "game/fight.h"
#include "game/hero.h"
#include "game/net/api.h"
#include "game/net/world_net.h"
#include "game/ui/login.h"
#include "game/world/world.h"
#include "tests/support/e2e_harness.h"

namespace olg::game {
namespace {

class MainFlow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(test::e2e_paths().server)) GTEST_SKIP() << "no stand-in server built";
        ASSERT_TRUE(run_.start_server());
        setenv("XDG_DATA_HOME", run_.data_home().c_str(), 1);
        ContentFs::init(std::string(OLG_BUILD_DIR) + "/content");
        ui_ = std::make_unique<UiRoot>(tree_);
        ui_->set_window_size({1280, 720});
        tree_.root()->set_meta("server", run_.server_url());
    }
    void TearDown() override {
        if (tree_.root()->find_child("Main")) tree_.free_now(tree_.root()->find_child("Main"));
        ui_.reset();
    }

    bool frames_until(const std::function<bool()>& done, int seconds = 15) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            tree_.frame(0.01);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Logs the seeded account in over plain HTTP and leaves its cookie where the client keeps it.
    void store_session() {
        const auto r = run_.http("POST", "/api/auth/login", R"({"login":"tester","password":"tester1"})",
                                 {"Content-Type: application/json"});
        ASSERT_EQ(r.status, 200);
        std::string cookie = r.header("set-cookie");
        cookie = cookie.substr(cookie.find('=') + 1);
        cookie = cookie.substr(0, cookie.find(';'));
        std::filesystem::create_directories(run_.data_home() / "olgrima");
        ASSERT_TRUE(write_file_atomic(user_path(Api::SESSION_FILE), cookie, FileMode::owner_only));
    }

    test::E2eHarness run_{test::e2e_paths()};
    SceneTree tree_;
    std::unique_ptr<UiRoot> ui_;
};

TEST_F(MainFlow, StoredCookieEntersAndLogoutFreesTheWorldAndTheSessions) {
    store_session();
    auto* main = tree_.root()->make_child<Main>(nullptr);
    ASSERT_TRUE(frames_until([&] { return main->world.get() != nullptr; })) << "entered with the stored cookie";
    EXPECT_EQ(main->char_id, "h1");
    ASSERT_TRUE(main->hero.get());
    ASSERT_TRUE(main->fight.get());
    Weak<Hero> old_hero = main->hero;

    spawn(main, main->logout());
    ASSERT_TRUE(frames_until([&] { return dynamic_cast<Login*>(main->screen.get()) != nullptr; }));
    EXPECT_FALSE(main->world.get());
    EXPECT_FALSE(old_hero.get()) << "the old hero session is gone, so it sends nothing more";
    EXPECT_FALSE(main->fight.get());
    EXPECT_FALSE(std::filesystem::exists(user_path(Api::SESSION_FILE)));
    EXPECT_TRUE(main->api->cookie.empty());
    EXPECT_FALSE(main->net->on());
}

TEST_F(MainFlow, WithoutASessionTheLoginScreenShows) {
    auto* main = tree_.root()->make_child<Main>(nullptr);
    ASSERT_TRUE(frames_until([&] { return dynamic_cast<Login*>(main->screen.get()) != nullptr; }));
    EXPECT_FALSE(main->world.get());
    EXPECT_FALSE(main->data.empty()) << "the catalogue was read";
}

}  // namespace
}  // namespace olg::game
