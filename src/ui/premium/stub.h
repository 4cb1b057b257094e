// Stub: the bag bench's stand-ins for the game's objects, so both bags run without a server.
//   Hero   the hero session on the demo view (Data): every action is written to `log`, answered
//          true one frame later and handed to `on_act`; the view never changes.
//   Art    the pictures: a picture path is taken as a demo picture key of D.
//   Hud    a layer over the stage that ignores the pointer, with the game's item tip; a shop is
//          open while `shop_open`; questions are agreed to at once; toasts are only written down;
//          the item dialog opens over the stage and belt picks are written down.
//   World  only `hud`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "engine/ui/control.h"
#include "game/hero_session.h"
#include "game/ui/win_host.h"
#include "ui/parts/item_art.h"
#include "ui/parts/item_dialog.h"
#include "ui/parts/item_tip.h"

namespace olg::ui {

class Stub {
public:
    Stub() = delete;

    class Hero : public Node, public game::HeroSession {
    public:
        Hero();
        Task<bool> act(nlohmann::json a) override;
        // Announces the unchanged view.
        void refresh() { changed.emit(v); }

        std::vector<nlohmann::json> log;
        std::function<void(const nlohmann::json&)> on_act;
    };

    class Art : public Node {
    public:
        Art() : Node("Art") {}
        ItemArt art() const;
    };

    class Hud : public Control, public game::WinHost {
    public:
        explicit Hud(Weak<Hero> hero);

        void toast(const std::string& text, bool err = false, double sec = T::TOAST_SEC) override;
        Task<bool> ask(std::string title, std::string text, std::string btn) override;
        bool selling() const override { return shop_open; }
        void venue_refresh() override {}
        void belt_pick(const std::string& slot) override { belts.push_back(slot); }
        ItemDialog* item_dialog(const nlohmann::json& e, const ItemArt& art, const std::string& slot_name = "") override;
        void tip_item(const nlohmann::json& e, glm::vec2 at, bool cmp = true) override;
        void tip_hide() override;

        bool shop_open = false;
        std::vector<std::string> toasts;
        std::vector<std::string> belts;
        ItemTip* tip() const { return tip_; }
        ItemDialog* dialog() const { return dialog_.get(); }

    private:
        Weak<Hero> hero_;
        ItemTip* tip_ = nullptr;
        Weak<ItemDialog> dialog_;
    };

    class World : public Node {
    public:
        World() : Node("World") {}
        Weak<Hud> hud;
    };
};

}  // namespace olg::ui
