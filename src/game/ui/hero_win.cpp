/*
 * Builds the window's controls once in ready, then refills them from the session's HeroView
 * whenever the session signals a change. Input runs the other way: pressing a cell opens the item
 * card, and the card's action, or a right press on the cell, is handed to the session in a
 * coroutine. New state comes back through the same change signal, while the card's own action also
 * uses the returned bool to close the sheet or shake the card. One card object serves all slots,
 * and card_slot_ remembers which of them it shows.
 */
#include "game/ui/hero_win.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/input_router.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/hero_session.h"
#include "game/main.h"
#include "game/ui/win_host.h"
#include "game/ui/win_services.h"
#include "ui/parts/bar.h"
#include "ui/parts/card.h"
#include "ui/parts/cell.h"
#include "ui/parts/fx.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/server_action.h"
#include "ui/parts/sheet.h"
#include "ui/parts/tabs.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

// The worn record of a slot when it is an item (not a "dup" mark); null otherwise.
const json* worn_item(const HeroView& v, const std::string& slot) {
    // The result points into JSON and is not a copy, so the callers here use it at once and never
    // store it across a redraw.
    const json& w = obj(v.worn(), slot);
    if (!w.is_object() || w.empty() || w.contains("dup")) return nullptr;
    return &w;
}

// Numbers are printed through int64, so no fraction is ever shown; anything else goes through
// as_str with "" as the fallback.
std::string whole(const json& n) {
    return n.is_number() ? std::to_string(as_num(n, int64_t{0})) : as_str(n, "");
}

}  // namespace

HeroWin::HeroWin() : Control("HeroWin") {}

HeroWin::~HeroWin() = default;

HeroSession* HeroWin::hero() const { return WinServices::hero_of(this); }
WinHost* HeroWin::host() const { return WinServices::host_of(this); }
ui::ItemArt HeroWin::art() const { return WinServices::art_of(this); }

ui::Cell* HeroWin::cell(const std::string& slot) const {
    // find, unlike operator[], adds no null entry for an unknown slot, which redraw would later
    // dereference.
    const auto it = cells_.find(slot);
    return it == cells_.end() ? nullptr : it->second;
}

std::string HeroWin::dup_notice(const std::string& dup) {
    for (const Notice& n : DUP)
        if (dup == n.dup) return n.text;
    return "";
}

std::vector<std::pair<std::string, std::string>> HeroWin::rows_of(const HeroView& v, const int tab) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (tab == 0) {
        // Malformed entries are skipped, and this tab may return no rows at all; the placeholder
        // below belongs to the other tab.
        for (const auto& r : v.stats())
            if (r.is_array() && r.size() >= 2) rows.emplace_back(whole(r[0]), whole(r[1]));
        return rows;
    }
    for (const auto& p : v.gz_parts()) {
        if (!p.is_array() || p.size() < 3) continue;
        // The fourth element is optional. A part ["Меч", 120, "сталь", 2] gives "Меч ×2" and "120
        // · сталь"; a count of 1 or none adds no suffix.
        const int count = p.size() >= 4 ? as_num(p[3], 0) : 0;
        std::string left = as_str(p[0], "");
        if (count > 1) left += fmt::format(" ×{}", count);
        rows.emplace_back(left, fmt::format("{} · {}", as_num(p[1], int64_t{0}), as_str(p[2], "")));
    }
    if (rows.empty()) rows.emplace_back("Ничего не надето", "—");
    return rows;
}

// ---- creation ----

