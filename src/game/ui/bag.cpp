/*
 * Shows the hero's items and stacks as a grid of cells under category tabs, with details of the
 * picked entry in a side card, a sheet or, on a phone, a dialog. The hero session's `changed`
 * signal leads to redraw(), which refills the grid and finds the selection again by its key, since
 * cells do not last. Clicks and buttons start tasks that send a server action through the session
 * and then close the details or shake the control. Those tasks belong to the bag, but dialogs and
 * cells can go away during a wait, so they are held weakly.
 */
#include "game/ui/bag.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/input_router.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "game/hero_session.h"
#include "game/ui/equip_panel.h"
#include "game/ui/win_host.h"
#include "game/ui/win_services.h"
#include "game/view_read.h"
#include "ui/parts/card.h"
#include "ui/parts/cell.h"
#include "ui/parts/fx.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/item_dialog.h"
#include "ui/parts/server_action.h"
#include "ui/parts/sheet.h"
#include "ui/parts/tabs.h"
#include "ui/parts/tray.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

const json& best_action() {
    static const json a = json::array({"equipBestGo", json::array()});
    return a;
}

// One entry flagged "up" is enough to offer the button that equips the best items.
bool any_up(const json& bag) {
    for (const auto& it : bag)
        if (flag(it, "up")) return true;
    return false;
}

}  // namespace

Bag::Bag() : Control("Bag") {}

Bag::~Bag() = default;

// ---- services, looked up at each use ----

HeroSession* Bag::hero() const { return WinServices::hero_of(this); }
WinHost* Bag::host() const { return WinServices::host_of(this); }
ui::ItemArt Bag::art() const { return WinServices::art_of(this); }

bool Bag::phone() const { return T::is_phone(ui::Screen::size(this)); }

bool Bag::narrow() const { return size().x < T::CARD_W * NARROW_K; }

// ---- the rules ----

std::string Bag::key_of(const json& entry) {
    // The id comes first because two items can share a name; an entry without an id is known by
    // name alone. redraw() compares this key with `sel` to find the picked entry among new cells.
    if (const std::string id = id_text(entry, "id"); !id.empty()) return id;
    return str(entry, "n");
}

// Reshapes a stack into the form of an item record, so the card, the dialog and the tooltip can
// show both. A stack with "k" 5 and no "fx" gets one property row, the amount "5"; a "t" that is
// not a number becomes 0.
json Bag::stack_record(const json& stack) {
    json p = json::array();
    if (const std::string fx = str(stack, "fx"); !fx.empty()) p.push_back(json::array({"Что даёт", fx}));
    p.push_back(json::array({"Сколько", std::to_string(num(stack, "k", int64_t{0}))}));
    const json& t = stack.is_object() && stack.contains("t") && stack["t"].is_number() ? stack["t"] : json(0);
    return json{{"n", str(stack, "n")}, {"img", str(stack, "img")}, {"t", t}, {"p", std::move(p)}};
}

std::vector<std::pair<std::string, std::string>> Bag::categories(const HeroView& v) {
    std::vector<std::pair<std::string, std::string>> out;
    // Entries that are not a pair of strings are skipped, so the callers can use key and label
    // unchecked.
    for (const auto& c : v.stack_cats())
        if (c.is_array() && c.size() == 2 && c[0].is_string() && c[1].is_string())
            out.emplace_back(c[0].get<std::string>(), c[1].get<std::string>());
    return out;
}

const char* Bag::tab_picture(const std::string& label) {
    for (const TabIcon& t : TAB_IC)
        if (label == t.label) return t.picture;
    // Null means a tab without a picture; build_tabs() passes that on as an empty icon, which
    // keeps icons and names at matching indexes.
    return nullptr;
}

// ---- creation ----

