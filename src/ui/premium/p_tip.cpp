/*
 * Builds a column of labels once, hidden, and refills it for each item instead of creating a new
 * tip. show_tip() turns the item's record into texts, hides the lines that have nothing to say and
 * starts a short countdown that process() uses to settle the height. popup_at() then measures the
 * filled content, lets place() pick a corner and makes the tip visible. Call show_tip() first,
 * because the position depends on the size of the current texts.
 */
#include "ui/premium/p_tip.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/io/json_read.h"
#include "ui/parts/item_tip.h"
#include "ui/premium/p.h"
#include "ui/premium/pt.h"
#include "ui/screen.h"

namespace olg::ui {

PTip::PTip(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("Frame");
    set_custom_minimum_size({P::TIP_W, 0.0f});
    set_z_index(DRAW_ORDER);
    auto* box = make_child<VBoxContainer>("Box");
    box->set_theme_type_variation("Gap4");
    name_ = box->make_child<Label>("", "Name");
    name_->set_theme_type_variation("H3");
    name_->set_autowrap(true);
    tier_ = box->make_child<Label>("", "Tier");
    tier_->set_theme_type_variation("Dim");
    qual_ = box->make_child<Label>("", "Qual");
    qual_->set_theme_type_variation("Dim");
    power_row_ = box->make_child<HBoxContainer>("Power");
    power_row_->set_theme_type_variation("Row8");
    power_ = power_row_->make_child<Label>("", "N");
    power_->set_theme_type_variation("Big");
    cmp_ = power_row_->make_child<Label>("", "Cmp");
    cmp_->set_theme_type_variation("Num");
    cmp_->set_v_size_flags(SizeFlags::shrink_center);
    props_ = box->make_child<GridContainer>(2, "Props");
    set_mouse_filter_recursive(MouseFilter::ignore);
    hide();
}

Color PTip::name_ink(const int tier) { return tier > 0 ? P::tier_col(tier).lerp(Color::white(), 0.2f) : P::INK; }

std::string PTip::tier_line(const int tier) {
    if (tier <= 0) return "";
    return fmt::format("Тир {} · {}", P::tier_roman(tier), P::tier_name(tier));
}

std::string PTip::quality_line(const ItemPower& gz) {
    std::string line = fmt::format("Качество: {}", gz.qn);
    if (gz.r > 0) line += fmt::format(" · рун: {}", gz.r);
    return line;
}

void PTip::fill_props(GridContainer* grid, const nlohmann::json& e) {
    grid->free_children();
    // Two labels per property fill one row, so the grid must have two columns. The key label
    // expands and pushes the value to the right edge.
    for (const auto& [key, text] : ItemRecords::props(e)) {
        auto* label = grid->make_child<Label>(key, "K");
        label->set_theme_type_variation("Small");
        label->set_h_size_flags(SizeFlags::expand_fill);
        auto* value = grid->make_child<Label>(text, "V");
        value->set_theme_type_variation("Num");
        value->set_font_size(P::FS_BODY);
        value->set_horizontal_alignment(HAlign::right);
    }
}

void PTip::show_tip(const nlohmann::json& e, const int worn_g) {
    const int t = PT::tier_of(e);
    name_->set_text(str(e, "n"));
    name_->set_font_color(name_ink(t));
    tier_->set_text(tier_line(t));
    tier_->set_visible(t > 0);

    std::string qual, power, cmp;
    int d = 0;
    // Without a power record the three strings stay empty, which hides the quality line and the
    // whole power row. The colour chosen from d = 0 is then not seen.
    if (const auto gz = ItemPower::of(e)) {
        qual = quality_line(*gz);
        power = fmt::format("Мощь {}", gz->g);
        cmp = ItemTip::compare(gz->g, worn_g);
        d = gz->g - worn_g;
    }
    qual_->set_text(qual);
    qual_->set_visible(!qual.empty());
    power_->set_text(power);
    cmp_->set_text(cmp);
    cmp_->set_font_color(d > 0 ? P::OK_HI : P::ERR);
    power_row_->set_visible(!power.empty());

    fill_props(props_, e);
    // fill_props() has just created new labels that the constructor's call could not reach, so the
    // filter is applied again to keep them from catching the pointer.
    set_mouse_filter_recursive(MouseFilter::ignore);
    set_size({P::TIP_W, 0.0f});
    shrinks_ = 2;
}

void PTip::process(double) {
    if (shrinks_ <= 0) return;
    --shrinks_;
    set_size({P::TIP_W, 0.0f});
}

glm::vec2 PTip::place(const glm::vec2 p, const glm::vec2 s, const glm::vec2 v) {
    glm::vec2 at = p + glm::vec2(OFF);
    if (at.x + s.x > v.x - P::SP_2) at.x = p.x - s.x - OFF;
    // Flipped left of a pointer near a narrow screen's left edge, the tip would start off screen.
    at.x = std::max(at.x, P::SP_2);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A tip taller than the viewport therefore sits at the top margin and runs off the
    // bottom.
    at.y = std::clamp(at.y, P::SP_2, std::max(P::SP_2, v.y - s.y - P::SP_2));
    return at;
}

void PTip::popup_at(const glm::vec2 point) {
    // The minimum size follows the new content, while the current size may still be that of the
    // previous item until process() has run.
    const glm::vec2 s = combined_minimum_size();
    const glm::vec2 at = place(point, s, Screen::size(this));
    const Control* parent = parent_control();
    set_position(parent ? parent->to_local(at) : at);
    show();
}

}  // namespace olg::ui
