// The fight interface's views: its nodes, the layouts of the three forms, the orbs over the press
// core's slot states, aiming, the target card, the cast bar, the hold tip and the position report.
#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "game/fight.h"
#include "game/main.h"
#include "game/prefs.h"
#include "game/ui/fight_hud.h"
#include "game/ui/fight_side.h"
#include "game/world/hud.h"
#include "game/world/hud_layout.h"
#include "game/world/minimap.h"
#include "game/world/world_model.h"
#include "ui/parts/bar.h"
#include "ui/parts/fx.h"
#include "ui/parts/orb.h"
#include "ui/parts/skill_bar.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;
using Kind = WorldModel::Target::Kind;

// The icon the skill bar's slots are first made with; rebuild() then gives each orb the picture of
// its record.
constexpr const char* FIST_SVG = "ui/icons/fist.svg";
constexpr float GAP = 10.0f;
// Factors above 1 brighten red and green while blue is dimmed, which sets the dash apart from the
// strikes around it on phones.
const Color DASH_TINT(1.18f, 1.06f, 0.78f, 1.0f);

// The target card: a tap on it (a release) asks the world for more.
class CardPanel : public PanelContainer {
public:
    CardPanel() : PanelContainer("Card") {}
    std::function<void()> tapped;

protected:
    // Only a release counts, of the left button or of a touch. The press itself is reported as not
    // taken.
    bool gui_input(const InputEvent& e) override {
        const bool release = (e.kind == InputEvent::Kind::mouse_button && e.button == MouseButton::left && !e.pressed) ||
                             (e.kind == InputEvent::Kind::touch && !e.pressed);
        if (!release) return false;
        if (tapped) tapped();
        return true;
    }
};

Button* pill(Control* parent, const char* name, const char* text) {
    auto* b = parent->make_child<Button>(text, name);
    // A pill must not take the focus: key() ignores the fight keys while any control has it, so
    // one tap would otherwise silence them.
    b->set_focus_mode(FocusMode::none);
    b->set_custom_minimum_size({FightHud::PILL, FightHud::PILL});
    return b;
}

}  // namespace

// ---- the ring table ----

FightHud::RingSpot FightHud::ring_spot(const std::string& slot) {
    // Centres and diameters are in units of boxes of RING_R (184 by 158) and RING_L (100 by 48).
    // The crown at 108 with diameter 92 spans 62 to 154 on both axes.
    static const std::pair<const char*, RingSpot> table[] = {
        {"crown", {true, {108, 108}, 92}}, {"p1", {true, {37, 63}, 42}},  {"p2", {true, {71, 33}, 42}},
        {"p3", {true, {117, 25}, 42}},     {"p4", {true, {160, 42}, 42}}, {"dash", {true, {24, 108}, 44}},
        {"pot", {false, {24, 24}, 44}},
    };
    for (const auto& [s, spot] : table)
        if (slot == s) return spot;
    // Any slot not in the table, such as "food", gets the second place of the left box. Two such
    // slots at once would lie on top of each other.
    return {false, {76, 24}, 44};
}

// On desktop the dash does not count as a right-hand slot; rebuild() passes true because it asks
// only when it makes phone orbs.
bool FightHud::is_right(const std::string& slot, const bool phone) {
    if (slot == "crown" || slot == "p1" || slot == "p2" || slot == "p3" || slot == "p4") return true;
    return phone && slot == "dash";
}

// Mirrors the centre inside the table's box, then scales both axes by the width. For "p1" with the
// left hand, 184 - 37 gives x = 147; in a box 92 wide the factor is 0.5 and the centre is (73.5,
// 31.5).
glm::vec2 FightHud::orb_at(const std::string& slot, const float box_w, const bool left) {
    const RingSpot s = ring_spot(slot);
    const float table_w = s.main_box ? RING_R.x : RING_L.x;
    const glm::vec2 c{left ? table_w - s.c.x : s.c.x, s.c.y};
    return c * (box_w / table_w);
}

