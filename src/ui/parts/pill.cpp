/*
 * Builds the icon-and-number pill and keeps its number current. The constructor just styles the
 * panel; make adds the row, the label and the optional button, then gives the first value through
 * set_val. A pill built without make has no label, so set_val is for pills that came from make.
 */
#include "ui/parts/pill.h"

#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "ui/parts/fx.h"
#include "ui/t.h"

namespace olg::ui {

Pill::Pill(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("PillBig");
    set_mouse_filter(MouseFilter::pass);
    set_v_size_flags(SizeFlags::shrink_center);
}

std::unique_ptr<Pill> Pill::make(std::shared_ptr<CanvasTexture> icon, const int value, const bool with_plus) {
    auto pill = std::make_unique<Pill>();
    auto* row = pill->make_child<HBoxContainer>("Row");
    row->set_theme_type_variation("Row4");
    row->set_mouse_filter(MouseFilter::pass);

    pill->icon_ = row->make_child<TextureRect>(std::move(icon), "Icon");
    pill->icon_->set_custom_minimum_size({T::ICON, T::ICON});
    pill->icon_->set_ignore_texture_size(true);
    pill->icon_->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    pill->icon_->set_tint(T::ART);
    pill->icon_->set_v_size_flags(SizeFlags::shrink_center);
    pill->icon_->set_mouse_filter(MouseFilter::ignore);

    pill->num_ = row->make_child<Label>("", "Num");
    pill->num_->set_theme_type_variation("PillNum");
    pill->num_->set_vertical_alignment(VAlign::center);
    pill->num_->set_v_size_flags(SizeFlags::shrink_center);

    if (with_plus) {
        pill->plus_btn_ = row->make_child<Button>("+", "Plus");
        pill->plus_btn_->set_theme_type_variation("Plus");
        pill->plus_btn_->set_custom_minimum_size({T::PLUS_D, T::PLUS_D});
        pill->plus_btn_->set_v_size_flags(SizeFlags::shrink_center);
        pill->plus_btn_->set_focus_mode(FocusMode::keep);
        Button* b = pill->plus_btn_;
        // The plain pointer stays good when the unique_ptr is moved to the caller, because the
        // move changes the owner and not the object's address.
        Pill* p = pill.get();
        b->button_down.connect(b, [b] { Fx::press(b); });
        b->pressed.connect(p, [p] { p->plus.emit(); });
    }
    pill->set_val(value);
    return pill;
}

// shown_ takes the new target at once, even while a roll still runs. After 100, then 150, then
// 120, the second roll starts at 150 whatever the label shows by then.
void Pill::set_val(const int v) {
    if (shown_)
        Fx::roll(num_, *shown_, v);
    else
        num_->set_text(std::to_string(v));
    shown_ = v;
}

}  // namespace olg::ui
