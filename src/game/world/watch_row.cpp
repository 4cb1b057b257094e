/*
 * Builds the row with one button per fighter and a leave button, and turns their presses into the
 * tomato and leave signals.
 */
#include "game/world/watch_row.h"

#include <algorithm>

#include "engine/io/json_read.h"
#include "game/view_read.h"
#include "ui/parts/gold_button.h"

namespace olg::game {

WatchRow::WatchRow(const nlohmann::json& a, const nlohmann::json& b) : HBoxContainer("Watch") {
    add_theme_constant_override("separation", 8.0f);
    int n = 0;
    for (const nlohmann::json* f : {&a, &b}) {
        auto* btn = add_child(ui::GoldButton::make("Помидор: " + str(*f, "name", "боец")));
        btn->set_name("Tom" + std::to_string(n++));
        // Copied into the handler, because the fighters' JSON belongs to the caller and may be
        // gone when the button is pressed.
        const std::string id = id_text(*f, "id");
        btn->pressed.connect(this, [this, id] { tomato.emit(id); });
    }
    auto* out = add_child(ui::GoldButton::make("Уйти", false));
    out->set_name("Leave");
    out->pressed.connect(this, [this] { leave.emit(); });
}

glm::vec2 WatchRow::place(const float view_w, const Margins& safe) {
    // A width of 800 gives x = 190; at 400 the result would be -10, so the left inset applies.
    return {std::max(safe.left, (view_w - SPAN) / 2.0f), safe.top + TOP};
}

}  // namespace olg::game