void HeroWin::ready() {
    scroll_ = make_child<ScrollContainer>("Scroll");
    scroll_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    box_ = scroll_->make_child<VBoxContainer>("Box");
    box_->set_h_size_flags(SizeFlags::expand_fill);
    box_->add_theme_constant_override("separation", int(T::GAP));
    name_ = box_->make_child<Label>("", "Name");
    name_->set_theme_type_variation("H2");
    name_->set_horizontal_alignment(HAlign::center);
    kit_ = box_->make_child<Label>("", "Kit");
    kit_->set_theme_type_variation("Dim");
    kit_->set_horizontal_alignment(HAlign::center);
    hp_ = box_->make_child<ui::Bar>("Hp");
    hp_->hp = true;
    hp_->set_custom_minimum_size({0, HP_H});
    doll_ = box_->make_child<HBoxContainer>("Doll");
    doll_->set_alignment(ContainerAlignment::center);
    doll_->add_theme_constant_override("separation", int(T::GAP) * 2);
    l_ = doll_->make_child<VBoxContainer>("L");
    mid_ = doll_->make_child<VBoxContainer>("Mid");
    mid_->set_alignment(ContainerAlignment::center);
    r_ = doll_->make_child<VBoxContainer>("R");
    medal_ = mid_->make_child<TextureRect>(CanvasTexture::load("ui/paper/medal.png"), "Medal");
    medal_->set_custom_minimum_size({MEDAL, MEDAL});
    medal_->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    medal_->set_ignore_texture_size(true);
    medal_->set_self_modulate(T::SKIN);
    auto* centre = medal_->make_child<CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    auto* stack = centre->make_child<VBoxContainer>("Stack");
    stack->set_alignment(ContainerAlignment::center);
    fist_ = stack->make_child<TextureRect>(CanvasTexture::load("ui/skin/fist.png"), "Fist");
    fist_->set_custom_minimum_size({FIST, FIST});
    fist_->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    fist_->set_ignore_texture_size(true);
    fist_->set_self_modulate(T::GOLD);
    gz_ = stack->make_child<Label>("", "Gz");
    gz_->set_theme_type_variation("Num");
    gz_->set_horizontal_alignment(HAlign::center);
    pow_ = mid_->make_child<Label>("", "Pow");
    pow_->set_theme_type_variation("Dim");
    pow_->set_horizontal_alignment(HAlign::center);
    tabs_ = box_->make_child<ui::Tabs>("Tabs");
    rows_ = box_->make_child<VBoxContainer>("Rows");
    grid_ = rows_->make_child<GridContainer>(2, "Grid");
    grid_->add_theme_constant_override("h_separation", int(T::GAP));
    st6_ = box_->make_child<GridContainer>(ST6_COLS, "St6");
    st6_->add_theme_constant_override("h_separation", int(T::GAP) / 2);
    st6_->add_theme_constant_override("v_separation", int(T::GAP) / 2);
    out_ = box_->add_child(ui::GoldButton::make(OUT_TEXT, false));
    out_->set_name("Out");
    out_->set_custom_minimum_size({0, T::BTN_H});
    sheet_ = make_child<ui::Sheet>("Sheet");

    // The card waits outside the sheet until a slot opens it.
    auto card = std::make_unique<ui::Card>("Card");
    // The raw pointer is taken before ownership moves on. It stays usable because the card is then
    // held either by parked_card_ or by the sheet.
    card_ = card.get();
    parked_card_ = std::move(card);
    card_->act.connect(this, [this](const json& a) { spawn(this, action_rule(a)); });
    // Clearing the slot stops follow_card from updating a card that is no longer open.
    sheet_->shut.connect(this, [this] { card_slot_.clear(); });

    for (const char* k : {"helmet", "armor", "boots", "weapon", "offhand", "cloak"}) {
        // The handlers below outlive this loop, so they capture their own copy of the key.
        const std::string key = k;
        const bool on_left = std::find(LEFT.begin(), LEFT.end(), key) != LEFT.end();
        auto* c = (on_left ? l_ : r_)->make_child<ui::Cell>("Slot " + key);
        c->set_toggle_mode(false);
        c->size_to(T::CELL);
        c->pressed.connect(this, [this, key] { open_slot(key); });
        c->mouse_entered.connect(this, [this, key] { hover(key, true); });
        c->mouse_exited.connect(this, [this, key] { hover(key, false); });
        c->gui_event.connect(this, [this, c, key](const InputEvent& e) {
            // Only the press counts; reacting to the release as well would send the action twice.
            if (e.kind == InputEvent::Kind::mouse_button && e.button == MouseButton::right && e.pressed) {
                c->accept_event();
                take_off(key);
            }
        });
        cells_[key] = c;
    }

    // The signal covers later size changes only, hence the direct call after it for the first
    // layout.
    if (UiRoot* root = ui_root()) root->viewport_changed.connect(this, [this] { layout_rule(); });
    layout_rule();
    // The handler is connected after the items are set, so nothing emitted by set_items reaches
    // it. A tab chosen before the window enters the tree is kept.
    tabs_->set_items({TAB_STATS, TAB_POWER}, tab);
    tabs_->changed.connect(this, [this](const int i) {
        // The choice is stored even without a session, so the next redraw builds the right rows.
        tab = i;
        if (const HeroSession* h = hero()) build_rows(h->v);
    });
    out_->pressed.connect(this, [this] {
        // The logout frees the world and this window with it: the main node owns the call.
        if (Main* main = Main::of(this)) spawn(main, main->logout());
    });
    if (HeroSession* h = hero()) {
        h->changed.connect(this, [this](const HeroView& v) { redraw(v); });
        // The signal tells only of later changes, so the current view is drawn here at once.
        redraw(h->v);
    }
}

