/*
 * Builds a row of orbs with key labels, followed by the auto and mount buttons. set_slots clears
 * the row and builds it afresh, so orb and button pointers taken earlier must not be used after
 * it. The constructor calls it with an empty list, which gives a bar with just the two tail
 * buttons.
 */
#include "ui/parts/skill_bar.h"

#include <algorithm>

#include <SDL_scancode.h>
#include <SDL_keyboard.h>

#include "engine/io/json_read.h"
#include "engine/ui/label.h"
#include "game/prefs.h"
#include "ui/t.h"

namespace olg::ui {

namespace {

// The key is read when the label is made, so a changed binding appears after the next set_slots.
Label* key_cap(Control* column, const char* action) {
    auto* cap = column->make_child<Label>(SkillBar::key_name(game::Prefs::key_of(action)), "Key");
    cap->set_theme_type_variation("KeyCap");
    cap->set_horizontal_alignment(HAlign::center);
    cap->set_h_size_flags(SizeFlags::shrink_center);
    return cap;
}

}  // namespace

SkillBar::SkillBar(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("Dock");
    auto* box = make_child<VBoxContainer>("Box");
    box->set_theme_type_variation("Gap4");
    row_ = box->make_child<HBoxContainer>("Row");
    row_->set_h_size_flags(SizeFlags::shrink_center);
    set_slots(nlohmann::json::array());
}

std::string SkillBar::key_name(const int code) {
    switch (code) {
    case SDL_SCANCODE_SPACE: return "Пробел";
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return "Shift";
    case SDL_SCANCODE_TAB: return "Tab";
    default: break;
    }
    // The range check comes before the cast, so a stored code outside SDL's table gives an empty
    // label.
    if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return "";
    return SDL_GetScancodeName(SDL_Scancode(code));
}

// button is a reference to the member pointer, so the call sets auto_btn_ or mount_btn_ itself;
// set_slots then connects their pressed signals.
VBoxContainer* SkillBar::add_tail(Button*& button, const char* text, const char* tip, const char* key) {
    auto* column = row_->make_child<VBoxContainer>(key);
    column->set_theme_type_variation("Gap2");
    button = column->make_child<Button>(text, text);
    button->set_theme_type_variation("Ring");
    button->set_toggle_mode(true);
    button->set_focus_mode(FocusMode::keep);
    button->set_custom_minimum_size({T::SKILL_ORB, T::SKILL_ORB});
    button->set_h_size_flags(SizeFlags::shrink_center);
    button->set_tooltip(tip);
    key_cap(column, key);
    // A hidden or shown tail button takes its key label with it.
    Button* b = button;
    b->visibility_changed.connect(column, [b, column] { column->set_visible(b->is_visible()); });
    return column;
}

void SkillBar::set_slots(const nlohmann::json& list, const ItemArt& art) {
    row_->free_children();
    orbs_.clear();
    // Icons are gathered by slot first so that the orbs follow ORDER and not the list. Slots
    // outside ORDER are dropped, and two entries for one slot make one orb with the later icon.
    std::map<std::string, std::string, std::less<>> icons;
    if (list.is_array())
        for (const auto& e : list) {
            const std::string s = str(e, "s");
            if (std::find_if(ORDER.begin(), ORDER.end(), [&](const char* o) { return s == o; }) != ORDER.end())
                icons[s] = str(e, "ic");
        }
    for (const char* slot : ORDER) {
        const auto it = icons.find(slot);
        if (it == icons.end()) continue;
        auto* column = row_->make_child<VBoxContainer>(slot);
        column->set_theme_type_variation("Gap2");
        auto* o = column->make_child<Orb>();
        o->set_size_d(std::string_view(slot) == "crown" ? T::SKILL_CROWN : T::SKILL_ORB);
        o->set_h_size_flags(SizeFlags::shrink_center);
        o->show_icon(it->second, art);
        key_cap(column, slot);
        orbs_[slot] = o;
    }
    add_tail(auto_btn_, "Авто", "Автобой", "auto");
    add_tail(mount_btn_, "Конь", "Сесть верхом или слезть", "mount");
    auto_btn_->pressed.connect(this, [this] { auto_toggled.emit(auto_btn_->is_pressed()); });
    mount_btn_->pressed.connect(this, [this] { mount.emit(); });
}

// Gives null for a slot that the last list did not name, so callers must check before use.
Orb* SkillBar::orb(const std::string_view slot) const {
    const auto it = orbs_.find(slot);
    return it == orbs_.end() ? nullptr : it->second;
}

}  // namespace olg::ui
