/*
 * Runs the HUD's windows in two slots, win_ for the primary and win2_ for a side window next to
 * it, along with the belt picker, the item dialog and the tooltip. open, open_venue and
 * open_section decide what may open and close what is in the way; start and win then wait for the
 * hero's view, and place builds the frame and fills a slot. Closing runs through forget, which
 * moves a remaining second window into the primary slot. Frames and dialogs are held weakly, and
 * code that resumes after a wait checks them again before use.
 */
#include "game/world/win_manager.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/base_button.h"
#include "engine/ui/box_container.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/label.h"
#include "game/fight.h"
#include "game/hero.h"
#include "game/main.h"
#include "game/net/world_net.h"
#include "game/view_read.h"
#include "game/world/hud.h"
#include "game/world/world.h"
#include "ui/parts/dock.h"
#include "ui/parts/fx.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/item_art.h"
#include "ui/parts/item_dialog.h"
#include "ui/parts/item_tip.h"
#include "ui/parts/modal.h"
#include "ui/parts/win_frame.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using ui::T;
using ui::WinFrame;

constexpr std::string_view kVenue = "venue:";
constexpr int kTipZ = 40;

std::map<std::string, WinManager::Maker>& makers() {
    // A static inside the function is made on first use, so makers can be registered at any point
    // of start-up. The table is shared by every WinManager.
    static std::map<std::string, WinManager::Maker> table;
    return table;
}

WinManager::VenueMaker& venue_maker_slot() {
    static WinManager::VenueMaker maker;
    return maker;
}

bool is_venue(const std::string& kind) { return kind.rfind(kVenue, 0) == 0; }

Hero* hero_of(const Node* n) {
    const Main* main = Main::of(n);
    return main ? main->hero.get() : nullptr;
}

Fight* fight_of(const Node* n) {
    const Main* main = Main::of(n);
    return main ? main->fight.get() : nullptr;
}

void send(const Node* n, const nlohmann::json& m) {
    if (const Main* main = Main::of(n); main && main->net) main->net->send(m);
}

// Reads the kind from the frame itself, so it does not depend on which slot the frame currently
// occupies.
std::string kind_of(const WinFrame* w) { return w && w->has_meta("kind") ? as_str(w->meta("kind"), "") : ""; }

}  // namespace

// ---- tables ----

void WinManager::set_maker(const std::string& kind, Maker maker) { makers()[kind] = std::move(maker); }
void WinManager::clear_maker(const std::string& kind) { makers().erase(kind); }
bool WinManager::has_maker(const std::string& kind) { return makers().count(kind) != 0; }
WinManager::Maker WinManager::maker(const std::string& kind) {
    const auto it = makers().find(kind);
    // An empty Maker stands for an unregistered kind; test it before calling.
    return it == makers().end() ? Maker() : it->second;
}

void WinManager::set_venue_maker(VenueMaker maker) { venue_maker_slot() = std::move(maker); }
WinManager::VenueMaker WinManager::venue_maker() { return venue_maker_slot(); }

const WinManager::Screen* WinManager::screen(const std::string& kind) {
    for (const Screen& s : SCREENS)
        if (kind == s.kind) return &s;
    return nullptr;
}

const WinManager::Section* WinManager::section(const std::string& id) {
    for (const Section& s : SECTIONS)
        if (id == s.id) return &s;
    return nullptr;
}

std::string WinManager::venue_picture(const std::string& id) {
    for (const Pair& p : VENUE_IC)
        if (id == p.id) return p.picture;
    return "";
}

std::string WinManager::dock_id_of(const std::string& kind) {
    // "venue:svod" becomes "svod" and lights that dock button, while "venue:shop" becomes "shop",
    // which is not in the list, and so lights "world".
    const std::string id = is_venue(kind) ? kind.substr(kVenue.size()) : kind;
    for (const char* k : {"hero", "bag", "journal", "chat", "book", "news", "svod"})
        if (id == k) return id;
    return "world";
}

// ---- lifecycle ----

WinManager::WinManager() : Control("Wins") { set_mouse_filter(MouseFilter::ignore); }

