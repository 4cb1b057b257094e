/*
 * Builds a scrolling menu of cards and turns a press on one into a call on the Hud. ready() fixes
 * the plan, builds the cards from the two tables and, if the sections are shown, ties the badges
 * to the hero's changes. A card's id carries its meaning: make_card() binds it to the button,
 * press() hands it to act_of(), and the resulting Act picks the Hud call. cards_ and order_ are
 * filled together by make_card() and serve the badges and the delayed log of card positions.
 */
#include "game/world/menu_win.h"

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "game/hero_session.h"
#include "game/hero_view.h"
#include "game/main.h"
#include "game/view_read.h"
#include "game/ui/win_services.h"
#include "game/world/hud.h"
#include "game/world/minimap.h"
#include "game/world/world.h"
#include "ui/parts/badge.h"
#include "ui/parts/fx.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::game {

using ui::T;

namespace {

// The one scene id that counts as town in plan().
constexpr const char* TOWN = "city";
constexpr double REPORT_SEC = 1.0;
constexpr float BADGE_ROOM = 16.0f;

Label* wrapped(Control* parent, const std::string& text, const char* style, const char* name) {
    auto* l = parent->make_child<Label>(text, name);
    l->set_theme_type_variation(style);
    l->set_autowrap(true);
    return l;
}

GridContainer* grid(Control* parent, const char* name) {
    auto* g = parent->make_child<GridContainer>(T::MENU_COLS, name);
    g->add_theme_constant_override("h_separation", T::GAP);
    g->add_theme_constant_override("v_separation", T::GAP);
    return g;
}

// Ids that press() sends to open_section() instead of open(). A new entry in SECTIONS must be
// listed here or in act_of(), otherwise its card does nothing.
bool is_section_id(const std::string& id) {
    return id == "journal" || id == "book" || id == "news" || id == "svod";
}

}  // namespace

// Depends on its two arguments alone. The scene decides the texts and the dimming, the orientation
// decides only whether the sections appear; an empty scene id counts as out of town.
MenuWin::Plan MenuWin::plan(const std::string& scene_id, const bool land) {
    Plan p;
    p.town = scene_id == TOWN;
    p.sections = !land;
    p.heading = p.town ? "Здания Ясноречья" : "Здания — в Ясноречье";
    p.hint = p.town ? "Нажмите — герой дойдёт до двери сам и войдёт." : "Вернитесь в город, чтобы войти в здание.";
    p.building_alpha = p.town ? 1.0f : T::DIM + 0.25f;
    return p;
}

MenuWin::Act MenuWin::act_of(const std::string& card_id) {
    // The prefix marks building cards, so "go:shop" is a door whatever follows the colon.
    if (card_id.starts_with(GO)) return Act::door;
    if (is_section_id(card_id)) return Act::section;
    if (card_id == "map") return Act::map;
    if (card_id == "hero" || card_id == "bag" || card_id == "chat" || card_id == "settings") return Act::screen;
    return Act::none;
}

int MenuWin::bag_badge(const HeroView& v) {
    int up = 0;
    for (const auto& item : v.bag()) up += boolean(item, "up", false);
    // Adds the flag as 0 or 1, and an item without "up" adds 0: three items with two marked give
    // 2.
    return up;
}

// Having no goal at all gives 0, the same as a goal whose reward is not waiting.
int MenuWin::journal_badge(const HeroView& v) {
    const auto goal = v.goal();
    return goal && goal->reward_waiting() ? -1 : 0;
}

MenuWin::MenuWin() : Control("MenuWin") {}

// Searches the ancestors first and falls back to the world's HUD when this node sits elsewhere.
// The result can be null, which ready() and press() both check.
Hud* MenuWin::hud() const {
    // The window manager that opens it lives in the HUD.
    for (Node* n = parent(); n; n = n->parent())
        if (auto* h = dynamic_cast<Hud*>(n)) return h;
    const Main* main = Main::of(this);
    const World* w = main ? main->world.get() : nullptr;
    return w ? w->hud() : nullptr;
}

Button* MenuWin::card(const std::string& id) const {
    // Looks up with find, because indexing would insert a null card for an unknown id.
    const auto it = cards_.find(id);
    return it == cards_.end() ? nullptr : it->second;
}

void MenuWin::ready() {
    Hud* h = hud();
    const World* w = h ? h->world() : nullptr;
    // The plan must exist before build(), which reads its texts, alpha and section flag. Without a
    // HUD or world it becomes the out-of-town plan.
    plan_ = plan(w ? w->scene_id() : std::string(), h && h->land());
    build();
    // The badge cards belong to the sections, so without them there is nothing to keep up to date.
    if (plan_.sections) {
        if (HeroSession* hero = WinServices::hero_of(this)) {
            // Called once by hand after build(), so the badges are right from the start instead of
            // waiting for the next change.
            on_hero(hero->v);
            hero->changed.connect(this, [this](const HeroView& v) { on_hero(v); });
        }
    }
    // Counts both tables, 6 + 9 = 15, whichever of them the plan shows.
    logf("L13 menu {}", std::size(BUILDINGS) + std::size(SECTIONS));
    spawn(this, report_later());
}

