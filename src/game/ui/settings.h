// Settings: the content of the "Настройки" window. This first cut carries who is playing where
// (refreshed every 2 s with the link's ping) and logging out; the switches, quality, keys, promo
// codes, password and the bug report come with the game-windows issue.
#pragma once

#include <string>

#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"

namespace olg::game {

class Main;

class Settings : public VBoxContainer {
public:
    static constexpr double WHO_SEC = 2.0;

    Settings();

    // "%s · Мощь %d · %s\nВход: %s · игра %s · сервер %s"; the ping reads "пинг меряется…" until
    // the link has measured one.
    static std::string who_line(const std::string& hero, int gz, int rtt_ms, const std::string& login,
                                const std::string& version, const std::string& server);

protected:
    void ready() override;

private:
    void update_who();
    Task<void> ask_logout();

    Label* who_ = nullptr;
};

}  // namespace olg::game
