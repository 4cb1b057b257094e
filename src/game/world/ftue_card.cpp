/*
 * Turns one tutorial record into the card on screen. face() reduces the JSON to a plain Face,
 * show_step() keeps that in face_ and copies it into the child nodes the constructor built, and
 * button presses leave through the act and skip signals. A fill of a shown step, and a change from
 * hidden to visible, each raise report_n_ and start report_later(), which drops out if a newer
 * report has begun meanwhile.
 */
#include "game/world/ftue_card.h"

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "ui/parts/bar.h"
#include "ui/parts/gold_button.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {

using nlohmann::json;
using ui::T;

namespace {

// Two elements are the minimum because b[0] is read as the caption and b[1] as the action; further
// elements are ignored.
bool is_button(const json& b) { return b.is_array() && b.size() >= 2; }

// The centre of a visible button in window pixels; −1 −1 for a hidden one.
glm::ivec2 centre(const Button* b) {
    // The test covers ancestors too, so the step's button inside a folded body counts as hidden
    // and is logged as −1 −1.
    if (!b || !b->is_visible_in_tree()) return {-1, -1};
    return ui::Screen::px(b, b->screen_rect().center());
}

}  // namespace

FtueCard::Face FtueCard::face(const json& v, const std::string& scene, const bool land) {
    Face f;
    // "s" 0 or absent is no tutorial at all, whatever else the record holds.
    if (!v.is_object() || v.empty() || num(v, "s", 0) == 0) return f;
    f.shown = true;
    f.step = num(v, "s", 0);
    const json& at = obj(v, "at");
    const json* variant = nullptr;
    // The exact scene id wins over "land". An entry that is not an object is passed over, so a
    // malformed scene entry still lets "land" apply.
    if (at.contains(scene) && at[scene].is_object())
        variant = &at[scene];
    else if (land && at.contains("land") && at["land"].is_object())
        variant = &at["land"];
    // A variant supplies just the text and the button; kicker, title, progress, fin and skip still
    // come from v. There is no fallback per field: a variant without "b" has no button even when v
    // has one.
    const json& from = variant ? *variant : v;
    f.text = str(from, "d");
    const json b = from.contains("b") ? from["b"] : json();
    // A button whose caption is not a string is dropped whole. That is why later code may test
    // is_array() alone and then read button[0] as a string and button[1] without further checks.
    f.button = is_button(b) && b[0].is_string() ? b : json();
    f.kicker = str(v, "k");
    f.title = str(v, "t");
    f.fin = num(v, "fin", 0) == 1;
    f.skip = v.contains("skip") && v["skip"].is_array();
    f.n = num(v, "n", 1);
    f.of = num(v, "of", 1);
    return f;
}

FtueCard::FtueCard() : PanelContainer("Ftue") {
    set_theme_type_variation("HudPanel");
    set_custom_minimum_size({T::FT_W, 0.0f});
    auto* col = make_child<VBoxContainer>("Col");
    auto* head = col->make_child<HBoxContainer>("Head");
    kick_ = head->make_child<Label>("", "Kick");
    kick_->set_theme_type_variation("HudSmall");
    kick_->set_h_size_flags(SizeFlags::expand_fill);
    kick_->set_mouse_filter(MouseFilter::ignore);
    ic_ = head->make_child<TextureRect>(CanvasTexture::load(TARGET), "Ic");
    ic_->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    ic_->set_ignore_texture_size(true);
    ic_->set_custom_minimum_size({24.0f, 24.0f});
    ic_->set_mouse_filter(MouseFilter::ignore);
    fold_ = head->make_child<Button>("–", "Fold");
    fold_->set_theme_type_variation("Chip");
    fold_->set_focus_mode(FocusMode::none);
    fold_->pressed.connect(this, [this] { fold(!folded_); });
    skip_ = head->make_child<Button>("Пропустить", "Skip");
    skip_->set_theme_type_variation("Chip");
    skip_->set_focus_mode(FocusMode::none);
    skip_->pressed.connect(this, [this] { skip.emit(); });
    prog_ = col->make_child<ui::Bar>("Prog");
    prog_->set_custom_minimum_size({0.0f, T::HUD_BAR.y});
    title_ = col->make_child<Label>("", "Title");
    title_->set_theme_type_variation("H3");
    title_->set_autowrap(true);
    title_->set_mouse_filter(MouseFilter::ignore);
    body_ = col->make_child<VBoxContainer>("Body");
    text_ = body_->make_child<Label>("", "Text");
    text_->set_theme_type_variation("HudSmall");
    text_->set_autowrap(true);
    text_->set_mouse_filter(MouseFilter::ignore);
    auto* btns = body_->make_child<HBoxContainer>("Btns");
    go_ = btns->add_child(ui::GoldButton::make(""));
    go_->set_name("Go");
    go_->set_h_size_flags(SizeFlags::expand_fill);
    go_->set_focus_mode(FocusMode::none);
    go_->pressed.connect(this, [this] {
        if (face_.button.is_array()) act.emit(face_.button[1]);
    });
    hide();
}

void FtueCard::ready() {
    visibility_changed.connect(this, [this] {
        const bool on = is_visible();
        // The signal also arrives on hiding, so was_visible_ filters out everything but the step
        // from hidden to visible.
        if (on && !was_visible_) spawn(this, report_later(++report_n_));
        was_visible_ = on;
    });
}

void FtueCard::show_step(const json& v, const std::string& scene, const bool land) {
    face_ = face(v, scene, land);
    if (!face_.shown) {
        // The nodes keep their previous texts here, but face_ already holds the empty face. A
        // report still waiting finds the card invisible and prints nothing.
        hide();
        return;
    }
    kick_->set_text(face_.kicker);
    prog_->set_val(face_.n, face_.of);
    title_->set_text(face_.title);
    text_->set_text(face_.text);
    ic_->set_texture(CanvasTexture::load(face_.fin ? STAR : TARGET));
    go_->set_visible(face_.button.is_array());
    // The caption is cleared when there is no button, because the node outlives the step and would
    // otherwise keep the old one.
    go_->set_text(face_.button.is_array() ? face_.button[0].get<std::string>() : std::string());
    skip_->set_visible(face_.skip);
    spawn(this, report_later(++report_n_));
}

void FtueCard::compact(const bool on) { skip_->set_text(on ? "×" : "Пропустить"); }

void FtueCard::fold(const bool on) {
    folded_ = on;
    // Folding hides the text and the step's button; header, progress and title stay. show_step()
    // does not touch folded_, so a folded card stays folded across steps.
    body_->set_visible(!on);
    fold_->set_text(on ? "+" : "–");
}

Task<void> FtueCard::report_later(const uint64_t n) {
    co_await wait(REPORT_SEC);
    // Two fills 0.2 s apart start reports 1 and 2. When 1 wakes, report_n_ is already 2 and it
    // leaves; 2 then prints the final state once.
    if (n != report_n_ || !is_visible_in_tree()) co_return;
    const glm::ivec2 go = centre(go_);
    const glm::ivec2 sk = centre(skip_);
    logf("G5v card {} {} {} {} {} {}", face_.step, go.x, go.y, sk.x, sk.y,
         escape_log(face_.button.is_array() ? face_.button[0].get<std::string>() : std::string()));
}

}  // namespace olg::game
