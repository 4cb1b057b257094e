/*
 * Builds the equipment tiles once and then repaints them from the hero view. ready() lays the
 * parts out in one of two forms and fills `cells_`, the map from slot key to cell that drawing,
 * lookup and the driver's report share. show_hero() must come after ready(), since it uses the
 * power label, the gold pill and the ring without a check; the count and the fill bar exist only
 * in the upright form. Presses leave as signals and change nothing here.
 */
#include "game/ui/equip_panel.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/io/json_read.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/hero_view.h"
#include "game/view_read.h"
#include "ui/parts/bar.h"
#include "ui/parts/cell.h"
#include "ui/parts/pill.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

constexpr const char* kBeltTip[][2] = {{"pot", "Зелье в бой"}, {"food", "Еда в бой"}};

std::string belt_tip(const std::string& key) {
    for (const auto& t : kBeltTip)
        if (key == t[0]) return t[1];
    return "";
}

// Gives the control a centring line of its own, so that it is not laid out directly by the column.
void centre_line(VBoxContainer* column, std::unique_ptr<Control> c) {
    auto* line = column->make_child<CenterContainer>();
    line->add_child(std::move(c));
}

}  // namespace

EquipPanel::EquipPanel() : VBoxContainer("EquipPanel") { add_theme_constant_override("separation", int(T::GAP)); }

std::string EquipPanel::dup_mark(const std::string& dup) {
    for (const Mark& m : DUP)
        if (dup == m.dup) return m.mark;
    return "";
}

std::string EquipPanel::slot_picture(const std::string& key) {
    if (key == "pot") return "res://ui/l15/slot_potion.png";
    if (key == "pow") return "res://ui/l15/slot_power.png";
    return fmt::format("res://ui/l15/slot_{}.png", key);
}

// Gives nullptr for "pow", whose tile is not a cell, and for every key until ready() has built the
// grid.
ui::Cell* EquipPanel::cell(const std::string& key) const {
    const auto it = cells_.find(key);
    return it == cells_.end() ? nullptr : it->second;
}

// ---- building ----

void EquipPanel::ready() {
    // Made before the branch because both forms need it, at the top in one and at the bottom in
    // the other. `gold_` keeps the raw pointer, as the owning one is moved into the tree.
    auto gold = ui::Pill::make(CanvasTexture::load("ui/icons/ic_gold.png"), 0);
    gold->set_name("Gold");
    gold_ = gold.get();
    if (stack) {
        centre_line(this, std::move(gold));
        auto* row = make_child<HBoxContainer>("GridRow");
        row->set_alignment(ContainerAlignment::center);
        row->add_theme_constant_override("separation", int(T::GAP));
        // As wide as the ring on the other side, which keeps the grid in the middle of the row.
        row->make_child<Control>("Blank")->set_custom_minimum_size({T::EQ_BEST_D, 0});
        row->add_child(make_grid());
        auto* ring_col = row->make_child<VBoxContainer>("RingColumn");
        ring_col->set_alignment(ContainerAlignment::end);
        ring_col->add_child(make_ring());
        count_ = make_child<Label>("", "Count");
        count_->set_theme_type_variation("Dim");
        count_->set_horizontal_alignment(HAlign::center);
        fill_ = make_child<ui::Bar>("Fill");
        fill_->set_custom_minimum_size({0, T::LAND_HP_H + 4.0f});
        // The count line above already gives the numbers, so the bar's own label is hidden.
        fill_->label()->hide();
    } else {
        centre_line(this, make_grid());
        centre_line(this, make_ring());
        centre_line(this, std::move(gold));
    }
}

// Walks GRID row by row, so the order of that table is the order on screen. The grid is returned
// unattached, while `cells_` already points into it; the caller has to put it into the tree.
std::unique_ptr<Control> EquipPanel::make_grid() {
    auto grid = std::make_unique<GridContainer>(3, "Grid");
    grid->add_theme_constant_override("h_separation", int(CELL_GAP));
    grid->add_theme_constant_override("v_separation", int(CELL_GAP));
    for (const Row& row : GRID)
        for (const char* k : row) {
            const std::string key = k;
            // The power tile fills its place in the grid but stays out of `cells_`, so the loops
            // over cells pass it by.
            if (key == "pow") {
                grid->add_child(make_power());
                continue;
            }
            auto* c = grid->make_child<ui::Cell>("Eq " + key);
            c->set_toggle_mode(false);
            c->size_to(T::EQ_CELL);
            // The key is captured by value, because the loop's copy is gone by the time of a
            // press. Belt keys and worn keys go out on separate signals.
            c->pressed.connect(this, [this, key] {
                if (is_belt(key))
                    belt.emit(key);
                else
                    slot.emit(key);
            });
            cells_[key] = c;
        }
    return grid;
}

