/*
 * Builds the bag's widgets once in ready() and then rebuilds its cells from each non-empty hero
 * view that redraw() receives. Cells are freed on every redraw, so the choice lives in `sel` as an
 * entry key and is matched against the new cells. A single full card, `card_`, moves between the
 * side column and the sheet, and details(), fit(), card_to_sheet() and card_home() decide where it
 * sits. Cell sizes depend on a finished layout, so changes raise `fit_due_` and process() does the
 * fitting later. Player actions go through run() or _alt(), coroutines that hold a weak reference
 * because the bag may be freed while they wait.
 */
#include "ui/premium/p_bag.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/scene_tree.h"
#include "engine/io/json_read.h"
#include "engine/ui/ui_root.h"
#include "game/hero_session.h"
#include "game/hero_view.h"
#include "game/ui/bag.h"
#include "game/ui/win_host.h"
#include "game/ui/win_services.h"
#include "ui/parts/item_record.h"
#include "ui/premium/p.h"
#include "ui/premium/felt_tray.h"
#include "ui/premium/parts.h"
#include "ui/premium/pt.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::ui {

namespace {

// Static, because entry_of() returns a reference and needs something that outlives the call when
// there is no cell or entry.
const nlohmann::json& null_json() {
    static const nlohmann::json none;
    return none;
}

}  // namespace

PBag::PBag(std::string name) : Control(std::move(name)) {}

// Callers that go on after the cell may be gone need a copy of the result: _alt() makes one before
// its first await.
const nlohmann::json& PBag::entry_of(const PCell* cell) {
    return cell && cell->has_meta("e") ? cell->meta("e") : null_json();
}

// n cells need only n - 1 gaps, so one gap is added to the room before dividing. If CELL_PHONE
// were 60, the gap 6 and the room 342, then 348 / 66 gives 5 columns, and (342 - 24 - 1) / 5
// rounds down to a side of 63. When BAG_COLS is larger than the count that fits, it wins and the
// cells shrink below CELL_PHONE.
float PBag::cell_side(const bool phone, const float tray_w, const float pad, const float gap) {
    if (!phone || tray_w <= 0.0f) return P::CELL;
    const float room = tray_w - pad;
    const int n = std::max(T::BAG_COLS, int(std::floor((room + gap) / (P::CELL_PHONE + gap))));
    return std::max(1.0f, std::floor((room - gap * float(n - 1) - 1.0f) / float(n)));
}

bool PBag::phone() const { return P::is_phone(Screen::size(this).x); }

// Looked up at each use and not stored. It is null without window services, so callers test it
// every time, also after an await.
game::HeroSession* PBag::hero() const {
    const game::WinServices* s = game::WinServices::of(this);
    return s ? s->hero_session() : nullptr;
}

game::WinHost* PBag::hud() const {
    const game::WinServices* s = game::WinServices::of(this);
    return s ? s->win_host() : nullptr;
}

ItemArt PBag::art() const {
    const game::WinServices* s = game::WinServices::of(this);
    return s ? s->item_art() : ItemArt();
}

