// The main node's session flow against the stand-in server, headless: entering with a stored
// cookie, logging out, resets racing a logout, and failed entry steps.
#include "game/main.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/io/files.h"
#include "engine/io/user_dir.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/fight.h"
#include "game/hero.h"
#include "game/net/api.h"
#include "game/net/clog.h"
#include "game/net/world_net.h"
#include "game/ui/hero_new.h"
#include "game/ui/hero_pick.h"
#include "game/ui/login.h"
#include "game/world/world.h"
#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"

namespace olg::game {
namespace {

class MainFlow : public ::testing::Test {
protected:
    // The data folder and the root's "server" entry are both set before any Main exists, so the
    // client under test keeps its files with this run and talks to the server started here.
    void SetUp() override {
        if (!std::filesystem::exists(test::e2e_paths().server)) GTEST_SKIP() << "no stand-in server built";
        ASSERT_TRUE(run_.start_server());
        setenv("XDG_DATA_HOME", run_.data_home().c_str(), 1);
        ContentFs::init(std::string(OLG_BUILD_DIR) + "/content");
        ui_ = std::make_unique<UiRoot>(tree_);
        ui_->set_window_size({1280, 720});
        tree_.root()->set_meta("server", run_.server_url());
    }
    // Runs even when SetUp skipped the test, so neither a Main nor a UiRoot can be assumed. Main
    // goes first, while the UiRoot still exists; a test that freed its own Main leaves nothing to
    // find here.
    void TearDown() override {
        if (tree_.root()->find_child("Main")) tree_.free_now(tree_.root()->find_child("Main"));
        ui_.reset();
    }

    // Tests the condition after each frame, so a predicate can also watch for states that last
    // only a few frames. The limit is real time because the answers come from a separate server;
    // game time moves on its own, 0.01 s a frame.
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
        // Cuts the value out of a header such as "name=abc; Path=/": first "abc; Path=/", then
        // "abc". With no ';' find gives npos and the whole rest is kept.
        cookie = cookie.substr(cookie.find('=') + 1);
        cookie = cookie.substr(0, cookie.find(';'));
        std::filesystem::create_directories(run_.data_home() / "olgrima");
        ASSERT_TRUE(write_file_atomic(user_path(Api::SESSION_FILE), cookie, FileMode::owner_only));
    }

    // The text of the note screen, "" when the screen is no note.
    static std::string note_of(const Main* main) {
        const Control* screen = main->screen.get();
        if (!screen || screen->name() != "Note") return "";
        const auto* text = screen->get_node_as<Label>("Center/Panel/Box/Text");
        return text ? text->text() : "";
    }
    static Login* login_of(const Main* main) { return dynamic_cast<Login*>(main->screen.get()); }
    static std::string login_message(const Login* login) {
        const auto* message = login->get_node_as<Label>("Modal/Center/Panel/Box/Message");
        return message && message->is_visible() ? message->text() : "";
    }
    // Counts over all the requests the server reports, so a test takes the number first and
    // compares against it later.
    size_t seen(const std::string& method, const std::string& path) { return test::count_http(run_.seen(), method, path); }