// Phones trade the two slot columns for the six statistic boxes; the medal column stays in both
// layouts. Hidden cells are still refilled by redraw, so switching the layout needs no new data.
void HeroWin::layout_rule() {
    const bool phone = T::is_phone(ui::Screen::size(this));
    doll_->show();
    l_->set_visible(!phone);
    r_->set_visible(!phone);
    st6_->set_visible(phone);
}

// ---- redraw ----

void HeroWin::redraw(const HeroView& v) {
    // An empty view leaves the controls as they were.
    if (v.empty()) return;
    build_st6(v);
    name_->set_text(v.name());
    kit_->set_text(v.kit());
    // Without health fields the bar gets 0 of 1, which keeps the default maximum above zero.
    hp_->set_val(num(v.raw(), "hp", 0), num(v.raw(), "hpMax", 1));
    const int gz = v.gz();
    // The first redraw has no earlier number and sets the text directly. Later ones roll from the
    // old value, say 100 to 130, so shown_gz_ may be overwritten only after this step.
    if (shown_gz_)
        ui::Fx::roll(gz_, *shown_gz_, gz);
    else
        gz_->set_text(std::to_string(gz));
    shown_gz_ = gz;
    pow_->set_text(fmt::format("Боевой рейтинг {}", v.pow()));

    const ui::ItemArt pictures = art();
    std::vector<Node*> faded;
    for (const auto& [key, c] : cells_) {
        const json& w = obj(v.worn(), key);
        // The item branch sets no tooltip, so without this reset a filled cell would keep the text
        // it had while empty.
        c->set_tooltip("");
        // This test comes first because worn_item also returns null for a "dup" mark, and the cell
        // would then be drawn as a plain empty slot.
        if (w.is_object() && w.contains("dup")) {
            const std::string dup = as_str(w["dup"], "");
            // "pair" shows "×2"; any other mark shows "2Р", and its tooltip stays empty if DUP
            // does not list it.
            c->set_empty("", pictures, dup == "pair" ? "×2" : "2Р");
            c->set_tooltip(dup_notice(dup));
        } else if (const json* item = worn_item(v, key)) {
            c->set_item(*item, pictures);
        } else {
            c->set_empty(v.slot_img(key), pictures);
            c->set_tooltip(v.slot_label(key));
        }
    }
    // cells_ iterates alphabetically, starting with "armor", so the animation order is spelled out
    // here: left column from the top, then the right.
    for (const char* k : {"helmet", "armor", "boots", "weapon", "offhand", "cloak"}) faded.push_back(cell(k));
    ui::Fx::stagger(faded);
    build_rows(v);
    follow_card(v);
}

void HeroWin::build_st6(const HeroView& v) {
    // The boxes are rebuilt from nothing on each redraw, so pointers to them must not be kept.
    st6_->free_children();
    for (const auto& pair : v.st6()) {
        if (!pair.is_array() || pair.size() < 2) continue;
        auto* boxed = st6_->make_child<PanelContainer>("Stat");
        boxed->set_theme_type_variation("RowBox");
        boxed->set_h_size_flags(SizeFlags::expand_fill);
        auto* col = boxed->make_child<VBoxContainer>("Column");
        col->set_theme_type_variation("Gap2");
        col->make_child<Label>(whole(pair[0]), "Label")->set_theme_type_variation("Dim");
        auto* value = col->make_child<Label>(whole(pair[1]), "Value");
        value->set_theme_type_variation("Num");
        value->set_ellipsis(true);
    }
}