void PBag::ready() {
    // On a screen too low for the top card, the tabs and a row of cells, the whole bag scrolls.
    auto* all = make_child<ScrollContainer>("All");
    all->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    auto* box = all->make_child<VBoxContainer>("Box");
    box->set_theme_type_variation("Gap8");

    top_ = box->add_child(std::make_unique<PCard>(true, "Top"));
    top_->hide();
    top_->act.connect(this, [this](const nlohmann::json& a) { spawn(this, run(a)); });
    top_->more.connect(this, [this] { more(); });

    tabs_ = box->make_child<Tabs>();
    auto* info = box->make_child<HBoxContainer>("Info");
    info->set_theme_type_variation("Row8");
    count_ = info->make_child<Label>("", "Count");
    count_->set_theme_type_variation("Dim");
    count_->set_h_size_flags(SizeFlags::expand_fill);
    count_->set_v_size_flags(SizeFlags::shrink_center);
    best_ = info->add_child(GoldButton::make("Надеть лучшее"));
    best_->set_name("Best");
    best_->set_custom_minimum_size({0.0f, P::BTN_H});
    best_->pressed.connect(this, [this] { spawn(this, run(nlohmann::json::array({"equipBestGo", nlohmann::json::array()}))); });

    split_ = box->make_child<HBoxContainer>("Split");
    split_->set_theme_type_variation("Row12");
    split_->set_v_size_flags(SizeFlags::expand_fill);
    // One cell plus its padding is the least height, so the outer scroll takes over before the
    // tray shrinks to less than a row.
    split_->set_custom_minimum_size({0.0f, P::CELL + 2 * P::SP_3});
    scroll_ = split_->make_child<ScrollContainer>("Scroll");
    scroll_->set_h_size_flags(SizeFlags::expand_fill);
    scroll_->set_v_size_flags(SizeFlags::expand_fill);
    tray_ = scroll_->add_child(std::make_unique<FeltTray>());
    tray_->set_h_size_flags(SizeFlags::expand_fill);
    // The phone cells are sized from the tray's width, known only after a layout.
    tray_->resized.connect(this, [this] { fit_due_ = true; });
    row_ = tray_->make_child<FlowContainer>("Row");
    row_->set_theme_type_variation("TrayRow");
    side_ = split_->make_child<ScrollContainer>("Side");
    side_->set_custom_minimum_size({T::CARD_W, 0.0f});
    side_->set_v_size_flags(SizeFlags::expand_fill);
    side_->hide();
    // The card starts under `side_`, but card_to_sheet() may move it, so `card_` must not be taken
    // for a child of `side_` without a check.
    card_ = side_->add_child(std::make_unique<PCard>(false, "Card"));
    card_->set_h_size_flags(SizeFlags::expand_fill);
    card_->act.connect(this, [this](const nlohmann::json& a) { spawn(this, run(a)); });

    empty_ = box->make_child<Label>("", "Empty");
    empty_->set_theme_type_variation("Dim");
    empty_->set_autowrap(true);
    empty_->set_horizontal_alignment(HAlign::center);
    empty_->set_vertical_alignment(VAlign::center);
    empty_->set_v_size_flags(SizeFlags::expand_fill);
    empty_->hide();

    sheet_ = make_child<Sheet>();
    sheet_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    sheet_->shut.connect(this, [this] { sheet_shut(); });
    tip_ = make_child<PTip>("Tip");

    // The tabs keep the categories they were built with, whatever later views list.
    std::vector<std::string> names = {game::Bag::ITEMS_TAB};
    game::HeroSession* h = hero();
    if (h)
        for (const auto& [key, label] : game::Bag::categories(h->v)) {
            tab_keys_.push_back(key);
            names.push_back(label);
        }
    tabs_->set_items(names, cat);
    // Tab 0 holds the items and tab i the category tab_keys_[i - 1]. The selection is dropped
    // before the redraw because its key was picked from the former tab's list.
    tabs_->changed.connect(this, [this](const int i) {
        cat = i;
        sel.clear();
        redraw_now();
    });
    if (h) h->changed.connect(this, [this](const game::HeroView& v) { redraw(v); });
    // The signal only reports later changes, so the current view is drawn here by hand.
    redraw_now();
    fit_due_ = true;
}

void PBag::process(double) {
    if (!fit_due_) return;
    // Cleared before fit(), so that a tray resize caused by the fitting itself raises the flag
    // again instead of being lost. Several resizes between two calls cost one fit.
    fit_due_ = false;
    fit();
}

void PBag::size_changed() {
    // The child pointers fit() uses are null until ready() has run.
    if (is_ready()) fit();
}

float PBag::cell_size() const {
    const StyleBox& box = tray_->theme_style_box("panel");
    const float pad = box.content_margin(Side::left) + box.content_margin(Side::right);
    return cell_side(phone(), tray_->size().x, pad, row_->h_separation());
}

void PBag::fit() {
    // The side column needs a wide bag, a selection and a screen that is not a phone's; otherwise
    // the card belongs in the sheet or `top_` stands in for it.
    side_->set_visible(!narrow() && !sel.empty() && !phone());
    const float side = cell_size();
    for (PCell* c : cells_) c->size_to(side);
    // The bag has become wide while the sheet was open. The card returns to `side_`, and `sel` is
    // left alone, so the same entry stays chosen.
    if (!narrow() && sheet_->shown()) {
        card_home();
        sheet_->hide();
    }
}

void PBag::redraw_now() {
    if (const game::HeroSession* h = hero()) redraw(h->v);
}

