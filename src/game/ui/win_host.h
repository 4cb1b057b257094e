// WinHost: what a window's content asks of the HUD around it — toasts, the yes/no question, the
// item dialog and tooltip, the belt picker and the open shop. `Hud` is the game's; a bench stubs it.
//
//   if (WinHost* host = WinServices::of(this)->win_host()) host->toast("Продано");
//   Task<bool> asking = host->ask("Продать?", "Меч — за 40 золота.", "Продать");
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "ui/parts/item_art.h"
#include "ui/t.h"

namespace olg::ui {
class ItemDialog;
}

namespace olg::game {

class WinHost {
public:
    virtual ~WinHost() = default;

    virtual void toast(const std::string& text, bool err = false, double sec = ui::T::TOAST_SEC) = 0;
    // True only for the confirming button.
    virtual Task<bool> ask(std::string title, std::string text, std::string btn) = 0;
    // A shop window is open.
    virtual bool selling() const = 0;
    virtual void venue_refresh() = 0;
    virtual void belt_pick(const std::string& slot) = 0;
    // Opens the item dialog (replacing an open one) and answers it; the caller connects its signals.
    virtual ui::ItemDialog* item_dialog(const nlohmann::json& e, const ui::ItemArt& art,
                                        const std::string& slot_name = "") = 0;
    // `at` in the interface's logical pixels; nothing on phones.
    virtual void tip_item(const nlohmann::json& e, glm::vec2 at, bool cmp = true) = 0;
    virtual void tip_hide() = 0;
};

}  // namespace olg::game