// Holds just what decides which orbs exist. A change of cool-down or readiness leaves it equal, so
// sync() updates the orbs in place instead of making them anew.
std::string FightHud::signature(const json& list) {
    std::string sig;
    for (const json& b : list) {
        if (!sig.empty()) sig += ",";
        sig += str(b, "s") + "=" + str(b, "k");
    }
    return sig;
}

// ---- creation ----

void FightHud::build() {
    // layout() takes a set top_ as the sign that the nodes exist, so every node must be made in
    // this one call.
    top_ = make_child<VBoxContainer>("Top");
    auto* card = top_->make_child<CardPanel>();
    card->tapped = [this] {
        // The model is looked up at the tap and not captured, because set_side() can replace the
        // side later.
        if (WorldModel* m = side_ ? side_->model() : nullptr) m->target_more();
    };
    card_ = card;
    auto* col = card_->make_child<VBoxContainer>("Col");
    auto* head = col->make_child<HBoxContainer>("Head");
    card_name_ = head->make_child<Label>("", "Name");
    card_sub_ = head->make_child<Label>("", "Sub");
    card_sub_->set_font_color(T::MU);
    head->make_child<Button>("", "Close")->hide();
    col->make_child<HBoxContainer>("Foot")->make_child<Button>("", "More")->hide();
    card_->hide();
    far_ = top_->make_child<Label>("Цель далеко — подойдите ближе", "Far");
    far_->set_font_color(T::ERR);
    far_->hide();

    pills_ = make_child<VBoxContainer>("Pills");
    pills_->set_alignment(ContainerAlignment::end);
    mnt_ = pill(pills_, "Mount", "Конь");
    mnt_->set_toggle_mode(true);
    mnt_->set_tooltip("Сесть верхом или слезть");
    mnt_->pressed.connect(this, [this] { mount_tap(); });
    auto_ = pill(pills_, "Auto", "Авто");
    auto_->set_toggle_mode(true);
    auto_->pressed.connect(this, [this] { set_auto(!auto_on()); });
    next_ = pill(pills_, "Next", "›");
    next_->pressed.connect(this, [this] { next_target(); });

    ring_r_ = make_child<Control>("RingR");
    ring_l_ = make_child<Control>("RingL");
    // The boxes are larger than their orbs, so the gaps must let presses through to the world.
    for (Control* box : {ring_r_, ring_l_}) box->set_mouse_filter(MouseFilter::ignore);

    bar_ = make_child<ui::SkillBar>();
    bar_->hide();
    // The bar is placed by its own size, so it has to be placed again whenever its slots change
    // that size.
    bar_->minimum_size_changed.connect(this, [this] { place(); });
    bar_->auto_toggled.connect(this, [this](bool on) { set_auto(on); });
    bar_->mount.connect(this, [this] { mount_tap(); });

    tip_ = make_child<PanelContainer>("Tip");
    tip_text_ = tip_->make_child<Label>("", "Text");
    tip_text_->set_autowrap(true);
    tip_text_->set_font_color(T::INK_L);
    tip_->set_mouse_filter(MouseFilter::ignore);
    tip_->hide();

    cast_ = make_child<ui::Bar>("Cast");
    cast_->set_custom_minimum_size({CAST_W, CAST_HPX});
    cast_->hide();

    refused.connect(this, [this](const std::string& slot, const std::string&) {
        // The mount has no orb: its button is the pill on phones and the skill bar's button on
        // desktop. Either lookup may give null, and then nothing shakes.
        Control* c = slot == "mount" ? (phone() ? static_cast<Control*>(mnt_) : bar_->mount_btn()) : orb(slot);
        if (c) ui::Fx::shake(c);
    });
    pressed.connect(this, [this](const std::string& slot) {
        if (ui::Orb* o = orb(slot)) ui::Fx::press(o);
    });
}

// Asks for the form as it is now, while pc_ holds the form last laid out and is empty before the
// first layout(). Code that places or shows nodes goes by pc_, so it matches the nodes that were
// really built.
bool FightHud::phone() const {
    const Hud* h = hud();
    return h ? h->phone() : T::is_phone(ui::Screen::size(this));
}

