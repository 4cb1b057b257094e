/*
 * Builds the settings list and ties each control to a stored preference, a live game object or a
 * server request. ready() creates the rows, registers them by name with spot(), and only then
 * starts the key listener, the status timer and the delayed position report. Live objects are
 * looked up through the helpers at each use and may be absent, so handlers check for null and skip
 * that part. Server actions run as tasks: check locally, send, then toast the outcome. Key
 * rebinding spans two events that share binding_: a chip press sets it, and the next key press in
 * take_key() clears it.
 */
#include "game/ui/settings.h"

#include <algorithm>
#include <cstdlib>

#include <SDL_scancode.h>
#include <fmt/format.h>

#include "engine/app/window.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text.h"
#include "engine/core/timer.h"
#include "engine/io/json_read.h"
#include "engine/ui/text_utf8.h"
#include "game/hero.h"
#include "game/main.h"
#include "game/net/api.h"
#include "game/net/world_net.h"
#include "game/prefs.h"
#include "game/ui/bug_report.h"
#include "game/ui/fight_hud.h"
#include "game/ui/win_host.h"
#include "game/ui/win_services.h"
#include "game/world/gr.h"
#include "game/world/hud.h"
#include "game/world/quality.h"
#include "game/world/quality_params.h"
#include "game/world/world.h"
#include "ui/parts/chips.h"
#include "ui/parts/fx.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/skill_bar.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using ui::T;

// One refusal code and the text shown for it. Each request has its own table because the same code
// can need different words; "too_many" speaks of an hour here.
struct CodeText {
    const char* code;
    const char* text;
};

constexpr CodeText PROMO_ERR[] = {
    {"promo_own", "Свой промокод активировать нельзя"},
    {"promo_unknown", "Такого промокода нет"},
    {"promo_expired", "Срок промокода истёк"},
    {"promo_used_up", "Промокод уже закончился"},
    {"promo_already", "Этот промокод уже активирован на вашем аккаунте"},
    {"too_many", "Слишком много попыток — попробуйте через час"},
};

constexpr CodeText PASS_ERR[] = {
    {"wrong_password", "Прежний пароль неверный"},
    {"bad_password", "Новый пароль — от 6 до 128 знаков"},
    {"same", "Новый пароль совпадает с прежним"},
    {"too_many", "Слишком много попыток — попробуйте через час"},
};

// Compares contents, not pointers, and returns the fallback for a code not listed. That includes
// the empty code of an answer that names no error.
template <size_t N>
std::string look_up(const CodeText (&table)[N], const std::string& code, const char* fallback) {
    for (const CodeText& e : table)
        if (code == e.code) return e.text;
    return fallback;
}

// An action without a caption is shown by its own name, so the toast is never left without a
// subject.
std::string caption_of(std::string_view action) {
    for (const auto& [a, label] : Prefs::KEY_L())
        if (a == action) return label;
    return std::string(action);
}

std::string error_code(const ApiResult& r) { return str(r.data, "error"); }

Api* api_of(const Node* n) {
    const Main* main = Main::of(n);
    return main ? main->api : nullptr;
}

// The HUD around the window; a window opened from the launch options comes up while the world is
// still being made, before the main node knows it.
Hud* hud_of(const Node* n) {
    // The search starts at the parent and takes the nearest Hud above. Only when there is none
    // does it go through the main node's world.
    for (Node* p = n ? n->parent() : nullptr; p; p = p->parent())
        if (auto* hud = dynamic_cast<Hud*>(p)) return hud;
    const Main* main = Main::of(n);
    World* world = main ? main->world.get() : nullptr;
    return world ? world->hud() : nullptr;
}

// Goes through the HUD rather than main->world, so it also works while the main node does not hold
// the world yet.
World* world_of(const Node* n) {
    const Hud* hud = hud_of(n);
    return hud ? hud->world() : nullptr;
}

// The name matters beyond display: ready() finds the button again by it when it registers the
// spots.
Button* plain_button(VBoxContainer* list, const char* name, const char* text) {
    auto* b = list->add_child(ui::GoldButton::make(text, false));
    b->set_name(name);
    b->set_custom_minimum_size({0, T::BTN_H});
    return b;
}