void WinManager::ready() {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    auto* tip = make_child<ui::ItemTip>("Tip");
    tip->set_z_index(kTipZ);
    // The tip must not catch the pointer, or it would cover the very item it describes.
    tip->set_mouse_filter_recursive(MouseFilter::ignore);
    tip->hide();
    tip_ = tip;
}

Hud* WinManager::hud() const { return dynamic_cast<Hud*>(parent()); }
bool WinManager::phone() const { return T::is_phone(ui::Screen::size(this)); }
WinFrame* WinManager::win() const { return win_.get(); }
WinFrame* WinManager::win2() const { return win2_.get(); }
ui::Modal* WinManager::belt_win() const { return belt_.get(); }
ui::ItemTip* WinManager::tip() const { return tip_.get(); }

bool WinManager::covered() const {
    const WinFrame* a = win();
    const WinFrame* b = win2();
    return (a && a->is_visible()) || (b && b->is_visible());
}

bool WinManager::centre_shown() const {
    const auto centre = [](const WinFrame* w, const std::string& kind) {
        const Screen* sc = screen(kind);
        // Venue kinds have no entry among the screens, so they count as centre windows, as does
        // any screen not marked side.
        return w && w->is_visible() && !(sc && sc->side);
    };
    return centre(win(), win_kind_) || centre(win2(), win2_kind_);
}

bool WinManager::selling() const {
    return (win() && win_kind_ == "venue:shop") || (win2() && win2_kind_ == "venue:shop");
}

// ---- opening ----

bool WinManager::refuse(const std::string& kind) {
    // A venue id without a section may open without content: place then makes a frame with a title
    // and picture only.
    if (is_venue(kind) && !section(kind.substr(kVenue.size()))) return false;  // a building: its plain frame
    if (has_maker(kind) || (is_venue(kind) && venue_maker_slot())) return false;
    logf("G1 win refused {}: no content yet", escape_log(kind));
    // Sets the dock back to the window that is really open, since the pressed button leads
    // nowhere.
    if (Hud* h = hud(); h && h->dock()) h->dock()->pick(dock_id(), false);
    return true;
}

void WinManager::open(const std::string& kind) {
    const Screen* s = screen(kind);
    if (!s) {
        logf("G1 win unknown {}", escape_log(kind));
        return;
    }
    // Asking for an open window again closes it. The second slot is handled on its own, so the
    // primary window stays.
    if (win2() && win2_kind_ == kind) {
        shut(win2());
        after_change();
        return;
    }
    if (WinFrame* primary = win()) {
        if (win_kind_ == kind) {
            shut(primary);
            after_change();
            return;
        }
    }
    // Tested before anything is closed, so a refused kind leaves the open windows as they are.
    if (refuse(kind)) return;
    Open o{kind, s->title, s->picture, nullptr, s->side, false};
    if (WinFrame* primary = win()) {
        // Two windows share the screen only off the phone, and only when the new one is a side
        // window and the primary is a side window or a venue. In every other case the open windows
        // make way.
        if (!phone() && s->side && (primary->side || is_venue(win_kind_))) {
            if (win2()) shut(win2());
            o.second = true;
            start(std::move(o));
            return;
        }
        close_win();
    }
    start(std::move(o));
}

void WinManager::open_venue(const std::string& id, const std::string& title) {
    close_win();
    Open o{std::string(kVenue) + id, title, venue_picture(id), nullptr, false, false, id, id};
    // Venues listed in SHOP_BAG bring the bag along; place opens it after the venue's own frame.
    o.with_bag = std::find(std::begin(SHOP_BAG), std::end(SHOP_BAG), id) != std::end(SHOP_BAG);
    start(std::move(o));
}

void WinManager::open_section(const std::string& id, const nlohmann::json& s) {
    const Section* sec = section(id);
    if (!sec) {
        logf("G1 win unknown section {}", escape_log(id));
        return;
    }
    const std::string kind = std::string(kVenue) + id;
    // The same section without a selection is a toggle and only closes. With a selection it is
    // closed and opened again on that selection, which is how a help link moves within an open
    // section.
    const bool same = win() && win_kind_ == kind && (!s.is_object() || s.empty());
    if (!same && refuse(kind)) return;
    close_win();
    if (same) return;
    Open o{kind, sec->title, sec->picture, nullptr, false, false, "", id};
    o.sel = s.is_object() ? s : nlohmann::json::object();
    start(std::move(o));
}

