// Hud: the 2D layer over the world. This first cut carries what the client core needs of it: the
// toast stack (`toast`), the awaitable yes-or-no question (`ask`) and the window named by "--ui="
// or "#u=" at start (only "settings" so far); the rest of the HUD comes with its own issue.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "ui/t.h"

namespace olg::ui {
class Modal;
class Toast;
class WinFrame;
}  // namespace olg::ui

namespace olg::game {

class Minimap;
class World;

class Hud : public Control {
public:
    static constexpr float ASK_W = 420.0f;

    Hud();

    void toast(const std::string& text, bool err = false, double sec = ui::T::TOAST_SEC);
    // Resolves true for the gold button, false for "Отмена" or when a newer question replaces it.
    Task<bool> ask(std::string title, std::string text, std::string btn);

    // "--ui=" wins over "#u=" at the very start of "--hash="; "" when neither names a window.
    static std::string start_window(const std::string& ui_option, const std::string& hash);
    void open_window(const std::string& kind);

    // What the world calls on the HUD. This cut keeps the calls; the HUD's own issue fills them in.
    void set_world(World* world);
    World* world() const;
    Minimap* mini() const;
    void set_scene(const std::string& name, const nlohmann::json& land);
    void set_net(bool on);
    void set_fps(double fps);
    void set_hero(const std::string& name, int gz);
    void joy(bool on, glm::vec2 a = {}, glm::vec2 b = {});
    glm::vec2 joy_home() const;
    bool phone() const;
    bool land() const;
    void close_win();
    void open_venue(const std::string& id, const std::string& title);

protected:
    void ready() override;

private:
    void resolve(bool answer);

    Weak<World> world_;
    Weak<Minimap> mini_;
    ui::Toast* toasts_ = nullptr;
    Weak<ui::WinFrame> window_;
    Weak<ui::Modal> question_;
    std::shared_ptr<Completion<bool>> answer_;
};

}  // namespace olg::game