// The 128 limit holds for every field made here, the promo code included, and matches the upper
// bound named in the password refusal text.
LineEdit* field(Control* parent, const char* name, const char* placeholder, bool secret) {
    auto* f = parent->make_child<LineEdit>("", name);
    f->set_placeholder(placeholder);
    f->set_secret(secret);
    f->set_max_length(128);
    f->set_h_size_flags(SizeFlags::expand_fill);
    return f;
}

}  // namespace

Settings::Settings() : VBoxContainer("Settings") {}

// ---- texts ----

std::string Settings::who_line(const std::string& hero, const int gz, const int rtt_ms, const std::string& login,
                               const std::string& version, const std::string& server) {
    // Zero stands for "not measured yet", which is also what update_who() passes when there is no
    // connection object.
    const std::string ping = rtt_ms > 0 ? fmt::format("пинг {} мс", rtt_ms) : "пинг меряется…";
    return fmt::format("{} · Мощь {} · {}\nВход: {} · игра {} · сервер {}", hero, gz, ping, login, version, server);
}

std::string Settings::quality_line(const int lv, const bool automatic) {
    // The level is clamped before it indexes the table, so an out-of-range value still yields a
    // name.
    const std::string name = utf8_lower(QualityParams::LV[size_t(QualityParams::clamp_level(lv))].n);
    return fmt::format("Качество мира — «{}{}»", automatic ? "авто: " : "", name);
}

// The automatic entry comes first, so level i sits at index i + 1. ready() pairs these items with
// the chips by position and depends on this order.
std::vector<std::pair<std::string, std::string>> Settings::quality_items() {
    std::vector<std::pair<std::string, std::string>> items{{"-1", "Авто"}};
    for (size_t i = 0; i < QualityParams::LV.size(); ++i) items.emplace_back(std::to_string(i), std::string(QualityParams::LV[i].n));
    return items;
}

std::string Settings::promo_check(const std::string_view code) {
    // Counts characters after trimming: " ab " has two and is refused, "abc" has three and may go.
    return utf8_length(trim(code)) < PROMO_MIN ? "Введите промокод" : "";
}

std::string Settings::pass_check(const std::string_view old_pass, const std::string_view new_pass,
                                 const std::string_view again) {
    // The first failed check decides the message. The old password is only tested for being empty,
    // as its correctness is for the server to judge. Length is in characters, so six Cyrillic
    // letters are enough although they take twelve bytes.
    if (old_pass.empty()) return "Введите прежний пароль";
    if (utf8_length(new_pass) < PASS_MIN) return "Новый пароль — от 6 знаков";
    if (new_pass != again) return "Новые пароли не совпадают";
    return "";
}

std::string Settings::promo_error(const std::string& code) { return look_up(PROMO_ERR, code, "Промокод не принят"); }
std::string Settings::pass_error(const std::string& code) { return look_up(PASS_ERR, code, "Пароль не изменён"); }

// A count of zero, which is also the default when the answer lacks "ended", gives the short text
// without a number.
std::string Settings::pass_done(const int ended) {
    return ended > 0 ? fmt::format("Пароль изменён. Вышли на других устройствах: {}", ended) : "Пароль изменён";
}

std::string Settings::others_done(const int ended) {
    return ended > 0 ? fmt::format("Вышли на других устройствах: {}", ended) : "Других входов нет";
}

std::string Settings::promo_done(const std::string& code) {
    return fmt::format("Промокод {} принят — награда пришла почтой", code);
}

// ---- building ----