void WinManager::start(Open o) { spawn(this, win(std::move(o))); }

Task<void> WinManager::win(Open o) {
    // Each open takes a new number, and the comparison after the wait drops all but the newest.
    const uint64_t ticket = ++pending_;
    if (Hero* hero = hero_of(this); hero && hero->v.empty()) {
        Task<bool> reading = hero->refresh();
        co_await reading;
    }
    // Two opens while the view loads: only the latest is placed, and the slot is chosen now.
    if (ticket != pending_) co_return;
    place(std::move(o));
}

void WinManager::place(Open o) {
    // Decided again here because the primary window may have closed, or the screen become a
    // phone's, while the view was loading. The window then takes the primary slot.
    const bool second = o.second && win() && !phone();
    if (second) {
        if (WinFrame* w = win2()) shut(w);
    } else {
        if (WinFrame* w = win()) shut(w);
    }
    std::unique_ptr<Control> content;
    // A maker registered for the exact kind comes first; the common venue maker serves the
    // remaining venues. If neither applies, the content stays null.
    if (const auto it = makers().find(o.kind); it != makers().end())
        content = it->second(o.sel);
    else if (is_venue(o.kind) && venue_maker_slot())
        content = venue_maker_slot()(o.id, o.sel);
    // Kept because setup takes over ownership of the content, while its signals can be connected
    // only once the frame is in the tree.
    Control* content_ptr = content.get();
    auto frame = std::make_unique<WinFrame>();
    frame->setup(o.title, o.picture.empty() ? nullptr : CanvasTexture::load(o.picture), std::move(content), o.side);
    if (o.kind == "bag") frame->land_w = T::LAND_WIN_BAG;
    frame->set_meta("kind", o.kind);
    const Hero* hero = hero_of(this);
    const nlohmann::json svod = hero ? obj(hero->v.raw(), "svod") : nlohmann::json::object();
    // Help is looked up by window kind in the view's "svod"; a kind without an entry passes null.
    frame->set_help(svod.value(o.kind, nlohmann::json()));
    frame->set_bounds(bounds());
    WinFrame* f = add_child(std::move(frame));
    if (auto* c = dynamic_cast<WinContent*>(content_ptr)) {
        c->help_at.connect(f, [f](const nlohmann::json& ref) { f->set_help(ref); });
        c->special.connect(this, [this](const nlohmann::json& a) { special(a); });
    }
    if (hero) f->set_gold(hero->v.gold());
    f->away.connect(this, [this] { close_win(); });
    f->help.connect(this, [this](const nlohmann::json& ref) { open_section("svod", ref); });
    // The handler holds the frame weakly, so it can still run when the frame has gone.
    f->closed.connect(this, [this, w = Weak<WinFrame>(f), venue = o.venue] { closed(w, venue); });
    if (second) {
        win2_ = f;
        win2_kind_ = o.kind;
    } else {
        win_ = f;
        win_kind_ = o.kind;
        // Only primary windows are counted; reopen compares this number to see whether another one
        // was opened in the meantime.
        ++opened_;
    }
    slots();
    after_change();
    logf("G1 win {}", escape_log(o.kind));
    spawn(this, refresh_hero());
    if (o.with_bag && !phone()) {
        if (refuse("bag")) return;
        const Screen* bag = screen("bag");
        // Marks the bag as opened by the venue, so that closing the venue closes it as well.
        auto2_ = true;
        start(Open{"bag", bag->title, bag->picture, nullptr, true, true});
    }
}

Task<void> WinManager::refresh_hero() {
    if (Hero* hero = hero_of(this)) {
        Task<bool> reading = hero->refresh();
        co_await reading;
    }
}