void Bag::ready() {
    // Without a session the view is empty: the bag still builds, with the items tab alone.
    const HeroSession* h = hero();
    const HeroView view = h ? h->v : HeroView();

    box_ = make_child<VBoxContainer>("Box");
    box_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    box_->add_theme_constant_override("separation", int(T::GAP));
    tabs_ = box_->make_child<ui::Tabs>("Tabs");
    info_ = box_->make_child<HBoxContainer>("Info");
    count_ = info_->make_child<Label>("", "Count");
    count_->set_h_size_flags(SizeFlags::expand_fill);
    count_->set_vertical_alignment(VAlign::center);
    best_ = info_->add_child(ui::GoldButton::make(BEST_TEXT));
    best_->set_name("Best");
    best_->hide();
    empty_ = box_->make_child<Label>("", "Empty");
    empty_->set_autowrap(true);
    empty_->set_theme_type_variation("Dim");
    empty_->hide();
    split_ = box_->make_child<HBoxContainer>("Split");
    split_->set_v_size_flags(SizeFlags::expand_fill);
    split_->add_theme_constant_override("separation", int(T::GAP));
    scroll_ = split_->make_child<ScrollContainer>("Scroll");
    scroll_->set_h_size_flags(SizeFlags::expand_fill);
    scroll_->set_v_size_flags(SizeFlags::expand_fill);
    tray_ = scroll_->make_child<ui::Tray>("Tray");
    tray_->set_h_size_flags(SizeFlags::expand_fill);
    place_ = ui::CardPlace(split_, this);

    // Fills the tabs before `changed` is connected below, so tab_changed() cannot run while the
    // bag is half built.
    build_tabs(view);
    tabs_->changed.connect(this, [this](const int i) { tab_changed(i); });
    tray_->picked.connect(this, [this](ui::Cell* c) { _pick(c); });
    tray_->hovered.connect(this, [this](ui::Cell* c, const bool in) { hovered(c, in); });
    tray_->alt.connect(this, [this](ui::Cell* c) { spawn(this, _alt(c)); });
    place_.card->act.connect(this, [this](const json& a) { run(a); });
    best_->pressed.connect(this, [this] { run(best_action()); });
    // Closing the sheet drops the selection too; otherwise the next redraw would find `sel` and
    // open the details again.
    place_.sheet->shut.connect(this, [this] {
        sel.clear();
        unpick();
    });
    // Comes after the box is complete: the panel either shifts box_ aside or goes in as its first
    // child and hides info_.
    if (phone()) build_panel();

    if (HeroSession* hs = hero()) hs->changed.connect(this, [this](const HeroView& v) { redraw(v); });
    width_rule();
    // Draws what the session already holds, as `changed` tells only of later updates.
    if (h) redraw(h->v);
}

void Bag::build_tabs(const HeroView& v) {
    // Index 0 is the items tab, which has no key, so tab i above 0 belongs to tab_keys_[i - 1].
    // With two categories, tab 2 reads tab_keys_[1].
    std::vector<std::string> names{ITEMS_TAB};
    tab_keys_.clear();
    for (const auto& [key, label] : categories(v)) {
        names.push_back(label);
        tab_keys_.push_back(key);
    }
    std::vector<std::shared_ptr<CanvasTexture>> icons;
    // Elsewhere the icon list stays empty and the tabs get names only.
    if (phone())
        for (const std::string& n : names) {
            const char* pic = tab_picture(n);
            icons.push_back(pic ? CanvasTexture::load(pic) : nullptr);
        }
    tabs_->set_items(names, cat, icons);
}

void Bag::build_panel() {
    const bool land = T::is_land(ui::Screen::size(this));
    auto panel = std::make_unique<EquipPanel>();
    panel->stack = !land;
    panel->compact = land;
    if (land) {
        panel_ = add_child(std::move(panel));
        panel_->set_anchors_and_offsets_preset(LayoutPreset::left_wide);
        panel_->set_custom_minimum_size({T::EQ_COL_W, 0});
        panel_->set_offset(Side::right, T::EQ_COL_W);
        // Moves the list's left edge past the equipment column, plus one gap, so the two do not
        // overlap.
        box_->set_offset(Side::left, T::EQ_COL_W + T::GAP);
    } else {
        panel_ = box_->add_child(std::move(panel));
        box_->move_child(panel_, 0);
        // Upright, the whole row with the count and the best button goes away; the panel's own
        // `best` signal runs the same action.
        info_->hide();
    }
    panel_->slot.connect(this, [this](const std::string& k) { worn_slot(k); });
    panel_->belt.connect(this, [this](const std::string& k) {
        if (WinHost* h = host()) h->belt_pick(k);
    });
    panel_->best.connect(this, [this] { run(best_action()); });
}