void Settings::ready() {
    scroll_ = make_child<ScrollContainer>("Scroll");
    scroll_->set_v_size_flags(SizeFlags::expand_fill);
    scroll_->set_h_size_flags(SizeFlags::expand_fill);
    list_ = scroll_->make_child<VBoxContainer>("List");
    list_->set_h_size_flags(SizeFlags::expand_fill);
    list_->add_theme_constant_override("separation", int(T::GAP));

    who_ = list_->make_child<Label>("", "Who");
    who_->set_autowrap(true);

    // Must exist before the first add_switch(), which looks this container up by name.
    list_->make_child<VBoxContainer>("Toggles");
    add_switch("Hand", "Кольцо приёмов слева", "Кнопки приёмов — у левого края экрана",
               Prefs::get_v("hand", "r") == "l")
        ->toggled.connect(this, [this](const bool on) { set_hand(on); });
    // Compared with false instead of being read as a bool, so any stored value other than false
    // shows the switch as on.
    add_switch("Fps", "Частота кадров", "Показывать частоту кадров в углу экрана",
               Prefs::get_v("fps", true) != nlohmann::json(false))
        ->toggled.connect(this, [this](const bool on) { set_fps(on); });
    add_switch("Gr", "Новая графика", "Освещение, тени и вода нового вида; меняется после перезапуска",
               Gr::on())
        ->toggled.connect(this, [this](const bool on) { set_gr(on); });

    // Without a world there is no quality to choose, and the chips are left out; the later lookup
    // of "Quality" allows for that.
    const World* world = world_of(this);
    if (const Quality* q = world ? world->quality() : nullptr) {
        auto* chips = list_->make_child<ui::Chips>("Quality");
        chips->set_items(quality_items(), q->automatic() ? "-1" : std::to_string(q->lv()));
        chips->changed.connect(this, [this](const std::string& key) { pick_quality(key); });
    }

    build_keys();

    auto* promo = list_->make_child<HBoxContainer>("Promo");
    promo->add_theme_constant_override("separation", int(T::GAP));
    code_ = field(promo, "Code", "Промокод", false);
    code_->text_submitted.connect(this, [this](const std::string&) { spawn(this, send_promo()); });
    auto* send = promo->add_child(ui::GoldButton::make("Активировать"));
    send->set_name("Send");
    send->set_custom_minimum_size({0, T::BTN_H});
    send->pressed.connect(this, [this] { spawn(this, send_promo()); });

    old_ = field(list_, "Old", "Прежний пароль", true);
    new_ = field(list_, "New", "Новый пароль", true);
    new2_ = field(list_, "New2", "Новый пароль ещё раз", true);
    plain_button(list_, "Pass", "Сменить пароль")->pressed.connect(this, [this] { spawn(this, send_password()); });
    plain_button(list_, "Others", "Выйти на других устройствах")->pressed.connect(this, [this] {
        spawn(this, ask_others());
    });
    plain_button(list_, "Logout", "Выйти из игры")->pressed.connect(this, [this] { spawn(this, ask_logout()); });
    bug_ = plain_button(list_, "Bug", BUG_TEXT);
    bug_->pressed.connect(this, [this] { open_report(); });
    plain_button(list_, "Site", "Сайт игры")->pressed.connect(this, [this] { open_site(); });

    // The path repeats the nesting made by add_switch(): "Hand" becomes "Toggles/HandRow/Hand".
    for (const char* n : {"Hand", "Fps", "Gr"}) spot(n, list_->get_node_as<Control>(std::string("Toggles/") + n + "Row/" + n));
    if (auto* chips = list_->get_node_as<ui::Chips>("Quality")) {
        const auto items = quality_items();
        const std::vector<Button*> cs = chips->chips();
        // Bounded by both lists, so a difference in length cannot read past either. The names come
        // out as "Q-1", "Q0" and so on.
        for (size_t i = 0; i < cs.size() && i < items.size(); ++i) spot("Q" + items[i].first, cs[i]);
    }
    for (const auto& [action, chip] : chips_) spot("K" + action, chip);
    for (const char* n : {"KeysDef", "Promo/Code", "Promo/Send", "Old", "New", "New2", "Pass", "Others", "Logout",
                          "Bug", "Site"}) {
        const std::string path(n);
        // Drops the container part: "Promo/Code" is registered as "Code". For "Old" find() returns
        // npos, and npos + 1 wraps to 0, so the whole name is kept.
        spot(path.substr(path.find('/') + 1), list_->get_node_as<Control>(path));
    }
    // Connected to the tree's early input signal, so a key being bound is seen here before it can
    // act elsewhere.
    tree()->input_first.connect(this, [this](InputEvent& e) { take_key(e); });

    // Called once directly, otherwise the line would stay empty until the timer's first tick.
    update_who();
    auto* ticker = make_child<Timer>(WHO_SEC, false);
    ticker->timeout.connect(this, [this] { update_who(); });
    ticker->start();
    spawn(this, report_bug_button());
    log_info("G5 settings");
}

