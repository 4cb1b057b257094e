// Settings: the content of the "Настройки" window. This cut carries who is playing where
// (refreshed every 2 s with the link's ping), the world's graphics quality and logging out; the
// switches, keys, promo codes, password and the bug report come with the game-windows issue.
#pragma once

#include <string>
#include <utility>
#include <vector>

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
    // "Качество мира — «%s»": the level's name in lower case, "авто: " before it when automatic.
    static std::string quality_line(int lv, bool automatic);
    // The chips' keys: "-1" automatic, else the level.
    static std::vector<std::pair<std::string, std::string>> quality_items();

protected:
    void ready() override;

private:
    void update_who();
    void pick_quality(const std::string& key);
    Task<void> ask_logout();

    Label* who_ = nullptr;
};

}  // namespace olg::game