// Null both for an unknown slot and for an orb that has been freed since, as the map holds weak
// references.
ui::Orb* FightHud::orb(const std::string& slot) const {
    const auto it = orbs_.find(slot);
    return it == orbs_.end() ? nullptr : it->second.get();
}

Control* FightHud::card() const { return card_; }

// Zero on phones and before the first layout, so the bar takes no room there.
glm::vec2 FightHud::bar_size() const { return bar_ && pc_.value_or(false) ? bar_->combined_minimum_size() : glm::vec2(0.0f); }

std::vector<std::pair<const char*, Control*>> FightHud::rects() const {
    return {{"ringR", ring_r_}, {"ringL", ring_l_}, {"pills", pills_}};
}

void FightHud::set_left(const bool on) {
    left_ = on;
    Prefs::put("hand", on ? "l" : "r");
    layout();
}

// ---- the orbs ----

void FightHud::sync() {
    const json& list = btns();
    // The nodes are made again only when the signature differs; the states are refreshed on every
    // call.
    if (const std::string sig = signature(list); sig != sig_) {
        sig_ = sig;
        rebuild(list);
    }
    put_orbs();
}

void FightHud::put_orbs() {
    const Fight* f = fight();
    // Outside a fight there is no energy to compare with, and -1 is passed in its place.
    const double en = f && f->on() ? f->v.energy() : -1.0;
    for (const auto& [slot, weak] : orbs_) {
        ui::Orb* o = weak.get();
        if (!o) continue;
        const SlotLook l = look(slot);
        if (l.b.empty()) continue;
        o->put(l.b, en);
        o->cd = l.cd;
        // The record given to put() may still say ready while the press waits for its answer, so
        // readiness is overruled after put() and not before.
        if (l.waiting) o->is_ready = false;
    }
}

// Makes the orbs for the current form: in the two ring boxes on phones, inside the skill bar on
// desktop. Old children are only queued for freeing, so orbs_ is cleared at once and no later step
// reaches them by slot.
void FightHud::rebuild(const json& list) {
    for (Control* box : {ring_r_, ring_l_})
        for (const auto& child : box->children()) child->queue_free();
    orbs_.clear();
    // Before the first layout() pc_ is empty and the form is asked for directly.
    const bool pc = pc_.value_or(!phone());
    json entries = json::array();
    if (pc)
        for (const json& b : list) entries.push_back({{"s", str(b, "s")}, {"ic", FIST_SVG}});
    const Main* main = Main::of(this);
    const ui::ItemArt art = main ? main->item_art() : ui::ItemArt{};
    // On phones the entries are empty, which also clears the bar of slots left from the desktop
    // form.
    bar_->set_slots(entries, art);
    for (const json& b : list) {
        const std::string slot = str(b, "s");
        // A record without a slot name is skipped, and of two with the same name the first one
        // keeps the orb.
        if (slot.empty() || orbs_.count(slot)) continue;
        ui::Orb* o = nullptr;
        if (pc) {
            o = bar_->orb(slot);
        } else {
            o = (is_right(slot, true) ? ring_r_ : ring_l_)->make_child<ui::Orb>(slot);
            if (slot == "dash") o->set_modulate(DASH_TINT);
        }
        if (!o) continue;
        orbs_[slot] = o;
        // Cool-downs are times on the fight clock, so the orb has to read the same clock to draw
        // what is left.
        o->clock = [this] { return now(); };
        o->show_icon(str(b, "img"), art);
        o->tap.connect(this, [this, slot] { press(slot); });
        o->aim.connect(this, [this, slot](const glm::vec2 at, const bool final) { on_aim(slot, at, final); });
        // The handler keeps a weak reference, since the orb can be freed by a rebuild while its
        // tip is still waiting to be placed.
        Weak<ui::Orb> weak(o);
        o->tip.connect(this, [this, weak](const std::string& text) { show_tip(text, weak); });
        o->tip_end.connect(this, [this] {
            tip_->hide();
            logf("Tip end");
        });
    }
    // New orbs have no place yet, and their new positions are worth a new report.
    place();
    ask_report();
}