void MenuWin::build() {
    auto* scroll = make_child<ScrollContainer>("Scroll");
    scroll->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    scroll->set_drag_scroll(true);
    // Room at the right for the badges on the last column's corners and for the scroll bar.
    auto* pad = scroll->make_child<MarginContainer>("Pad");
    pad->add_theme_constant_override("margin_right", BADGE_ROOM);
    auto* col = pad->make_child<VBoxContainer>("Col");
    col->set_h_size_flags(SizeFlags::expand_fill);
    col->add_theme_constant_override("separation", T::GAP);

    wrapped(col, plan_.heading, "H3", "Heading");
    wrapped(col, plan_.hint, "HudSmall", "Hint");
    GridContainer* bld = grid(col, "Buildings");
    for (const CardInfo& b : BUILDINGS) {
        // The stored id becomes, for example, "go:forge", which is also the key that card()
        // expects.
        Button* c = make_card(bld, std::string(GO) + b.id, b);
        // Dimmed outside town, yet still pressable: the press says where the building is.
        c->set_modulate(Color(1.0f, 1.0f, 1.0f, plan_.building_alpha));
    }
    // Stopping here leaves cards_ with door ids only, so card("bag") is null in this layout.
    if (!plan_.sections) return;
    wrapped(col, "Разделы", "H3", "Sections");
    GridContainer* sec = grid(col, "SectionGrid");
    for (const CardInfo& s : SECTIONS) make_card(sec, s.id, s);
}

// The button has no text of its own; picture and caption are children laid over it.
Button* MenuWin::make_card(Control* parent, const std::string& id, const CardInfo& info) {
    auto* b = parent->make_child<Button>("", id);
    b->set_theme_type_variation("DockBtn");
    b->set_focus_mode(FocusMode::none);
    // Only the height is fixed. The width comes from the grid, whose cells expand to fill it.
    b->set_custom_minimum_size({0.0f, T::MENU_CARD_H});
    b->set_h_size_flags(SizeFlags::expand_fill);
    auto* pad = b->make_child<MarginContainer>("Pad");
    pad->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        pad->add_theme_constant_override(side, 4.0f);
    // The padding, box, picture and caption all ignore the mouse, so a press on any of them
    // reaches the button beneath.
    pad->set_mouse_filter(MouseFilter::ignore);
    auto* box = pad->make_child<VBoxContainer>("Box");
    box->add_theme_constant_override("separation", 2.0f);
    box->set_mouse_filter(MouseFilter::ignore);
    auto* pic = box->make_child<TextureRect>(CanvasTexture::load(info.picture), "Pic");
    pic->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    // Keeps the image's own pixel size from setting the card's minimum; the picture takes the
    // spare height and asks for at least 40.
    pic->set_ignore_texture_size(true);
    pic->set_custom_minimum_size({0.0f, 40.0f});
    pic->set_v_size_flags(SizeFlags::expand_fill);
    pic->set_mouse_filter(MouseFilter::ignore);
    Label* label = wrapped(box, info.label, "HudSmall", "Label");
    label->set_horizontal_alignment(HAlign::center);
    label->set_mouse_filter(MouseFilter::ignore);
    b->button_down.connect(this, [b] { ui::Fx::press(b); });
    // Id and label are captured as copies, since for a building the id argument is a temporary
    // string that is gone before any press.
    b->pressed.connect(this, [this, id, label = std::string(info.label)] { press(id, label); });
    cards_[id] = b;
    // The map sorts by id, so the order of creation is kept separately for the log.
    order_.push_back(id);
    return b;
}

void MenuWin::on_hero(const HeroView& v) {
    // Either card may be missing, so each is looked up and checked before its badge is set.
    if (Button* bag = card("bag")) ui::Badge::put(bag, bag_badge(v));
    if (Button* journal = card("journal")) ui::Badge::put(journal, journal_badge(v));
}

void MenuWin::press(const std::string& id, const std::string& label) {
    Hud* h = hud();
    if (!h) return;
    switch (act_of(id)) {
        case Act::door:
            // Cuts off the prefix by its length, so "go:forge" passes "forge" to the HUD.
            h->go_door(id.substr(std::string_view(GO).size()), label);
            break;
        case Act::section:
            h->open_section(id);
            break;
        case Act::map:
            // The window is closed before the map is enlarged. Closing may release this content,
            // so nothing after it should touch a member; only the local h is used.
            h->close_win();
            if (Minimap* m = h->mini()) m->toggle(true);
            break;
        case Act::screen:
            h->open(id);
            break;
        case Act::none:
            break;
    }
}

Task<void> MenuWin::report_later() {
    // Waits so that the cards have been laid out before their rectangles are read.
    co_await wait(REPORT_SEC);
    for (const std::string& id : order_) {
        const Button* b = card(id);
        // Cards not visible at that moment are left out of the log.
        if (!b || !b->is_visible_in_tree()) continue;
        const Rect2 r = b->screen_rect();
        const glm::ivec2 c = ui::Screen::px(b, r.center());
        const glm::ivec2 s = ui::Screen::px(b, r.size);
        logf("L13 card {} {} {} {} {}", id, c.x, c.y, s.x, s.y);
    }
}

}  // namespace olg::game