void WinManager::slots() {
    std::vector<WinFrame*> live;
    std::vector<std::string> kinds;
    for (WinFrame* w : {win(), win2()}) {
        if (!w) continue;
        live.push_back(w);
        kinds.push_back(kind_of(w));
    }
    std::vector<WinFrame*> side;
    for (WinFrame* w : live)
        if (w->side) side.push_back(w);
    // The bag goes to slot 0 whichever window opened first; the stable sort leaves the others in
    // their order.
    std::stable_sort(side.begin(), side.end(),
                     [](const WinFrame* a, const WinFrame* b) { return kind_of(a) == "bag" && kind_of(b) != "bag"; });
    for (size_t i = 0; i < side.size(); ++i) side[i]->set_slot(int(i));
    // A centre window gives up room for the side windows: with one open, SIDE_W + SIDE_GAP; with
    // none, 0.
    for (WinFrame* w : live)
        if (!w->side) w->set_reserve(float(side.size()) * (T::SIDE_W + T::SIDE_GAP));
    if (live.size() < 2) return;
    std::string line = "L11v slots";
    for (const WinFrame* w : live) line += " " + escape_log(kind_of(w)) + " " + (w->side ? std::to_string(w->slot()) : "c");
    log_info(line);
}

glm::vec2 WinManager::bounds() const {
    const Hud* h = hud();
    const glm::vec2 view = ui::Screen::size(this);
    if (!T::is_phone(view)) return {-1.0f, 0.0f};
    if (T::is_land(view)) return {-1.0f, T::SAFE.bottom};
    // An upright phone fits the window between the HUD's top and the dock. The second value is
    // measured from the bottom edge: a view 800 high with the dock's top at 720 gives 80.
    return {h ? h->top_h() - T::GAP * 0.5f : 0.0f, h ? view.y - h->dock_top() : 0.0f};
}

// ---- closing ----

void WinManager::forget(WinFrame* w) {
    tip_hide();
    if (w == win()) {
        // The second window becomes the primary one, so win() is null only when no window is left.
        // Kind and pointer must move together, since the toggles compare the kind.
        win_ = win2_;
        win_kind_ = win2_kind_;
        win2_.reset();
        win2_kind_.clear();
    } else if (w == win2()) {
        win2_.reset();
        win2_kind_.clear();
    }
    slots();
}

void WinManager::shut(WinFrame* w) {
    if (!w) return;
    // Forgotten before it is closed, so that closed() no longer finds the frame in a slot and does
    // not forget it twice.
    forget(w);
    w->close();
}

void WinManager::shut_kind(const std::string& kind) {
    // The second slot goes first: shutting the primary would move the second window into its
    // place.
    if (win2() && win2_kind_ == kind) shut(win2());
    if (win() && win_kind_ == kind) shut(win());
}

void WinManager::closed(const Weak<WinFrame>& w, const std::string& venue) {
    // Takes care of a frame that closed itself; one that went through shut has already left its
    // slot.
    if (WinFrame* f = w.get(); f && (f == win() || f == win2())) forget(f);
    if (!venue.empty() && auto2_) {
        // Cleared before the bag is shut, so the flag is already down when the bag's own closing
        // comes through here.
        auto2_ = false;
        shut_kind("bag");
    }
    if (Hud* h = hud(); h && !venue.empty()) {
        if (World* w = h->world()) w->venue_out(venue);
    }
    after_change();
}

void WinManager::close_win() {
    if (win2()) log_info("L11v close all");
    // Cleared first, so a closing venue does not go looking for the bag, which is shut here
    // anyway.
    auto2_ = false;
    // Second before primary: the other way round, the second window would be promoted and then
    // missed by shut(win2()).
    shut(win2());
    shut(win());
    win_.reset();
    win2_.reset();
    win_kind_.clear();
    win2_kind_.clear();
    after_change();
}

void WinManager::after_change() {
    Hud* h = hud();
    if (!h) return;
    // The dock mark follows the slots, so this must run after they have changed.
    if (h->dock()) h->dock()->pick(dock_id(), false);
    h->layout();
}

// ---- fights and forms ----

void WinManager::fight_view(const bool on, const bool started) {
    const WinFrame* w = win();
    if (!on || !w || !w->is_visible()) return;
    // Until the fight has started, the "svod" section and the chat may stay open; once started, it
    // closes them too.
    if (!started && (win_kind_ == "venue:svod" || win_kind_ == "chat")) return;
    logf("G3 win shut {}", escape_log(win_kind_));
    close_win();
}

