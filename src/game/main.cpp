/*
 * Runs the client's flow as coroutines on one node: ready() builds the services and spawns
 * start(), which fetches the catalogue, checks the account and goes on to the login or to enter().
 * Entry, reset and logout each take a new number from entry_ and compare it after their awaits, so
 * a step that has been overtaken leaves the screen alone. Screens, world and sessions belong to
 * the node tree and are held here as weak references, which must be read again after an await.
 */
#include "game/main.h"

#include <algorithm>

#include "engine/app/window.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_root.h"
#include "game/fight.h"
#include "game/hero.h"
#include "game/launch_options.h"
#include "game/net/api.h"
#include "game/net/art.h"
#include "game/net/clog.h"
#include "game/net/world_net.h"
#include "game/ui/hero_new.h"
#include "game/ui/hero_pick.h"
#include "game/ui/login.h"
#include "game/view_read.h"
#include "game/world/hud.h"
#include "game/world/models.h"
#include "game/world/world.h"
#include "ui/game_theme.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/item_art.h"
#include "ui/parts/modal.h"
#include "ui/t.h"

namespace olg::game {
namespace {

// The test banner's question; its answer changes nothing.
Task<void> ask_banner(Hud* hud, std::string text) {
    Task<bool> asking = hud->ask("Тест: героя могут сбросить", std::move(text), "Понятно");
    co_await asking;
}

// The stored hero id: the "value" of the answer is a text holding JSON.
std::string stored_hero_id(const ApiResult& r) {
    // A failed call and an answer without an id both give "", so enter() makes sure the call
    // succeeded before it asks.
    if (!r.ok) return "";
    const auto parsed = parse_json(str(r.data, "value"));
    return parsed ? id_text(*parsed, "id") : "";
}

// This one error leads back to the login; retry_pause treats the others as temporary and tries
// again.
bool session_ended(const std::string& error) { return error == "forbidden"; }

}  // namespace

Main::Main(Window* window, std::shared_ptr<Clog> capture) : Node("Main"), clog(std::move(capture)), window_(window) {}

Main::~Main() {
    // The receiver is removed whether it was passed in or made in ready().
    if (clog) remove_log_receiver(clog);
}

Main* Main::of(const Node* any) {
    // Through the hosts of nested trees, as windows find their services.
    return dynamic_cast<Main*>(SceneTree::find_under_root(any, "Main"));
}

HeroSession* Main::hero_session() const { return hero.get(); }

ui::ItemArt Main::item_art() const { return ui::ItemArt::of(art); }

Task<ApiResult> Main::call_api(std::string method, std::string path) {
    // Until ready() has made the Api node, calls go to the base class.
    if (!api) return WinServices::call_api(std::move(method), std::move(path));
    return api->call_api(std::move(method), std::move(path));
}

WinHost* Main::win_host() const {
    const World* w = world.get();
    return w ? w->hud() : nullptr;
}

float Main::interface_scale(float screen_scale, float dpi, bool mobile) {
    float scale = screen_scale;
    // At 480 dpi a phone gets at least 480 / 160 = 3; a desktop ignores the dpi. The clamp then
    // lifts 0.5 to 1 and cuts 5 to 4.
    if (mobile) scale = std::max(scale, dpi / 160.0f);
    return std::clamp(scale, 1.0f, 4.0f);
}

void Main::ready() {
    if (!clog) {
        clog = std::make_shared<Clog>();
        add_log_receiver(clog);
    }

    Node* root = tree()->root();
    server = root->has_meta("server") ? as_str(root->meta("server"), OLG_DEFAULT_SERVER) : OLG_DEFAULT_SERVER;
    version = root->has_meta("built") ? as_str(root->meta("built"), "0") : "0";

    if (UiRoot* ui_root = UiRoot::of(tree()); ui_root && window_) {
        const glm::vec2 win = window_->window_size(), drawable = window_->drawable_size();
        // A 1280 wide window with 2560 drawable pixels gives 2; a window without width counts as 1
        // instead of dividing by zero.
        const float screen_scale = win.x > 0 ? drawable.x / win.x : 1.0f;
        ui_root->set_interface_scale(interface_scale(screen_scale, window_->display_dpi(), Window::is_mobile()));
    }
    ui::T::use();
    theme = ui::GameTheme::load();
    ui = make_child<CanvasLayer>("Ui", CanvasLayer::interface_level);
    if (theme) ui->set_theme(theme);
    // The hover texts live on a layer of their own, outside the interface layer.
    if (UiRoot* ui_root = UiRoot::of(tree()); ui_root && theme) ui_root->set_default_theme(theme);

    // The order matters: WorldNet and Art are given the Api, which needs the server address read
    // above, and start() uses both api and the ui layer.
    api = make_child<Api>(server);
    net = make_child<WorldNet>(api);
    art = make_child<Art>(api);
    spawn(this, start());
}

void Main::exit_tree() { drop_world(); }

Task<void> Main::start() {
    Node* root = tree()->root();
    // With this mark the flow ends at the note: no server call is made and no login appears.
    if (root->has_meta("reinstall") && as_boolean(root->meta("reinstall"), false)) {
        const std::string page = server + "/app";
        show_note("Вышло новое приложение — скачайте его на " + page, "Открыть", [this, page] {
            if (window_) window_->open_url(page);
        });
        co_return;
    }
    show_note("Связь с сервером…");
    Weak<Main> self(this);
    while (true) {
        Task<ApiResult> call = api->call_api("GET", "/client");
        const ApiResult r = co_await call;
        if (!self) co_return;
        if (r.ok) {
            data = r.data;
            break;
        }
        show_note(RETRY_NOTE);
        co_await wait(CATALOGUE_RETRY_S);
    }
    models = make_child<Models>(api, obj(data, "files"));

    // Read before the call, because call_api may store a new cookie from the answer. It separates
    // a session that ended, which is explained on the login screen, from a player who had none.
    const bool had_session = !api->cookie.empty();
    Task<ApiResult> me_call = api->call_api("GET", "/auth/me");
    const ApiResult who = co_await me_call;
    const nlohmann::json& user = obj(who.data, "user");
    if (who.ok && !user.empty()) {
        me = user;
        Task<void> entering = enter();
        co_await entering;
    } else {
        show_login(had_session && session_ended(str(who.data, "error")) ? SESSION_ENDED : "");
    }
}

void Main::show_login(const std::string& text) {
    auto login = std::make_unique<Login>(api, server);
    login->done.connect(this, [this](const nlohmann::json& user) {
        me = user;
        spawn(this, enter());
    });
    login->say(text);
    set_screen(std::move(login));
}

Task<void> Main::enter() {
    // Taking a new number stops older steps: if this entry holds 1 and a reset takes 2, the entry
    // sees 1 != 2 when it resumes and returns.
    const uint64_t entry = ++entry_;
    Weak<Main> self(this);
    show_note("Загрузка героя…");
    // A failed read is no answer about the hero: only an answer without an id means "no hero yet".
    ApiResult kv;
    while (true) {
        Task<ApiResult> kv_call = api->call_api("GET", "/kv?key=my-hero-id&soft=1");
        kv = co_await kv_call;
        if (!self || entry != entry_) co_return;
        if (kv.ok) break;
        Task<bool> pause = retry_pause(entry, str(kv.data, "error"));
        if (!co_await pause) co_return;
    }

    const std::string id = stored_hero_id(kv);
    if (id.empty()) {
        auto make = std::make_unique<HeroNew>();
        // Once the hero is made, the entry runs again from the top and reads the stored id afresh.
        make->done.connect(this, [this](const std::string&) { spawn(this, enter()); });
        set_screen(std::move(make));
        co_return;
    }
    char_id = id;
    drop_sessions();
    Hero* h = make_child<Hero>(api, char_id);
    if (window_) h->set_focus_query([w = window_] { return w->has_input_focus(); });
    hero = h;
    fight = make_child<Fight>(api, char_id, net);

    // The world needs the hero's view to start with.
    while (true) {
        Task<bool> first_view = h->refresh();
        const bool read = co_await first_view;
        if (!self || entry != entry_) co_return;
        // The session may have been freed or replaced during the await, so the raw pointer is
        // fetched again from the weak reference.
        h = hero.get();
        if (!h) co_return;
        if (read) break;
        Task<bool> pause = retry_pause(entry, h->view_error);
        if (!co_await pause) co_return;
        h = hero.get();
        if (!h) co_return;
    }

    // The note stays up until the first view has been read; only then does the world take its
    // place.
    set_screen(nullptr);
    World* w = make_child<World>(this);
    world = w;

    if (data.contains("test") && !banner_shown_) {
        // Set once and never cleared, so entering again after a reset does not repeat the banner.
        // The question is spawned, so the entry does not wait for its answer.
        banner_shown_ = true;
        log_info("ZT test banner");
        if (Hud* hud = w->hud()) spawn(hud, ask_banner(hud, str(data, "test")));
    }
    const LaunchOptions& options = launch_options();
    // A drive option alone skips the pick; together with "--pick", or without a drive option, the
    // pick is shown.
    if (!options.drive.empty() && !options.pick) co_return;
    co_await next_frame();
    // The world may have been dropped while waiting for the frame, and the pick must not appear
    // without it.
    if (!self || entry != entry_ || !world.get()) co_return;
    drop_pick();
    auto made = std::make_unique<HeroPick>();
    if (theme) made->set_theme(theme);
    HeroPick* shown = ui->add_child(std::move(made));
    pick = shown;
    shown->enter.connect(this, [this] { drop_pick(); });
}

// The error is taken by value because the coroutine outlives the call that started it, and the
// caller's text may be gone by the time it resumes.
Task<bool> Main::retry_pause(const uint64_t entry, const std::string error) {
    if (session_ended(error)) {
        show_login(SESSION_ENDED);
        co_return false;
    }
    show_note(RETRY_NOTE);
    co_await wait(CATALOGUE_RETRY_S);
    co_return entry == entry_;
}

// The pick stands over its world only: without the world it would cover the reset note and
// the next entry would stack a second one.
void Main::drop_pick() {
    if (HeroPick* p = pick.get()) p->queue_free();
    // Cleared at once, since queue_free leaves the node alive for a while and it must not be found
    // through pick meanwhile.
    pick.reset();
}

void Main::drop_world() {
    drop_pick();
    if (World* w = world.get()) w->queue_free();
    world.reset();
}

// The old sessions go at once, not at the end of the frame, so nothing of theirs is sent any more.
void Main::drop_sessions() {
    if (Hero* old = hero.get()) tree()->free_now(old);
    if (Fight* old = fight.get()) tree()->free_now(old);
}

// If logout took number 5, entry_ and logout_entry_ are both 5 and a reset returns at once. The
// next login's entry takes 6, and resets count again. The initial logout_entry_ is the largest
// value, so it does not match a fresh entry_ of 0.
Task<void> Main::after_reset() {
    // The session is ending anyway: entering again would only race the logout to the screen.
    if (logout_entry_ == entry_) co_return;
    const uint64_t entry = ++entry_;
    drop_world();
    show_note(RESET_NOTE);
    Weak<Main> self(this);
    co_await wait(RESET_PAUSE_S);
    if (!self || entry != entry_) co_return;
    Task<void> entering = enter();
    co_await entering;
}

Task<void> Main::logout() {
    const uint64_t entry = ++entry_;
    logout_entry_ = entry;
    Weak<Main> self(this);
    // The result is not looked at: the local logout goes ahead even when the server cannot be
    // reached. The empty object is sent as "{}", where a null body would send nothing.
    Task<ApiResult> call = api->call_api("POST", "/auth/logout", nlohmann::json::object());
    co_await call;
    if (!self || entry != entry_) co_return;
    // This has to follow the call, which needs the cookie for its request and could store another
    // one from the answer.
    api->forget_session();
    net->close();
    drop_world();
    drop_sessions();
    show_login();
}

void Main::set_screen(std::unique_ptr<Control> control) {
    // Queued rather than freed on the spot, since a signal of the old screen, such as the login's
    // done, can lead here. A null control just clears the screen.
    if (Control* old = screen.get()) old->queue_free();
    screen.reset();
    if (!control) return;
    if (theme) control->set_theme(theme);
    screen = ui->add_child(std::move(control));
}

// The note replaces whatever screen is up, including an earlier note. A button is made only when
// its text is not empty, so an action without one is dropped.
void Main::show_note(const std::string& text, const std::string& button, std::function<void()> action) {
    auto note = ui::Modal::center(NOTE_W);
    note->set_name("Note");
    auto* label = note->box()->make_child<Label>(text, "Text");
    label->set_horizontal_alignment(HAlign::center);
    label->set_autowrap(true);
    if (!button.empty()) {
        auto* b = note->box()->add_child(ui::GoldButton::make(button));
        b->set_name("Button");
        b->pressed.connect(this, [action = std::move(action)] {
            if (action) action();
        });
    }
    set_screen(std::move(note));
}

}  // namespace olg::game