// A row of the caption (with the tooltip) and the switch, set before anyone listens to it.
Button* Settings::add_switch(const char* name, const char* caption, const char* tip, const bool on) {
    auto* toggles = list_->get_node_as<VBoxContainer>("Toggles");
    auto* row = toggles->make_child<HBoxContainer>(std::string(name) + "Row");
    auto* label = row->make_child<Label>(caption, "Caption");
    label->set_tooltip(tip);
    label->set_autowrap(true);
    label->set_h_size_flags(SizeFlags::expand_fill);
    label->set_vertical_alignment(VAlign::center);
    auto* b = row->make_child<Button>("", name);
    b->set_theme_type_variation("Switch");
    b->set_tooltip(tip);
    b->set_toggle_mode(true);
    b->set_custom_minimum_size({T::SWITCH_W, T::SWITCH_H});
    b->set_v_size_flags(SizeFlags::shrink_center);
    // The knob says the state in shape as well as colour: left is off, right is on.
    b->set_icon(CanvasTexture::load(KNOB));
    // Captures the button and not the window, and is connected with the button as owner, so it
    // needs nothing else to be alive.
    const auto place_knob = [b](const bool pressed) { b->set_icon_alignment(pressed ? HAlign::right : HAlign::left); };
    b->toggled.connect(b, place_knob);
    // Setting the state without a signal means the knob does not follow by itself, hence the
    // direct call after it.
    b->set_pressed_no_signal(on);
    place_knob(on);
    return b;
}

// Two columns filled in pairs, a caption and then its chip, so each action takes one row. The
// pairs kept in chips_ are what draw_keys() and key_chip() search.
void Settings::build_keys() {
    keys_ = list_->make_child<GridContainer>(2, "Keys");
    keys_->add_theme_constant_override("h_separation", int(T::GAP));
    keys_->add_theme_constant_override("v_separation", 4);
    for (const auto& [action, caption] : Prefs::KEY_L()) {
        auto* label = keys_->make_child<Label>(caption, "L_" + action);
        label->set_h_size_flags(SizeFlags::expand_fill);
        label->set_vertical_alignment(VAlign::center);
        auto* chip = keys_->make_child<Button>("", action);
        chip->set_theme_type_variation("Chip");
        // Without focus a chip cannot be pressed by Space or Enter, which are themselves keys a
        // player may want to bind.
        chip->set_focus_mode(FocusMode::none);
        const std::string a = action;
        // The handler runs long after the loop, so it holds its own copy of the action. Pressing a
        // second chip while one is waiting moves the wait to the new one, and the redraw restores
        // the first chip's key name.
        chip->pressed.connect(this, [this, a] {
            binding_ = a;
            draw_keys();
        });
        chips_.emplace_back(action, chip);
    }
    auto* def = plain_button(list_, "KeysDef", "Клавиши по умолчанию");
    def->pressed.connect(this, [this] { keys_default(); });
    draw_keys();
}

// Returns null for an action that has no chip.
Button* Settings::key_chip(const std::string_view action) const {
    for (const auto& [a, chip] : chips_)
        if (a == action) return chip;
    return nullptr;
}

// Rewrites every chip from the preferences, so call it after any change to binding_ or to the
// stored keys.
void Settings::draw_keys() {
    for (const auto& [action, chip] : chips_)
        chip->set_text(action == binding_ ? WAIT_KEY : ui::SkillBar::key_name(Prefs::key_of(action)));
}

// ---- what the controls do ----

void Settings::take_key(InputEvent& e) {
    // Releases and auto-repeats are let through, so a key already held down when the chip is
    // pressed does not get bound by its repeats.
    if (binding_.empty() || e.kind != InputEvent::Kind::key || !e.pressed || e.echo) return;
    e.handled = true;
    // Emptied before the redraw, or the chip would go on showing the prompt. Escape takes this
    // path too, so it ends the wait and is consumed without being stored.
    const std::string action = std::exchange(binding_, "");
    if (e.scancode != SDL_SCANCODE_ESCAPE) {
        Prefs::key_set(action, e.scancode);
        toast(fmt::format("{} — клавиша {}", caption_of(action), ui::SkillBar::key_name(e.scancode)));
    }
    draw_keys();
}

// An empty object removes all the overrides at once. A rebind in progress is dropped as well, so
// the next key press is not captured.
void Settings::keys_default() {
    Prefs::put("keys", nlohmann::json::object());
    binding_.clear();
    draw_keys();
    toast("Клавиши — как были");
}

