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
#include "tests/support/ocr.h"

namespace olg::test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Used both to find the link in a screenshot and to click it, so it must match the text on the
// login screen.
constexpr const char* kServerLink = "Играть на проверочном сервере (тест)";

// A path inside the client's own folder under this run's data home; the file itself need not
// exist.
std::string user_file(const E2eHarness& run, const std::string& name) {
    return (run.data_home() / "olgrima" / name).string();
}

// The screen as the next frame draws it. Kept shots go to the build's test_output for a person to
// look at; the others stay in the run's own folder.
Image take_shot(E2eHarness& run, const std::string& name, const bool keep = false) {
    // A later shot of the same name in the same folder replaces the earlier one, which the polling
    // helpers make use of.
    std::filesystem::path path = run.data_home() / (name + ".png");
    if (keep) {
        std::filesystem::create_directories(OLG_BUILD_DIR "/test_output");
        path = std::filesystem::path(OLG_BUILD_DIR "/test_output") / (name + ".png");
    }
    run.drive("shot " + name + " " + path.string());
    // The file is read after the client confirms it. Without that confirmation the result is an
    // empty picture, in which no text can be found.
    if (!run.wait_line("^Pr1 shot " + name + " .* ok$")) return {};
    return read_png(path.string());
}

// A resize reaches the layout some frames after its command: each hover answers a frame later.
void settle(E2eHarness& run) {
    for (int i = 0; i < 3; ++i) {
        run.drive("hover 1 1");
        // Waiting for the answer is what makes each pass last until the client has handled the
        // command; three passes let the new size settle.
        run.wait_line("^Pr1 hover ");
    }
}

// Shots until one shows the text: a note or a refusal comes a few frames after its answer.
::testing::AssertionResult comes_up(E2eHarness& run, const std::string& text, const int timeout_ms = 60000) {
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "no shot";
    // The assignment keeps the latest result while its bool value decides whether to poll again,
    // so a timeout returns the message of the last attempt.
    eventually([&] { return bool(last = ocr_shows(take_shot(run, "wait"), text)); }, timeout_ms);
    return last;
}

// Clicks the middle of a text that the screen shows now.
::testing::AssertionResult click_text(E2eHarness& run, const std::string& text) {
    // Looks at a fresh screenshot, so the box matches the present layout. The text has to be
    // visible already; where it may still be on its way, callers wait with comes_up first.
    const auto box = ocr_find(take_shot(run, "click"), text);
    if (!box) return ::testing::AssertionFailure() << "«" << text << "» is not on the screen";
    // Screenshot pixels and click coordinates are the same, so the centre of the box needs no
    // conversion.
    run.drive("click " + std::to_string(box->centre().x) + " " + std::to_string(box->centre().y));
    return ::testing::AssertionSuccess();
}

TEST(SessionE2e, ServerDownAtStartIsRetriedEveryThreeSecondsThenLoginShows) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    // Set between the two starts, so that the client's very first request already fails. Status 0
    // leaves a request without an answer, and n makes it happen three times.
    ASSERT_TRUE(run.ctl({{"fail", "/api/client"}, {"n", 3}, {"status", 0}}));
    const auto started = Clock::now();
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(run.wait_line("^Pr1 drive$"));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Note/")) << "the retry note";
    EXPECT_TRUE(comes_up(run, "Нет связи с сервером. Пробуем ещё раз…", 8000));
    // Three failed requests and the first answered one make four.
    ASSERT_TRUE(eventually([&] { return count_http(run.seen(), "GET", "/api/client") >= 4; }));
    // Three pauses come to 9 s; the bound of 8.5 s leaves half a second for timer inaccuracy.
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(8500)) << "three pauses of 3 s";
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    // Reaching the login screen must not create a session file; that takes a login.
    EXPECT_FALSE(std::filesystem::exists(user_file(run, "session")));
}

// Runs the client twice on the same data home. The first run logs in and leaves the session file,
// and the second has to enter the world with nothing but that file.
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
    // Masking with perms::all leaves out anything beyond the mode bits. The result must be exactly
    // 0600: the owner may read and write, and nobody else has access.
    EXPECT_EQ((std::filesystem::status(user_file(run, "session")).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    run.stop_client();
    // Cleared after the first client has stopped and before the second starts, so every join and
    // login seen below belongs to the second run.
    ASSERT_TRUE(run.ctl({{"clear_seen", true}}));
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(eventually([&] { return !joins(run.seen()).empty(); })) << "entered again without a login";
    EXPECT_EQ(count_http(run.seen(), "POST", "/api/auth/login"), 0u);
}

// The server closes the socket with code 4010, which the client must treat as a reset: it shows a
// note and then joins again without a new login.
TEST(SessionE2e, ResetShowsItsNoteAndEntersAgain) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(eventually([&] { return joins(run.seen()).size() == 1; }));
    ASSERT_TRUE(run.ctl({{"ws_close", 4010}}));
    // The note stays for about 2.5 s, so it has to be looked for at once and with a short timeout.
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Note/", 2000)) << "«Герои сброшены — тест начинается заново»";
    // The record was not cleared, so the first join still counts and the second brings it to two.
    ASSERT_TRUE(eventually([&] { return joins(run.seen()).size() == 2; }, 10000)) << "entered again after 2.5 s";
}

