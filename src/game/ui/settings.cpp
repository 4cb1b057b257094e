#include "game/ui/settings.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/io/json_read.h"
#include "game/hero.h"
#include "game/main.h"
#include "game/net/world_net.h"
#include "engine/ui/text_utf8.h"
#include "game/world/hud.h"
#include "game/world/quality.h"
#include "game/world/quality_params.h"
#include "game/world/world.h"
#include "ui/parts/chips.h"
#include "ui/parts/gold_button.h"
#include "ui/t.h"

namespace olg::game {

Settings::Settings() : VBoxContainer("Settings") {
    add_theme_constant_override("separation", int(ui::T::GAP));
}

std::string Settings::who_line(const std::string& hero, const int gz, const int rtt_ms, const std::string& login,
                               const std::string& version, const std::string& server) {
    const std::string ping = rtt_ms > 0 ? fmt::format("пинг {} мс", rtt_ms) : "пинг меряется…";
    return fmt::format("{} · Мощь {} · {}\nВход: {} · игра {} · сервер {}", hero, gz, ping, login, version, server);
}

std::string Settings::quality_line(const int lv, const bool automatic) {
    const std::string name = utf8_lower(QualityParams::LV[size_t(QualityParams::clamp_level(lv))].n);
    return fmt::format("Качество мира — «{}{}»", automatic ? "авто: " : "", name);
}

std::vector<std::pair<std::string, std::string>> Settings::quality_items() {
    std::vector<std::pair<std::string, std::string>> items{{"-1", "Авто"}};
    for (size_t i = 0; i < QualityParams::LV.size(); ++i) items.emplace_back(std::to_string(i), std::string(QualityParams::LV[i].n));
    return items;
}

void Settings::ready() {
    who_ = make_child<Label>("", "Who");
    who_->set_autowrap(true);
    const Main* main = Main::of(this);
    const World* world = main ? main->world.get() : nullptr;
    if (const Quality* q = world ? world->quality() : nullptr) {
        auto* chips = make_child<ui::Chips>("Quality");
        chips->set_items(quality_items(), q->automatic() ? "-1" : std::to_string(q->lv()));
        chips->changed.connect(this, [this](const std::string& key) { pick_quality(key); });
    }
    auto* logout = add_child(ui::GoldButton::make("Выйти из игры", false));
    logout->set_name("Logout");
    logout->set_custom_minimum_size({0, ui::T::BTN_H});
    logout->pressed.connect(this, [this] { spawn(this, ask_logout()); });
    update_who();
    auto* ticker = make_child<Timer>(WHO_SEC, false);
    ticker->timeout.connect(this, [this] { update_who(); });
    ticker->start();
    log_info("G5 settings");
}

void Settings::pick_quality(const std::string& key) {
    Main* main = Main::of(this);
    World* world = main ? main->world.get() : nullptr;
    Quality* q = world ? world->quality() : nullptr;
    if (!q) return;
    q->pick(key == "-1" ? -1 : std::clamp(std::atoi(key.c_str()), 0, QualityParams::LEVELS - 1));
    if (Hud* hud = world->hud()) hud->toast(quality_line(q->lv(), q->automatic()));
}

void Settings::update_who() {
    const Main* main = Main::of(this);
    if (!main || !who_) return;
    const Hero* hero = main->hero.get();
    const int rtt = main->net ? main->net->rtt() : 0;
    who_->set_text(who_line(hero ? hero->v.name() : "", hero ? hero->v.gz() : 0, rtt,
                            str(main->me, "login"), main->version, main->server));
    log_info(fmt::format("G5 ping {}", rtt));
}

Task<void> Settings::ask_logout() {
    Main* main = Main::of(this);
    World* world = main ? main->world.get() : nullptr;
    Hud* hud = world ? world->hud() : nullptr;
    if (!hud) co_return;
    Task<bool> asking = hud->ask("Выйти из игры?", "Герой останется в мире, пока не войдёте снова.", "Выйти");
    const bool yes = co_await asking;
    // Logging out frees the world and this window with it, so the call is owned by the main node.
    if (yes) spawn(main, main->logout());
}

}  // namespace olg::game
