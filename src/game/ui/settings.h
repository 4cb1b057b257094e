// Settings: the content of the "Настройки" window. Who is playing where (refreshed every 2 s with
// the link's ping), the hand, frame-rate and graphics switches, the world's quality, the fight key
// bindings, promo codes, the password, logging out elsewhere and here, the bug report and the
// server's site. Every message is a HUD toast.
//
// Keys are rebound by pressing an action's chip and then the key: the window takes that press
// before anything else (Escape cancels). Opening writes no preference and toasts nothing: each
// switch shows its stored state before its handler is connected.
//
// Lines for the input driver: "G5 settings", "G5 ping %d", "ZT bug btn %d %d" (window pixels), and
// once the list has scrolled there and come to rest, "G5 at <control> %d %d" for each control
// wholly in view ("Hand", "Fps", "Gr", "Q-1".."Q2", "K<action>", "KeysDef", "Code", "Send", "Old",
// "New", "New2", "Pass", "Others", "Logout", "Bug", "Site"), closed by "G5 at end".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"

namespace olg::game {

class Main;

class Settings : public VBoxContainer {
public:
    static constexpr double WHO_SEC = 2.0;
    static constexpr double BUG_BTN_SEC = 0.6;
    static constexpr size_t PROMO_MIN = 3;   // characters of a trimmed code
    static constexpr size_t PASS_MIN = 6;    // characters of a new password; 128 is the server's
    static constexpr const char* WAIT_KEY = "Нажмите клавишу…";
    static constexpr const char* BUG_TEXT = "Сообщить об ошибке";
    static constexpr const char* KNOB = "ui/icons/knob.png";

    Settings();

    // "%s · Мощь %d · %s\nВход: %s · игра %s · сервер %s"; the ping reads "пинг меряется…" until
    // the link has measured one.
    static std::string who_line(const std::string& hero, int gz, int rtt_ms, const std::string& login,
                                const std::string& version, const std::string& server);
    // "Качество мира — «%s»": the level's name in lower case, "авто: " before it when automatic.
    static std::string quality_line(int lv, bool automatic);
    // The chips' keys: "-1" automatic, else the level.
    static std::vector<std::pair<std::string, std::string>> quality_items();

    // The local checks: the error to show, "" when the request may go.
    static std::string promo_check(std::string_view code);
    static std::string pass_check(std::string_view old_pass, std::string_view new_pass, std::string_view again);
    // The server's refusals by code, with their fallbacks.
    static std::string promo_error(const std::string& code);
    static std::string pass_error(const std::string& code);
    // The toasts of an accepted password change and logout elsewhere, by the answer's "ended".
    static std::string pass_done(int ended);
    static std::string others_done(int ended);
    static std::string promo_done(const std::string& code);

    // The action being rebound ("" when none) and the grid's chip of an action.
    const std::string& binding() const { return binding_; }
    Button* key_chip(std::string_view action) const;

protected:
    void ready() override;
    void process(double dt) override;

private:
    Button* add_switch(const char* name, const char* caption, const char* tip, bool on);
    void build_keys();
    void draw_keys();
    void take_key(InputEvent& e);
    void keys_default();
    void pick_quality(const std::string& key);
    void set_hand(bool left);
    void set_fps(bool on);
    void set_gr(bool on);
    void toast(const std::string& text, bool err = false);
    void update_who();
    void open_site();
    void open_report();
    Task<void> send_promo();
    Task<void> send_password();
    Task<void> ask_others();
    Task<void> ask_logout();
    Task<void> report_bug_button();
    void spot(const std::string& name, Control* c);
    void report_spots();

    ScrollContainer* scroll_ = nullptr;
    VBoxContainer* list_ = nullptr;
    Label* who_ = nullptr;
    GridContainer* keys_ = nullptr;
    LineEdit* code_ = nullptr;
    LineEdit* old_ = nullptr;
    LineEdit* new_ = nullptr;
    LineEdit* new2_ = nullptr;
    Button* bug_ = nullptr;
    std::vector<std::pair<std::string, Button*>> chips_;
    std::string binding_;
    std::vector<std::pair<std::string, Weak<Control>>> spots_;
    bool spots_on_ = false;      // reported once; again whenever the list comes to rest elsewhere
    float spots_scroll_ = -1.0f;
    double spots_rest_ = 0.0;
};

}  // namespace olg::game
