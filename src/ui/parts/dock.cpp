/*
 * Keeps one set of section buttons and moves them between a horizontal row and a vertical column,
 * instead of building a set for each. set_items creates the buttons, rail reparents them, and
 * dress gives each the size and text its holder needs. The rail state and height are remembered,
 * so a refill during rail mode lands in the column with the same look.
 */
#include "ui/parts/dock.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "ui/parts/badge.h"
#include "ui/parts/fx.h"
#include "ui/t.h"

namespace olg::ui {
namespace {

// How far the middle button stands out above the dock, as a share of its side.
constexpr float kMidRaise = 0.35f;
constexpr float kRailSeparation = 2.0f;

// Ownership passes through the unique_ptr from remove_child; dropping it would destroy the button.
// A button already in place is left alone, so repeated rail calls keep the order.
void move_to(Control* child, Control* to) {
    Node* from = child->parent();
    if (!from || from == to) return;
    std::unique_ptr<Node> owned = from->remove_child(child);
    if (owned) to->add_child(std::move(owned));
}

}  // namespace

Dock::Dock(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("Dock");
    row_ = make_child<HBoxContainer>("Row");
    row_->set_alignment(ContainerAlignment::center);
}

void Dock::ready() {
    // Sorting the row places its children again, so the raise has to be reapplied after each sort.
    row_->sorted.connect(this, [this] { raise_mid(); });
}

void Dock::set_items(const std::vector<DockItem>& items, const std::string& cur) {
    for (const Entry& e : entries_) {
        e.button->hide();
        e.button->queue_free();
    }
    entries_.clear();
    btn_.clear();
    Control* holder = on_rail_ && col_ ? static_cast<Control*>(col_) : static_cast<Control*>(row_);
    for (const DockItem& item : items) {
        auto* b = holder->make_child<Button>("", item.id.empty() ? "Btn" : item.id);
        b->set_toggle_mode(true);
        b->set_focus_mode(FocusMode::keep);
        b->set_icon(item.ic);
        b->set_expand_icon(true);
        b->set_icon_alignment(HAlign::center);
        b->set_h_size_flags(SizeFlags::expand_fill);
        if (item.mid) {
            b->set_theme_type_variation("DockMid");
            b->set_custom_minimum_size({T::DOCK_MID, T::DOCK_MID});
            b->set_h_size_flags(SizeFlags::shrink_center);
            b->set_v_size_flags(SizeFlags::shrink_center);
            b->set_tooltip(item.n);
        } else {
            b->set_theme_type_variation("DockBtn");
            b->set_vertical_icon_alignment(VAlign::top);
        }
        // Hidden buttons still enter entries_ and btn_, so pick and set_badge reach them by id.
        if (item.id == "hero" || item.id == "chat") b->hide();
        b->pressed.connect(this, [this, id = item.id] { pick(id); });
        entries_.push_back({item.id, item.n, item.mid, b});
        // With a duplicate id the later button wins here, so badges go to it, while pick marks
        // both through entries_.
        btn_[item.id] = b;
        dress(entries_.back(), on_rail_, rail_h_);
    }
    pick(cur, false);
}

void Dock::pick(const std::string& id, const bool emit) {
    current = id;
    // Pressing a toggle flips it; setting every state again keeps the current section's button
    // down when it is pressed twice.
    for (const Entry& e : entries_) e.button->set_pressed_no_signal(e.id == id);
    if (!emit) return;
    if (const auto it = btn_.find(id); it != btn_.end()) Fx::press(it->second);
    picked.emit(id);
}

void Dock::set_badge(const std::string& id, const int n) {
    if (const auto it = btn_.find(id); it != btn_.end()) Badge::put(it->second, n);
}

void Dock::rail(const bool on, const float h) {
    if (on && !col_) {
        col_ = make_child<VBoxContainer>("Rail");
        col_->add_theme_constant_override("separation", kRailSeparation);
        col_->hide();
    }
    on_rail_ = on;
    rail_h_ = h;
    Control* to = on ? static_cast<Control*>(col_) : static_cast<Control*>(row_);
    if (!to) return;
    for (const Entry& e : entries_) {
        move_to(e.button, to);
        dress(e, on, h);
    }
    row_->set_visible(!on);
    if (col_) col_->set_visible(on);
}

void Dock::dress(const Entry& e, const bool on_rail, const float h) {
    Button* b = e.button;
    // The middle button keeps the size from set_items in both layouts; its label shows only as a
    // tooltip.
    if (e.mid) {
        b->set_text("");
        return;
    }
    if (on_rail) {
        b->set_custom_minimum_size({T::LAND_RAIL_W, h > 0.0f ? h : T::LAND_RAIL_H});
        b->set_h_size_flags(SizeFlags::fill);
        b->set_text("");
        b->set_tooltip(e.label);
        b->set_font_size(T::LAND_DOCK_FS);
    } else {
        b->set_custom_minimum_size({0.0f, T::DOCK_H});
        b->set_h_size_flags(SizeFlags::expand_fill);
        b->set_text(e.label);
        b->set_tooltip("");
        // Drops the font size set for the rail, so the row's labels follow the theme again.
        b->remove_theme_font_size_override();
    }
}

// Sets an absolute y rather than subtracting from the present one, so repeated sorts don't push
// the button ever higher. A side of 100 would give y = -35. On the rail the parent test fails and
// nothing is raised.
void Dock::raise_mid() {
    for (const Entry& e : entries_)
        if (e.mid && e.button->parent() == row_ && e.button->is_visible())
            e.button->set_position({e.button->position().x, -kMidRaise * T::DOCK_MID});
}

}  // namespace olg::ui