// Layers the number and its caption over a faded picture. The number starts at "0" and show_hero()
// sets it through `power_`.
std::unique_ptr<Control> EquipPanel::make_power() {
    auto tile = std::make_unique<Control>("Power");
    tile->set_custom_minimum_size({T::EQ_CELL, T::EQ_CELL});
    tile->set_mouse_filter(MouseFilter::ignore);
    auto* pic = tile->make_child<TextureRect>(ui::ItemArt::load_builtin(slot_picture("pow")), "Picture");
    pic->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    pic->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    pic->set_ignore_texture_size(true);
    pic->set_modulate(Color(1.0f, 1.0f, 1.0f, POWER_OPACITY));
    auto* mid = tile->make_child<CenterContainer>("Mid");
    mid->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    auto* col = mid->make_child<VBoxContainer>("Column");
    col->add_theme_constant_override("separation", 0);
    power_ = col->make_child<Label>("0", "Num");
    power_->set_theme_type_variation("Num");
    power_->add_theme_color_override("font_color", T::GOLD_L);
    power_->set_horizontal_alignment(HAlign::center);
    auto* cap = col->make_child<Label>(POW_CAPTION, "Caption");
    cap->set_theme_type_variation("HudSmall");
    cap->set_horizontal_alignment(HAlign::center);
    return tile;
}

std::unique_ptr<Button> EquipPanel::make_ring() {
    auto ring = std::make_unique<Button>("", "Ring");
    ring->set_theme_type_variation("Ring");
    ring->set_custom_minimum_size({T::EQ_BEST_D, T::EQ_BEST_D});
    ring->set_focus_mode(FocusMode::none);
    ring->set_tooltip(BEST_TIP);
    auto* icon = ring->make_child<TextureRect>(CanvasTexture::load("ui/icons/up.png"), "Icon");
    // The icon takes 0.55 of the ring and is centred by hand: a ring 40 wide would get an icon of
    // 22 at an offset of 9.
    const float side = T::EQ_BEST_D * RING_ICON_K;
    icon->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    icon->set_ignore_texture_size(true);
    // Lets a press on the icon reach the ring beneath it.
    icon->set_mouse_filter(MouseFilter::ignore);
    icon->set_position(glm::vec2((T::EQ_BEST_D - side) * 0.5f));
    icon->set_size({side, side});
    ring->pressed.connect(this, [this] { best.emit(); });
    ring_ = ring.get();
    return ring;
}

// ---- redraw ----

void EquipPanel::show_hero(const HeroView& v, const ui::ItemArt& art) {
    // Only the first redraw starts the timer, so the positions are logged once per panel however
    // often the hero changes.
    if (!shown_once_) {
        shown_once_ = true;
        after(this, REPORT_SEC, [this] { report(); });
    }
    // An empty belt slot shows its picture with a "+". The tooltip is the same whether the slot is
    // filled or not.
    for (const char* k : {"pot", "food"}) {
        ui::Cell* c = cell(k);
        if (!c) continue;
        const json& s = v.belt_stack(k);
        if (s.is_object())
            c->set_stack(s, art);
        else
            c->set_empty(slot_picture(k), art, "+");
        c->set_tooltip(belt_tip(k));
    }
    for (const auto& [key, c] : cells_) {
        if (is_belt(key)) continue;
        const json& worn = obj(v.worn(), key);
        // Cleared first, because a slot that was empty at the last redraw still carries its label
        // as a tooltip; only the empty case below sets it again.
        c->set_tooltip("");
        // Has to come before the item case, since a record with "dup" is not empty either and
        // would be drawn as an item. {"dup": "2h"} shows "2Р" without a picture; an unknown value
        // leaves the mark blank.
        if (worn.is_object() && worn.contains("dup")) {
            c->set_empty("", art, dup_mark(as_str(worn["dup"], "")));
        } else if (worn.is_object() && !worn.empty()) {
            c->set_item(worn, art);
        } else {
            c->set_empty(slot_picture(key), art);
            c->set_tooltip(v.slot_label(key));
        }
    }
    power_->set_text(std::to_string(v.gz()));
    gold_->set_val(v.gold());
    if (count_) count_->set_text(fmt::format("Котомка {} / {}", v.bag_used(), v.bag_cap()));
    // A capacity of 0 is raised to 1, so the bar does not get an empty range.
    if (fill_) fill_->put(v.bag_used(), std::max(1, v.bag_cap()));
    // One entry in the bag flagged "up" is enough to enable the ring; an empty bag leaves it
    // disabled and dimmed.
    bool up = false;
    for (const auto& it : v.bag()) up = up || flag(it, "up");
    ring_->set_disabled(!up);
    ring_->set_modulate(up ? T::BEST_ON : T::BEST_OFF);
}

// Goes through GRID rather than `cells_`, so the lines follow the screen order and not the map's
// alphabetical one. "pow" has no cell and is skipped, as are cells not visible at that moment.
void EquipPanel::report() {
    for (const Row& row : GRID)
        for (const char* k : row) {
            const ui::Cell* c = cell(k);
            if (!c || !c->is_visible_in_tree()) continue;
            const glm::ivec2 p = ui::Screen::px(this, c->screen_rect().center());
            logf("L14 eq {} {} {}", k, p.x, p.y);
        }
    if (ring_ && ring_->is_visible_in_tree()) {
        const glm::ivec2 p = ui::Screen::px(this, ring_->screen_rect().center());
        logf("L14 eq best {} {} {}", p.x, p.y, ring_->is_disabled() ? "off" : "on");
    }
}

}  // namespace olg::game