// ---- layout ----

void FightHud::layout() {
    // May be called before build() has run, and then there is nothing to lay out.
    if (!top_) return;
    const glm::vec2 view = ui::Screen::size(this);
    const bool pc = !phone();
    // An empty pc_ differs from both values, so the first layout always enters here. Clearing the
    // signature makes sync() build the orbs of a non-empty list again in the new form.
    if (pc_ != pc) {
        pc_ = pc;
        sig_.clear();
        sync();
    }
    // The card's width is set before the size of "Top" is read, because it is part of it. A view
    // 340 wide gives 320, a view 1000 wide gives 360.
    card_->set_custom_minimum_size({std::min(view.x - 20.0f, 360.0f), 0.0f});
    const Hud* h = hud();
    // On phones under a HUD the block starts below the HUD's top part; elsewhere it keeps only the
    // gap to the edge.
    const float top_y = !pc && h ? h->top_h() + GAP : GAP;
    const glm::vec2 top_size = top_->combined_minimum_size();
    top_->set_position({std::round((view.x - top_size.x) / 2.0f), top_y});
    top_->set_size(top_size);
    for (Button* b : {auto_, mnt_}) b->set_theme_type_variation(pc ? "" : "Ring");
    place();
}

void FightHud::place() {
    // rebuild() and the skill bar's size signal can come before the first layout(), when the form
    // is not decided yet.
    if (!pc_) return;
    const glm::vec2 view = ui::Screen::size(this);
    if (*pc_) {
        const glm::vec2 size = bar_->combined_minimum_size();
        const Hud* h = hud();
        // The HUD decides the bar's place when there is one; alone, the bar is centred at the
        // bottom edge.
        bar_->set_position(h ? h->skill_at(size) : glm::vec2((view.x - size.x) / 2.0f, view.y - size.y - GAP));
        bar_->set_size(size);
        return;
    }
    place_phone(view);
}

void FightHud::place_phone(const glm::vec2 view) {
    Hud* h = hud();
    const bool sideways = T::is_land(view);
    const float floor = h ? h->ring_floor() : view.y - T::SAFE.bottom;
    const HudLayout::Boxes boxes = HudLayout::phone_boxes(view, T::SAFE, floor, left_);
    ring_r_->set_position(boxes.right.position);
    ring_r_->set_size(boxes.right.size);
    ring_l_->set_position(boxes.left.position);
    ring_l_->set_size(boxes.left.size);

    // Sideways the mount stands by itself right of the joystick's rest; upright it heads the pills.
    if (sideways && mnt_->parent() == pills_) {
        add_child(pills_->remove_child(mnt_));
    } else if (!sideways && mnt_->parent() != pills_) {
        pills_->add_child(remove_child(mnt_));
        // add_child() puts the mount last, so it is moved to the front to stand above the other
        // pills.
        pills_->move_child(mnt_, 0);
    }
    if (sideways) {
        mnt_->set_position({T::SAFE.left * 0.4f + 202.0f, view.y - T::SAFE.bottom - 38.0f});
        mnt_->set_size({PILL, PILL});
    }

    // Read after the mount has changed its parent, since the column's height depends on whether
    // the mount is in it.
    const glm::vec2 ps = pills_->combined_minimum_size();
    float y = boxes.right.position.y + 11.0f - ps.y;
    if (const Minimap* m = h ? h->mini() : nullptr; m && m->is_visible_in_tree())
        y = std::max(y, m->screen_rect().end().y + 2.0f);
    // The pills keep to the edge of the playing hand: left for the left hand, right otherwise.
    const float x = left_ ? T::SAFE.left : view.x - T::SAFE.right - ps.x;
    pills_->set_position({x, y});
    pills_->set_size(ps);

    for (const auto& [slot, weak] : orbs_) {
        ui::Orb* o = weak.get();
        if (!o) continue;
        const Control* box = Control::cast(o->parent());
        if (!box) continue;
        const float d = ring_spot(slot).d;
        // The diameter is set first, because the position below is the centre minus half of the
        // orb's size.
        o->set_size_d(d);
        const glm::vec2 c = orb_at(slot, box->size().x, left_);
        o->set_position(c - o->size() / 2.0f);
    }
    // Comes last, so the chat is placed against rings and pills that already stand where they
    // should.
    if (h) h->chat_place();
}

