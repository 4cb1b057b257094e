#include "game/ui/hero_pick.h"

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "game/ui/login.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/modal.h"
#include "ui/t.h"

namespace olg::game {

HeroPick::HeroPick(std::string hero_name) : Control("HeroPick"), hero_name_(std::move(hero_name)) {}

void HeroPick::ready() {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    set_z_index(DRAW_ORDER);
    ui::Modal* modal = add_child(ui::Modal::center(Login::PANEL_W));
    VBoxContainer* box = modal->box();
    auto* name = box->make_child<Label>(hero_name_.empty() ? "Герой" : hero_name_, "Name");
    name->set_theme_type_variation("Title");
    name->set_horizontal_alignment(HAlign::center);
    auto* go = box->add_child(ui::GoldButton::make("ВОЙТИ В ИГРУ"));
    go->set_name("Enter");
    go->set_custom_minimum_size({0, ui::T::PICK_BTN_H});
    go->pressed.connect(this, [this] { enter.emit(); });
}

}  // namespace olg::game
