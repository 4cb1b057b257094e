/*
 * Builds one set of labels up front and refills them for each item, then sizes the panel to its
 * content and puts it by the pointer. The content has to be set before the popup, since the
 * placement depends on the measured size. Rows without text are hidden, and the property grid is
 * rebuilt on each fill.
 */
#include "ui/parts/item_tip.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/io/json_read.h"
#include "ui/parts/idt.h"
#include "ui/parts/item_record.h"
#include "ui/t.h"

namespace olg::ui {

ItemTip::ItemTip(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("Frame");
    set_custom_minimum_size({T::TIP_W, 0.0f});
    auto* box = make_child<VBoxContainer>("Box");
    box->set_theme_type_variation("Gap4");
    name_ = box->make_child<Label>("", "Name");
    name_->set_theme_type_variation("H3");
    name_->set_autowrap(true);
    line_ = box->make_child<Label>("", "Line");
    line_->set_theme_type_variation("Dim");
    power_row_ = box->make_child<HBoxContainer>("Power");
    power_ = power_row_->make_child<Label>("", "N");
    power_->set_theme_type_variation("Big");
    cmp_ = power_row_->make_child<Label>("", "Cmp");
    cmp_->set_theme_type_variation("Num");
    cmp_->set_v_size_flags(SizeFlags::shrink_center);
    props_ = box->make_child<GridContainer>(2);
    set_mouse_filter_recursive(MouseFilter::ignore);
    hide();
}

// A negative worn power means there is nothing to compare with. The difference is taken in 64 bits
// so that extreme values cannot overflow, and its sign is written by the format: 120 against 150
// gives "−30".
std::string ItemTip::compare(const int power, const int worn_power) {
    if (worn_power < 0) return "";
    const long long d = (long long)power - worn_power;
    if (d == 0) return "";
    return d > 0 ? fmt::format("+{}", d) : fmt::format("−{}", -d);
}

void ItemTip::show_tip(const nlohmann::json& e, const int worn_power) {
    const int tier = IDT::of(e);
    name_->set_text(str(e, "n"));
    name_->set_font_color(T::tier_ink(tier > 0 ? tier : 1));

    std::string line, power, cmp;
    bool better = false;
    if (const auto gz = ItemPower::of(e)) {
        // A block missing a name leaves that part out instead of showing an empty one.
        std::vector<std::string> parts;
        if (!gz->tn.empty()) parts.push_back(gz->tn);
        if (!gz->qn.empty()) parts.push_back(gz->qn);
        line = fmt::format("{}", fmt::join(parts, " · "));
        if (gz->r > 0) line += fmt::format(" · рун: {}", gz->r);
        // The parsed power defaults to 0, so the raw block is asked whether "g" is there; without
        // it the whole power row stays hidden.
        if (obj(e, "gz").contains("g")) {
            power = fmt::format("Мощь {}", gz->g);
            cmp = compare(gz->g, worn_power);
            better = gz->g > worn_power;
        }
    }
    line_->set_text(line);
    line_->set_visible(!line.empty());
    power_->set_text(power);
    cmp_->set_text(cmp);
    // An equal power or a missing worn piece leaves the text empty, so the colour chosen for those
    // cases is not seen.
    cmp_->set_font_color(better ? T::OK : T::ERR);
    power_row_->set_visible(!power.empty());

    props_->free_children();
    for (const auto& [key, text] : ItemRecords::props(e)) {
        auto* label = props_->make_child<Label>(key, "K");
        label->set_theme_type_variation("Dim");
        label->set_h_size_flags(SizeFlags::expand_fill);
        auto* value = props_->make_child<Label>(text, "V");
        value->set_theme_type_variation("Small");
        value->set_horizontal_alignment(HAlign::right);
    }
    // The property labels are new since the constructor set the filter, so it is applied again to
    // keep them from catching the pointer.
    set_mouse_filter_recursive(MouseFilter::ignore);
    set_size(combined_minimum_size());
}

glm::vec2 ItemTip::place(const glm::vec2 point, const glm::vec2 s, const glm::vec2 vs) {
    glm::vec2 at = point + glm::vec2(T::TIP_OFF);
    // On overflow at the right the tip flips to the pointer's left. With an offset of 16 and a gap
    // of 8, a 300 wide tip at x 900 in a 1000 wide view would reach 1216, past 992, and so starts
    // at 584.
    if (at.x + s.x > vs.x - T::GAP) at.x = point.x - s.x - T::TIP_OFF;
    // Vertically it slides instead of flipping. The inner max keeps the upper bound from falling
    // below GAP, so a tip taller than the view starts at the top gap.
    at.y = std::clamp(at.y, T::GAP, std::max(T::GAP, vs.y - s.y - T::GAP));
    return at;
}

void ItemTip::popup_at(const glm::vec2 point) {
    const glm::vec2 s = combined_minimum_size();
    set_size(s);
    set_position(place(point, s, parent_size()));
    show();
}

}  // namespace olg::ui