// Runs every frame for each toggle. The pressed state is set each time without a signal, so it
// starts no action, while the colours are written only when the remembered look differs.
void FightHud::tog_look(Button* b, const bool on) {
    if (!b) return;
    b->set_pressed_no_signal(on);
    const int want = on ? 1 : 0;
    if (const auto it = looks_.find(b); it != looks_.end() && it->second == want) return;
    looks_[b] = want;
    b->set_modulate(Color(1, 1, 1, 1));
    const Color c = on ? T::GOLD : T::MU;
    for (const char* k : {"font_color", "font_pressed_color", "font_hover_color"}) b->add_theme_color_override(k, c);
}

// Which controls show, every frame.
void FightHud::show_parts() {
    const Fight* f = fight();
    const bool fight_on = f && f->on();
    const Hud* h = hud();
    const WorldModel* model = side_ ? side_->model() : nullptr;
    // The controls need a hero and an uncovered HUD. Behind a door they are hidden too, unless a
    // fight is running.
    const bool shown = side_ && side_->has_hero() && !(h && h->covered()) &&
                       (fight_on || !model || model->in_door.empty());
    const bool ph = !pc_.value_or(true);
    for (Control* c : {ring_r_, ring_l_, static_cast<Control*>(pills_)}) c->set_visible(ph && shown);
    bar_->set_visible(!ph && shown);
    auto_->set_visible(ph);
    const bool rideable = model && !model->ride_id().empty();
    // The mount tests `shown` itself because sideways it is a child of this control and not of the
    // pills, so hiding the pills would not hide it.
    mnt_->set_visible(ph && shown && rideable);
    if (Button* m = bar_->mount_btn()) m->set_visible(rideable);
    const bool riding = model && model->riding;
    tog_look(mnt_, riding);
    tog_look(bar_->mount_btn(), riding);
    tog_look(auto_, auto_on());
    tog_look(bar_->auto_btn(), auto_on());
    // Reports when the phone controls come into view outside a fight; the start of a fight asks
    // for its own report in on_view().
    if (ph && shown && !shown_ && !fight_on) ask_report();
    shown_ = shown;
}

// ---- aiming ----

void FightHud::on_aim(const std::string& slot, const glm::vec2 at, const bool final) {
    const json b = btn(slot);
    if (b.empty() || !side_ || !side_->model()) return;
    // ground_at() is given window pixels, so the interface point of the drag is converted first.
    const glm::ivec2 w = ui::Screen::px(this, at);
    const std::optional<glm::vec2> g = side_->ground_at(glm::vec2(w));
    // The release ends the aiming in any case, but presses only when it points at the ground.
    // Letting go over anything else is a way to cancel.
    if (final) {
        side_->aim_hide();
        if (g) press(slot, g);
        return;
    }
    if (g) side_->aim_show(*g, str(b, "sh"), num(b, "pj", 0) == 1);
}

void FightHud::aim_hover() {
    const Fight* f = fight();
    if (!side_ || !pc_.value_or(false) || !f || !f->on()) {
        // hover_ remembers that this method showed the mark, so it hides it once and does not
        // touch a mark shown by a drag in on_aim().
        if (hover_ && side_) side_->aim_hide();
        hover_ = false;
        return;
    }
    std::string shape;
    for (const json& b : btns()) {
        const std::string sh = str(b, "sh");
        // The first ready area or line technique in the list gives the shape; the later ones are
        // not looked at.
        if (num(b, "ok", 0) == 1 && (sh == "area" || sh == "line")) {
            shape = sh;
            break;
        }
    }
    const std::optional<glm::vec2> pt = shape.empty() ? std::nullopt : side_->mouse_ground();
    if (!pt) {
        if (hover_) side_->aim_hide();
        hover_ = false;
        return;
    }
    side_->aim_show(*pt, shape, false);
    hover_ = true;
}

