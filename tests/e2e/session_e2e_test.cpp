// The session flow of the real client against the stand-in server: reaching the server, logging in,
// resuming with the stored cookie, registering, a reset, and the login screen's server switch.
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "tests/support/e2e_checks.h"
#include "tests/support/e2e_harness.h"
#include "tests/support/image_check.h"

namespace olg::test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Login screen at 1280x720: the gold button, the mode link and the server switch, centred.
constexpr const char* kEnterButton = "640 458";
constexpr const char* kModeLink = "640 499";
constexpr const char* kServerLink = "640 531";
// The settings window at 1280x720, centred.
constexpr const char* kLogoutButton = "640 204";

std::string user_file(const E2eHarness& run, const std::string& name) {
    return (run.data_home() / "olgrima" / name).string();
}

TEST(SessionE2e, ServerDownAtStartIsRetriedEveryThreeSecondsThenLoginShows) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.ctl({{"fail", "/api/client"}, {"n", 2}, {"status", 0}}));
    const auto started = Clock::now();
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(run.wait_line("^Pr1 drive$"));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Note/")) << "the retry note";
    ASSERT_TRUE(eventually([&] { return count_http(run.seen(), "GET", "/api/client") >= 3; }));
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(5500)) << "two pauses of 3 s";
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
}

TEST(SessionE2e, LoginEntersTheWorldAndTheStoredCookieResumesTheSession) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(eventually([&] { return !joins(run.seen()).empty(); })) << "the world joins its scene";
    const json join = joins(run.seen()).front();
    EXPECT_EQ(join.value("charId", ""), "h1");
    EXPECT_EQ(join.value("scene", ""), "city");
    ASSERT_TRUE(std::filesystem::exists(user_file(run, "session")));
    EXPECT_EQ((std::filesystem::status(user_file(run, "session")).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    run.stop_client();
    ASSERT_TRUE(run.ctl({{"clear_seen", true}}));
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(eventually([&] { return !joins(run.seen()).empty(); })) << "entered again without a login";
    EXPECT_EQ(count_http(run.seen(), "POST", "/api/auth/login"), 0u);
}

TEST(SessionE2e, ResetShowsItsNoteAndEntersAgain) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(eventually([&] { return joins(run.seen()).size() == 1; }));
    ASSERT_TRUE(run.ctl({{"ws_close", 4010}}));
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Note/", 2000)) << "«Герои сброшены — тест начинается заново»";
    ASSERT_TRUE(eventually([&] { return joins(run.seen()).size() == 2; }, 10000)) << "entered again after 2.5 s";
}

TEST(SessionE2e, WrongPasswordKeepsTheLoginScreen) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    log_in(run, "tester", "wrong-password");
    ASSERT_TRUE(eventually([&] { return count_http(run.seen(), "POST", "/api/auth/login") == 1; }));
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    EXPECT_TRUE(joins(run.seen()).empty());
}

TEST(SessionE2e, RegistrationThroughTheFormLeadsToHeroCreation) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    run.drive(std::string("click ") + kModeLink);  // a button leaves the focus in the login field
    run.drive("type newbie_01");
    run.drive("key Tab");
    run.drive("type new@example.org");
    run.drive("key Tab");
    run.drive("type secret1");
    run.drive("key Enter");
    ASSERT_TRUE(eventually([&] { return count_http(run.seen(), "POST", "/api/auth/register") == 1; }));
    for (const auto& r : run.seen()["http"]) {
        if (r.value("path", "") != "/api/auth/register") continue;
        const json body = json::parse(r.value("body", "{}"), nullptr, false);
        EXPECT_EQ(body.value("login", ""), "newbie_01");
        EXPECT_EQ(body.value("email", ""), "new@example.org");
        EXPECT_FALSE(body.contains("password")) << "the server never records passwords";
    }
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/HeroNew/")) << "a new account has no hero yet";
}

// Every kind of driver command against the login screen; the login goes through the real form.
TEST(SessionE2e, EveryDriverCommandWorksAgainstTheLoginScreen) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    // Drags and holds run on by themselves over several frames: let each end before the next.
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(600)); };
    run.drive("wheel 640 300 -1");
    run.drive("drag 40 40 200 60");
    settle();
    run.drive("hold 640 360 120");  // the login field takes the focus again
    settle();
    run.drive("type tester");
    run.drive("key Tab");
    run.drive("type tester1");
    run.drive(std::string("click ") + kEnterButton);
    ASSERT_TRUE(eventually([&] { return !joins(run.seen()).empty(); })) << "logged in through the form";
    run.drive("size 390 844");
    const std::string path = (run.data_home() / "world.png").string();
    run.drive("shot world " + path);
    ASSERT_TRUE(run.wait_line("^Pr1 shot world .* ok$"));
    EXPECT_EQ(read_png(path).width, 390);
    run.drive("quit");
    EXPECT_TRUE(eventually([&] { return !run.client().running(); }, 10000));
}

TEST(SessionE2e, LogoutFromTheSettingsWindowShowsTheLoginScreenAndForgetsTheSession) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck", "--ui=settings"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(run.wait_line("^G5 settings$"));
    ASSERT_TRUE(std::filesystem::exists(user_file(run, "session")));
    ASSERT_TRUE(screen_shows(run, "/Settings/Logout", 20000, kLogoutButton));
    std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
    run.drive("shot settings " OLG_BUILD_DIR "/test_output/settings_1280x720.png");
    ASSERT_TRUE(run.wait_line("^Pr1 shot settings .* ok$"));
    run.drive(std::string("click ") + kLogoutButton);
    ASSERT_TRUE(run.wait_line("^G4 ask Выйти из игры\\?$"));
    run.drive("shot ask " OLG_BUILD_DIR "/test_output/settings_ask_1280x720.png");
    ASSERT_TRUE(run.wait_line("^Pr1 shot ask .* ok$"));
    // The question's buttons take presses once it reports where its confirm button is.
    const auto ok = run.wait_line("^G4 ask ok \\d+ \\d+$");
    ASSERT_TRUE(ok);
    run.drive("click " + ok->substr(std::string("G4 ask ok ").size()));
    ASSERT_TRUE(eventually([&] { return count_http(run.seen(), "POST", "/api/auth/logout") == 1; }));
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    EXPECT_FALSE(std::filesystem::exists(user_file(run, "session")));
}

TEST(SessionE2e, ServerSwitchWritesServerTxtAndScreenshotsAtTwoSizes) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    const std::string wide = (run.data_home() / "login 1280.png").string();
    run.drive("shot wide " + wide);
    ASSERT_TRUE(run.wait_line("^Pr1 shot wide .* ok$"));
    const Image w = read_png(wide);
    EXPECT_EQ(w.width, 1280);
    EXPECT_EQ(w.height, 720);

    run.drive(std::string("click ") + kServerLink);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(user_file(run, "server.txt")); }));
    EXPECT_EQ(read_text_file(user_file(run, "server.txt")).value_or(""), OLG_TEST_SERVER);

    run.drive("size 390 844");
    run.drive("move 1 1");
    const std::string tall = (run.data_home() / "login 390.png").string();
    run.drive("shot tall " + tall);
    ASSERT_TRUE(run.wait_line("^Pr1 shot tall .* ok$"));
    const Image t = read_png(tall);
    EXPECT_EQ(t.width, 390);
    EXPECT_EQ(t.height, 844);
}

}  // namespace
}  // namespace olg::test