void PBag::redraw(const game::HeroView& v) {
    // An empty view leaves the last drawing and the selection as they are.
    if (v.empty()) return;
    count_->set_text(fmt::format("Вещей {} / {}", v.bag_used(), v.bag_cap()));

    static const nlohmann::json no_list = nlohmann::json::array();
    const nlohmann::json* list = &v.bag();
    bool up = false;
    if (cat == 0) {
        for (const auto& e : *list) up = up || boolean(e, "up", false);
    } else {
        list = &no_list;
        const size_t n = size_t(cat - 1);
        // The key is looked up in the current view's categories as well: if it is no longer
        // listed, `list` stays on the empty array and the tab shows its empty text. The static
        // array also keeps the pointer valid.
        if (n < tab_keys_.size())
            for (const auto& [key, label] : game::Bag::categories(v))
                if (key == tab_keys_[n]) {
                    list = &v.stacks(key);
                    break;
                }
    }
    if (!list->is_array()) list = &no_list;
    best_->set_visible(cat == 0 && up);
    const bool none = list->empty();
    empty_->set_text(cat == 0 ? EMPTY_ITEMS : EMPTY_STACKS);
    empty_->set_visible(none);
    split_->set_visible(!none);

    // `cells_` holds plain pointers to the row's children, so both are emptied together.
    row_->free_children();
    cells_.clear();
    const float side = cell_size();
    const ItemArt pictures = art();
    for (const auto& e : *list) {
        auto* cell = row_->make_child<PCell>();
        cell->set_button_group(group_);
        cell->size_to(side);
        const auto gz = ItemPower::of(e);
        cell->set_item(nullptr, PT::tier_of(e), num(e, "k", 0), gz ? gz->q : 0);
        cell->set_meta("e", e);
        const std::string img = str(e, "img");
        // The cell appears without a picture first. When one arrives, tier, count and quality are
        // read back from the cell because set_item() replaces all of them together.
        if (!img.empty() && pictures.has_cache())
            pictures.fetch(cell, img, [cell](std::shared_ptr<CanvasTexture> tex) {
                if (!tex) return;
                cell->set_item(std::move(tex), cell->tier, cell->count, cell->quality);
                cell->queue_redraw();
            });
        cell->pressed.connect(this, [this, cell] { _pick(cell); });
        cell->mouse_entered.connect(this, [this, cell] { hover(cell, true); });
        cell->mouse_exited.connect(this, [this, cell] { hover(cell, false); });
        cell->gui_event.connect(this, [this, cell](const InputEvent& ev) {
            if (ev.kind == InputEvent::Kind::mouse_button && ev.button == MouseButton::right && ev.pressed) {
                cell->accept_event();
                spawn(this, _alt(cell));
            }
        });
        cells_.push_back(cell);
    }

    // Phones show an entry whenever there is one, so the first cell is chosen when nothing is.
    if (phone() && sel.empty() && !cells_.empty()) sel = game::Bag::key_of(entry_of(cells_.front()));
    const PCell* shown = nullptr;
    if (!sel.empty())
        for (PCell* c : cells_)
            if (game::Bag::key_of(entry_of(c)) == sel) {
                // Out of the group for the press, so entries sharing the key are all pressed.
                c->set_button_group(nullptr);
                c->set_pressed_no_signal(true);
                c->set_button_group(group_);
                if (!shown) shown = c;
            }
    // The first match fills the card. Without a match, for instance after the chosen item has left
    // the bag, the stale key is cleared.
    if (shown)
        details(entry_of(shown));
    else
        hide_details();
    fit_due_ = true;
}

// Depends on the open tab: an item entry is already a record, while a stack entry has to be
// converted. Pass only entries of the current tab.
nlohmann::json PBag::record_of(const nlohmann::json& entry) const {
    return cat == 0 ? entry : game::Bag::stack_record(entry);
}

std::string PBag::slot_of(const nlohmann::json& record) const {
    const game::HeroSession* h = hero();
    return h ? h->v.slot_label(str(record, "s")) : "";
}

void PBag::details(const nlohmann::json& entry) {
    const nlohmann::json record = record_of(entry);
    const std::string slot = slot_of(record);
    if (phone()) {
        // Only the phone branch sets `_sel_e`. more() later builds the full card from it, since
        // `card_` is not filled here.
        _sel_e = entry;
        top_->show();
        top_->show_item(record, art(), slot);
        return;
    }
    card_->show_item(record, art(), slot);
    if (narrow())
        card_to_sheet();
    else
        side_->show();
}

void PBag::more() {
    if (_sel_e.is_null()) return;
    const nlohmann::json record = record_of(_sel_e);
    card_->show_item(record, art(), slot_of(record));
    card_to_sheet();
}

void PBag::card_to_sheet() {
    // The sheet may still hold the card after closing. It is then taken out and opened again, and
    // an open sheet needs nothing, as the card's contents were already renewed.
    if (sheet_->content() == card_) {
        if (!sheet_->shown()) sheet_->open(sheet_->take());
        return;
    }
    // Removing the child hands over its ownership. The cast down from Node is valid because the
    // node is `card_`, a PCard.
    std::unique_ptr<Node> node = side_->remove_child(card_);
    if (!node) return;
    std::unique_ptr<Control> card(static_cast<Control*>(node.release()));
    std::unique_ptr<Control> old = sheet_->open(std::move(card));
    (void)old;  // the sheet only ever holds the card
}

// Does nothing when the card is already home, so callers need not know where it is.
void PBag::card_home() {
    if (card_->parent() == side_) return;
    if (std::unique_ptr<Control> card = sheet_->take()) side_->add_child(std::move(card));
}

