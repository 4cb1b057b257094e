// Window tests: the kit's interface world with the game's theme, and a root node "Main" that
// offers stub services — a hero session whose actions answer as each test says (at once or when
// the test lets them), and a HUD that writes down toasts, questions, tips and belt picks and opens
// real item dialogs. No server and no world.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "game/hero_session.h"
#include "game/ui/win_host.h"
#include "game/ui/win_services.h"
#include "tests/support/log_lines.h"
#include "tests/unit/kit/kit_fixture.h"
#include "ui/parts/item_dialog.h"

namespace olg::game::test {

using nlohmann::json;

// A hero session that answers each action from `answers` (true when empty); with `hold` on, an
// action waits until the test calls `let_go`. A successful action shows `after` (when set) first.
class StubHero : public HeroSession {
public:
    Task<bool> act(json a) override {
        acts.push_back(a);
        const bool ok = answers.empty() ? true : answers.front();
        if (!answers.empty()) answers.pop_front();
        auto gate = std::make_shared<Completion<bool>>();
        if (!hold) gate->complete(ok);
        gates.push_back(gate);
        return answer(this, gate);
    }
    Task<bool> guild(std::string route, json body) override {
        guilds.push_back(json::array({route, body}));
        return act(json::array({"guild:" + route, json::array()}));
    }
    std::string hero_id() const override { return id; }
    void let_go(const bool ok) {
        for (auto& g : gates) g->complete(ok);
    }
    void show(const json& view) {
        v = HeroView(view);
        changed.emit(v);
    }

    std::vector<json> acts;
    std::vector<json> guilds;  // [route, body] of each guild request (also in `acts` as "guild:<route>")
    std::string id = "h1";
    std::deque<bool> answers;
    bool hold = false;
    json after;
    std::vector<std::shared_ptr<Completion<bool>>> gates;

private:
    static Task<bool> answer(StubHero* self, std::shared_ptr<Completion<bool>> gate) {
        const bool ok = co_await *gate;
        if (ok && !self->after.is_null()) self->show(self->after);
        co_return ok;
    }
};

class StubHost : public Control, public WinHost {
public:
    StubHost() : Control("StubHud") { set_mouse_filter(MouseFilter::ignore); }

    void toast(const std::string& text, bool err, double) override { toasts.push_back((err ? "! " : "") + text); }
    Task<bool> ask(std::string title, std::string text, std::string btn) override {
        asks.push_back(title + "|" + text + "|" + btn);
        return yes(ask_answer);
    }
    bool selling() const override { return shop; }
    void venue_refresh() override { ++venue_refreshes; }
    void belt_pick(const std::string& slot) override { belt_picks.push_back(slot); }
    ui::ItemDialog* item_dialog(const json& e, const ui::ItemArt& art, const std::string& slot_name) override {
        if (ui::ItemDialog* old = dialog.get()) old->queue_free();
        auto* d = make_child<ui::ItemDialog>();
        d->open(e, art, slot_name);
        dialog = d;
        dialog_slots.push_back(slot_name);
        return d;
    }
    void tip_item(const json& e, glm::vec2, bool cmp) override {
        tips.push_back(e.value("n", std::string()) + (cmp ? " cmp" : ""));
    }
    void tip_hide() override { ++tip_hides; }

    std::vector<std::string> toasts;
    std::vector<std::string> asks;
    bool ask_answer = true;
    bool shop = false;
    int venue_refreshes = 0;
    std::vector<std::string> belt_picks;
    Weak<ui::ItemDialog> dialog;
    std::vector<std::string> dialog_slots;
    std::vector<std::string> tips;
    int tip_hides = 0;

private:
    static Task<bool> yes(const bool answer) { co_return answer; }
};

// The stub root: the hero session always, the HUD while `host` is set.
class StubMain : public Node, public WinServices {
public:
    StubMain() : Node("Main") {}
    HeroSession* hero_session() const override { return hero; }
    // Server pictures are written down and never arrive.
    ui::ItemArt item_art() const override {
        return ui::ItemArt([this](std::string path) {
            fetched.push_back(path);
            return none();
        });
    }
    WinHost* win_host() const override { return host.get(); }
    // REST calls go to `api` when set; without it they fail as without a server.
    Task<ApiResult> call_api(std::string method, std::string path) override {
        if (api) return api(std::move(method), std::move(path));
        return WinServices::call_api(std::move(method), std::move(path));
    }

    std::function<Task<ApiResult>(std::string method, std::string path)> api;
    HeroSession* hero = nullptr;
    Weak<StubHost> host;
    mutable std::vector<std::string> fetched;

private:
    static Task<std::shared_ptr<CanvasTexture>> none() { co_return nullptr; }
};

class WinTest : public ui::test::KitTest {
protected:
    WinTest() {
        services = tree.root()->make_child<StubMain>();
        services->hero = &hero;
        host = layer->make_child<StubHost>();
        host->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
        services->host = host;
        set_view({1280, 720});
    }
    ~WinTest() override {
        // The windows go before the stub session whose signals they listen to.
        layer->remove_all_children();
        tree.free_now(services);
    }

    // The content on the layer at this size, the hero view shown first.
    template <typename W>
    W* open(const json& view, const glm::vec2 size) {
        hero.v = HeroView(view);
        auto* w = layer->add_child(std::make_unique<W>());
        w->set_position({0, 0});
        w->set_size(size);
        run(0.05);
        return w;
    }
    void phone() {
        mobile = true;
        set_view({390, 844});
    }

    olg::test::LogCapture log;
    StubHero hero;
    StubMain* services = nullptr;
    StubHost* host = nullptr;
};

}  // namespace olg::game::test
