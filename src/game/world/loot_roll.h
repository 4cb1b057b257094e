// LootRoll: the loot-vote panel. It shows the first vote the player owes (the item's name in its
// tier colour, a bar of the seconds left, the buttons need, greed and pass) and is hidden while
// there is none. The HUD creates it once, hands it every bag (`bag`) and sends each `vote` as
// "lroll"; a vote whose time runs out is dropped without a word.
//
//   roll->vote.connect(hud, [](int64_t b, int j, int v) { ... send {"t": "lroll", "b", "j", "v"} });
//   roll->bag(b);
//
// Prints "3D30v4b roll <bag> <item> <name>" whenever a vote comes up.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/ui/panel_container.h"
#include "game/world/loot_queue.h"

namespace olg {
class Button;
class Label;
}  // namespace olg

namespace olg::ui {
class Bar;
}

namespace olg::game {

class LootRoll : public PanelContainer {
public:
    // The vote values of the three buttons.
    static constexpr int NEED = 2, GREED = 1, PASS = 0;

    LootRoll();

    void bag(const nlohmann::json& b);
    // The player's answer (a button's value); nothing without a current vote.
    void answer(int v);

    Signal<int64_t, int, int> vote;  // bag id, item index, value

    const LootQueue& queue() const { return queue_; }
    Button* button(int v) const;

protected:
    void process(double dt) override;

private:
    // Shows the current vote, or hides the panel; prints a newly shown vote.
    void show_current();
    void count_down();

    LootQueue queue_;
    Label* name_ = nullptr;
    ui::Bar* prog_ = nullptr;
    Button* need_ = nullptr;
    Button* greed_ = nullptr;
    Button* pass_ = nullptr;
    bool shown_ = false;
    int64_t shown_b_ = 0;
    int shown_j_ = 0;
};

}  // namespace olg::game
