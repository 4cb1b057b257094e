// Login: the account screen. One form logs an existing account in or registers a new one; a link
// switches between the two; a second link moves the client to the test server (or back) from the
// next start on, through "server.txt" in the per-user folder.
//
//   auto login = std::make_unique<Login>(main->api, main->server);
//   login->done.connect(main, [main](const nlohmann::json& user) { main->me = user; });
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"

namespace olg {
class Label;
class LineEdit;
class TextureRect;
class Button;
}  // namespace olg

namespace olg::ui {
class GoldButton;
}

namespace olg::game {

class Api;

class Login : public Control {
public:
    static constexpr float PANEL_W = 400.0f;
    static constexpr float CREST_MIN_H = 96.0f;
    static constexpr float CREST_SCREEN_H = 600.0f;  // the crest shows on screens at least this high

    Login(Api* api, std::string server);

    // The text for a refusal code of the server.
    static std::string error_text(const std::string& code);

    // Shows a line in the message line; empty hides it. Also before the screen is built.
    void say(const std::string& text);
    bool registering() const { return registering_; }

    Signal<const nlohmann::json&> done;

protected:
    void ready() override;
    void size_changed() override;

private:
    void build();
    void toggle_mode();
    void submit();
    Task<void> send();
    void switch_server();
    void fit_to_screen();

    Weak<Api> api_;
    const std::string server_;
    bool registering_ = false;
    bool on_test_server_ = false;
    bool sending_ = false;
    std::string said_;

    TextureRect* background_ = nullptr;
    TextureRect* crest_ = nullptr;
    LineEdit* login_ = nullptr;
    LineEdit* email_ = nullptr;
    LineEdit* password_ = nullptr;
    Label* message_ = nullptr;
    ui::GoldButton* main_button_ = nullptr;
    Button* mode_link_ = nullptr;
    Button* server_link_ = nullptr;
};

}  // namespace olg::game
