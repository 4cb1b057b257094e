#include "game/ui/login.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "boot/server_choice.h"
#include "engine/core/scene_tree.h"
#include "engine/io/files.h"
#include "engine/io/user_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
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
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        ui_.set_window_size({1280, 720});
        layer_ = tree_.root()->make_child<CanvasLayer>("Ui");
    }
    Login* open(const std::string& server) {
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
    EXPECT_EQ(read_text_file(server_file()).value_or(""), OLG_TEST_SERVER);
    EXPECT_TRUE(sw->is_disabled());
    EXPECT_EQ(message_of(login)->text(), "Адрес сервера сохранён. Закройте приложение и откройте заново.");
}

TEST_F(LoginSwitch, OnTheTestServerItDeletesServerTxt) {
    write_file_atomic(server_file(), std::string_view(OLG_TEST_SERVER));
    Login* login = open(std::string(OLG_TEST_SERVER) + "/");
    Button* sw = switch_of(login);
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->text(), "Сейчас: проверочный сервер (тест). Перейти на основной");
    sw->pressed.emit();
    EXPECT_FALSE(std::filesystem::exists(server_file()));
    EXPECT_TRUE(sw->is_disabled());
}

}  // namespace
}  // namespace olg::game