void Bag::tab_changed(const int index) {
    cat = index;
    // Clears the selection before the redraw, which would otherwise look for an entry of the
    // former tab in the new list.
    hide_details();
    if (const HeroSession* h = hero()) redraw(h->v);
}

void Bag::size_changed() {
    Control::size_changed();
    // Until ready() has made the box there is nothing to lay out.
    if (box_) width_rule();
}

void Bag::width_rule() {
    const bool is_narrow = narrow();
    // The side card needs room, a selection and a screen that is not a phone; details() shows it
    // again on the next pick.
    place_.side->set_visible(!is_narrow && !sel.empty() && !phone());
    if (phone()) {
        tray_->cell_size = T::CELL_PHONE;
        tray_->set_cols(T::BAG_COLS);
    } else {
        tray_->cell_size = T::CELL;
        tray_->set_cols(0);
    }
    if (!is_narrow && place_.sheet->shown()) {
        // Back beside the list without the sheet's motion or its `shut`: the selection stays.
        place_.to_side();
        place_.sheet->hide();
    } else if (is_narrow && !sel.empty() && !phone() && place_.in_side()) {
        // Narrowed with a card beside the list: it moves into the sheet rather than out of sight.
        place_.to_sheet();
    }
}

// ---- redraw ----

const json& Bag::list_of(const HeroView& v) const {
    static const json none = json::array();
    if (cat == 0) return v.bag();
    if (cat < 1 || size_t(cat) > tab_keys_.size()) return none;
    const std::string& key = tab_keys_[size_t(cat) - 1];
    // tab_keys_ was filled once in ready(), while the view changes. A category that has since gone
    // gives an empty list instead of a lookup by a stale key.
    for (const auto& [k, label] : categories(v))
        if (k == key) return v.stacks(key);
    return none;
}

void Bag::redraw(const HeroView& v) {
    // An empty view leaves the last drawn contents in place.
    if (v.empty()) return;
    count_->set_text(fmt::format("Вещей {} / {}", v.bag_used(), v.bag_cap()));
    if (panel_) panel_->show_hero(v, art());
    const json& list = list_of(v);
    best_->set_visible(cat == 0 && any_up(v.bag()) && !phone());
    const bool none = list.empty();
    empty_->set_text(cat == 0 ? EMPTY_ITEMS : EMPTY_STACKS);
    empty_->set_visible(none);
    split_->set_visible(!none);

    // The cell under the pointer is replaced without a leave event: its tooltip goes with it.
    if (WinHost* h = host()) h->tip_hide();
    const ui::ItemArt pictures = art();
    const bool items = cat == 0;
    const std::vector<ui::Cell*> cells = tray_->fill(list, [&pictures, items](ui::Cell* c, const json& e) {
        if (items)
            c->set_item(e, pictures);
        else
            c->set_stack(e, pictures);
    });
    // Numbers this redraw; a report_cell() task from an earlier one sees the higher number at its
    // next look and ends.
    const uint64_t mine = ++redraws_;
    if (!cells.empty()) spawn(this, report_cell(mine));

    // Marks the new cell of the selected entry without a signal, so _pick() does not run, and
    // refreshes the card with the new data. If the entry is gone, sold for instance, the details
    // close.
    if (sel.empty()) return;
    for (ui::Cell* c : cells)
        if (key_of(c->data()) == sel) {
            c->set_pressed_no_signal(true);
            details(c->data());
            return;
        }
    hide_details();
}

