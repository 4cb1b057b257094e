// Main: the root node of the main scene and the meeting point of the client. It builds the shared
// services at start, keeps the server's catalogue and the logged-in account, and runs the flow from
// reaching the server through login or hero creation to entering the world; it tears the world
// down again on logout and on a test-server reset.
//
//   Main* main = Main::of(node);              // "Main" directly under the root (through nested trees)
//   ApiResult r = co_await main->api->call_api("GET", "/auth/me");
//
// The hero and fight sessions are replaced at every entry: read them through `hero` and `fight`
// each time instead of keeping them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "game/ui/win_services.h"

namespace olg {
class CanvasLayer;
class Control;
class Theme;
class Window;
}  // namespace olg

namespace olg::game {

class Api;
class Art;
class Clog;
class Fight;
class Hero;
class HeroPick;
class Models;
class World;
class WorldNet;

class Main : public Node, public WinServices {
public:
    static constexpr double CATALOGUE_RETRY_S = 3.0;  // also the pause before any failed entry step again
    static constexpr double RESET_PAUSE_S = 2.5;
    static constexpr float NOTE_W = 420.0f;
    static constexpr const char* RETRY_NOTE = "Нет связи с сервером. Пробуем ещё раз…";
    static constexpr const char* RESET_NOTE = "Герои сброшены — тест начинается заново";
    static constexpr const char* SESSION_ENDED = "Сеанс закончился — войдите заново";

    // `window` gives the screen's scale and opens links; null in tests. `clog` is the log capture
    // the program registered at its start, so the window's and the GL driver's first lines are kept;
    // without one the main node makes and registers its own.
    explicit Main(Window* window, std::shared_ptr<Clog> clog = nullptr);
    ~Main() override;

    static Main* of(const Node* any);

    // The interface scale for a screen: its own scale, on phones at least DPI / 160, in 1..4.
    static float interface_scale(float screen_scale, float dpi, bool mobile);

    // Each step that rebuilds the screen stops after its awaits once a newer one has started;
    // a reset that arrives while a logout runs is left to the logout.
    Task<void> after_reset();
    Task<void> logout();

    // The platform window (links, the frame for a bug report's picture); null in tests.
    Window* os_window() const { return window_; }

    // What windows look up: the hero session, the texture cache and the world's HUD.
    HeroSession* hero_session() const override;
    ui::ItemArt item_art() const override;
    WinHost* win_host() const override;
    Task<ApiResult> call_api(std::string method, std::string path) override;

    // Shared objects, read by every part of the client.
    std::string server;
    std::string version;
    Api* api = nullptr;
    WorldNet* net = nullptr;
    Art* art = nullptr;
    std::shared_ptr<Clog> clog;
    std::shared_ptr<Theme> theme;
    CanvasLayer* ui = nullptr;
    nlohmann::json data = nlohmann::json::object();
    Models* models = nullptr;
    nlohmann::json me = nlohmann::json::object();
    std::string char_id;
    Weak<Hero> hero;
    Weak<Fight> fight;
    Weak<World> world;
    Weak<Control> screen;
    Weak<HeroPick> pick;  // the pick shown over the world, until the player enters

protected:
    void ready() override;
    void exit_tree() override;

private:
    Task<void> start();
    Task<void> enter();
    // The login screen; a non-empty text says why the player is back there.
    void show_login(const std::string& text = "");
    void show_note(const std::string& text, const std::string& button = "", std::function<void()> action = {});
    void set_screen(std::unique_ptr<Control> control);
    // After a failed entry step: the login when the session ended, else the retry note and its
    // pause; false when this entry is to stop.
    Task<bool> retry_pause(uint64_t entry, std::string error);
    void drop_world();
    void drop_pick();
    void drop_sessions();

    Window* window_;
    bool banner_shown_ = false;
    uint64_t entry_ = 0;  // a newer entry, reset or logout makes an older one stop after its awaits
    uint64_t logout_entry_ = ~uint64_t{0};  // the last logout's step; while it is the newest, a reset is left to it
};

}  // namespace olg::game