void Settings::set_hand(const bool left) {
    Hud* hud = hud_of(this);
    // The fight HUD stores the hand and lays its technique ring out again.
    if (FightHud* fight = hud ? hud->fight_ui() : nullptr) fight->set_left(left);
    else Prefs::put("hand", left ? "l" : "r");
    // Runs after either branch, once the new hand has been handed over or stored.
    if (hud) hud->layout();
    toast(left ? "Кольцо приёмов — слева" : "Кольцо приёмов — справа");
}

// Stored even without a HUD; with one, the counter also changes at once.
void Settings::set_fps(const bool on) {
    Prefs::put("fps", on);
    if (Hud* hud = hud_of(this)) hud->fps_show(on);
}

// Only stores the choice. Nothing is applied to the running world, which is why the toast names
// the restart.
void Settings::set_gr(const bool on) {
    Prefs::put("gr", on);
    toast(fmt::format("Новая графика {} — после перезапуска игры", on ? "включится" : "выключится"));
}

void Settings::pick_quality(const std::string& key) {
    World* world = world_of(this);
    Quality* q = world ? world->quality() : nullptr;
    if (!q) return;
    // "-1" is passed on as automatic; other keys become a level, with atoi giving 0 for text that
    // is no number and the clamp keeping the result within the levels.
    q->pick(key == "-1" ? -1 : std::clamp(std::atoi(key.c_str()), 0, QualityParams::LEVELS - 1));
    // Reads the state back from the quality object, so in automatic mode the toast names the level
    // it reports and not the "-1" that was picked.
    toast(quality_line(q->lv(), q->automatic()));
}

// Without a window host the message is dropped silently, so callers need no check of their own.
void Settings::toast(const std::string& text, const bool err) {
    if (WinHost* host = WinServices::host_of(this)) host->toast(text, err);
}

// Every source may still be missing while the game starts; each gap is filled with an empty text
// or a zero, so the line can be drawn at any time.
void Settings::update_who() {
    const Main* main = Main::of(this);
    if (!who_) return;
    const Hero* hero = main ? main->hero.get() : nullptr;
    const int rtt = main && main->net ? main->net->rtt() : 0;
    who_->set_text(who_line(hero ? hero->v.name() : "", hero ? hero->v.gz() : 0, rtt,
                            main ? str(main->me, "login") : "", main ? main->version : "",
                            main ? main->server : ""));
    log_info(fmt::format("G5 ping {}", rtt));
}

void Settings::open_site() {
    const Main* main = Main::of(this);
    // A non-null window implies a non-null main, which makes the use of main->server valid.
    if (Window* w = main ? main->os_window() : nullptr) w->open_url(main->server);
}

void Settings::open_report() {
    Main* main = Main::of(this);
    Hud* hud = hud_of(this);
    if (main && hud) BugReport::open(main, hud);
}

Task<void> Settings::send_promo() {
    // Trimmed here as well as in promo_check(), because this copy is the one that is sent.
    const std::string code(trim(code_->text()));
    if (const std::string err = promo_check(code); !err.empty()) {
        toast(err, true);
        ui::Fx::shake(code_);
        co_return;
    }
    Api* api = api_of(this);
    if (!api) co_return;
    // Needs no null check: api_of() finds the Api through the same main node and would have
    // returned null without it.
    const Main* main = Main::of(this);
    Task<ApiResult> call = api->call_api("POST", "/promo", {{"charId", main->char_id}, {"code", code}});
    const ApiResult r = co_await call;
    if (!r.ok) {
        toast(promo_error(error_code(r)), true);
        co_return;
    }
    // Cleared only on success, so a refused code stays in the field to be corrected. The toast
    // prefers the code as the server spelled it and falls back to the typed one.
    code_->clear();
    const std::string answered = str(r.data, "code");
    toast(promo_done(answered.empty() ? code : answered));
    // Follows the toast, so the player hears of the accepted code without waiting for this action.
    // Its result is not used, and without a hero session the step is skipped.
    if (HeroSession* hero = WinServices::hero_of(this)) {
        Task<bool> taking = hero->act(nlohmann::json::array({"mailTakeGo", nlohmann::json::array()}));
        co_await taking;
    }
}

