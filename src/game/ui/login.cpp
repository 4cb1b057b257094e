/*
 * Builds the account form, sends what was typed to the server and emits the returned account
 * record through done. ready() creates the controls before it sizes and focuses them, because
 * those steps use the raw pointers that build() fills. Enter in the password field and the main
 * button both lead to submit(), which runs send() as a task of this node. The flag registering_
 * decides the labels, the request body and the path. Results come back through say(), while
 * switch_server() changes a file and leaves the running client's server_ as it was.
 */
#include "game/ui/login.h"

#include <filesystem>

#include "boot/server_choice.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/io/files.h"
#include "engine/io/json_read.h"
#include "engine/io/user_dir.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "game/net/api.h"
#include "game/ui/centred_label.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/modal.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

// Built on first use and kept for the whole run. The keys are refusal codes; "net" is also what
// send() puts in when an answer names no code.
const std::map<std::string, std::string>& errors() {
    static const std::map<std::string, std::string> table = {
        {"wrong_credentials", "Неверный логин или пароль"},
        {"too_many", "Слишком много попыток — подождите несколько минут"},
        {"banned", "Аккаунт заблокирован"},
        {"bad_login", "Логин: 3–20 латинских букв, цифр или «_»"},
        {"bad_email", "Проверьте почту"},
        {"bad_password", "Пароль — от 6 знаков"},
        {"login_taken", "Такой логин уже занят"},
        {"email_taken", "Эта почта уже зарегистрирована"},
        {"net", "Нет связи с сервером"},
    };
    return table;
}

constexpr const char* kSavedNote = "Адрес сервера сохранён. Закройте приложение и откройте заново.";

LineEdit* add_field(Control* box, const std::string& name, const std::string& placeholder) {
    auto* field = box->make_child<LineEdit>("", name);
    field->set_placeholder(placeholder);
    field->set_custom_minimum_size({0, ui::T::FIELD_H});
    return field;
}

}  // namespace

Login::Login(Api* api, std::string server) : Control("Login"), api_(api), server_(std::move(server)) {}

// A code outside the table is shown raw, so an unlisted "closed" reads "Не вышло: closed".
std::string Login::error_text(const std::string& code) {
    const auto it = errors().find(code);
    return it != errors().end() ? it->second : "Не вышло: " + code;
}

void Login::ready() {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    build();
    fit_to_screen();
    login_->grab_focus();
}

void Login::build() {
    background_ = make_child<TextureRect>(nullptr, "Back");
    background_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    background_->set_stretch_mode(TextureRect::Stretch::keep_aspect_covered);
    background_->set_ignore_texture_size(true);
    background_->set_mouse_filter(MouseFilter::ignore);

    ui::Modal* modal = add_child(ui::Modal::center(PANEL_W));
    modal->shade()->hide();
    Control* box = modal->box();

    crest_ = box->make_child<TextureRect>(CanvasTexture::load("ui/l15/logo_crest.png"), "Crest");
    crest_->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    crest_->set_ignore_texture_size(true);
    crest_->set_custom_minimum_size({0, CREST_MIN_H});
    add_centred(box, "Ольгрима", "Title", "Title");
    add_centred(box, "Небылицы Ясноречья", "Dim", "Subtitle");
    login_ = add_field(box, "LoginField", "Логин или почта");
    email_ = add_field(box, "EmailField", "Почта");
    // The form starts in login mode, matching registering_ = false; toggle_mode() reveals the
    // field.
    email_->hide();
    password_ = add_field(box, "PasswordField", "Пароль");
    password_->set_secret(true);
    password_->text_submitted.connect(this, [this](const std::string&) { submit(); });

    message_ = add_centred(box, "", "Err", "Message");
    message_->set_autowrap(true);
    // Shows a text that was passed to say() before message_ existed; with nothing stored it hides
    // the line.
    say(said_);

    main_button_ = box->add_child(ui::GoldButton::make("Войти"));
    main_button_->set_name("Enter");
    main_button_->set_custom_minimum_size({0, ui::T::BTN_H});
    main_button_->pressed.connect(this, [this] { submit(); });

    mode_link_ = box->make_child<Button>("Нет аккаунта? Регистрация", "ModeLink");
    mode_link_->set_theme_type_variation("LinkButton2");
    mode_link_->pressed.connect(this, [this] { toggle_mode(); });

    // A prefix match, so the test address with a path after it still counts. The result also picks
    // the direction switch_server() takes.
    on_test_server_ = server_.starts_with(OLG_TEST_SERVER);
    server_link_ = box->make_child<Button>(on_test_server_ ? "Сейчас: проверочный сервер (тест). Перейти на основной"
                                                           : "Играть на проверочном сервере (тест)",
                                           "ServerLink");
    server_link_->set_theme_type_variation("LinkButton2");
    server_link_->pressed.connect(this, [this] { switch_server(); });
}

