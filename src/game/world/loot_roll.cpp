/*
 * Draws the front vote of a LootQueue. A bag, a button press or a run-out deadline changes the
 * queue, and show_current then brings the panel in line with it; in between, process only moves
 * the countdown. The shown_ fields record what is on screen, so an unchanged vote is not set up
 * again.
 */
#include "game/world/loot_roll.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/parts/bar.h"
#include "ui/parts/gold_button.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

LootRoll::LootRoll() : PanelContainer("LootRoll") {
    set_theme_type_variation("HudPanel");
    auto* col = make_child<VBoxContainer>("Col");
    name_ = col->make_child<Label>("", "Name");
    name_->set_horizontal_alignment(HAlign::center);
    name_->set_ellipsis(true);
    prog_ = col->make_child<ui::Bar>("Prog");
    prog_->set_custom_minimum_size({0.0f, T::HUD_BAR.y});
    auto* row = col->make_child<HBoxContainer>("Btns");
    row->set_theme_type_variation("Row4");
    const struct {
        const char* name;
        const char* text;
        int v;
    } kButtons[] = {{"Need", "Нужно", NEED}, {"Greed", "Не откажусь", GREED}, {"Pass", "Пас", PASS}};
    for (const auto& k : kButtons) {
        auto* b = row->add_child(ui::GoldButton::make(k.text, k.v == NEED));
        b->set_name(k.name);
        b->set_h_size_flags(SizeFlags::expand_fill);
        b->set_focus_mode(FocusMode::keep);
        // Copied for the handler, which outlives kButtons and so must not hold a reference into
        // it.
        const int v = k.v;
        b->pressed.connect(this, [this, v] { answer(v); });
        (v == NEED ? need_ : v == GREED ? greed_ : pass_) = b;
    }
    hide();
}

Button* LootRoll::button(const int v) const { return v == NEED ? need_ : v == GREED ? greed_ : pass_; }

void LootRoll::bag(const nlohmann::json& b) {
    queue_.bag(b, clock().ticks_ms());
    show_current();
}

void LootRoll::answer(const int v) {
    // The vote leaves the queue before the signal goes out, so a handler that looks at queue()
    // already sees the next one in front.
    const auto cur = queue_.answer();
    if (!cur) return;
    vote.emit(cur->b, cur->j, v);
    show_current();
}

void LootRoll::process(double) {
    if (!shown_) return;
    if (queue_.expire(clock().ticks_ms()))
        show_current();
    else
        count_down();
}

void LootRoll::show_current() {
    const LootQueue::Vote* v = queue_.current();
    if (!v) {
        shown_ = false;
        hide();
        return;
    }
    // The ids keep their old values while the panel is hidden, so without the shown_ test the same
    // vote coming back would stay hidden.
    if (shown_ && v->b == shown_b_ && v->j == shown_j_) return;
    shown_ = true;
    shown_b_ = v->b;
    shown_j_ = v->j;
    name_->set_text(v->nm);
    name_->set_font_color(T::tier(v->tr));
    logf("3D30v4b roll {} {} {}", v->b, v->j, escape_log(v->nm));
    count_down();
    show();
}

void LootRoll::count_down() {
    const LootQueue::Vote* v = queue_.current();
    if (!v) return;
    const glm::ivec2 s = LootQueue::seconds(*v, clock().ticks_ms());
    // The bar is written only when the whole seconds left or the total differ, not on every
    // process call.
    if (int(prog_->max_value()) != s.y || prog_->shown() != s.x) prog_->put(s.x, s.y);
}

}  // namespace olg::game