// Passwords are neither trimmed nor altered. They are copied out first, so edits made during the
// request do not affect what is checked or sent.
Task<void> Settings::send_password() {
    const std::string old_pass = old_->text();
    const std::string new_pass = new_->text();
    if (const std::string err = pass_check(old_pass, new_pass, new2_->text()); !err.empty()) {
        toast(err, true);
        co_return;
    }
    Api* api = api_of(this);
    if (!api) co_return;
    Task<ApiResult> call = api->call_api("POST", "/auth/password", {{"old", old_pass}, {"password", new_pass}});
    const ApiResult r = co_await call;
    if (!r.ok) {
        toast(pass_error(error_code(r)), true);
        co_return;
    }
    // All three fields are emptied only after the server accepts; a refusal leaves them filled for
    // another try.
    old_->clear();
    new_->clear();
    new2_->clear();
    toast(pass_done(int(num(r.data, "ended", 0))));
}

Task<void> Settings::ask_others() {
    WinHost* host = WinServices::host_of(this);
    if (!host) co_return;
    Task<bool> asking = host->ask("Выйти на других устройствах?",
                                  "Здесь вход останется, на остальных устройствах придётся войти заново.", "Выйти там");
    // A declined question ends here, before anything is sent.
    if (!co_await asking) co_return;
    Api* api = api_of(this);
    if (!api) co_return;
    Task<ApiResult> call = api->call_api("POST", "/auth/logoutall", nlohmann::json::object());
    const ApiResult r = co_await call;
    if (!r.ok) {
        toast("Не удалось", true);
        co_return;
    }
    toast(others_done(int(num(r.data, "ended", 0))));
}

Task<void> Settings::ask_logout() {
    WinHost* host = WinServices::host_of(this);
    if (!host) co_return;
    Task<bool> asking = host->ask("Выйти из игры?", "Герой останется в мире, пока не войдёте снова.", "Выйти");
    const bool yes = co_await asking;
    // Logging out frees the world and this window with it, so the call is owned by the main node.
    if (Main* main = Main::of(this); yes && main) spawn(main, main->logout());
}

Task<void> Settings::report_bug_button() {
    co_await wait(BUG_BTN_SEC);
    // The window may have been hidden or detached during the wait, in which case there is no
    // position worth logging.
    if (!bug_ || !is_visible_in_tree() || !ui::Screen::attached(bug_)) co_return;
    scroll_->ensure_visible(bug_);
    // The scroll needs a frame to take effect; reading the rectangle at once could give the
    // button's place before it.
    co_await next_frame();
    const glm::vec2 c = bug_->screen_rect().center();
    logf("ZT bug btn {} {}", ui::Screen::px(bug_, c.x), ui::Screen::px(bug_, c.y));
    report_spots();
    // Set last, so process() starts watching the scroll only after the first report has recorded
    // its position.
    spots_on_ = true;
}

// ---- where the controls are, for the input driver ----

void Settings::spot(const std::string& name, Control* c) {
    // A control that was not found is skipped. The weak reference lets a later report pass over
    // one that has since been freed.
    if (c) spots_.emplace_back(name, Weak<Control>(c));
}

void Settings::process(const double dt) {
    if (!spots_on_ || !scroll_) return;
    const float at = scroll_->scroll_vertical();
    // Each frame of movement sets the countdown back to 0.3 seconds, so no report is made while
    // the list is still scrolling.
    if (at != spots_scroll_) {
        spots_scroll_ = at;
        spots_rest_ = 0.3;
        return;
    }
    // Counts down only while above zero, so each stop gives one report. At 0.1 seconds a frame,
    // the third or fourth still frame brings it to zero or below.
    if (spots_rest_ > 0.0 && (spots_rest_ -= dt) <= 0.0) report_spots();
}

void Settings::report_spots() {
    // Records the reported position, so the next process() call does not take it for a new
    // movement.
    spots_scroll_ = scroll_->scroll_vertical();
    const Rect2 view = scroll_->screen_rect();
    for (const auto& [name, weak] : spots_) {
        const Control* c = weak.get();
        if (!c || !c->is_visible_in_tree()) continue;
        const Rect2 r = c->screen_rect();
        // Only the vertical extent is tested. With a view from 100 to 500, a control at 480 that
        // is 40 high ends at 520 and is left out, though its centre is on the edge of the view.
        if (r.position.y < view.position.y || r.position.y + r.size.y > view.position.y + view.size.y) continue;
        const glm::vec2 m = r.center();
        logf("G5 at {} {} {}", name, ui::Screen::px(c, m.x), ui::Screen::px(c, m.y));
    }
    log_info("G5 at end");
}

}  // namespace olg::game