    // Frames enough for the reset pause to run out, and more.
    void past_the_reset_pause() {
        // 400 frames of 0.01 s are 4 s of game time, and the sleeps add at least 0.8 s of real
        // time in which an unwanted request would show up at the server.
        for (int i = 0; i < 400; ++i) {
            tree_.frame(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Uses EXPECT because ASSERT needs a function that returns void. After a timeout the caller
    // therefore still gets a Main, with no world in it.
    Main* enter_the_world() {
        store_session();
        auto* main = tree_.root()->make_child<Main>(nullptr);
        EXPECT_TRUE(frames_until([&] { return main->world.get() != nullptr; })) << "entered with the stored cookie";
        return main;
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
    // A weak handle taken before the logout tells whether the hero object itself was freed;
    // main->hero could be empty just because it was cleared.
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
    EXPECT_EQ(login_message(login_of(main)), "") << "a first start has nothing to explain";
}

TEST_F(MainFlow, TheCaptureRegisteredAtStartKeepsTheLinesFromBeforeTheMainNode) {
    auto early = std::make_shared<Clog>();
    add_log_receiver(early);
    log_info("window: before the main node");
    auto* main = tree_.root()->make_child<Main>(nullptr, early);
    ASSERT_TRUE(frames_until([&] { return dynamic_cast<Login*>(main->screen.get()) != nullptr; }));
    EXPECT_EQ(main->clog, early);
    // Written once the login screen is up, so the two checks below pin both ends of the capture:
    // the line from before Main comes first and this one last, with no newline after it. Whatever
    // Main logged lies between.
    log_info("G0 after");
    EXPECT_TRUE(main->clog->text().starts_with("window: before the main node\n")) << main->clog->text();
    EXPECT_TRUE(main->clog->text().ends_with("\nG0 after"));
}

TEST_F(MainFlow, PickGoesWithItsWorldAndEachEntryShowsOne) {
    Main* main = enter_the_world();
    ASSERT_TRUE(frames_until([&] { return main->pick.get() != nullptr; })) << "a frame after the world";
    Weak<HeroPick> first = main->pick;
    spawn(main, main->after_reset());
    tree_.frame(0.01);
    EXPECT_FALSE(first.get()) << "the pick does not outlive its world over the reset note";
    EXPECT_EQ(note_of(main), Main::RESET_NOTE);
    ASSERT_TRUE(frames_until([&] { return main->pick.get() != nullptr; })) << "the next entry's pick";
    int picks = 0;
    // Counts among the children of main->ui, since main->pick can name only one: a pick left over
    // from the first world would make this 2.
    for (const auto& child : main->ui->children()) picks += dynamic_cast<HeroPick*>(child.get()) != nullptr;
    EXPECT_EQ(picks, 1);
    main->pick.get()->enter.emit();
    tree_.frame(0.01);
    EXPECT_FALSE(main->pick.get()) << "freed on enter";
}

TEST_F(MainFlow, ResetDuringLogoutLeavesTheScreenToTheLogout) {
    Main* main = enter_the_world();
    // Holds the logout's answer back for 600 ms, so the reset spawned a frame later starts while
    // the logout is still waiting.
    ASSERT_TRUE(run_.ctl({{"delay", "/api/auth/logout"}, {"ms", 600}}));
    // Taken after the entry has read this path, so a rise above the number means that the client
    // entered again.
    const size_t kv_reads = seen("GET", "/api/kv");
    spawn(main, main->logout());
    tree_.frame(0.01);
    spawn(main, main->after_reset());
    ASSERT_TRUE(frames_until([&] { return login_of(main) != nullptr; }));
    Login* login = login_of(main);
    past_the_reset_pause();
    EXPECT_EQ(login_of(main), login) << "the login screen was not rebuilt";
    EXPECT_FALSE(main->world.get());
    EXPECT_TRUE(main->api->cookie.empty());
    EXPECT_EQ(seen("GET", "/api/kv"), kv_reads) << "no second entry";
}

TEST_F(MainFlow, LogoutDuringTheResetPauseEndsTheReset) {
    Main* main = enter_the_world();
    const size_t kv_reads = seen("GET", "/api/kv");
    spawn(main, main->after_reset());
    // The note shows that the reset is under way, so the logout below lands inside its pause: the
    // opposite order to the test before.
    ASSERT_TRUE(frames_until([&] { return note_of(main) == Main::RESET_NOTE; }));
    spawn(main, main->logout());
    ASSERT_TRUE(frames_until([&] { return login_of(main) != nullptr; }));
    Login* login = login_of(main);
    past_the_reset_pause();
    EXPECT_EQ(login_of(main), login) << "the reset did not enter after the logout";
    EXPECT_FALSE(main->world.get());
    EXPECT_EQ(seen("GET", "/api/kv"), kv_reads);
}

TEST_F(MainFlow, FailedEntryStepsShowTheRetryNoteAndTryAgain) {
    struct Case {
        const char* path;
        int failures;
    };
    for (const Case c : {Case{"/api/kv", 2}, Case{"/api/hero/view", 1}}) {
        ASSERT_TRUE(run_.ctl({{"reset", true}}));
        ASSERT_TRUE(run_.ctl({{"fail", c.path}, {"n", c.failures}, {"status", 500}}));
        const size_t reads = seen("GET", c.path);
        store_session();
        auto* main = tree_.root()->make_child<Main>(nullptr);
        // The flags are gathered inside the predicate because the note and the screens come and go
        // while it waits. Once the world is there the note may be gone, and a look at the end
        // would miss it.
        bool retry_note = false, creation = false, world_without_hero = false;
        ASSERT_TRUE(frames_until([&] {
            retry_note = retry_note || note_of(main) == Main::RETRY_NOTE;
            creation = creation || dynamic_cast<HeroNew*>(main->screen.get()) != nullptr;
            // The wait ends on the first frame with a world, so this judges that very frame: the
            // hero must already be there with a non-empty v.
            if (main->world.get()) world_without_hero = !main->hero.get() || main->hero.get()->v.empty();
            return main->world.get() != nullptr;
        })) << c.path;
        EXPECT_TRUE(retry_note) << c.path;
        EXPECT_FALSE(creation) << c.path << ": a failed read is not \"no hero yet\"";
        EXPECT_FALSE(world_without_hero) << c.path;
        // Each failure costs one read and the success one more: 2 + 1 = 3 for /api/kv, 1 + 1 = 2
        // for /api/hero/view. A larger number would mean needless repeats.
        EXPECT_EQ(seen("GET", c.path), reads + c.failures + 1) << c.path;
        tree_.free_now(main);
    }
}

TEST_F(MainFlow, EndedSessionReturnsToTheLoginWithItsReason) {
    // A stored cookie the server no longer knows, then a session that ends while entering.
    std::filesystem::create_directories(run_.data_home() / "olgrima");
    ASSERT_TRUE(write_file_atomic(user_path(Api::SESSION_FILE), std::string_view("stale"), FileMode::owner_only));
    auto* main = tree_.root()->make_child<Main>(nullptr);
    ASSERT_TRUE(frames_until([&] { return login_of(main) != nullptr; }));
    EXPECT_EQ(login_message(login_of(main)), Main::SESSION_ENDED);
    tree_.free_now(main);

    // The cookie stored next comes from a real login; here it is the 403 during the entry that
    // ends the session. The login screen must show the same message as for the unknown cookie.
    ASSERT_TRUE(run_.ctl({{"fail", "/api/kv"}, {"status", 403}, {"body", R"({"ok":false,"error":"forbidden"})"}}));
    store_session();
    main = tree_.root()->make_child<Main>(nullptr);
    ASSERT_TRUE(frames_until([&] { return login_of(main) != nullptr; }));
    EXPECT_EQ(login_message(login_of(main)), Main::SESSION_ENDED);
    EXPECT_FALSE(main->world.get());
}

}  // namespace
}  // namespace olg::game