// A refused or unanswered login or registration keeps the form with the refusal's text and no session.
TEST(SessionE2e, RefusalsShowTheirTextAndKeepNoSession) {
    // Each row picks the form and the server's state, and gives the refusal the screen must show.
    const struct {
        const char* what;
        bool server_down;
        bool registering;
        const char* login;
        const char* password;
        const char* text;
    } cases[] = {
        {"wrong password", false, false, "tester", "wrong-password", "Неверный логин или пароль"},
        {"server down", true, false, "tester", "tester1", "Нет связи с сервером"},
        {"login taken", false, true, "tester", "secret1", "Такой логин уже занят"},
    };
    // Every case has a harness of its own, so no session file or recorded request carries over
    // from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        E2eHarness run(e2e_paths());
        ASSERT_TRUE(run.start_server());
        ASSERT_TRUE(run.start_client({"--nopck"}));
        ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        // Stopped once the login screen is up, so the client has started normally and it is the
        // login request that finds no server.
        if (c.server_down) run.stop_server();
        if (c.registering) {
            ASSERT_TRUE(click_text(run, "Регистрация"));
            fill_registration(run, c.login, "other@example.org", c.password);
        } else {
            log_in(run, c.login, c.password);
        }
        EXPECT_TRUE(comes_up(run, c.text));
        EXPECT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
        // The record of requests is asked from the server, which is no longer running in the case
        // that stopped it.
        if (!c.server_down) {
            EXPECT_TRUE(joins(run.seen()).empty());
        }
        EXPECT_FALSE(std::filesystem::exists(user_file(run, "session")));
    }
}

TEST(SessionE2e, RegistrationThroughTheFormLeadsToHeroCreation) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    ASSERT_TRUE(click_text(run, "Регистрация"));
    // Waits for the registration form's own button text, as the fields must not be filled in while
    // the login form is still showing.
    ASSERT_TRUE(comes_up(run, "Создать аккаунт"));
    EXPECT_TRUE(ocr_shows(take_shot(run, "registration_1280x720", true), "Уже есть аккаунт? Вход"));
    fill_registration(run, "newbie_01", "new@example.org", "secret1");
    // Exactly one request: a form that sent itself twice would fail here.
    ASSERT_TRUE(eventually([&] { return count_http(run.seen(), "POST", "/api/auth/register") == 1; }));
    for (const auto& r : run.seen()["http"]) {
        // The record also holds the client's other requests, which have different bodies.
        if (r.value("path", "") != "/api/auth/register") continue;
        const json body = json::parse(r.value("body", "{}"), nullptr, false);
        EXPECT_EQ(body.value("login", ""), "newbie_01");
        EXPECT_EQ(body.value("email", ""), "new@example.org");
        EXPECT_FALSE(body.contains("password")) << "the server never records passwords";
    }
    // The login test goes straight into the world with an existing hero; a fresh account has to
    // stop at hero creation.
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/HeroNew/")) << "a new account has no hero yet";
    EXPECT_TRUE(std::filesystem::exists(user_file(run, "session"))) << "the new account's session is kept";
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
    // The local settle hides the function of that name in this test. Its 600 ms pause far exceeds
    // the 120 ms hold below.
    settle();
    run.drive("hold 640 360 120");  // the login field takes the focus again
    settle();
    run.drive("type tester");
    // Tab moves the focus from the login field to the password field, so the next text lands
    // there.
    run.drive("key Tab");
    run.drive("type tester1");
    // The button is found by its text and not by fixed coordinates, so the click does not depend
    // on the form's exact layout.
    ASSERT_TRUE(click_text(run, "Войти"));
    ASSERT_TRUE(eventually([&] { return !joins(run.seen()).empty(); })) << "logged in through the form";
    // Resizing is checked by the picture: its width must equal the new 390.
    run.drive("size 390 844");
    const std::string path = (run.data_home() / "world.png").string();
    run.drive("shot world " + path);
    ASSERT_TRUE(run.wait_line("^Pr1 shot world .* ok$"));
    EXPECT_EQ(read_png(path).width, 390);
    run.drive("quit");
    // The client has to end by itself after quit; the test does not stop it.
    EXPECT_TRUE(eventually([&] { return !run.client().running(); }, 10000));
}

