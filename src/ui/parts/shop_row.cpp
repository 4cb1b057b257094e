/*
 * Shows one shop entry and turns presses into signals that carry it. set_row stores the entry in
 * e_ and fills the cell, texts and button; show_caption and on_buy later read e_ again. An entry
 * with "ask" passes through armed_, which a second press, the timer or a new set_row clears.
 */
#include "ui/parts/shop_row.h"

#include "engine/io/json_read.h"
#include "engine/core/timer.h"
#include "engine/ui/box_container.h"
#include "ui/parts/fx.h"
#include "ui/t.h"

namespace olg::ui {

ShopRow::ShopRow(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("RowBox");
    auto* row = make_child<HBoxContainer>("Row");
    cell_ = row->make_child<Cell>("_cell");
    cell_->set_toggle_mode(false);
    cell_->size_to(T::SHOP_CELL);
    auto* text = row->make_child<VBoxContainer>("Text");
    text->set_theme_type_variation("Gap2");
    text->set_h_size_flags(SizeFlags::expand_fill);
    text->set_v_size_flags(SizeFlags::shrink_center);
    name_ = text->make_child<Label>("", "Name");
    name_->set_theme_type_variation("Small");
    name_->set_ellipsis(true);
    sub_ = text->make_child<Label>("", "Sub");
    sub_->set_theme_type_variation("Dim");
    sub_->set_ellipsis(true);
    buy_btn_ = row->make_child<GoldButton>("", "Buy");
    buy_btn_->set_v_size_flags(SizeFlags::shrink_center);
    buy_btn_->add_theme_constant_override("icon_max_width", T::ICON);
    for (const char* state : {"icon_normal_color", "icon_hover_color", "icon_pressed_color", "icon_hover_pressed_color",
                              "icon_disabled_color"})
        buy_btn_->add_theme_color_override(state, T::ART);
    cell_->pressed.connect(this, [this] { picked.emit(e_); });
    buy_btn_->pressed.connect(this, [this] { on_buy(); });
}

void ShopRow::set_row(const nlohmann::json& x, const ItemArt& art) {
    e_ = x;
    cell_->size_to(T::SHOP_CELL);
    cell_->set_tile(x, art);
    name_->set_text(str(x, "n"));

    // A refusal replaces the usual second line and may wrap so that the reason can be read in
    // full; ordinary details stay unwrapped with an ellipsis.
    const std::string why = str(x, "why");
    const bool refused = !why.empty();
    const std::string second = refused ? why : str(x, "sub");
    sub_->set_text(second);
    sub_->set_visible(!second.empty());
    sub_->set_font_color(refused ? T::ERR : T::MU);
    sub_->set_autowrap(refused);
    sub_->set_ellipsis(!refused);

    armed_ = false;
    // A new number makes a confirm timer left from the previous entry do nothing; otherwise it
    // could disarm this one.
    ++fills_;
    show_caption();
    const auto off = x.is_object() ? x.find("off") : x.end();
    // true or a non-empty text in "off" disables the button; false, "", a number or a missing
    // field does not.
    const bool off_set = x.is_object() && off != x.end() &&
                         ((off->is_boolean() && off->get<bool>()) || (off->is_string() && !off->get<std::string>().empty()));
    buy_btn_->set_disabled(refused || off_set);
}

void ShopRow::show_caption() {
    const std::string caption = str(e_, "btn");
    if (!caption.empty()) {
        buy_btn_->set_text(caption);
        buy_btn_->set_icon(nullptr);
    } else {
        buy_btn_->set_text(std::to_string(num(e_, "price", int64_t{0})));
        buy_btn_->set_icon(CanvasTexture::load(COIN));
    }
}

void ShopRow::on_buy() {
    if (buy_btn_->is_disabled()) return;
    const std::string ask = str(e_, "ask");
    // Without "ask" the first press falls straight through to the signal. With it the first press
    // arms and returns, and the second finds armed_ set.
    if (!ask.empty() && !armed_) {
        armed_ = true;
        buy_btn_->set_text(ask);
        buy_btn_->set_icon(nullptr);
        Fx::shake(buy_btn_);
        const Weak<ShopRow> w(this);
        // The timer may outlive the row or the entry, so it checks the weak pointer, the fill
        // number and armed_ before it restores the caption.
        const uint64_t mine = fills_;
        after(this, T::ASK_SEC, [w, mine] {
            ShopRow* r = w.get();
            if (!r || r->fills_ != mine || !r->armed_) return;
            r->armed_ = false;
            r->show_caption();
        });
        return;
    }
    armed_ = false;
    show_caption();
    // The owner may rebuild its rows from inside the signal.
    const nlohmann::json e = e_;
    buy.emit(e);
}

}  // namespace olg::ui