// Logs where the first cell ends up, once layout has come to rest. It samples the centre at
// intervals and accepts it when it moved less than one unit since the last look: centres at x 100,
// 140 and 140.4 are logged at the third. The last look logs in any case, so the wait is bounded.
Task<void> Bag::report_cell(const uint64_t redraw) {
    auto first_centre = [this]() -> std::optional<glm::vec2> {
        // Asks the tray anew at each look instead of keeping a cell pointer across the waits.
        const std::vector<ui::Cell*> cells = tray_->cells();
        if (cells.empty()) return std::nullopt;
        return cells.front()->screen_rect().center();
    };
    std::optional<glm::vec2> last;
    co_await wait(CELL_REPORT_SEC);
    for (int look = 0; look < CELL_LOOKS; ++look) {
        if (redraw != redraws_) co_return;
        const std::optional<glm::vec2> now = first_centre();
        if (!now) co_return;
        const bool settled = last && glm::distance(*now, *last) < 1.0f;
        last = now;
        if (settled || look == CELL_LOOKS - 1) {
            const glm::ivec2 p = ui::Screen::px(this, *now);
            logf("G1 cell {} {}", p.x, p.y);
            co_return;
        }
        co_await wait(CELL_RECHECK_SEC);
    }
}

// ---- selection ----

void Bag::_pick(ui::Cell* cell) {
    if (!cell || cell->data().is_null()) return;
    // On a phone the cell does not stay pressed and `sel` is not set here, so a redraw does not
    // open the dialog a second time.
    if (phone()) {
        cell->set_pressed_no_signal(false);
        details(cell->data());
        return;
    }
    // The cell has already toggled when this runs: an unpressed one was the selected cell clicked
    // again, which means deselect.
    if (!cell->is_pressed()) {
        hide_details();
        return;
    }
    sel = key_of(cell->data());
    details(cell->data());
}

void Bag::details(const json& entry) {
    const HeroSession* h = hero();
    const HeroView v = h ? h->v : HeroView();
    // The current tab decides the kind of entry: items are shown as they are, stacks through
    // stack_record().
    const json record = cat == 0 ? entry : stack_record(entry);
    if (phone()) {
        open_dialog(record, "");
        return;
    }
    place_.card->show_item(record, art(), v.slot_label(str(record, "s")), cat == 0 ? ui::Card::MODE_ITEM : ui::Card::MODE_STACK);
    if (narrow()) {
        // Moves the card only if it is still beside the list, so a redraw with the sheet in use
        // just updates its contents.
        if (place_.in_side()) place_.to_sheet();
        place_.side->hide();
        return;
    }
    place_.side->show();
}


void Bag::hide_details() {
    // `sel` is cleared here for both outcomes, since unpick() resets only the cells and the card's
    // place.
    sel.clear();
    if (!place_.close()) unpick();  // a shown sheet's `shut` unpicks
}

void Bag::unpick() {
    for (ui::Cell* c : tray_->cells()) c->set_pressed_no_signal(false);
    place_.to_side();
}

void Bag::hovered(ui::Cell* cell, const bool in) {
    WinHost* h = host();
    if (!h) return;
    // Leaving a cell and entering one without data both take the tooltip away.
    if (!in || !cell || cell->data().is_null()) {
        h->tip_hide();
        return;
    }
    const UiRoot* root = ui_root();
    // Places the tooltip at the pointer, or at the cell's centre when there is no UI root to ask.
    const glm::vec2 at = root ? root->router().pointer_position() : cell->screen_rect().center();
    h->tip_item(cat == 0 ? cell->data() : stack_record(cell->data()), at, cat == 0);
}

// ---- the phone's dialog and worn slots ----

void Bag::open_dialog(const json& record, const std::string& label) {
    WinHost* h = host();
    if (!h) return;
    const HeroSession* hs = hero();
    // An empty label means the slot is named from the record's own "s"; worn_slot() passes the
    // label of the slot that was clicked.
    const std::string slot = label.empty() && hs ? hs->v.slot_label(str(record, "s")) : label;
    ui::ItemDialog* d = h->item_dialog(record, art(), slot);
    if (!d) return;
    // Held weakly because the handler starts a task that may outlast the dialog.
    const Weak<ui::ItemDialog> w(d);
    d->act.connect(this, [this, w](const json& a) { spawn(this, dialog_act(w, a)); });
    d->closed.connect(this, [this] {
        sel.clear();
        unpick();
    });
}

