// HUD tests: the kit's interface world with the game's theme, a main node against a loopback
// server (hero views and actions answered as each test says), hero and fight sessions, and the
// HUD on the interface layer without a world. Launch options and content makers are restored.
#pragma once

#include <cstdlib>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas_layer.h"
#include "game/fight.h"
#include "game/hero.h"
#include "game/launch_options.h"
#include "game/main.h"
#include "game/net/world_net.h"
#include "game/world/hud.h"
#include "game/world/win_manager.h"
#include "tests/support/log_lines.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/unit/kit/kit_fixture.h"
#include "engine/ui/label.h"
#include "ui/parts/toast.h"
#include "ui/parts/win_frame.h"

namespace olg::game::test {

using nlohmann::json;

inline json hero_view() {
    return json{{"name", "добрыня"}, {"gz", 42},       {"hp", 80},  {"hpMax", 100}, {"gold", 120},
                {"bag", json::array()}, {"bagUsed", 3}, {"bagCap", 20}, {"title", ""}};
}

class HudTest : public ui::test::KitTest {
protected:
    HudTest() {
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima"}));
        server_.set_http_handler([this](const olg::test::SeenRequest& r) {
            const std::lock_guard lock(mutex_);
            seen_.push_back(r.method + " " + r.target + " " + r.body);
            if (r.target.starts_with("/api/hero/view"))
                return olg::test::Reply{.status = 200, .body = json{{"ok", true}, {"hero", view_}}.dump()};
            if (r.target.starts_with("/api/act"))
                return act_ok_ ? olg::test::Reply{.status = 200, .body = R"({"ok":true})"}
                               : olg::test::Reply{.status = 409, .body = R"({"ok":false,"error":"in_fight"})"};
            return olg::test::Reply{.status = 404};
        });
        tree.root()->set_meta("server", server_.http_url(""));
        Hud::register_windows();
        venue_maker_ = WinManager::venue_maker();
        main = tree.root()->make_child<Main>(nullptr);
        hero = main->make_child<Hero>(main->api, "h1");
        main->hero = hero;
        fight = main->make_child<Fight>(main->api, "h1", nullptr);
        main->fight = fight;
    }
    ~HudTest() override {
        // The windows' own makers come back for the tests that follow.
        for (const auto& [k, saved] : replaced_) {
            if (saved)
                WinManager::set_maker(k, saved);
            else
                WinManager::clear_maker(k);
        }
        WinManager::set_venue_maker(venue_maker_);
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"olgrima"}));
        tree.free_now(main);
    }

    // The HUD at this viewport with the hero view shown, a second later (reports printed).
    Hud* start(const glm::vec2 view, const std::vector<std::string>& args = {}) {
        std::vector<std::string> all{"olgrima"};
        all.insert(all.end(), args.begin(), args.end());
        set_launch_options(LaunchOptions::parse(all));
        set_view(view);
        hero->v = HeroView(view_);
        hud = main->ui->add_child(std::make_unique<Hud>());
        run(0.1);
        return hud;
    }
    // Game time as the kit runs it; the main node's note about the unreachable catalogue stays
    // out of the way of the HUD.
    void run(const double seconds) {
        for (double left = seconds; left > 1e-9; left -= 1.0 / 60.0) {
            if (Control* note = main->screen.get()) note->hide();
            KitTest::run(std::min(left, 1.0 / 60.0));
        }
    }
    // Plain content for a window kind that has none yet.
    void give(const std::string& kind) {
        if (!replaced_.count(kind)) replaced_[kind] = WinManager::maker(kind);
        WinManager::set_maker(kind, [kind](const json&) {
            auto c = std::make_unique<Control>("Content " + kind);
            c->set_custom_minimum_size({200, 120});
            return c;
        });
    }
    void fight_view(const json& v) {
        fight->v = FightView(v);
        fight->changed.emit(fight->v);
    }
    void hero_changed(const json& v) {
        {
            const std::lock_guard lock(mutex_);
            view_ = v;
        }
        hero->v = HeroView(v);
        hero->changed.emit(hero->v);
    }
    // The texts of the toasts showing now.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& child : hud->children())
            if (auto* t = dynamic_cast<ui::Toast*>(child.get()))
                for (PanelContainer* p : t->toasts())
                    out.push_back(dynamic_cast<Label*>(p->get_node("Row/Text"))->text());
        return out;
    }
    WinManager* wins() const { return hud->wins(); }
    std::string kinds() const {
        return wins()->win_kind() + "|" + wins()->win2_kind();
    }
    std::vector<std::string> seen() {
        const std::lock_guard lock(mutex_);
        return seen_;
    }
    bool until(const std::function<bool()>& done, const double max_s = 5.0) {
        for (double t = 0; t < max_s && !done(); t += 0.05) {
            run(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    olg::test::ScratchDir dir_;
    olg::test::LogCapture log;
    std::mutex mutex_;
    std::vector<std::string> seen_;
    json view_ = hero_view();
    std::atomic<bool> act_ok_ = true;
    // After what its handler reads, so it stops before they go.
    olg::test::LoopbackServer server_;
    std::map<std::string, WinManager::Maker> replaced_;
    WinManager::VenueMaker venue_maker_;
    Main* main = nullptr;
    Hero* hero = nullptr;
    Fight* fight = nullptr;
    Hud* hud = nullptr;
};

}  // namespace olg::game::test