void WinManager::form_changed(const std::string& form) {
    if (form != "pc" && win2()) {
        auto2_ = false;
        shut(win2());
    }
    WinFrame* w = win();
    // Venues are not among the screens, so they stay open as they are; only screens are closed and
    // built again for the new form.
    if (!w || !screen(win_kind_)) return;
    // Copied first, because shut clears or replaces win_kind_.
    const std::string kind = win_kind_;
    shut(w);
    spawn(this, reopen(kind, opened_));
}

Task<void> WinManager::reopen(std::string kind, const uint64_t opens_before) {
    co_await wait(REOPEN_SEC);
    // Gives way to the player: a window opened during the wait raises opened_, and a window still
    // open would be toggled or displaced by open().
    if (opened_ != opens_before || win()) co_return;
    logf("L13d reopen {}", escape_log(kind));
    open(kind);
}

void WinManager::set_gold(const int gold) {
    for (WinFrame* w : {win(), win2()})
        if (w) w->set_gold(gold);
}

// ---- refreshes ----

void WinManager::refresh_content(const WinFrame* w) {
    if (auto* c = dynamic_cast<WinContent*>(w->body())) c->refresh();
}

void WinManager::refresh_wins() {
    for (WinFrame* w : {win(), win2()})
        if (w && w->is_visible()) refresh_content(w);
}

void WinManager::show_hidden(const bool refresh) {
    for (WinFrame* w : {win(), win2()}) {
        // Visible windows are left alone, so only those hidden for a fight return, and only they
        // are refreshed.
        if (!w || w->is_visible()) continue;
        w->show();
        if (refresh) refresh_content(w);
    }
    if (Hud* h = hud()) h->layout();
}

void WinManager::after_fight() { show_hidden(true); }

void WinManager::venue_refresh() {
    // Unlike refresh_wins, this also reaches hidden venue windows.
    for (WinFrame* w : {win(), win2()})
        if (w && is_venue(kind_of(w))) refresh_content(w);
}

// ---- client actions of the venue screens ----

nlohmann::json WinManager::rq_message(const nlohmann::json& args) {
    const auto arg = [&](const size_t i, const double def) {
        // Missing arguments take the defaults 0, 1 and 0, so [1, 3] becomes on 1, k 3, duo 0.
        return args.is_array() && i < args.size() ? int(as_num(args[i], def)) : int(def);
    };
    return {{"t", "rq"}, {"on", arg(0, 0)}, {"k", arg(1, 1)}, {"duo", arg(2, 0)}};
}

void WinManager::special(const nlohmann::json& action) {
    if (!action.is_array() || action.empty() || !action[0].is_string()) return;
    const std::string name = action[0].get<std::string>();
    const nlohmann::json args = action.size() > 1 && action[1].is_array() ? action[1] : nlohmann::json::array();
    const auto text_arg = [&](const size_t i) {
        if (i >= args.size()) return std::string();
        // Ids may come as text or as whole numbers, so 7 becomes "7"; any other type, or a missing
        // argument, gives "".
        return args[i].is_string() ? args[i].get<std::string>() : args[i].is_number_integer() ? args[i].dump() : std::string();
    };
    if (name == "@cave") {
        if (Hud* h = hud(); h && h->world())
            h->world()->cave_in(text_arg(0), text_arg(1), args.size() > 2 ? int(as_num(args[2], 0)) : 0);
    } else if (name == "@watch") {
        send(this, {{"t", "watch"}, {"on", 1}});
    } else if (name == "@rq") {
        send(this, rq_message(args));
    } else if (name == "@fight") {
        if (!win()) return;
        const std::string start_arg = args.empty() ? "" : (args[0].is_string() ? args[0].get<std::string>() : args[0].dump());
        // Hidden, not closed, so the same windows with their state can return if the fight does
        // not start, or after it ends.
        for (WinFrame* w : {win(), win2()})
            if (w) w->hide();
        logf("G4 pvp fight {}", escape_log(start_arg));
        spawn(this, fight_start(start_arg));
    }
}