// Before build() has run there is nothing to fit, and fit_to_screen() would use null pointers.
void Login::size_changed() {
    if (background_) fit_to_screen();
}

// For example, 1080 by 1920 takes the upright picture and 1280 by 720 the wide one, with the crest
// shown since 720 reaches the 600 limit. A square screen counts as wide.
void Login::fit_to_screen() {
    const glm::vec2 screen = ui::Screen::size(this);
    const bool tall = screen.y > screen.x;
    background_->set_texture(CanvasTexture::load(tall ? "ui/l15/title_bg.png" : "ui/l15/title_bg_pc.png"));
    crest_->set_visible(screen.y >= CREST_SCREEN_H);
}

void Login::say(const std::string& text) {
    said_ = text;
    if (!message_) return;  // shown once the screen is built
    message_->set_text(text);
    message_->set_visible(!text.empty());
}

// Typed text stays in the fields, and send() leaves a hidden e-mail out of the body. The message
// is cleared because it belonged to the other mode.
void Login::toggle_mode() {
    registering_ = !registering_;
    email_->set_visible(registering_);
    login_->set_placeholder(registering_ ? "Логин (латиница)" : "Логин или почта");
    main_button_->set_text(registering_ ? "Создать аккаунт" : "Войти");
    mode_link_->set_text(registering_ ? "Уже есть аккаунт? Вход" : "Нет аккаунта? Регистрация");
    say("");
}

void Login::submit() {
    // The disabled button is the guard against a second submit while one is under way.
    if (main_button_->is_disabled()) return;
    spawn(this, send());
}

Task<void> Login::send() {
    Api* api = api_.get();
    if (!api) co_return;
    // The password goes exactly as typed, since spaces may be part of it. Body and path are both
    // fixed before the wait, so switching the mode meanwhile does not change the request.
    nlohmann::json body = {{"login", std::string(trim(login_->text()))}, {"password", password_->text()}};
    if (registering_) body["email"] = std::string(trim(email_->text()));
    main_button_->set_disabled(true);
    say("");
    const std::string path = registering_ ? "/auth/register" : "/auth/login";
    Task<ApiResult> call = api->call_api("POST", path, std::move(body));
    const ApiResult r = co_await call;
    main_button_->set_disabled(false);
    // Without the account record there is nothing to enter with: a refusal like any other.
    const nlohmann::json& user = obj(r.data, "user");
    if (r.ok && !user.empty()) {
        done.emit(user);
        co_return;
    }
    // An accepted answer without a user usually carries no error code either, so it too reads as
    // "net".
    const std::string code = str(r.data, "error");
    say(error_text(code.empty() ? "net" : code));
}

void Login::switch_server() {
    const std::string file = user_path(ServerChoice::SERVER_FILE);
    if (on_test_server_) {
        // The error_code form keeps a failed removal from throwing.
        std::error_code ec;
        std::filesystem::remove(file, ec);
    } else if (!file.empty()) {
        write_file_atomic(file, std::string_view(OLG_TEST_SERVER));
    }
    server_link_->set_disabled(true);
    say(kSavedNote);
}

}  // namespace olg::game