// ---- the card, the cast bar, the tip ----

void FightHud::card_draw() {
    const Fight* f = fight();
    WorldModel* model = side_ ? side_->model() : nullptr;
    json info;
    // The card is for another hero chosen outside a fight. In all other cases `info` stays null,
    // which is not an object, and the card hides.
    if (model && !(f && f->on()) && model->target.k == Kind::hero) info = model->target_info();
    const bool shown = info.is_object() && !info.empty();
    if (shown) {
        card_name_->set_text(str(info, "n"));
        card_sub_->set_text(str(info, "sub"));
    }
    card_->set_visible(shown);
    // The HUD is told of both showing and hiding, on every redraw.
    if (Hud* h = hud()) h->card_shown(shown);
}

void FightHud::cast_draw() {
    const Fight* f = fight();
    const WorldModel* model = side_ ? side_->model() : nullptr;
    const std::optional<glm::vec2> at = side_ && !cv_.empty() ? side_->hero_up(CAST_H) : std::nullopt;
    // Without a fight or a point over the hero the bar is only hidden. cv_ is kept, so the bar can
    // come back when the point does.
    if (cv_.empty() || !f || !f->on() || !model || !at) {
        cast_->hide();
        return;
    }
    const int64_t t = f->now();
    const int64_t from = num(cv_, "from", int64_t{0}), end = num(cv_, "at", int64_t{0});
    // The bar stays for CAST_LINGER after the end: with an end at 5000 it shows 0.0 s up to 5399,
    // and at 5400 the cast is dropped.
    if (t >= end + CAST_LINGER) {
        cv_ = json::object();
        cast_->hide();
        return;
    }
    const json& x = arr(cv_, "x");
    const glm::vec2 start = x.size() == 2 ? glm::vec2(as_num(x[0], 0.0f), as_num(x[1], 0.0f)) : model->pos;
    // The cast counts as broken once the hero is further than "mv" from where it began. This ends
    // the display here and sends nothing.
    if (glm::distance(model->pos, start) > num(cv_, "mv", 0.0f)) {
        if (side_) side_->say("Сорвано — вы сдвинулись");
        cv_ = json::object();
        cast_->hide();
        return;
    }
    const double left_s = std::max<double>(0.0, double(end - t) / 1000.0);
    cast_->cap = fmt::format("{} · {:.1f} с", str(cv_, "n"), left_s);
    // A length of at least 1 keeps a cast whose start and end are equal from giving the bar a zero
    // range.
    cast_->put(double(t - from), double(std::max<int64_t>(1, end - from)));
    const UiRoot* root = ui_root();
    // The point over the hero is divided by the interface scale to get interface units: 600 at
    // scale 1.5 is 400. The lower limit rules out a division by zero.
    const float scale = root ? std::max(0.01f, root->interface_scale()) : 1.0f;
    const glm::vec2 p = *at / scale;
    cast_->set_size({CAST_W, CAST_HPX});
    // The point is the middle of the bar's lower edge, so half the width and the full height are
    // taken off.
    cast_->set_position({p.x - CAST_W / 2.0f, p.y - CAST_HPX});
    cast_->show();
}

void FightHud::show_tip(const std::string& text, Weak<ui::Orb> o) {
    if (text.empty()) return;
    tip_text_->set_text(text);
    tip_->show();
    // Each tip gets a new number, and a task that finds a newer one stops, so only the last tip
    // shown is placed.
    spawn(this, tip_later(o, ++tip_n_));
}