// The argument is taken by value because the coroutine outlives the caller's string once it waits.
Task<void> WinManager::fight_start(std::string arg) {
    Fight* fight = fight_of(this);
    bool on = false;
    if (fight) {
        Task<bool> starting = fight->start(arg);
        on = co_await starting;
    }
    // No fight means no result to show, so the windows return without a refresh.
    if (!on) show_hidden(false);
}

void WinManager::go_door(const std::string& id, const std::string& title) {
    Hud* h = hud();
    if (!h) return;
    const Fight* fight = fight_of(this);
    if (fight && fight->on()) {
        h->toast("Сначала закончите бой", true);
        return;
    }
    World* world = h->world();
    // A copy of the matching door. It stays null when there is no world or the current scene lacks
    // the door, and the player is then told where it is.
    nlohmann::json door;
    if (world)
        for (const auto& d : arr(world->sc(), "doors"))
            if (id_text(d, "id") == id) door = d;
    if (door.is_null()) {
        h->toast(fmt::format("{} — в Ясноречье", title), true);
        return;
    }
    close_win();
    h->toast(fmt::format("Идём: {}", title));
    world->door_go(door);
}

// ---- the belt picker ----

void WinManager::belt_pick(const std::string& slot) {
    // One picker at a time. The busy flag is reset with it, or a choice still under way in the old
    // picker would block the new one.
    if (ui::Modal* old = belt_.get()) old->queue_free();
    belt_busy_ = false;
    const Hero* hero = hero_of(this);
    const std::vector<BeltOption> options = hero ? hero->v.belt_options(slot) : std::vector<BeltOption>{};
    auto modal = ui::Modal::center(BELT_W);
    modal->set_z_index(BELT_LAYER);
    VBoxContainer* box = modal->box();
    auto* head = box->make_child<Label>(std::string("Пояс: ") + (slot == "food" ? "еда" : "зелье"), "Title");
    head->set_theme_type_variation("H2");
    head->set_horizontal_alignment(HAlign::center);
    if (options.empty()) {
        auto* none = box->make_child<Label>(
            slot == "food" ? "Нечего взять — блюда готовят на Кухне (Кузня, «Ремесло»)."
                           : "Нет зелий — купите в Лавке или сварите в Кузне («Ремесло» — Алхимия).",
            "Empty");
        none->set_theme_type_variation("Dim");
        none->set_autowrap(true);
    }
    auto* list = box->make_child<VBoxContainer>("Options");
    for (const BeltOption& o : options) {
        const std::string text = fmt::format("{}{} · {}", o.on ? "Убрать: " : "", o.name, o.count);
        auto* b = list->add_child(ui::GoldButton::make(text, !o.on));
        b->set_custom_minimum_size({0.0f, T::BTN_H});
        b->set_tooltip(o.fx);
        // Pressing the option already on the belt sends an empty id, which takes it off.
        const std::string id = o.on ? "" : o.id;
        b->pressed.connect(this, [this, slot, id, w = Weak<Control>(b)] {
            // Ignores further presses until the server has answered the first.
            if (!belt_busy_) spawn(this, belt_choose(slot, id, w));
        });
        auto* fx = list->make_child<Label>(o.fx, "Fx");
        fx->set_theme_type_variation("Dim");
        fx->set_autowrap(true);
    }
    auto* close = box->add_child(ui::GoldButton::make("Закрыть", false));
    close->set_name("Close");
    close->set_custom_minimum_size({0.0f, T::BTN_H});
    ui::Modal* shown = add_child(std::move(modal));
    close->pressed.connect(this, [this, w = Weak<ui::Modal>(shown)] {
        if (ui::Modal* m = w.get()) m->queue_free();
        belt_busy_ = false;
    });
    belt_ = shown;
    logf("L11b belt {}", escape_log(slot));
}

