// EquipPanel: the phone's compact equipment view inside the bag — a 3 × 3 grid of the worn items
// and the two belt slots around the power tile, the hero's gold, the put-on-best ring and, on an
// upright phone, the bag's fill. It draws only what the hero view says and reports presses by
// signals; the bag runs whatever they ask for.
//
//   auto panel = std::make_unique<EquipPanel>();
//   panel->stack = true;                            // upright phone; `compact` for the sideways column
//   panel->slot.connect(bag, [bag](const std::string& k) { bag->worn_slot(k); });
//   panel->show_hero(hero->v, art);
//
// Lines for the input driver (window pixels), 1 s after the first redraw: "L14 eq <key> x y" for
// each shown cell, then "L14 eq best x y on|off".
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/box_container.h"
#include "ui/parts/item_art.h"

namespace olg {
class Button;
class Label;
}  // namespace olg

namespace olg::ui {
class Bar;
class Cell;
class Pill;
}  // namespace olg::ui

namespace olg::game {

class HeroView;

class EquipPanel : public VBoxContainer {
public:
    using Row = std::array<const char*, 3>;
    static constexpr std::array<Row, 3> GRID = {{
        {"cloak", "pow", "helmet"},
        {"weapon", "armor", "offhand"},
        {"pot", "boots", "food"},
    }};
    struct Mark {
        const char* dup;
        const char* mark;
    };
    static constexpr Mark DUP[] = {{"pair", "×2"}, {"2h", "2Р"}};
    static constexpr float CELL_GAP = 6.0f;
    static constexpr float RING_ICON_K = 0.55f;
    static constexpr float POWER_OPACITY = 0.55f;
    static constexpr double REPORT_SEC = 1.0;
    static constexpr const char* BEST_TIP = "Надеть лучшее";
    static constexpr const char* POW_CAPTION = "МОЩЬ";

    EquipPanel();

    // Read once, when the panel builds itself: the upright form, or the sideways column.
    bool stack = false;
    bool compact = false;

    void show_hero(const HeroView& v, const ui::ItemArt& art);

    // The off-hand mark for a worn record's "dup"; "" for another value.
    static std::string dup_mark(const std::string& dup);
    // The client's own picture of an empty slot ("pot", "food", the six equipment keys, "pow").
    static std::string slot_picture(const std::string& key);
    static bool is_belt(const std::string& key) { return key == "pot" || key == "food"; }

    Signal<const std::string&> slot;
    Signal<const std::string&> belt;
    Signal<> best;

    // The parts, for the bag and tests.
    ui::Cell* cell(const std::string& key) const;
    Label* power() const { return power_; }
    ui::Pill* gold() const { return gold_; }
    Label* count() const { return count_; }
    ui::Bar* fill() const { return fill_; }
    Button* ring() const { return ring_; }

protected:
    void ready() override;

private:
    std::unique_ptr<Control> make_grid();
    std::unique_ptr<Control> make_power();
    std::unique_ptr<Button> make_ring();
    void report();

    std::map<std::string, ui::Cell*> cells_;
    Label* power_ = nullptr;
    ui::Pill* gold_ = nullptr;
    Label* count_ = nullptr;
    ui::Bar* fill_ = nullptr;
    Button* ring_ = nullptr;
    bool shown_once_ = false;
};

}  // namespace olg::game
