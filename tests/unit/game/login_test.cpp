/*
 * Exercises the Login screen in a real scene tree with layout, in two groups. The first presses
 * the link that switches servers and looks at the file it writes or deletes under the user
 * directory. The second submits the form against canned answers from a loopback server and checks
 * both the message line and whether done fired. Controls are found by node path, so renaming a
 * node in the screen breaks these lookups.
 */
#include "game/ui/login.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "boot/server_choice.h"
#include "engine/core/scene_tree.h"
#include "engine/io/files.h"
#include "engine/io/user_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/net/api.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"

namespace olg::game {
namespace {

TEST(Login, ErrorTextsAndTheFallback) {
    EXPECT_EQ(Login::error_text("wrong_credentials"), "Неверный логин или пароль");
    EXPECT_EQ(Login::error_text("net"), "Нет связи с сервером");
    EXPECT_EQ(Login::error_text("login_taken"), "Такой логин уже занят");
    EXPECT_EQ(Login::error_text("weird"), "Не вышло: weird");
}

class LoginSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        // Sends user_path() to the scratch directory, so the server file of the person running the
        // tests is not touched.
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        ui_.set_window_size({1280, 720});
        layer_ = tree_.root()->make_child<CanvasLayer>("Ui");
    }
    Login* open(const std::string& server) {
        // The Api is null because the tests that use open() press only the server link and never
        // submit the form.
        auto* login = layer_->add_child(std::make_unique<Login>(nullptr, server));
        ui_.layout();
        return login;
    }
    static Button* switch_of(Login* login) { return login->get_node_as<Button>("Modal/Center/Panel/Box/ServerLink"); }
    static Label* message_of(Login* login) { return login->get_node_as<Label>("Modal/Center/Panel/Box/Message"); }
    std::string server_file() const { return user_path(ServerChoice::SERVER_FILE); }

    test::ScratchDir dir_;
    SceneTree tree_;
    UiRoot ui_{tree_};
    CanvasLayer* layer_ = nullptr;
};

TEST_F(LoginSwitch, OnTheDefaultServerItWritesTheTestAddressAndDisablesItself) {
    Login* login = open("http://127.0.0.1:8765");
    Button* sw = switch_of(login);
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->text(), "Играть на проверочном сервере (тест)");
    sw->pressed.emit();
    // A missing file reads as an empty text, so the comparison fails cleanly instead of
    // dereferencing nothing.
    EXPECT_EQ(read_text_file(server_file()).value_or(""), OLG_TEST_SERVER);
    EXPECT_TRUE(sw->is_disabled());
    EXPECT_EQ(message_of(login)->text(), "Адрес сервера сохранён. Закройте приложение и откройте заново.");
}

TEST_F(LoginSwitch, OnTheTestServerItDeletesServerTxt) {
    // The file must exist beforehand, or the check that it was deleted would pass without proving
    // anything.
    write_file_atomic(server_file(), std::string_view(OLG_TEST_SERVER));
    // The added slash checks that the address is still recognised as the test server.
    Login* login = open(std::string(OLG_TEST_SERVER) + "/");
    Button* sw = switch_of(login);
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->text(), "Сейчас: проверочный сервер (тест). Перейти на основной");
    sw->pressed.emit();
    EXPECT_FALSE(std::filesystem::exists(server_file()));
    EXPECT_TRUE(sw->is_disabled());
}

class LoginAnswers : public LoginSwitch {
protected:
    // Submits the form against an answer and gives the message line once the call has ended,
    // and whether done fired.
    std::pair<std::string, bool> submit_against(const test::Reply& reply) {
        server_.set_http_handler([reply](const test::SeenRequest&) { return reply; });
        Api* api = tree_.root()->add_child(std::make_unique<Api>(server_.http_url("")));
        auto* login = layer_->add_child(std::make_unique<Login>(api, "http://127.0.0.1:8765"));
        ui_.layout();
        bool done = false;
        // The slot writes to a local variable by reference; login is freed before this function
        // returns, so the reference does not outlive it.
        login->done.connect(login, [&done](const nlohmann::json&) { done = true; });
        // The server keeps its requests across the cases of one test, so only a rise above this
        // count shows that the new request has arrived.
        const size_t before = server_.requests().size();
        auto* enter = login->get_node_as<Button>("Modal/Center/Panel/Box/Enter");
        enter->pressed.emit();
        // The call is over once the request was seen and Enter is enabled again. The limit of 3000
        // rounds, at least three seconds, turns a hang into a failed comparison.
        for (int i = 0; i < 3000 && (server_.requests().size() == before || enter->is_disabled()); ++i) {
            tree_.frame(0.005);
            // Gives the server real time to answer; the frame above only advances the tree's own
            // time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const Label* message = message_of(login);
        // A hidden message counts as no message. The text is copied here because the label goes
        // away with the login below.
        std::pair<std::string, bool> out{message->is_visible() ? message->text() : "", done};
        // Login was given a pointer to the Api, so it is freed first.
        tree_.free_now(login);
        tree_.free_now(api);
        return out;
    }

    test::LoopbackServer server_;
};

TEST_F(LoginAnswers, OnlyAnAnswerWithTheAccountRecordLogsIn) {
    struct Case {
        const char* name;
        test::Reply reply;
        std::string message;
        bool done;
    };
    // A 200 status alone is not enough: without a user object the login fails. An empty or
    // non-text error code falls back to the connection line, while a body that is not JSON gets
    // the code bad_answer, which has no line of its own.
    const Case cases[] = {
        {"the account", {.body = R"({"ok":true,"user":{"login":"tester"}})"}, "", true},
        {"empty error", {.body = R"({"error":""})"}, "Нет связи с сервером", false},
        {"error not a text", {.body = R"({"error":5})"}, "Нет связи с сервером", false},
        {"no user record", {.body = R"({"ok":true})"}, "Нет связи с сервером", false},
        {"user not a record", {.body = R"({"ok":true,"user":"tester"})"}, "Нет связи с сервером", false},
        {"html page", {.body = "<html>busy</html>"}, "Не вышло: bad_answer", false},
        {"refusal", {.status = 401, .body = R"({"ok":false,"error":"wrong_credentials"})"},
         "Неверный логин или пароль", false},
        {"refusal with an empty code", {.status = 403, .body = R"({"ok":false,"error":""})"},
         "Нет связи с сервером", false},
    };
    for (const Case& c : cases) {
        const auto [message, done] = submit_against(c.reply);
        EXPECT_EQ(message, c.message) << c.name;
        EXPECT_EQ(done, c.done) << c.name;
    }
}

TEST_F(LoginSwitch, SayBeforeTheScreenIsBuiltShowsOnceItIs) {
    // The screen is not in the tree yet, so say() has to keep the text until the message label is
    // there to show it.
    auto login = std::make_unique<Login>(nullptr, "http://127.0.0.1:8765");
    login->say("Сеанс закончился — войдите заново");
    Login* shown = layer_->add_child(std::move(login));
    ui_.layout();
    ASSERT_TRUE(message_of(shown));
    EXPECT_TRUE(message_of(shown)->is_visible());
    EXPECT_EQ(message_of(shown)->text(), "Сеанс закончился — войдите заново");
}

}  // namespace
}  // namespace olg::game
