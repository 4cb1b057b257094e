/*
 * Shows one fight target from a JSON record in labels, a bar and a row of marks that are built
 * once in the constructor. `set_target` treats each record as complete: an absent field falls back
 * to a default or hides its line, so nothing of the previous target stays. Only the children of
 * the marks row are made anew.
 */
#include "ui/parts/target.h"

#include <fmt/format.h>

#include "engine/io/json_read.h"
#include "ui/t.h"

namespace olg::ui {

Target::Mark::Mark(const Color color, std::shared_ptr<CanvasTexture> picture)
    : Control("Mark"), color_(color), picture_(std::move(picture)) {
    set_custom_minimum_size({T::MARK_D, T::MARK_D});
    set_mouse_filter(MouseFilter::ignore);
}

void Target::Mark::draw(Canvas& canvas) {
    const glm::vec2 s = size();
    if (picture_) {
        // The picture is a square as high as the mark, centred across: in a mark of 30 by 20 it
        // starts at x 5.
        canvas.draw_texture(*picture_, {{(s.x - s.y) * 0.5f, 0.0f}, {s.y, s.y}});
        return;
    }
    const float r = s.y * 0.5f;
    const glm::vec2 c = s * 0.5f;
    canvas.draw_circle(c, r, Color(0.0f, 0.0f, 0.0f, 0.5f));
    canvas.draw_circle(c, r * 0.72f, color_);
}

Target::Target(std::string name) : PanelContainer(std::move(name)) {
    set_theme_type_variation("Frame");
    set_custom_minimum_size({T::FIGHT_CARD_W, 0.0f});
    auto* box = make_child<VBoxContainer>("Box");
    box->set_theme_type_variation("Gap4");
    name_ = box->make_child<Label>("", "Name");
    name_->set_theme_type_variation("H3");
    name_->set_ellipsis(true);
    power_ = box->make_child<Label>("", "Power");
    power_->set_theme_type_variation("Num");
    bar_ = box->make_child<Bar>();
    bar_->hp = true;
    bar_->set_custom_minimum_size({0.0f, T::HUD_BAR.y});
    marks_ = box->make_child<HBoxContainer>("Marks");
    marks_->set_theme_type_variation("Row4");
    marks_->hide();
    hint_ = box->make_child<Label>("", "Hint");
    hint_->set_theme_type_variation("Dim");
    hint_->set_horizontal_alignment(HAlign::center);
    hint_->hide();
    // Reaches only the children that exist now; the marks and counts made later in `set_target`
    // turn the pointer away themselves.
    set_mouse_filter_recursive(MouseFilter::ignore);
}

std::string Target::status_picture(const std::string_view key) {
    if (key == "poison") return "ui/skin/st_poison.png";
    if (key == "stun") return "ui/skin/st_stun.png";
    if (key == "frost") return "ui/skin/st_freeze.png";
    if (key == "fire") return "ui/skin/st_fire.png";
    return "";
}

void Target::set_target(const nlohmann::json& d) {
    name_->set_text(str(d, "n"));
    // Presence decides, not the value: a "gz" of 0 still shows the power line, a record without
    // "gz" hides it.
    const bool has_power = d.is_object() && d.contains("gz");
    power_->set_text(has_power ? fmt::format("Мощь {}", num(d, "gz", 0)) : "");
    power_->set_visible(has_power);
    bar_->set_val(num(d, "hp", 0), num(d, "mx", 1));

    marks_->free_children();
    int shown = 0;
    for (const auto& m : arr(d, "marks")) {
        // An entry is an array of key and count: ["frost", 2] gives a mark and "2", ["frost"]
        // alone gives "0". Anything else is skipped and doesn't make the row visible.
        if (!m.is_array() || m.empty()) continue;
        const std::string key = as_str(m[0], "");
        const std::string pic = status_picture(key);
        marks_->make_child<Mark>(T::mark(key), pic.empty() ? nullptr : CanvasTexture::load(pic));
        auto* count = marks_->make_child<Label>(std::to_string(m.size() > 1 ? as_num(m[1], 0) : 0), "Count");
        count->set_theme_type_variation("HudSmall");
        count->set_mouse_filter(MouseFilter::ignore);
        ++shown;
    }
    marks_->set_visible(shown > 0);
    const std::string hint = str(d, "hint");
    hint_->set_text(hint);
    hint_->set_visible(!hint.empty());
}

}  // namespace olg::ui