void PBag::sheet_shut() {
    // Off phones the sheet is the only place showing the choice, so shutting it deselects. On
    // phones the compact card still shows the entry, and the selection stays.
    if (!phone()) {
        sel.clear();
        release_cells();
    }
    card_home();
}

void PBag::release_cells() {
    for (PCell* c : cells_) c->set_pressed_no_signal(false);
}

void PBag::hide_details() {
    sel.clear();
    // Assigning nullptr makes the value a JSON null, which is what more() tests for.
    _sel_e = nullptr;
    top_->hide();
    side_->hide();
    if (sheet_->shown()) sheet_->close();
}

void PBag::_pick(PCell* cell) {
    const nlohmann::json& e = entry_of(cell);
    if (e.is_null()) return;
    // The click has already toggled the cell, so finding it unpressed means the chosen cell was
    // clicked again.
    if (!cell->is_pressed()) {
        if (phone()) {
            // A phone always keeps an entry selected: a tap on it keeps it.
            cell->set_pressed_no_signal(true);
            return;
        }
        hide_details();
        return;
    }
    // Stored as a key, since the cell itself does not survive the next redraw.
    sel = game::Bag::key_of(e);
    details(e);
}

void PBag::hover(PCell* cell, const bool in) {
    if (phone()) return;
    const nlohmann::json& e = entry_of(cell);
    if (!in || e.is_null()) {
        tip_->hide();
        return;
    }
    const nlohmann::json record = record_of(e);
    // -1 stands for no worn power to compare with: a stack tab, no session, or a slot whose item
    // has no ItemPower.
    int worn_g = -1;
    if (cat == 0)
        if (const game::HeroSession* h = hero()) {
            const nlohmann::json& worn = obj(h->v.worn(), str(record, "s"));
            if (const auto gz = ItemPower::of(worn)) worn_g = gz->g;
        }
    tip_->show_tip(record, worn_g);
    glm::vec2 at = cell->screen_rect().center();
    // The pointer is divided by the interface scale to match the tip's coordinates: 300 at a scale
    // of 1.5 becomes 200. Without a tree or UI root the cell's centre is used.
    if (const SceneTree* t = tree(); t && ui_root()) at = t->input().pointer() / ui_root()->interface_scale();
    tip_->popup_at(at);
}

// Awaited by the bench as well, whose task outlives a freed bag: every await is followed by a look
// at the bag itself.
Task<void> PBag::_alt(PCell* cell) {
    const Weak<PBag> self(this);
    tip_->hide();
    if (cat != 0 || phone()) co_return;
    // A copy, because a redraw during one of the awaits below frees the cell.
    const nlohmann::json e = entry_of(cell);
    if (e.is_null()) co_return;
    game::WinHost* host = hud();
    const nlohmann::json* sell = ItemRecords::own_action(e, "sell");
    if (host && sell && host->selling()) {
        const nlohmann::json action = *sell;
        const std::string name = str(e, "n");
        const int price = num(e, "sp", 0);
        // Tier 3 and above asks before selling; tier 2, or an entry without a tier, is sold at
        // once.
        if (num(e, "t", 1) >= 3) {
            Task<bool> asking = host->ask("Продать?", fmt::format("{} — за {} золота.", name, price), "Продать");
            const bool yes = co_await asking;
            if (!yes || !self.get()) co_return;
        }
        // Fetched only now, as the session may have changed while the question was open.
        game::HeroSession* h = hero();
        if (!h) co_return;
        Task<bool> selling = h->act(action);
        const bool ok = co_await selling;
        if (!ok || !self.get()) co_return;
        if (game::WinHost* after = hud()) after->toast(fmt::format("Продано: {} +{}", name, price));
        co_return;
    }
    // Reached when the host is not selling or the entry has no sell action: the right button then
    // puts the item on. Nothing of the bag is touched after this await.
    if (const nlohmann::json* on = ItemRecords::own_action(e, "on")) {
        Task<void> wearing = run(*on);
        co_await wearing;
    }
}

// Both cards are marked, since either can offer the wear buttons for the same entry.
void PBag::set_busy(const bool on) {
    card_->busy(on);
    top_->busy(on);
}

// The action is taken by value so that the coroutine owns it, whatever happens to the signal
// argument it came from.
Task<void> PBag::run(nlohmann::json action) {
    const Weak<PBag> self(this);
    game::HeroSession* h = hero();
    if (!h) co_return;
    set_busy(true);
    Task<bool> acting = h->act(std::move(action));
    const bool ok = co_await acting;
    // The weak reference is tested before any member is used. A failed action then frees the
    // buttons but leaves the card and selection in place.
    if (!self.get()) co_return;
    set_busy(false);
    if (!ok) co_return;
    hide_details();
}

}  // namespace olg::ui