Task<void> Bag::dialog_act(const Weak<ui::ItemDialog> dialog, json action) {
    HeroSession* h = hero();
    ui::ItemDialog* d = dialog.get();
    if (!h || !d) co_return;
    d->busy(true);
    Task<bool> acting = h->act(std::move(action));
    const bool ok = co_await acting;
    // The player may have closed the dialog while the server was answering, so the pointer is
    // fetched again before use.
    d = dialog.get();
    if (!d) co_return;
    if (ok) {
        d->close();
        hide_details();
        co_return;
    }
    // After a refusal the dialog stays open and usable, so the action can be tried again.
    d->busy(false);
    ui::Fx::shake(d->panel());
}

void Bag::worn_slot(const std::string& key) {
    const HeroSession* h = hero();
    if (!h) return;
    const json& worn = obj(h->v.worn(), key);
    WinHost* host_now = host();
    // Must come before the dialog opens: a "dup" entry is not empty, yet it only marks a hand
    // taken up by the weapon in the other one.
    if (worn.is_object() && worn.contains("dup")) {
        if (host_now) host_now->toast("Вторая рука занята двуручным или парным оружием");
        return;
    }
    if (!worn.is_object() || worn.empty()) {
        if (host_now) host_now->toast("Место пусто — наденьте вещь из Котомки");
        return;
    }
    // Hands over a copy, not the reference into the session's view.
    open_dialog(json(worn), h->v.slot_label(key));
}

// ---- actions ----

void Bag::run(json action) { spawn(this, action_rule(std::move(action))); }

Task<void> Bag::action_rule(json action) {
    HeroSession* h = hero();
    if (!h) co_return;
    // The card is busy for the length of the request and is released on success and on refusal
    // alike, before either outcome is handled.
    place_.card->busy(true);
    Task<bool> acting = h->act(std::move(action));
    const bool ok = co_await acting;
    // The task is the bag's own: a closed bag never gets here.
    place_.card->busy(false);
    if (!ok) {
        ui::Fx::shake(place_.card);
        co_return;
    }
    hide_details();
}

Task<void> Bag::_alt(ui::Cell* cell) {
    // Hides the tooltip first, even if the checks below then end the task.
    if (WinHost* h = host()) h->tip_hide();
    if (cat != 0 || !cell || cell->data().is_null() || phone()) co_return;
    // A copy kept by the task: a redraw during the waits below can replace the cell, while `sell`
    // and `on` refer into this record.
    const json e = cell->data();
    const Weak<ui::Cell> target(cell);
    const std::string name = str(e, "n");
    WinHost* h = host();
    const json& sell = arr(e, "sell");
    // Selling goes before wearing: while the host is in selling mode, an item with a valid "sell"
    // action is never put on from here.
    if (h && h->selling() && ui::ServerAction::valid(sell)) {
        const int price = num(e, "sp", 0);
        // Asks first from "t" 3 upwards. An item with "t" 2, or with none, which counts as 1, is
        // sold at once.
        if (num(e, "t", 1) >= 3) {
            Task<bool> asking = h->ask("Продать?", fmt::format("{} — за {} золота.", name, price), "Продать");
            if (!co_await asking) co_return;
        }
        logf("L11v sell {}", escape_log(name));
        // The question may have stayed open for long, so the session is looked up only now.
        HeroSession* hs = hero();
        if (!hs) co_return;
        Task<bool> selling = hs->act(sell);
        // A refused sale ends here, without the toast or the venue refresh.
        if (!co_await selling) co_return;
        if (WinHost* now = host()) {
            now->toast(fmt::format("Продано: {} +{}", name, price));
            now->venue_refresh();
        }
        co_return;
    }
    if (const json& on = arr(e, "on"); ui::ServerAction::valid(on)) {
        logf("L11v wear {}", escape_log(name));
        // Goes through action_rule(), so wearing gets the same busy state, shake on refusal and
        // closing of details as the card's buttons.
        Task<void> wearing = action_rule(on);
        co_await wearing;
        co_return;
    }
    // Neither selling nor wearing applies, and the shake tells the player so.
    ui::Fx::shake(target.get());
}

}  // namespace olg::game
