/*
 * Creates the card's rows once in the constructor; show_item() then rewrites their texts and hides
 * those with nothing to say. The record is kept in `item_`, which the buttons read when pressed
 * and a late picture is checked against, so show_item() stores it before anything else. The
 * buttons only emit signals, and the owner decides what follows.
 */
#include "ui/premium/p_card.h"

#include <fmt/format.h>

#include "engine/io/json_read.h"
#include "engine/ui/texture_rect.h"
#include "ui/parts/item_record.h"
#include "ui/premium/p.h"
#include "ui/premium/p_tip.h"
#include "ui/premium/pt.h"

namespace olg::ui {

namespace {

Label* add_label(Control* parent, const char* name, const char* variation) {
    auto* l = parent->make_child<Label>("", name);
    l->set_theme_type_variation(variation);
    return l;
}

GoldButton* add_button(Control* row, const char* text, const bool gold, const char* name) {
    auto* b = row->add_child(GoldButton::make(text, gold));
    b->set_name(name);
    b->set_custom_minimum_size({0.0f, P::BTN_H});
    b->set_h_size_flags(SizeFlags::expand_fill);
    return b;
}

}  // namespace

PCard::PCard(const bool is_compact, std::string name) : PanelContainer(std::move(name)), compact(is_compact) {
    set_theme_type_variation(compact ? "RowBox" : "Section");
    auto* col = make_child<VBoxContainer>("Box");
    col->set_theme_type_variation("Gap8");
    auto* top = col->make_child<HBoxContainer>("Top");
    top->set_theme_type_variation("Row12");
    cell_ = top->make_child<PCell>("Cell");
    // This cell only displays: it must not toggle or take focus like the cells in the tray.
    cell_->set_toggle_mode(false);
    cell_->set_focus_mode(FocusMode::none);
    cell_->set_v_size_flags(SizeFlags::shrink_begin);
    cell_->size_to(compact ? CELL_COMPACT : CELL_FULL);
    auto* info = top->make_child<VBoxContainer>("Info");
    info->set_theme_type_variation("Gap2");
    info->set_h_size_flags(SizeFlags::expand_fill);
    name_ = add_label(info, "Name", "H3");
    name_->set_autowrap(true);
    tier_ = add_label(info, "Tier", "Dim");
    qual_ = add_label(info, "Qual", "Dim");
    qual_->set_autowrap(true);
    power_row_ = info->make_child<HBoxContainer>("Power");
    power_row_->set_theme_type_variation("Row4");
    auto* fist = power_row_->make_child<TextureRect>(CanvasTexture::load(FIST), "Fist");
    fist->set_ignore_texture_size(true);
    fist->set_custom_minimum_size({P::ICON, P::ICON});
    fist->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    fist->set_tint(P::PW);
    power_ = add_label(power_row_, "N", "Num");
    power_->set_font_color(P::PW);
    better_ = add_label(power_row_, "Better", "Good");
    better_->set_v_size_flags(SizeFlags::shrink_center);
    props_ = col->make_child<GridContainer>(2, "Props");
    // Hidden for good in the compact form, although show_item() fills it there too.
    props_->set_visible(!compact);
    dur_ = add_label(col, "Dur", "Muted");
    auto* btns = col->make_child<HBoxContainer>("Btns");
    btns->set_theme_type_variation("Row8");
    on_ = add_button(btns, "Надеть", true, "On");
    off_ = add_button(btns, "Снять", false, "Off");
    more_btn_ = add_button(btns, "Подробнее", false, "More");
    more_btn_->set_visible(compact);
    on_->pressed.connect(this, [this] { emit_own("on"); });
    off_->pressed.connect(this, [this] { emit_own("off"); });
    more_btn_->pressed.connect(this, [this] { more.emit(); });
}

// The action is looked up at the moment of the press, so it belongs to the item now shown. Without
// one nothing is emitted.
void PCard::emit_own(const char* key) {
    // A copy: the owner may show another item from inside the slot.
    if (const nlohmann::json* a = ItemRecords::own_action(item_, key)) {
        const nlohmann::json action = *a;
        act.emit(action);
    }
}

void PCard::show_item(const nlohmann::json& e, const ItemArt& art, const std::string& slot_name) {
    // Anything but an object becomes an empty one, so the lookups below find no fields.
    item_ = e.is_object() ? e : nlohmann::json::object();
    const int t = PT::tier_of(item_);
    const std::optional<ItemPower> gz = ItemPower::of(item_);
    // The null picture removes the former item's at once, before the new one is fetched. A count
    // of 0 keeps the count badge away.
    cell_->set_item(nullptr, t, 0, gz ? gz->q : 0);

    const std::string img = str(item_, "img");
    if (!img.empty() && art.has_cache())
        art.fetch(cell_, img, [this, img](std::shared_ptr<CanvasTexture> tex) {
            // Compared by picture name and not by item: if the next item uses the same picture, it
            // still fits, and the tier and quality read from the cell are already the new ones.
            if (!tex || str(item_, "img") != img) return;
            cell_->set_item(std::move(tex), cell_->tier, cell_->count, cell_->quality);
            cell_->queue_redraw();
        });

    name_->set_text(str(item_, "n"));
    name_->set_font_color(PTip::name_ink(t));

    std::string tier = PTip::tier_line(t);
    // The full card puts the slot first, as in "Доспех · " followed by the tier line; with no tier
    // line the slot stands alone.
    if (!compact && !slot_name.empty()) tier = tier.empty() ? slot_name : slot_name + " · " + tier;
    tier_->set_text(tier);
    tier_->set_visible(!tier.empty());

    const bool up = boolean(item_, "up", false);
    std::string qual, power, better;
    if (gz) {
        qual = PTip::quality_line(*gz);
        power = fmt::format("Мощь {}", gz->g);
        // The mark needs both a power value and the "up" flag, since it sits in the power row,
        // which is hidden when there is no power.
        if (up) better = compact ? "▲ лучше" : "▲ сильнее надетого";
    } else if (compact) {
        qual = str(item_, "fx");  // a stack's effect reaches the phone card this way
    }
    qual_->set_text(qual);
    qual_->set_visible(!qual.empty());
    power_->set_text(power);
    better_->set_text(better);
    power_row_->set_visible(!power.empty());

    PTip::fill_props(props_, item_);

    // Left empty on the compact card, which hides the durability line there.
    const std::string d = compact ? "" : str(item_, "d");
    dur_->set_text(d.empty() ? "" : "Прочность " + d);
    dur_->set_visible(!d.empty());

    // The same lookup as in emit_own(), so a visible button has an action to send.
    on_->set_visible(ItemRecords::own_action(item_, "on") != nullptr);
    off_->set_visible(ItemRecords::own_action(item_, "off") != nullptr);
    // The order matters: on the full card an improvement hides the second-hand wording, while the
    // compact card goes straight to the slot test.
    if (up && !compact)
        on_->set_text("Надеть — сильнее");
    else if (str(item_, "s") == "offhand")
        on_->set_text("Во вторую руку");
    else
        on_->set_text("Надеть");
}

// show_item() changes the buttons' visibility but not this state, so showing another item
// meanwhile does not make them pressable; busy(false) does.
void PCard::busy(const bool on) {
    on_->set_disabled(on);
    off_->set_disabled(on);
}

}  // namespace olg::ui