TEST(SessionE2e, LogoutFromTheSettingsWindowShowsTheLoginScreenAndForgetsTheSession) {
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    // The option has the settings window open once the world is entered, so the test need not look
    // for its button.
    ASSERT_TRUE(run.start_client({"--nopck", "--ui=settings"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    log_in(run, "tester", "tester1");
    ASSERT_TRUE(run.wait_line("^G5 settings$"));
    ASSERT_TRUE(std::filesystem::exists(user_file(run, "session")));
    // The window's line can be printed before its text is drawn, so the kept picture and the click
    // wait until the text can be read.
    ASSERT_TRUE(comes_up(run, "Выйти из игры"));
    EXPECT_TRUE(ocr_shows(take_shot(run, "settings_1280x720", true), "Выйти из игры"));
    ASSERT_TRUE(click_text(run, "Выйти из игры"));
    // The question mark is escaped because the pattern is a regular expression; unescaped, it
    // would make the last letter optional.
    ASSERT_TRUE(run.wait_line("^G4 ask Выйти из игры\\?$"));
    // The question's buttons take presses once it reports where its confirm button is.
    const auto ok = run.wait_line("^G4 ask ok \\d+ \\d+$");
    ASSERT_TRUE(ok);
    const Image ask = take_shot(run, "settings_ask_1280x720", true);
    EXPECT_TRUE(ocr_shows(ask, "Выйти из игры?"));
    EXPECT_TRUE(ocr_shows(ask, "Отмена"));
    // Cutting off the prefix leaves the coordinates: "^G4 ask ok 700 420" becomes "click 700 420".
    run.drive("click " + ok->substr(std::string("G4 ask ok ").size()));
    ASSERT_TRUE(eventually([&] { return count_http(run.seen(), "POST", "/api/auth/logout") == 1; }));
    EXPECT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    // Logging out must delete the stored cookie, or the next start would resume the session.
    EXPECT_FALSE(std::filesystem::exists(user_file(run, "session")));
}

// The login screen's texts where the form puts them, wide and upright; the server switch.
TEST(SessionE2e, LoginTextsReadInBothFormsAndTheServerSwitchWritesServerTxt) {
    // Listed from top to bottom as on the form: the loop over the wide picture relies on this
    // order, and the upright check takes the first four.
    const char* texts[] = {"Ольгрима", "Небылицы Ясноречья", "Войти", "Нет аккаунта? Регистрация", kServerLink};
    const char* saved[] = {"Адрес сервера сохранён.", "откройте заново."};  // the note wraps at the panel's width
    E2eHarness run(e2e_paths());
    ASSERT_TRUE(run.start_server());
    ASSERT_TRUE(run.start_client({"--nopck"}));
    ASSERT_TRUE(screen_shows(run, "/Main/Ui/Login/"));
    const Image wide = take_shot(run, "login_1280x720", true);
    ASSERT_EQ(wide.width, 1280);
    ASSERT_EQ(wide.height, 720);
    // Each text must start strictly below the one before it, so a swapped pair fails even when
    // both are centred.
    int last_y = 0;
    for (const char* text : texts) {
        const auto box = ocr_find(wide, text);
        ASSERT_TRUE(box) << text << "\n" << ocr_text(wide);
        // Centred in the 400-wide panel, top to bottom in the form's order.
        EXPECT_NEAR(box->centre().x, 640, 6) << text;
        EXPECT_GT(box->y, last_y) << text;
        last_y = box->y;
    }

    // Comes after the wide picture has been checked, because the click adds a note to the form.
    ASSERT_TRUE(click_text(run, kServerLink));
    // The file is written some time after the click, so its existence is awaited before its
    // contents are compared.
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(user_file(run, "server.txt")); }));
    EXPECT_EQ(read_text_file(user_file(run, "server.txt")).value_or(""), OLG_TEST_SERVER);
    for (const char* text : saved) EXPECT_TRUE(comes_up(run, text)) << text;

    run.drive("size 390 844");
    // Without this wait the screenshot could still show the layout of the old size.
    settle(run);
    const Image tall = take_shot(run, "login_390x844", true);
    ASSERT_EQ(tall.width, 390);
    ASSERT_EQ(tall.height, 844);
    for (const char* text : {texts[0], texts[1], texts[2], texts[3]}) {
        const auto box = ocr_find(tall, text);
        ASSERT_TRUE(box) << text << "\n" << ocr_text(tall);
        // The panel is centred in the narrow window as well: 195 is half of 390.
        EXPECT_NEAR(box->centre().x, 195, 6) << text;
    }
    // The note about the saved address has to survive the change of layout.
    for (const char* text : saved) EXPECT_TRUE(ocr_shows(tall, text));
}

}  // namespace
}  // namespace olg::test