// The contents' rule for a server action: the picker waits disabled, closes when the choice went
// through and shakes the pressed button when it was refused.
Task<void> WinManager::belt_choose(std::string slot, std::string id, Weak<Control> button) {
    Hero* hero = hero_of(this);
    ui::Modal* picker = belt_.get();
    if (!hero || !picker) co_return;
    belt_busy_ = true;
    // The player can close the picker during the wait, so from here on it is reached only through
    // this weak reference.
    Weak<ui::Modal> picker_ref(picker);
    const auto set_disabled = [&](const bool off) {
        ui::Modal* m = picker_ref.get();
        Node* list = m ? m->box()->find_child("Options") : nullptr;
        if (!list) return;
        // Options and their effect texts are siblings in the list, so the cast picks out the
        // buttons.
        for (const auto& n : list->children())
            if (auto* b = dynamic_cast<BaseButton*>(n.get())) b->set_disabled(off);
    };
    set_disabled(true);
    Task<bool> acting = hero->act(nlohmann::json::array({"consPickGo", nlohmann::json::array({slot, id})}));
    const bool ok = co_await acting;
    // If the picker was closed or replaced during the wait, leave at once: belt_busy_ may already
    // belong to the new picker.
    if (picker_ref.get() != belt_.get() || !picker_ref.get()) co_return;
    belt_busy_ = false;
    if (ok) {
        picker_ref.get()->queue_free();
        co_return;
    }
    set_disabled(false);
    if (Control* b = button.get()) ui::Fx::shake(b);
}

// ---- the item dialog and the tooltip ----

ui::ItemDialog* WinManager::item_dialog(const nlohmann::json& e, const ui::ItemArt& art, const std::string& slot_name) {
    if (ui::ItemDialog* old = dialog_.get()) old->queue_free();
    Hud* h = hud();
    // The dialog lives in the HUD when there is one, otherwise under this node.
    Control* host = h ? static_cast<Control*>(h) : this;
    auto* d = host->make_child<ui::ItemDialog>();
    d->open(e, art, slot_name);
    dialog_ = d;
    d->pick.connect(this, [this, w = Weak<ui::ItemDialog>(d)](const nlohmann::json& a) { spawn(this, dialog_pick(w, a)); });
    return d;
}

Task<void> WinManager::dialog_pick(Weak<ui::ItemDialog> dialog, nlohmann::json action) {
    Hero* hero = hero_of(this);
    if (!hero) co_return;
    Task<bool> acting = hero->act(std::move(action));
    co_await acting;
    ui::ItemDialog* d = dialog.get();
    // Fetched again after the wait, as the hero and the dialog may both have gone.
    Hero* now = hero_of(this);
    if (!d || !now) co_return;
    const nlohmann::json shown = d->item();
    const std::string id = id_text(shown, "id");
    // The action may have moved the item between bag and body, so both are searched by id. If it
    // is in neither, the dialog is refreshed with the item it already showed.
    for (const auto& it : now->v.bag())
        if (id_text(it, "id") == id) {
            d->refresh(it);
            co_return;
        }
    for (const auto& [slot, it] : now->v.worn().items())
        if (it.is_object() && id_text(it, "id") == id) {
            d->refresh(it);
            co_return;
        }
    d->refresh(shown);
}

void WinManager::tip_item(const nlohmann::json& e, const glm::vec2 at, const bool cmp) {
    ui::ItemTip* tip = tip_.get();
    if (!tip || phone()) return;
    // -1 means nothing to compare with. It stays so unless a comparison is asked for and the item
    // worn in the same slot has a non-empty "gz".
    int worn_power = -1;
    if (const Hero* hero = hero_of(this); hero && cmp) {
        const nlohmann::json& worn = obj(hero->v.worn(), str(e, "s"));
        if (worn.is_object() && obj(worn, "gz").is_object() && !obj(worn, "gz").empty())
            worn_power = int(num(obj(worn, "gz"), "g", 0));
    }
    tip->show_tip(e, worn_power);
    tip->popup_at(at);
    const std::string name = str(e, "n");
    // Only the log line is skipped for a repeated name; the tip itself has already been shown and
    // moved.
    if (name == tip_name_) return;
    tip_name_ = name;
    logf("L11v tip {}", escape_log(name));
}

void WinManager::tip_hide() {
    if (ui::ItemTip* tip = tip_.get()) tip->hide();
    // Clearing the name makes the next tip log again, even for the same item.
    tip_name_.clear();
}

}  // namespace olg::game