Task<void> FightHud::tip_later(Weak<ui::Orb> o, const uint64_t n) {
    co_await next_frame();
    if (!o.get() || !tip_->is_visible() || n != tip_n_) co_return;
    const glm::vec2 view = ui::Screen::size(this);
    const float w = std::min(HOLD_TIP_W, view.x - 20.0f);
    // The text wraps, so its height depends on its width. The width is set here and the height is
    // read a frame later, after the layout has used it.
    tip_text_->set_custom_minimum_size({w - 20.0f, 0.0f});
    tip_->set_size({w, tip_->combined_minimum_size().y});
    co_await next_frame();
    const ui::Orb* orb = o.get();
    // Everything is tested again after the second wait, as the orb may be gone, the tip hidden or
    // a newer one begun.
    if (!orb || !tip_->is_visible() || n != tip_n_) co_return;
    logf("Tip show");
    const Rect2 r = orb->screen_rect();
    const glm::vec2 size{w, tip_->combined_minimum_size().y};
    float y = r.position.y - 10.0f - size.y;
    // The tip goes above the orb if it fits. With the orb's top at 50 and a tip 60 high y would be
    // -20, so it goes below instead.
    if (y < 10.0f) y = r.end().y + 10.0f;
    // The upper bound is raised to at least 10 because std::clamp needs it not to be less than the
    // lower one, which a narrow view would otherwise cause.
    const float x = std::clamp(r.position.x + r.size.x / 2.0f - size.x / 2.0f, 10.0f, std::max(10.0f, view.x - size.x - 10.0f));
    tip_->set_position({x, y});
    tip_->set_size(size);
}

// ---- the position report ----

void FightHud::ask_report() { spawn(this, report_later(++report_n_)); }

// Several requests in a row give one report, as only the task with the latest number goes on to
// write it.
Task<void> FightHud::report_later(const uint64_t n) {
    co_await wait(0.6);
    // Waits for the bar or the right ring to show, at most ten times 0.3 s after the first 0.6 s,
    // and then reports in any case.
    for (int i = 0; i < 10 && !bar_->is_visible_in_tree() && !ring_r_->is_visible_in_tree(); ++i) co_await wait(0.3);
    if (n != report_n_) co_return;
    report();
}

void FightHud::report() {
    // Positions are centres in window pixels, so a reader of the log can point at a control
    // without knowing the interface scale.
    const auto centre = [this](const Control* c) {
        const Rect2 r = c->screen_rect();
        return ui::Screen::px(this, r.position + r.size / 2.0f);
    };
    for (const auto& [slot, weak] : orbs_) {
        const ui::Orb* o = weak.get();
        // Freed and hidden orbs are left out, so a slot in the log is one that can be seen.
        if (!o || !o->is_visible_in_tree()) continue;
        const glm::ivec2 p = centre(o);
        logf("G3 orb {} {} {}", escape_log(slot), p.x, p.y);
    }
    const Fight* f = fight();
    const char* tag = f && f->on() ? "G3 pill" : "G3 idle";
    if (const Button* a = bar_->auto_btn(); a && a->is_visible_in_tree()) {
        const glm::ivec2 p = centre(a);
        logf("{} Auto {} {}", tag, p.x, p.y);
    }
    for (const Button* b : {auto_, next_, mnt_}) {
        if (!b->is_visible_in_tree()) continue;
        const glm::ivec2 p = centre(b);
        logf("{} {} {} {}", tag, b->name(), p.x, p.y);
    }
    // The card and tag lines below are written for the phone form only.
    if (pc_.value_or(true)) return;
    const Rect2 r = card_->screen_rect();
    logf("L11g card {} {} {} {} {}", ui::Screen::px(this, r.position.x), ui::Screen::px(this, r.position.y),
         ui::Screen::px(this, r.size.x), ui::Screen::px(this, r.size.y), card_->is_visible_in_tree() ? 1 : 0);
    logf("L11g mobs 0 hand 0");
    if (const std::optional<bool> tag = side_ ? side_->me_tag() : std::nullopt) logf("L11g me tag {}", *tag ? 1 : 0);
}

}  // namespace olg::game