void HeroWin::build_rows(const HeroView& v) {
    grid_->free_children();
    std::vector<Node*> shown;
    // Labels are added left then right because the grid has two columns; swapping or skipping one
    // would shift all the rows after it.
    for (const auto& [left, right] : rows_of(v, tab)) {
        auto* l = grid_->make_child<Label>(left, "Left");
        l->set_theme_type_variation("Dim");
        l->set_h_size_flags(SizeFlags::expand_fill);
        auto* r = grid_->make_child<Label>(right, "Right");
        r->set_theme_type_variation("Small");
        r->set_horizontal_alignment(HAlign::right);
        r->set_autowrap(true);
        r->set_h_size_flags(SizeFlags::expand_fill);
        shown.push_back(l);
        shown.push_back(r);
    }
    ui::Fx::stagger(shown);
}

// Keeps an open card in step with its slot after a redraw. It acts only if the shown item carries
// a valid "off" action; then the card is refilled with whatever the slot now holds, or the sheet
// closes if the slot has no item left.
void HeroWin::follow_card(const HeroView& v) {
    if (!sheet_->shown() || card_slot_.empty() || !ui::ServerAction::valid(arr(card_->item(), "off"))) return;
    if (const json* item = worn_item(v, card_slot_)) {
        card_->show_item(*item, art(), v.slot_label(card_slot_), ui::Card::MODE_ITEM);
        return;
    }
    sheet_->close();
}

// ---- slots ----

void HeroWin::open_slot(const std::string& slot) {
    HeroSession* h = hero();
    if (!h) return;
    const json& w = obj(h->v.worn(), slot);
    // A "dup" mark gets its own notice; left to the check below, it would be reported as an empty
    // slot.
    if (w.is_object() && w.contains("dup")) {
        h->said.emit(dup_notice(as_str(w["dup"], "")), false);
        return;
    }
    const json* item = worn_item(h->v, slot);
    if (!item) {
        h->said.emit(EMPTY_SLOT, false);
        return;
    }
    card_slot_ = slot;
    // The first opening takes the parked card, which leaves parked_card_ null. Nothing here
    // refills it, so later openings, including one made while another slot's card is showing, take
    // the same card back from the sheet.
    std::unique_ptr<Control> c = parked_card_ ? std::move(parked_card_) : sheet_->take();
    sheet_->open(std::move(c));
    card_->show_item(*item, art(), h->v.slot_label(slot), ui::Card::MODE_ITEM);
}

void HeroWin::hover(const std::string& slot, const bool in) {
    WinHost* hs = host();
    const HeroSession* h = hero();
    if (!hs) return;
    // Leaving the cell, a missing session and a slot without an item all end as null, and so hide
    // the tip.
    const json* item = in && h ? worn_item(h->v, slot) : nullptr;
    if (!item) {
        hs->tip_hide();
        return;
    }
    const UiRoot* root = ui_root();
    const ui::Cell* c = cell(slot);
    // The tip appears at the pointer, or at the cell's centre when there is no UI root to ask.
    const glm::vec2 at = root ? root->router().pointer_position() : c->screen_rect().center();
    hs->tip_item(*item, at, false);
}

void HeroWin::take_off(const std::string& slot) {
    // The tip is hidden before any check, so it goes away even when nothing can be taken off.
    if (WinHost* hs = host()) hs->tip_hide();
    HeroSession* h = hero();
    if (!h) return;
    const json& off = arr(obj(h->v.worn(), slot), "off");
    // Empty slots and records without a usable "off" action stop here, so the log line is written
    // only when an action really starts.
    if (!ui::ServerAction::valid(off)) return;
    logf("L11v off {}", escape_log(slot));
    spawn(this, run_off(off));
}

// The action is taken by value: the coroutine keeps its own copy, while the view's record may be
// replaced by a redraw during the wait.
Task<void> HeroWin::run_off(json action) {
    HeroSession* h = hero();
    if (!h) co_return;
    // No busy mark and no shake: the session's toast and the next redraw tell the result.
    Task<bool> acting = h->act(std::move(action));
    co_await acting;
}

Task<void> HeroWin::action_rule(json action) {
    HeroSession* h = hero();
    if (!h) co_return;
    // The mark is set before the wait and cleared after it on both outcomes, ahead of the close or
    // the shake.
    card_->busy(true);
    Task<bool> acting = h->act(std::move(action));
    const bool ok = co_await acting;
    // The task is the window's own: a closed window never gets here.
    card_->busy(false);
    // On failure the sheet stays open with the same item, so the player can try again.
    if (ok)
        sheet_->close();
    else
        ui::Fx::shake(card_);
}

}  // namespace olg::game
