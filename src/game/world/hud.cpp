/*
 * Builds the on-screen interface over the world, places it for the PC, upright phone and sideways
 * phone forms, and keeps it in step with the hero, the fight and the scene. Session signals and
 * calls from the world enter through the reaction methods, which fill the parts and then ask for a
 * new layout. Keys, dock picks and buttons go the other way and end as an opened window or a
 * message sent through the world. The world is looked up anew at each use and may be absent, so
 * the parts must cope without one. Several coroutines log where controls stand once a layout has
 * had time to settle, and they drop out when a newer one has replaced them or the control is gone.
 */
#include "game/world/hud.h"

#include <algorithm>
#include <cmath>

#include "engine/app/key_names.h"
#include "engine/app/window.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/input_router.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/text_utf8.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/fight.h"
#include "game/hero.h"
#include "game/launch_options.h"
#include "game/launch_string.h"
#include "game/main.h"
#include "game/net/world_net.h"
#include "game/prefs.h"
#include "game/world/world_model.h"
#include "game/view_read.h"
#include "game/ui/bag.h"
#include "game/ui/fight_hud.h"
#include "game/ui/hero_win.h"
#include "game/ui/settings.h"
#include "game/ui/ui_gallery.h"
#include "game/ui/venue.h"
#include "game/ui/world_side.h"
#include "game/world/chat_box.h"
#include "game/world/fight_map.h"
#include "game/world/chat_strip.h"
#include "game/world/chat_win.h"
#include "game/world/hero_menu.h"
#include "game/world/ftue_card.h"
#include "game/world/hud_layout.h"
#include "game/world/joystick.h"
#include "game/ui/threat.h"
#include "game/world/loot_roll.h"
#include "game/world/menu_win.h"
#include "game/world/minimap.h"
#include "game/world/party_panel.h"
#include "game/world/watch_row.h"
#include "game/world/win_manager.h"
#include "game/world/world.h"
#include "ui/parts/badge.h"
#include "ui/parts/bar.h"
#include "ui/parts/dock.h"
#include "ui/parts/fx.h"
#include "ui/parts/gold_button.h"
#include "ui/parts/modal.h"
#include "ui/parts/toast.h"
#include "ui/screen.h"

namespace olg::game {
namespace {

using ui::T;

constexpr float kDot = 12.0f;
constexpr float kNameFs = 15.0f;

// Cuts by character and not by byte, so a Cyrillic name yields a whole letter.
std::string initial_of(const std::string& name) { return utf8_upper(utf8_prefix(name, 1)); }

// Labels ignore the mouse, so a press on the text reaches the control or the world beneath it.
Label* hud_label(Control* parent, const std::string& name, const std::string& style = "HudSmall") {
    auto* l = parent->make_child<Label>("", name);
    l->set_theme_type_variation(style);
    l->set_mouse_filter(MouseFilter::ignore);
    return l;
}

// A picture with a label centred over it (the medal and the avatar).
TextureRect* medal(Control* parent, const std::string& name, Label** face) {
    auto* m = parent->make_child<TextureRect>(CanvasTexture::load("ui/win/medal.png"), name);
    m->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    // With the picture's own size ignored, the minimum size that the caller sets decides how large
    // the medal is.
    m->set_ignore_texture_size(true);
    m->set_mouse_filter(MouseFilter::ignore);
    *face = hud_label(m, "Face", "Big");
    (*face)->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    (*face)->set_horizontal_alignment(HAlign::center);
    (*face)->set_vertical_alignment(VAlign::center);
    return m;
}

int scancode_of(const char* name) { return key_event_from_name(name).scancode; }

// The centre of a control in window pixels.
std::pair<int, int> centre_px(const Control* c) {
    const glm::vec2 p = c->screen_rect().center();
    return {ui::Screen::px(c, p.x), ui::Screen::px(c, p.y)};
}

// The control's panel style with the phone's inner margins (6 left and right, 4 top and bottom).
void phone_margins(Control* c) {
    // The old override goes first, so the clone starts from the theme's own box. Margins are then
    // set on the clone, because changing the theme's box itself would alter other panels that
    // share the style.
    c->remove_theme_style_box_override("panel");
    auto box = c->theme_style_box("panel").clone();
    const glm::vec2 pad = T::LAND_HEAD_PAD;
    box->set_content_margins(Margins(pad.x, pad.y, pad.x, pad.y));
    c->add_theme_style_box_override("panel", std::move(box));
}

// Shrinks the control to what it needs now, so call it after text, fonts and minimum sizes are
// set, not before.
void put_at(Control* c, const glm::vec2 at) {
    c->set_position(at);
    c->set_size(c->combined_minimum_size());
}


}  // namespace

// The HUD spans the whole viewport, so it must let the pointer through; otherwise it would take
// presses that are meant for the world below.
Hud::Hud() : Control("Hud") { set_mouse_filter(MouseFilter::ignore); }

Hud::~Hud() = default;

// Windows whose code is linked here register their content makers once.
void Hud::register_windows() {
    // The initialiser of a function-local static runs on the first call only, so making a second
    // Hud registers nothing again.
    static const bool done = [] {
        WinManager::set_maker("settings", [](const nlohmann::json&) { return std::make_unique<Settings>(); });
        WinManager::set_maker("bag", [](const nlohmann::json&) { return std::make_unique<Bag>(); });
        WinManager::set_maker("hero", [](const nlohmann::json&) { return std::make_unique<HeroWin>(); });
        WinManager::set_maker("chat", [](const nlohmann::json&) { return std::make_unique<ChatWin>(); });
        WinManager::set_maker("gallery", [](const nlohmann::json&) { return std::make_unique<UiGallery>(); });
        WinManager::set_maker("menu", [](const nlohmann::json&) { return std::make_unique<MenuWin>(); });
        WinManager::set_venue_maker([](const std::string& id, const nlohmann::json& sel) {
            auto venue = std::make_unique<Venue>();
            venue->venue = id;
            // A missing or null selection becomes an empty object, so the venue can look up keys
            // in it without checking its type.
            venue->sel = sel.is_object() ? sel : nlohmann::json::object();
            return venue;
        });
        return true;
    }();
    (void)done;
}

// ---- creation ----

void Hud::ready() {
    // The order matters here: window makers are registered before anything can open a window,
    // parts exist before session signals can reach them, and the layout comes after all of them
    // because it touches nearly every part.
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    register_windows();
    build();
    connect_sessions();
    // After the HUD's own handlers, so the fight's signals reach the fight interface next.
    fight_ui_ = make_child<FightHud>(std::make_unique<WorldSide>(this));
    // Over the threat arrows and under every other part of the HUD: the chat strip and the windows
    // lie over the fight controls.
    move_child(fight_ui_, dynamic_cast<Threat*>(child(0)) ? 1 : 0);
    if (UiRoot* root = ui_root()) root->viewport_changed.connect(this, [this] { layout(); });
    layout();
    // The hero's data may have arrived before the signal was connected, so what is already there
    // is shown by hand.
    if (const Main* main = Main::of(this); main && main->hero.get() && !main->hero.get()->v.empty())
        on_hero(main->hero.get()->v);
    // With a world the launch windows wait for its first scene: the menu and the venues read it.
    start_wins_ = true;
    if (!world_.get()) open_start_windows();
}

// The flag drops before the first window opens, so the list is opened once even if set_scene runs
// again. Kinds that the window manager knows as sections go through open_section, the rest through
// open.
void Hud::open_start_windows() {
    start_wins_ = false;
    for (const std::string& kind : start_windows(launch_options().args, launch_options().hash)) {
        if (WinManager::section(kind))
            open_section(kind);
        else
            open(kind);
    }
}

// Siblings made later draw over earlier ones of the same z, so the order of creation here is also
// the drawing order. Moving a line can put a part under its neighbours.
void Hud::build() {
    make_child<Threat>()->world = world_;  // first, so it draws beneath every other control
    joy_ = make_child<Joystick>();
    build_top();
    build_right();
    build_bar();
    auto* mini = make_child<Minimap>();
    mini->set_world(world_.get());
    mini_ = mini;
    build_head();
    dock_ = make_child<ui::Dock>();
    std::vector<ui::DockItem> items;
    for (const auto& d : WinManager::DOCK) items.push_back({d.id, d.label, CanvasTexture::load(d.picture)});
    dock_->set_items(items, "world");
    dock_->picked.connect(this, [this](const std::string& id) { dock_pick(id); });
    dock_->set_z_index(6);
    build_side();

    act_btn_ = make_child<Button>("", "Act");
    act_btn_->set_theme_type_variation("Ring");
    act_btn_->set_custom_minimum_size({T::ACT_D, T::ACT_D});
    act_btn_->set_font_size(T::ACT_FS);
    // Hover and press get the same colour as the normal state, so the text does not change under a
    // finger.
    for (const char* c : {"font_color", "font_hover_color", "font_pressed_color"})
        act_btn_->add_theme_color_override(c, T::INK_L);
    act_btn_->set_focus_mode(FocusMode::keep);
    act_btn_->button_down.connect(act_btn_, [b = act_btn_] { ui::Fx::press(b); });
    act_btn_->pressed.connect(this, [this] { act_press(); });
    act_btn_->hide();
    build_ftue();
    build_social();
    strip_ = make_child<ChatStrip>();
    // The box learns its HUD before it joins the tree, so whatever it does on entry can already
    // reach it.
    auto box = std::make_unique<ChatBox>();
    box->set_hud(this);
    chatbox_ = add_child(std::move(box));
    strip_->set_box(chatbox_);
    // Windows cover the furniture above and its key caps (z 1); the head and dock (z 6), modals
    // and toasts stay over them.
    wins_ = make_child<WinManager>();
    wins_->set_z_index(2);
    build_roll();
    toasts_ = make_child<ui::Toast>();
}

// This panel belongs to the PC form, and build_head makes its counterpart for phones. Both are
// filled with the same values all the time and the layout shows one of them, so a value added here
// usually needs a place there too.
void Hud::build_top() {
    top_ = make_child<PanelContainer>("Top");
    top_->set_theme_type_variation("HudPanel");
    auto* row = top_->make_child<HBoxContainer>("Row");
    top_medal_ = medal(row, "Medal", &top_face_);
    static_cast<TextureRect*>(top_medal_)->set_tint(T::SKIN);
    top_medal_->set_custom_minimum_size({T::HEAD_AVA, T::HEAD_AVA});
    auto* col = row->make_child<VBoxContainer>("Col");
    top_name_ = hud_label(col, "Name");
    top_name_->set_font_size(kNameFs);
    top_hp_ = col->make_child<ui::Bar>("Hp");
    top_hp_->hp = true;
    top_hp_->set_custom_minimum_size(T::HUD_BAR);
    auto* line = col->make_child<HBoxContainer>("Line");
    gz_ic_ = line->make_child<TextureRect>(CanvasTexture::load("ui/icons/gem.png"), "GzIc");
    gz_ic_->set_ignore_texture_size(true);
    gz_ic_->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
    gz_ic_->set_custom_minimum_size({T::ICON * 0.8f, T::ICON * 0.8f});
    gz_ic_->set_tint(T::SKIN);
    gz_ = hud_label(line, "Gz");
    bag_ = hud_label(line, "Bag");
    top_ttl_ = hud_label(col, "Ttl");
    // Stays hidden until on_hero brings a title that is not empty.
    top_ttl_->hide();
}

void Hud::build_right() {
    right_ = make_child<VBoxContainer>("Right");
    right_->set_mouse_filter(MouseFilter::ignore);
    // A longer frame-rate or scene text widens the column leftwards, off no edge.
    right_->minimum_size_changed.connect(this, [this] { place_right(right_->position().y); });
    net_ = right_->make_child<HBoxContainer>("Net");
    net_->set_h_size_flags(SizeFlags::shrink_end);
    net_->set_mouse_filter(MouseFilter::ignore);
    fps_ = hud_label(net_, "Fps");
    auto* dot = net_->make_child<ColorRect>(T::NET_OFF, "Dot");
    dot->set_custom_minimum_size({kDot, kDot});
    dot->set_v_size_flags(SizeFlags::shrink_center);
    dot->set_mouse_filter(MouseFilter::ignore);
    // set_net casts this pointer back to ColorRect without a check, so the dot must remain one.
    dot_ = dot;
    scene_ = hud_label(right_, "Scene");
    scene_->set_h_size_flags(SizeFlags::shrink_end);
    zone_ = hud_label(right_, "Zone");
    zone_->set_h_size_flags(SizeFlags::shrink_end);
    zone_->hide();
    // The text here is the off state and must match the one in the toggled handler, which rewrites
    // it on every change. The button stays hidden until set_scene finds a land whose pvp is 1.
    pk_ = right_->make_child<Button>("Бой с героями: выкл", "Pk");
    pk_->set_toggle_mode(true);
    pk_->set_focus_mode(FocusMode::keep);
    pk_->set_h_size_flags(SizeFlags::shrink_end);
    pk_->toggled.connect(this, [this](const bool on) {
        pk_->set_text(on ? "Бой с героями: вкл" : "Бой с героями: выкл");
        if (World* w = world_.get()) w->set_pk(on);
    });
    pk_->hide();
    const nlohmann::json fps_pref = Prefs::get_v("fps", true);
    // Only a stored boolean false hides the frame rate. A missing preference or a value of another
    // type counts as on.
    fps_on_ = !(fps_pref.is_boolean() && !fps_pref.get<bool>());
    fps_->set_visible(fps_on_);
    logf("L13 fps {}", fps_on_ ? "on" : "off");
}

void Hud::build_bar() {
    // One panel behind the eight buttons: a framed box per button would cost the frame thousands
    // of vertices.
    bar_ = make_child<PanelContainer>("Bar");
    bar_->set_theme_type_variation("HudPanel");
    auto* grid = bar_->make_child<GridContainer>(T::SEC_COLS, "Grid");
    static constexpr struct {
        const char* name;
        const char* picture;
    } kButtons[] = {{"Bag", "ui/icons/ic_inventory.png"}, {"Hero", "ui/icons/ic_hero.png"},
                    {"Journal", "ui/icons/ic_journal.png"}, {"Book", "ui/icons/ic_fate.png"},
                    {"News", "ui/icons/md_herald.png"},     {"Svod", "ui/icons/ic_svod.png"},
                    {"Map", "ui/icons/ic_map.png"},         {"Menu", "ui/icons/ic_settings.png"}};
    // The name of a button does three jobs: it picks the key cap from SEC_KEYS, decides what a
    // press opens, and labels the button in the position report. Renaming one changes all three.
    for (const auto& b : kButtons) {
        auto* btn = grid->make_child<Button>("", b.name);
        btn->set_theme_type_variation("DockBtn");
        btn->set_icon(CanvasTexture::load(b.picture));
        btn->set_expand_icon(true);
        btn->set_custom_minimum_size({T::SEC_BTN, T::SEC_BTN});
        btn->set_focus_mode(FocusMode::keep);
        btn->button_down.connect(btn, [btn] { ui::Fx::press(btn); });
        for (const SecKey& k : SEC_KEYS) {
            // The string_view makes this a comparison of characters; two bare char pointers would
            // compare addresses.
            if (std::string_view(k.name) != b.name) continue;
            auto* cap = btn->make_child<Label>(k.cap, "Key");
            cap->set_theme_type_variation("KeyCap");
            cap->set_mouse_filter(MouseFilter::ignore);
            // Drawn after every button, so the caps' text shares one draw call.
            cap->set_z_index(1);
            cap->set_anchors_and_offsets_preset(LayoutPreset::bottom_right, PresetMode::minsize, 2.0f);
        }
        const std::string name = b.name;
        // Names without a branch of their own open the section of the same name in lower case, so
        // "Journal" opens "journal". "Menu" opens the settings here, while the window called
        // "menu" belongs to the phone's side button.
        btn->pressed.connect(this, [this, name] {
            if (name == "Bag") open("bag");
            else if (name == "Hero") open("hero");
            else if (name == "Menu") open("settings");
            else if (name == "Map") {
                if (Minimap* m = mini_.get()) m->toggle(!m->big());
            } else {
                open_section(utf8_lower(name));
            }
        });
        sec_btns_.push_back(btn);
    }
}

void Hud::build_head() {
    head_ = make_child<PanelContainer>("Head");
    head_->set_theme_type_variation("HudPanel");
    head_->set_z_index(6);
    // The head takes presses as a whole, and the rows, labels and pictures inside ignore the
    // mouse. A press anywhere on it therefore arrives in the one handler below.
    head_->set_mouse_filter(MouseFilter::stop);
    head_->gui_event.connect(this, [this](const InputEvent& e) {
        if (e.is_left_press()) dock_pick("hero");
    });
    auto* row = head_->make_child<HBoxContainer>("Row");
    row->set_mouse_filter(MouseFilter::ignore);
    ava_ = medal(row, "Ava", &head_face_);
    static_cast<TextureRect*>(ava_)->set_tint(T::SKIN);
    ava_->set_custom_minimum_size({T::HEAD_AVA, T::HEAD_AVA});
    head_n_ = hud_label(ava_, "N", "BadgeNum");
    head_n_->set_anchors_and_offsets_preset(LayoutPreset::bottom_right);
    auto* col = row->make_child<VBoxContainer>("Col");
    col->set_mouse_filter(MouseFilter::ignore);
    head_name_ = hud_label(col, "Name");
    head_hp_ = col->make_child<ui::Bar>("Hp");
    head_hp_->hp = true;
    head_hp_->set_custom_minimum_size(T::HEAD_BAR);
    head_ttl_ = hud_label(col, "Ttl");
    head_ttl_->hide();
    head_->hide();
}

// Two round buttons for the phone forms. right_vis decides whether the column shows, and
// layout_phone places it beside the minimap when sideways and under the right column when upright.
void Hud::build_side() {
    side_ = make_child<VBoxContainer>("Side");
    side_->set_mouse_filter(MouseFilter::ignore);
    side_settings_ = side_->make_child<Button>("", "Settings");
    side_settings_->set_theme_type_variation("RingArt");
    side_settings_->set_icon(CanvasTexture::load("ui/icons/ic_settings.png"));
    side_settings_->set_tooltip("Настройки");
    side_settings_->hide();
    side_settings_->pressed.connect(this, [this] { open("settings"); });
    side_menu_ = side_->make_child<Button>("", "Menu");
    side_menu_->set_theme_type_variation("RingArt");
    side_menu_->set_icon(CanvasTexture::load("ui/icons/ic_menu.png"));
    side_menu_->pressed.connect(this, [this] { open("menu"); });
    for (Button* b : {side_settings_, side_menu_}) {
        b->set_custom_minimum_size({T::SIDE_BTN, T::SIDE_BTN});
        b->set_expand_icon(true);
        b->set_focus_mode(FocusMode::keep);
        b->button_down.connect(b, [b] { ui::Fx::press(b); });
    }
    side_->hide();
}

void Hud::build_social() {
    party_ = make_child<PartyPanel>();
    party_->answered.connect(this, [this](const bool yes) { inv_ans(yes); });
    party_->leave.connect(this, [this] {
        // The lambda captures nothing and takes the HUD as a parameter, because a coroutine copies
        // its parameters into its own frame, while captures would die with the temporary lambda at
        // the end of this statement.
        spawn(this, [](Weak<Hud> self) -> Task<void> {
            Hud* h = self.get();
            if (!h) co_return;
            Task<bool> q = h->ask("Выйти из группы?", "Напарники останутся в группе без вас.", "Выйти");
            const bool yes = co_await q;
            // The HUD may have been freed while the question stood open, so the weak pointer is
            // resolved again after the wait instead of reusing h.
            if (Hud* still = self.get(); still && yes)
                if (World* w = still->world()) w->party_send("pleave", "");
        }(this));
    });
}

// Over the windows: a vote runs out whether a window is open or not.
void Hud::build_roll() {
    roll_ = make_child<LootRoll>();
    roll_->set_z_index(2);
    roll_->vote.connect(this, [this](const int64_t b, const int j, const int v) {
        if (World* w = world_.get())
            if (WorldNet* n = w->net()) n->send({{"t", "lroll"}, {"b", b}, {"j", j}, {"v", v}});
    });
    // The vote is placed again both when it appears and when its content grows, since its height
    // comes from its minimum size.
    roll_->visibility_changed.connect(this, [this] { roll_at(); });
    roll_->minimum_size_changed.connect(this, [this] { roll_at(); });
}

// Without a Main, or without one of its sessions, the matching signals are simply not connected
// and the HUD goes on with what the world tells it.
void Hud::connect_sessions() {
    const Main* main = Main::of(this);
    if (!main) return;
    if (Hero* hero = main->hero.get()) {
        hero->changed.connect(this, [this](const HeroView& v) { on_hero(v); });
        hero->said.connect(this, [this](const std::string& t, const bool err) { toast(t, err); });
    }
    if (Fight* fight = main->fight.get()) {
        fight->said.connect(this, [this](const std::string& t, const bool err) { on_fight_line(t, err); });
        fight->changed.connect(this, [this](const FightView& v) { on_fight(v); });
    }
}

// ---- launch options ----

std::string Hud::start_window(const std::string& ui_option, const std::string& hash) {
    // An option that is given wins, and the hash is read only when the option is empty.
    return ui_option.empty() ? LaunchString::parse(hash).ui : ui_option;
}

// Collects each --ui= option in the order given and then the one from the hash. With --ui=bag,
// --ui=chat and a hash that names hero the result is bag, chat, hero. The length of the prefix is
// 5, so a bare "--ui=" is longer than nothing and is skipped.
std::vector<std::string> Hud::start_windows(const std::vector<std::string>& args, const std::string& hash) {
    std::vector<std::string> out;
    for (const std::string& a : args)
        if (a.rfind("--ui=", 0) == 0 && a.size() > 5) out.push_back(a.substr(5));
    const std::string from_hash = LaunchString::parse(hash).ui;
    if (!from_hash.empty()) out.push_back(from_hash);
    return out;
}

// ---- forwarding to the window manager ----

void Hud::open(const std::string& kind) { wins_->open(kind); }
void Hud::open_venue(const std::string& id, const std::string& title) { wins_->open_venue(id, title); }
void Hud::open_section(const std::string& id, const nlohmann::json& s) { wins_->open_section(id, s); }
void Hud::close_win() { wins_->close_win(); }
void Hud::refresh_wins() { wins_->refresh_wins(); }
void Hud::after_fight() { wins_->after_fight(); }
void Hud::venue_refresh() { wins_->venue_refresh(); }
bool Hud::selling() const { return wins_->selling(); }
// Answers false while there is no window manager yet, because layout code can ask before build has
// made it.
bool Hud::covered() const { return wins_ && wins_->covered(); }
void Hud::belt_pick(const std::string& slot) { wins_->belt_pick(slot); }
ui::ItemDialog* Hud::item_dialog(const nlohmann::json& e, const ui::ItemArt& art, const std::string& slot_name) {
    return wins_->item_dialog(e, art, slot_name);
}
void Hud::tip_item(const nlohmann::json& e, const glm::vec2 at, const bool cmp) { wins_->tip_item(e, at, cmp); }
void Hud::tip_hide() { wins_->tip_hide(); }
void Hud::go_door(const std::string& id, const std::string& title) { wins_->go_door(id, title); }

// ---- chat, party and loot ----

void Hud::chat_add(const std::string& n, const std::string& t, const bool me) {
    // The oldest lines fall off the front once there are more than CHAT_MAX. The signal comes
    // last, so listeners see the list already cut.
    chat_.push_back(ChatLine{n, t, me});
    while (chat_.size() > size_t(T::CHAT_MAX)) chat_.pop_front();
    chat_changed.emit();
}

// Strips spaces, tabs and line ends from both ends. For "  hi " the first kept index is 2 and the
// last is 3, so 3 - 2 + 1 = 2 characters remain. Text made of blanks alone gives an empty string.
std::string Hud::chat_trim(const std::string& t) {
    const size_t a = t.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return t.substr(a, t.find_last_not_of(" \t\r\n") - a + 1);
}

// True means that the connection accepted the line. Blank text, no world, no connection or a
// refused send all give false, so the caller can tell whether the line went out.
bool Hud::say(const std::string& t) {
    const std::string line = chat_trim(t);
    if (line.empty()) return false;
    World* w = world_.get();
    WorldNet* n = w ? w->net() : nullptr;
    return n && n->send({{"t", "say"}, {"text", line}});
}

void Hud::party_invite(const nlohmann::json& m) {
    // The panel may turn the invitation down, and then there is no toast, no redraw and no report.
    if (!party_->invite(m, clock().ticks_ms())) return;
    toast(fmt::format("{} зовёт вас в группу — ответ в панели слева", party_->inv()->name));
    // Drawn at once instead of on the next tick, so the answer buttons are in place before the
    // report measures one.
    party_draw();
    spawn(this, report_up(party_->yes(), "G4 inv yes"));
}

void Hud::inv_ans(const bool yes) {
    // Without an open invitation the panel returns nothing, so a late or repeated press sends no
    // message.
    const auto a = party_->answer(yes);
    if (!a) return;
    if (World* w = world_.get()) w->party_send(a->t, a->id);
}

// Runs on each tick and right after an invitation. Without a world the panel gets an empty party
// and an empty scene id, and without a Main an empty character id, so it can be drawn at any time.
void Hud::party_draw() {
    const World* w = world_.get();
    const Main* main = Main::of(this);
    const PartyPanel::SceneName scene_name = [this](const std::string& id) {
        World* world = world_.get();
        return world ? str(world->scene_of(id), "name") : std::string();
    };
    party_->draw(w ? w->party() : nlohmann::json::object(), w ? w->scene_id() : std::string(),
                 main ? main->char_id : std::string(), scene_name, clock().ticks_ms());
}

// The phone forms show the strip; on the PC layout_pc places the chat box itself.
void Hud::chat_place() {
    if (phone() && strip_) strip_put(true);
}

void Hud::strip_put(const bool on) {
    const glm::vec2 view = ui::Screen::size(this);
    const bool sideways = land();
    // The place of the strip follows from the top of the dock, so the dock must already hold its
    // items when this runs.
    const glm::vec2 at = ChatStrip::place(view, T::SAFE, sideways, ChatStrip::fallback_box(view, dock_top()));
    strip_->put(on, covered(), at);
}

void Hud::hero_menu(const std::string& id) {
    World* w = world_.get();
    if (!w) return;
    // The hero may have left between the tap and this call; then no menu opens.
    const auto it = w->others().find(id);
    if (it == w->others().end()) return;
    // A menu that is still open is freed first, so there is one hero menu at a time.
    if (ui::Modal* open = menu_.get()) open->queue_free();
    const WorldModel* model = w->model();
    const HeroMenu::Facts facts{.mate = w->mate(id),
                                .lead = model && model->is_lead(),
                                .party = int(arr(w->party(), "m").size()),
                                .scene = w->scene_id(),
                                .pvp = model ? model->pvp_zone() : 0};
    // This reference points into the world's list of heroes and is used within this call only. The
    // handler below keeps the id instead, as the record may be gone by the time a button is
    // pressed.
    const nlohmann::json& rec = it->second.p;
    logf("G4 menu {}", escape_log(id));
    auto modal = HeroMenu::make(str(rec, "name", "Герой"), HeroMenu::text(num(rec, "gz", 0), facts.mate),
                                HeroMenu::buttons(facts), [self = Weak<Hud>(this), id](HeroMenu::Act a, int) {
                                    // The HUD and the world are looked up at the moment of the
                                    // press. Cancel matches none of the acts below, so it does no
                                    // more than close the menu.
                                    Hud* h = self.get();
                                    World* world = h ? h->world() : nullptr;
                                    if (!world) return;
                                    if (a == HeroMenu::Act::invite) world->party_send("pinv", id);
                                    if (a == HeroMenu::Act::kick) world->party_send("pkick", id);
                                    if (a == HeroMenu::Act::challenge) h->chal_menu(id);
                                    if (a == HeroMenu::Act::duel) world->attack(id);
                                });
    menu_ = add_child(std::move(modal));
    spawn(menu_.get(), report_menu(menu_));
}

void Hud::chal_menu(const std::string& id) {
    auto modal = HeroMenu::make(HeroMenu::CHAL_TITLE, HeroMenu::CHAL_TEXT, HeroMenu::stakes(),
                                [self = Weak<Hud>(this), id](HeroMenu::Act a, const int bet) {
                                    Hud* h = self.get();
                                    World* world = h ? h->world() : nullptr;
                                    // Cancel, a lost world and a lost connection all end here
                                    // without a message. A bet of 0 passes, since a fight without
                                    // a stake is a real choice.
                                    if (a != HeroMenu::Act::stake || !world || !world->net()) return;
                                    world->net()->send({{"t", "chal"}, {"id", id}, {"bet", bet}});
                                });
    add_child(std::move(modal));
}

// Waits for the layout to settle, then logs the centre of each action button under its tag. A menu
// closed in the meantime logs nothing, and names that this menu does not hold are skipped. The
// names come from name_of in the hero menu.
Task<void> Hud::report_menu(Weak<ui::Modal> menu) {
    co_await wait(UP_REPORT_SEC);
    ui::Modal* m = menu.get();
    if (!m || !m->is_visible_in_tree()) co_return;
    for (const char* name : {"Invite", "Kick", "Chal", "Duel"}) {
        const Control* b = Control::cast(m->box()->find_child(name));
        if (!b) continue;
        const auto [x, y] = centre_px(b);
        logf("{} {} {}", as_str(b->meta("tag"), ""), x, y);
    }
}

void Hud::watch_set(const nlohmann::json& a, const nlohmann::json& b) {
    // The previous row goes first, so two watch rows never stand on the screen together.
    watch_clear();
    auto row = std::make_unique<WatchRow>(a, b);
    // Both handlers take a copy of this lambda, so it may go out of scope here. It looks up the
    // world and its connection on each press and sends nothing if either is missing.
    const auto send = [this](const nlohmann::json& m) {
        if (World* w = world_.get())
            if (WorldNet* n = w->net()) n->send(m);
    };
    row->tomato.connect(this, [send](const std::string& id) { send({{"t", "tom"}, {"id", id}}); });
    row->leave.connect(this, [send] { send({{"t", "watch"}, {"on", 0}}); });
    WatchRow* r = add_child(std::move(row));
    put_at(r, WatchRow::place(ui::Screen::size(this).x, T::SAFE));
    watch_ = r;
}

ui::Modal* Hud::menu() const { return menu_.get(); }
WatchRow* Hud::watch_row() const { return watch_.get(); }

// The pointer is cleared together with the request to free, so watch_row gives null at once even
// though the row is removed later.
void Hud::watch_clear() {
    if (WatchRow* r = watch_.get()) r->queue_free();
    watch_.reset();
}

void Hud::roll_bag(const nlohmann::json& b) { roll_->bag(b); }

void Hud::roll_at() {
    if (!roll_ || !roll_->is_visible()) return;
    const glm::vec2 view = ui::Screen::size(this);
    // The width is capped by the viewport less a gap on each side. With a gap of 10, a viewport
    // 300 wide leaves at most 280.
    const float w = std::min(T::FT_W, view.x - 2.0f * T::GAP);
    const float h = roll_->combined_minimum_size().y;
    // Sideways the rail stands at the left edge: the vote stands right of it, as the party does.
    const glm::vec2 at = phone() ? glm::vec2(T::GAP + T::SAFE.left + rail_reserve(), top_h() + T::PHONE_MINI + T::GAP)
                                 : glm::vec2((view.x - w) / 2.0f, top_h() + T::GAP);
    roll_->set_position(at);
    roll_->set_size({w, h});
    // Each placement starts a report with a new number and so outdates the earlier ones. After
    // three placements in a row the numbers are 1, 2 and 3, and only the third still matches when
    // its wait ends.
    spawn(roll_, report_roll(++roll_n_));
}

// The room to keep free at the left edge for the dock's rail. It is 0 unless the viewport is
// sideways, so callers can add it in any form.
float Hud::rail_reserve() const { return land() && dock_ ? dock_->combined_minimum_size().x + T::GAP : 0.0f; }

Task<void> Hud::report_roll(const uint64_t n) {
    co_await wait(ROLL_REPORT_SEC);
    if (n != roll_n_ || !roll_->is_visible_in_tree()) co_return;
    const auto [x, y] = centre_px(roll_->button(LootRoll::NEED));
    logf("3D30v4b need {} {}", x, y);
}

// ---- queries ----

void Hud::set_world(World* world) { world_ = world; }
World* Hud::world() const { return world_.get(); }
Minimap* Hud::mini() const { return mini_.get(); }

// True for both phone forms; code that must tell them apart asks land() as well.
bool Hud::phone() const { return T::is_phone(ui::Screen::size(this)); }
bool Hud::land() const { return T::is_land(ui::Screen::size(this)); }

// Measures minimum sizes and not current ones, so the answer is right even before the panels have
// been sized in this layout. A panel that does not exist yet counts as 0.
float Hud::top_h() const {
    return HudLayout::top_h(phone(), head_ ? head_->combined_minimum_size().y : 0.0f,
                            top_ ? top_->combined_minimum_size().y : 0.0f, T::SAFE);
}

float Hud::dock_top() const {
    const glm::vec2 view = ui::Screen::size(this);
    const bool port = phone() && !land();
    return HudLayout::dock_top(view, T::SAFE, port, dock_ ? dock_->combined_minimum_size().y : 0.0f);
}

// Sideways the dock stands as a rail at the left, so nothing lies along the bottom and the floor
// is the safe edge. Upright the floor is the top of the dock.
float Hud::ring_floor() const {
    if (land()) return ui::Screen::size(this).y - T::SAFE.bottom;
    return dock_top();
}

// The lowest edge of whichever of the right column and the minimap is visible, or 0 with both
// hidden. The map's text line adds 1.6 times its font size, so a font of 10 adds 16.
float Hud::right_bottom() const {
    float y = right_ && right_->is_visible_in_tree() ? right_->screen_rect().end().y : 0.0f;
    if (const Minimap* m = mini_.get(); m && m->is_visible_in_tree())
        y = std::max(y, m->screen_rect().end().y + T::MM_FONT * 1.6f);
    return y;
}

glm::vec2 Hud::skill_at(const glm::vec2 bar) const {
    // A hidden bar or chat box is passed on as no value, so it takes no room away from the skills.
    std::optional<float> section_x;
    if (bar_ && bar_->is_visible_in_tree()) section_x = bar_->screen_rect().position.x;
    std::optional<Rect2> chat;
    if (chatbox_ && chatbox_->is_visible_in_tree()) chat = chatbox_->screen_rect();
    return HudLayout::skill_at(ui::Screen::size(this), bar, chat, section_x);
}

float Hud::act_d() const { return T::LAND_ACT_D; }

glm::vec2 Hud::act_spot(const float d) const {
    const glm::vec2 view = ui::Screen::size(this);
    // Only the stored value "l" selects the left hand; a missing preference counts as right.
    const bool left_hand = Prefs::get_v("hand", "r") == "l";
    const HudLayout::Boxes boxes = HudLayout::phone_boxes(view, T::SAFE, ring_floor(), left_hand);
    return HudLayout::act_spot(boxes.left, d, land());
}

Control* Hud::part(const std::string& name) const { return Control::cast(find_child(name)); }

// ---- layout ----

void Hud::size_changed() { layout(); }

// T::SAFE is shared by the whole interface and read all through the layout, so this has to run
// before anything is placed.
void Hud::write_safe() {
    // Margins given at launch win on every platform, which lets a desktop window take on a phone's
    // insets.
    if (const auto given = HudLayout::safe_option(launch_options().args)) {
        T::SAFE = *given;
    } else if (!Window::is_mobile()) {
        T::SAFE = Margins();
    } else {
        // SDL 2.26 reports no safe area: the whole screen counts as safe.
        const glm::vec2 view = ui::Screen::size(this);
        T::SAFE = HudLayout::phone_safe(Rect2({0.0f, 0.0f}, view), view, 1.0f);
    }
}

void Hud::layout() {
    // Placing parts changes their sizes, and that can lead back here, so nested calls return at
    // once. The second test covers calls that arrive before build has made the parts.
    if (laying_out_ || !top_) return;
    laying_out_ = true;
    write_safe();
    const glm::vec2 view = ui::Screen::size(this);
    const std::string f = HudLayout::form(view);
    // False on the first layout, when no earlier form is known, so windows hear of real changes
    // only.
    const bool changed = !cls_.empty() && f != cls_;
    cls_ = f;
    toasts_->place();
    if (f == "pc")
        layout_pc();
    else
        layout_phone();
    // The resting ring of the joystick shows only sideways and with no window over the world. joy
    // repeats this rule, so change both together.
    joy_->set_rest(f == "land" && !covered() ? std::optional<glm::vec2>(joy_home()) : std::nullopt);
    if (fight_ui_) fight_ui_->layout();
    // Layouts also run for text and fight changes; the position report is started only when the
    // size of the viewport differs from the last one.
    if (view != wp_) {
        wp_ = view;
        spawn(this, report_later(view));
    }
    laying_out_ = false;
    // Told after the guard is released, because windows may react by asking for another layout,
    // which the guard would otherwise swallow.
    if (changed) wins_->form_changed(f);
}

void Hud::place_ftue(const glm::vec2 at, const float w, const bool compact, const bool shown) {
    // The compact state and the width come before the height is read, since the height of the card
    // depends on both. A hidden card skips the measuring.
    ft_->compact(compact);
    ft_->set_visible(shown);
    if (!shown) return;
    ft_->set_custom_minimum_size({w, 0.0f});
    ft_->set_position(at);
    ft_->set_size({w, ft_->combined_minimum_size().y});
}

void Hud::layout_pc() {
    const glm::vec2 view = ui::Screen::size(this);
    head_->hide();
    dock_->hide();
    side_->hide();
    act_btn_->hide();
    // The act and its signature are emptied, so on a return to a phone form refresh_act sees any
    // act as new and sets its text again.
    act_ = nlohmann::json::object();
    act_sig_.clear();
    top_->show();
    show_hp(top_hp_);
    dot_->show();
    // The frame-rate label is one control that moves between two parents. Here it comes back into
    // the row in front of the dot, while layout_phone makes it a direct child of the HUD.
    // remove_child hands over ownership, which is cast to Label and passed straight on.
    if (fps_->parent() != net_) {
        auto owned = fps_->parent()->remove_child(fps_);
        net_->add_child(std::unique_ptr<Label>(static_cast<Label*>(owned.release())));
        net_->move_child(fps_, 0);
    }
    fps_->set_mouse_filter(MouseFilter::ignore);
    if (Minimap* m = mini_.get()) m->set_no_txt(true);

    // The button bar gives up its corner during a fight.
    bar_->set_visible(!fon_);
    const glm::vec2 bar_size = bar_->combined_minimum_size();
    // Anchors the bar to the bottom right corner. With a gap of 10, a 200 × 100 bar in a 1280 ×
    // 720 viewport starts at 1070, 610.
    bar_->set_position(view - bar_size - glm::vec2(T::GAP));
    bar_->set_size(bar_size);

    put_at(top_, {T::GAP, T::GAP});

    const glm::vec2 right_size = place_right(T::GAP);
    if (Minimap* m = mini_.get()) {
        // The minimap hangs below the right column, so the column has to be placed first to know
        // its height.
        m->set_top(T::GAP + right_size.y + T::GAP);
        m->layout();
    }
    right_vis(fon_);
    map_look();
    strip_put(false);
    chatbox_->show();
    const glm::vec2 chat = chatbox_->wh();
    // The bar counts only while it is visible, so during a fight its width is 0 here and the chat
    // gives way to the fight interface's bar alone.
    chatbox_->set_position({T::GAP, HudLayout::chat_y(view, chat, bar_->is_visible() ? bar_size.x : 0.0f,
                                                                fight_ui_ ? fight_ui_->bar_size() : glm::vec2(0.0f))});
    chatbox_->set_size(chat);
    const glm::vec2 ft_at{T::GAP, top_h() + T::GAP};
    const bool ft_shown = ft_on_ && !wins_->centre_shown();
    place_ftue(ft_at, T::FT_W, false, ft_shown);
    // The party stands under the hint card if the card shows, else straight under the top panel.
    // The card must already be placed, as its lower edge is read here.
    put_at(party_, {T::GAP, ft_shown ? ft_->rect().end().y + T::GAP : top_h() + T::GAP});
    roll_at();
}

void Hud::layout_phone() {
    const glm::vec2 view = ui::Screen::size(this);
    const Margins& safe = T::SAFE;
    const bool sideways = land();
    top_->hide();
    bar_->hide();
    dot_->hide();
    head_->show();
    show_hp(head_hp_);
    dock_->show();
    head_->set_custom_minimum_size({sideways ? T::LAND_HEAD_W : T::PORT_HEAD_W, 0.0f});
    // Done once, since the head shows only on phones and keeps these margins from then on.
    if (!phone_styled_) {
        phone_margins(head_);
        phone_styled_ = true;
    }
    // The dock needs the tight margins only as a rail, so its style is swapped when the
    // orientation turns and not on each layout.
    if (sideways != dock_padded_) {
        dock_padded_ = sideways;
        if (sideways)
            phone_margins(dock_);
        else
            dock_->remove_theme_style_box_override("panel");
    }
    head_ttl_->hide();
    side_settings_->show();
    ava_->set_custom_minimum_size({T::LAND_AVA, T::LAND_AVA});
    head_hp_->set_custom_minimum_size({0.0f, T::LAND_HP_H});
    if (Label* cap = head_hp_->label()) cap->set_font_size(T::LAND_HP_FS);
    head_name_->set_font_size(T::LAND_HEAD_FS);

    // The frame rate leaves the row for a corner of its own.
    if (fps_->parent() != this) {
        auto owned = fps_->parent()->remove_child(fps_);
        add_child(std::unique_ptr<Label>(static_cast<Label*>(owned.release())));
    }
    // The label sits just above whatever forms the bottom edge: the safe area sideways, the dock
    // when upright.
    const float floor = sideways ? view.y - safe.bottom : dock_top();
    const glm::vec2 fps_size = fps_->combined_minimum_size();
    const float fps_x = (sideways ? safe.left * T::LAND_SAFE_K : safe.left) + T::LAND_PAD + 2.0f;
    fps_->set_position({fps_x, floor - fps_size.y - 2.0f});
    fps_->set_size(fps_size);

    map_look();
    strip_put(true);

    if (sideways) {
        const float edge = HudLayout::land_edge(safe);
        put_at(head_, {edge, safe.top + T::LAND_HEAD_TOP});
        const HudLayout::Rail r = HudLayout::rail(view, safe, head_->size().y);
        // The rail is set up again only when the dock was not one or the height of its buttons
        // changed, which spares the work on the frequent layouts that change neither. It must
        // happen before put_at reads the dock's size.
        if (!dock_->on_rail() || rail_h_ != r.button_h) dock_->rail(true, r.button_h);
        rail_h_ = r.button_h;
        put_at(dock_, {edge, r.top});
    } else {
        // The dock leaves the rail first, because the height read below has to be that of the
        // horizontal form.
        if (dock_->on_rail()) dock_->rail(false);
        put_at(head_, {safe.left + T::LAND_PAD, safe.top * T::PORT_TOP_K + 2.0f});
        const float dock_h = dock_->combined_minimum_size().y;
        dock_->set_position({safe.left, view.y - safe.bottom - dock_h});
        dock_->set_size({view.x - safe.left - safe.right, dock_h});
    }

    const float mini_top = safe.top + T::GAP;
    if (Minimap* m = mini_.get()) {
        m->set_no_txt(true);
        m->set_top(mini_top);
        m->layout();
    }
    const glm::vec2 right_size = right_->combined_minimum_size();
    const float side_h = side_->combined_minimum_size().y;
    // The right column starts under the minimap, and sideways under the taller of the map and the
    // side buttons. With a gap of 10, a map top of 10, a map of 100 and side buttons of 130 this
    // gives 5 + max(110, 140) = 145.
    const float right_top =
        T::GAP * 0.5f + (sideways ? std::max(mini_top + T::LAND_MINI, mini_top + side_h) : mini_top + T::PHONE_MINI);
    place_right(right_top);

    right_vis(fon_);
    const glm::vec2 side_size = side_->combined_minimum_size();
    // Sideways the side buttons stand to the left of the map; upright they follow below the right
    // column, so they use its top and its height.
    if (sideways)
        side_->set_position({view.x - safe.right - T::LAND_MINI - 2.0f * T::GAP - T::SIDE_BTN, safe.top + T::GAP});
    else
        side_->set_position({view.x - safe.right - T::SIDE_BTN - T::GAP, right_top + right_size.y + T::GAP * 0.5f});
    side_->set_size(side_size);
    const glm::vec2 ft_at{safe.left + T::GAP + rail_reserve(), top_h()};
    const bool ft_shown = ft_on_ && !covered();
    // The card takes its usual width unless the viewport is too narrow; then it shrinks to what
    // remains beside the insets, the gaps and a fixed 104.
    place_ftue(ft_at, std::min(T::FT_W, view.x - 104.0f - 3.0f * T::GAP - safe.left - safe.right), true, ft_shown);
    put_at(party_, {ft_at.x, ft_shown ? ft_->rect().end().y + T::GAP : top_h()});
    roll_at();
    // Comes last, since the spot of the act button follows from the dock, which must have its
    // final form by now.
    refresh_act();
}

// The right column at this top with its right edge GAP (plus the right inset on phones) from the
// viewport's; its size.
glm::vec2 Hud::place_right(const float top) {
    const glm::vec2 view = ui::Screen::size(this);
    const glm::vec2 s = right_->combined_minimum_size();
    const float inset = phone() ? T::SAFE.right : 0.0f;
    // The left edge moves as the content grows, so the right edge stays fixed. In a viewport 800
    // wide, with a gap of 10 and no inset, a column of 100 starts at 690 and one of 150 at 640.
    right_->set_position({view.x - T::GAP - inset - s.x, top});
    right_->set_size(s);
    return s;
}

// The argument says whether a fight runs. On the PC the column and the map stay visible
// regardless; on phones a fight or an open card hides them.
void Hud::right_vis(const bool on) {
    const bool r = !phone() || !(on || card_);
    right_->set_visible(r);
    Minimap* m = mini_.get();
    if (m) m->set_visible(r);
    // The side buttons exist for phones alone and go whenever the map goes.
    if (side_) side_->set_visible(r && !on && phone() && (!m || m->is_visible()));
    // An enlarged map is folded back when it is hidden, so it does not return enlarged after the
    // fight.
    if (!r && m && m->big()) m->toggle(false);
}

void Hud::card_shown(const bool on) {
    if (on == card_) return;
    card_ = on;
    const Main* main = Main::of(this);
    // The column is judged by the fight session itself; without a Main or a fight it counts as
    // peace.
    right_vis(main && main->fight.get() && main->fight.get()->on());
}

// On phones the scene and land names are faded out by alpha instead of hidden, so they keep their
// room in the column and nothing shifts. With the map enlarged they show faintly; on the PC they
// are opaque.
void Hud::map_look() {
    float a = 1.0f;
    if (phone()) {
        const Minimap* m = mini_.get();
        a = m && m->big() ? T::LAND_FAINT : 0.0f;
    }
    for (Label* l : {scene_, zone_}) {
        Color c = l->modulate();
        c.a = a;
        l->set_modulate(c);
    }
}

// ---- reactions ----

void Hud::set_names(const std::string& name, const int gz) {
    // Both panels are filled, whichever form shows, so a change of form needs no new data.
    top_name_->set_text(name);
    head_name_->set_text(name);
    top_face_->set_text(initial_of(name));
    head_face_->set_text(initial_of(name));
    gz_->set_text(fmt::format("Мощь {}", gz));
    head_n_->set_text(std::to_string(gz));
}

// Only the bar of the form on screen rolls; the other takes the value when its form shows.
void Hud::set_hp(const int hp, const int hp_max) {
    // The pair is remembered so that show_hp can bring the other form's bar up to date when the
    // layout switches to it.
    hp_ = {hp, hp_max};
    (top_->is_visible() ? top_hp_ : head_hp_)->set_val(hp, hp_max);
}

void Hud::show_hp(ui::Bar* bar) {
    // A bar that already shows the value is left alone, so the many calls from the layout do not
    // set it again. Before the first set_hp there is nothing to show.
    if (hp_ && bar->shown() != hp_->x) bar->set_val(hp_->x, hp_->y);
}

void Hud::on_hero(const HeroView& v) {
    // An empty view carries no data, so the last known values stay on the screen.
    if (v.empty()) return;
    set_names(v.name(), v.gz());
    set_hp(v.hp(), v.hp_max());
    bag_->set_text(fmt::format("{}/{}", v.bag_used(), v.bag_cap()));
    wins_->set_gold(v.gold());

    const std::string title = v.title();
    top_ttl_->set_text(title);
    head_ttl_->set_text(title);
    top_ttl_->set_visible(!title.empty());
    // The phone head has no room for the title, and layout_phone hides it as well; both places
    // must agree.
    head_ttl_->set_visible(!title.empty() && !phone());
    // Hero updates come often, so the title is logged only when it differs from the last one seen.
    if (title != title_seen_) {
        title_seen_ = title;
        logf("L11e title {}", escape_log(title));
    }

    // Counts the bag's items marked "up". That number goes to the bag's badge, while a waiting
    // reward gives the journal -1 and none gives 0. The side menu gets -1 if either applies, so
    // two marked items without a reward show there as well.
    int up = 0;
    for (const auto& item : v.bag()) up += boolean(item, "up", false);
    const auto goal = v.goal();
    const bool reward = goal && goal->reward_waiting();
    dock_->set_badge("bag", up);
    dock_->set_badge("journal", reward ? -1 : 0);
    ui::Badge::put(side_menu_, up > 0 || reward ? -1 : 0);
    // New names, numbers and titles change the size of the panels, so everything around them is
    // placed again before the hint card is updated.
    layout();
    ft_hero(v.raw().contains("ftue") ? v.raw()["ftue"] : nlohmann::json());
}

void Hud::on_fight(const FightView& v) {
    const bool on = v.running();
    // Compared with the old state before fon_ is overwritten, so started is true for the one
    // update in which the fight begins.
    const bool started = on && !fon_;
    const bool changed = on != fon_;
    // Set before the calls below, because the layout and the act button read it to decide what to
    // show.
    fon_ = on;
    right_vis(on);
    wins_->fight_view(on, started);
    if (!v.empty()) set_hp(v.hp(), v.hp_max());
    // Fight views keep arriving while a fight runs; only its start and its end move the parts.
    if (changed) layout();
    ft_draw();
}

void Hud::on_fight_line(const std::string& text, const bool err) {
    // Over the hero on the map while it is out on it; indoors and before the world, a toast.
    World* w = world_.get();
    FightMap* fm = w ? w->fmap() : nullptr;
    if (fm && w->hero() && w->in_door().empty()) {
        fm->say(text, err);
        return;
    }
    toast(text, err);
}

// ---- read-outs ----

void Hud::set_scene(const std::string& name, const nlohmann::json& land) {
    scene_->set_text(name);
    // The toggle shows only on land whose pvp is exactly 1. A scene without a land object, such as
    // null, hides it along with the land's name.
    pk_->set_visible(land.is_object() && num(land, "pvp", 0) == 1);
    if (land.is_object()) {
        zone_->set_text(fmt::format("{} земля", str(land, "zn")));
        zone_->set_font_color(T::zone(str(land, "zone")));
        zone_->show();
    } else {
        zone_->hide();
    }
    // The new texts change the width of the right column, so the layout follows them.
    layout();
    ft_draw();
    if (ftue_.walking()) spawn(this, ft_next_later());
    // Launch windows that waited for the world open at its first scene; the flag is down
    // afterwards, so later scenes open nothing.
    if (start_wins_) open_start_windows();
}

void Hud::set_net(const bool on) {
    net_on_ = on;
    static_cast<ColorRect*>(dot_)->set_color(on ? T::NET_ON : T::NET_OFF);
}

void Hud::set_fps(const double fps) {
    const int n = int(std::lround(fps));
    // The text is rebuilt only when the rounded number changes: 59.6 and 60.4 both show as 60 and
    // cost nothing the second time.
    if (n == fps_shown_) return;
    fps_shown_ = n;
    const Main* main = Main::of(this);
    fps_->set_text(fmt::format("{} к/с · {}", n, main ? main->version : std::string("0")));
}

// Switches the label only; the stored preference is neither read nor written here.
void Hud::fps_show(const bool on) {
    fps_on_ = on;
    fps_->set_visible(on);
    logf("L13 fps {}", on ? "on" : "off");
}

void Hud::set_hero(const std::string& name, const int gz) {
    // A stopgap for the time before the hero's own data arrives. Once a name is shown it is not
    // overwritten from here.
    if (!top_name_->text().empty()) return;
    set_names(name, gz);
}

void Hud::joy(const bool on, const glm::vec2 a, const glm::vec2 b) {
    joy_->set_state(on, a, b);
    joy_->set_rest(cls_ == "land" && !covered() ? std::optional<glm::vec2>(joy_home()) : std::nullopt);
}

glm::vec2 Hud::joy_home() const { return HudLayout::joy_home(ui::Screen::size(this), T::SAFE); }

// ---- the act button ----

nlohmann::json Hud::act_of(const bool can, const int plant, const nlohmann::json& door) {
    // An empty object stands for no act. A plant goes before a door when both are in reach, and
    // index 0 is a valid plant, so only negative numbers mean none.
    if (!can) return nlohmann::json::object();
    if (plant >= 0) return {{"k", "plant"}, {"i", plant}, {"n", "Собрать"}};
    if (door.is_object() && !door.empty()) return {{"k", "door"}, {"d", door}, {"n", "Войти"}};
    return nlohmann::json::object();
}

// A short text that is equal for equal acts, so a change can be told without comparing whole
// objects. Plant 3 gives "plant:3", and a door gives "door:" followed by its id.
std::string Hud::act_signature(const nlohmann::json& act) {
    if (act.empty()) return "";
    const std::string k = str(act, "k");
    if (k == "plant") return k + ":" + std::to_string(int(num(act, "i", -1)));
    return k + ":" + id_text(obj(act, "d"), "id");
}

void Hud::refresh_act() {
    if (!phone()) return;
    const World* w = world_.get();
    // There is no act during a fight, under a window or indoors. The test for w comes first and
    // guards the calls after it.
    const bool can = w && !fon_ && !covered() && w->in_door().empty();
    // Bushes join the act when the world can find the nearest one.
    act_ = act_of(can, -1, can ? w->door_near(T::ACT_R) : nlohmann::json::object());
    act_btn_->set_visible(!act_.empty());
    if (act_.empty()) {
        // Forgetting the signature means that walking away from a door and back counts as a new
        // act, with its text and report set again.
        act_sig_.clear();
        return;
    }
    const float d = act_d();
    act_btn_->set_custom_minimum_size({d, d});
    act_btn_->set_position(act_spot(d));
    act_btn_->set_size({d, d});
    const std::string sig = act_signature(act_);
    // Size and place are refreshed on each call, but the text, the log line and the report belong
    // to a change of act. Without this exit each tick would log again.
    if (sig == act_sig_) return;
    act_sig_ = sig;
    act_btn_->set_text(str(act_, "n"));
    logf("L11b act {}", escape_log(sig));
    spawn(this, report_up(act_btn_, "L11b act at"));
}

void Hud::act_press() {
    World* w = world_.get();
    // The act may have been emptied or the world lost since the button was drawn; then the press
    // does nothing.
    if (!w || act_.empty()) return;
    if (str(act_, "k") == "door") w->door_go(obj(act_, "d"));
}

// ---- keys and dock ----

void Hud::unhandled_input(InputEvent& e) {
    // Acts on the first press alone: releases and the repeats of a held key are dropped. The event
    // is marked as handled only if key made use of it, so other keys pass on.
    if (e.kind != InputEvent::Kind::key || !e.pressed || e.echo) return;
    if (key(e)) e.handled = true;
}

bool Hud::key(const InputEvent& e) {
    // A text field with the focus keeps every key.
    if (const UiRoot* root = ui_root(); root && root->router().focused()) return false;
    // The names are turned into codes on the first key press and kept for the rest of the run.
    static const int enter = scancode_of("Enter"), pad_enter = scancode_of("Keypad Enter"),
                     escape = scancode_of("Escape"), key_i = scancode_of("I"), key_c = scancode_of("C"),
                     key_m = scancode_of("M"), key_h = scancode_of("H"), key_j = scancode_of("J"),
                     key_b = scancode_of("B"), key_n = scancode_of("N");
    const int k = e.scancode;
    // 0 means that the event carries no scancode, so it must not be compared with the codes above.
    if (k == 0) return false;
    if (k == enter || k == pad_enter) {
        if (!phone()) chatbox_->focus_edit();
        return true;
    }
    // Escape closes one layer at a time: the hero menu, then an open window, and with neither open
    // it brings up the settings on the PC. On a phone the last step does nothing, yet the key
    // still counts as used.
    if (k == escape) {
        if (ui::Modal* m = menu_.get()) {
            m->queue_free();
            m->hide();
            // Cleared at once, so a second Escape goes on to the next layer even if the menu has
            // not been freed yet.
            menu_.reset();
        } else if (covered())
            close_win();
        else if (!phone())
            open("settings");
        return true;
    }
    if (k == key_m) {
        if (Minimap* m = mini_.get()) m->toggle(!m->big());
        return true;
    }
    if (k == key_h) {
        open_section("svod");
        return true;
    }
    // During a fight the keys below are still consumed but open nothing. The map and "svod" are
    // handled above and work at any time.
    const bool fight = fon_;
    if (k == key_i) {
        if (!fight) open("bag");
        return true;
    }
    if (k == key_c) {
        if (!fight) open("hero");
        return true;
    }
    for (const auto& [code, id] : {std::pair{key_j, "journal"}, std::pair{key_b, "book"}, std::pair{key_n, "news"}}) {
        if (k != code) continue;
        if (!fight) open_section(id);
        return true;
    }
    return false;
}

void Hud::dock_pick(const std::string& id) {
    const Main* main = Main::of(this);
    const bool fight = main && main->fight.get() && main->fight.get()->on();
    // A fight leaves only the world and the chat open to the dock. Any other pick gets a toast,
    // and the highlight returns to the window that is really open.
    if (fight && id != "world" && id != "chat") {
        toast("В бою — только мир", true);
        dock_->pick(wins_->dock_id(), false);
        return;
    }
    if (id == "book" || id == "news" || id == "svod") {
        open_section(id);
    } else if (id == "world") {
        if (Minimap* m = mini_.get(); m && m->big()) m->toggle(false);
        close_win();
    } else if (id == "journal") {
        // Picking a window that is already open leaves it as it is; the journal is compared under
        // its venue name.
        if (wins_->win_kind() != "venue:journal") open_section("journal");
    } else if (id == "hero" || id == "bag" || id == "chat") {
        if (wins_->win_kind() != id) open(id);
    }
    // The highlight follows the window manager and not the id that was pressed, so it stays right
    // even if the window did not open.
    dock_->pick(wins_->dock_id(), false);
}

// ---- tick ----

void Hud::process(const double dt) {
    t_ += dt;
    // The time keeps adding up while there is no world, so the first frame with one usually does
    // its work at once instead of waiting a full period.
    if (t_ < TICK_SEC || !world_.get()) return;
    t_ = 0.0;
    party_draw();
    if (phone()) refresh_act();
}

// ---- toasts and the question ----

void Hud::toast(const std::string& text, const bool err, const double sec) {
    if (text.empty() || !toasts_) return;
    toasts_->push(text, nullptr, err, sec);
}

void Hud::resolve(const bool answer) {
    // The pending answer is taken out before it is completed, because completing it can resume the
    // waiting coroutine. A second press or a new question then finds nothing to answer, so each
    // question is answered once.
    if (auto done = std::exchange(answer_, nullptr)) {
        done->complete(answer);
        answered.emit(answer);
    }
    if (ui::Modal* m = question_.get()) m->queue_free();
    question_.reset();
}

Task<bool> Hud::ask(std::string title, std::string text, std::string btn) {
    // A question that is still open is answered with no before the new one appears, so its caller
    // does not wait forever.
    resolve(false);
    logf("G4 ask {}", escape_log(title));
    auto modal = ui::Modal::titled(ASK_W, title, text);
    VBoxContainer* box = modal->box();
    auto* row = box->make_child<HBoxContainer>("Buttons");
    row->set_theme_type_variation("Row4");
    auto* cancel = row->add_child(ui::GoldButton::make("Отмена", false));
    auto* yes = row->add_child(ui::GoldButton::make(btn));
    yes->set_name("Ok");
    cancel->set_name("Cancel");
    for (Control* b : {static_cast<Control*>(cancel), static_cast<Control*>(yes)}) {
        b->set_h_size_flags(SizeFlags::expand_fill);
        b->set_custom_minimum_size({0.0f, T::BTN_H});
        // The buttons start deaf to the pointer, and arm_ask wakes them after a short delay. A tap
        // aimed at something the modal has just covered therefore cannot answer the question.
        b->set_mouse_filter(MouseFilter::ignore);
    }
    cancel->pressed.connect(this, [this] { resolve(false); });
    yes->pressed.connect(this, [this] { resolve(true); });
    question_ = add_child(std::move(modal));
    spawn(question_.get(), arm_ask(yes, cancel));
    // Both this coroutine and answer_ hold the completion. resolve drops the member's share while
    // this one is still waiting on it, so a single owner would not do.
    auto answer = std::make_shared<Completion<bool>>();
    answer_ = answer;
    const bool result = co_await *answer;
    co_return result;
}

// Takes weak pointers, as the question may be answered by a newer one and freed during the wait.
// The log line with the button's place comes only after it can be pressed.
Task<void> Hud::arm_ask(Weak<Control> yes, Weak<Control> no) {
    co_await wait(ASK_ARM_SEC);
    Control* y = yes.get();
    if (!y) co_return;
    y->set_mouse_filter(MouseFilter::stop);
    if (Control* n = no.get()) n->set_mouse_filter(MouseFilter::stop);
    if (!ui::Screen::attached(y) || !y->is_visible_in_tree()) co_return;
    const auto [x, yy] = centre_px(y);
    logf("G4 ask ok {} {}", x, yy);
}

// ---- position reports ----

int Hud::px(const float logical) const { return ui::Screen::px(this, logical); }

// The tag is taken by value, since the caller's string may be gone by the time the wait ends. A
// control that was freed, detached or hidden meanwhile is not reported.
Task<void> Hud::report_up(Weak<Control> control, std::string tag) {
    co_await wait(UP_REPORT_SEC);
    Control* c = control.get();
    if (!c || !ui::Screen::attached(c) || !c->is_visible_in_tree()) co_return;
    const auto [x, y] = centre_px(c);
    logf("{} {} {}", tag, x, y);
}

Task<void> Hud::report_later(const glm::vec2 view) {
    const std::string form = HudLayout::form(view);
    // Only the newest request gets through. While a window is being dragged larger, each size
    // raises the number, and the earlier waits find that theirs no longer matches. The form is
    // compared too, so a report never describes a form that has since changed.
    const uint64_t n = ++report_n_;
    co_await wait(REPORT_SEC);
    if (n != report_n_ || HudLayout::form(ui::Screen::size(this)) != form) co_return;
    report();
}

void Hud::report_rect(const char* tag, const char* key, const Control* c) const {
    // Hidden parts are left out of the log instead of appearing with stale numbers.
    if (!c || !c->is_visible_in_tree()) return;
    const Rect2 r = c->screen_rect();
    logf("{} {} {} {} {} {}", tag, key, px(r.position.x), px(r.position.y), px(r.size.x), px(r.size.y));
}

// Logs places in window pixels, not in logical units. The PC branch returns early, because the
// side buttons, dock, head and strip it would go on to belong to the phone forms.
void Hud::report() {
    if (cls_ == "pc") {
        for (const Button* b : sec_btns_) {
            if (!b->is_visible_in_tree()) continue;
            const auto [x, y] = centre_px(b);
            logf("L11v sec {} {} {}", b->name(), x, y);
        }
        if (const Minimap* m = mini_.get()) {
            const Rect2 r = m->screen_rect();
            logf("L11v mini {} {} {}", px(r.position.x), px(r.position.y), px(r.size.x));
        }
        if (chatbox_->is_visible_in_tree()) {
            const Rect2 r = chatbox_->screen_rect();
            // Gives a point two gaps above the lower edge of the box instead of its centre.
            logf("L11v chat {} {}", px(r.center().x), px(r.end().y - 2.0f * T::GAP));
        }
        return;
    }
    for (const Button* b : {side_settings_, side_menu_}) {
        if (!b->is_visible_in_tree()) continue;
        const auto [x, y] = centre_px(b);
        logf("L11b side {} {} {}", b->name(), x, y);
    }
    for (const auto& [id, b] : dock_->_btn()) {
        if (!b->is_visible_in_tree()) continue;
        const auto [x, y] = centre_px(b);
        logf("L11b dock {} {} {}", id, x, y);
    }
    if (head_->is_visible_in_tree()) {
        const auto [x, y] = centre_px(head_);
        logf("L11b dock hero {} {}", x, y);
    }
    if (strip_->is_visible_in_tree()) {
        const auto [x, y] = centre_px(strip_);
        logf("L11b dock chat {} {}", x, y);
    }
    logf("L13 safe {} {} {} {}", px(T::SAFE.left), px(T::SAFE.top), px(T::SAFE.right), px(T::SAFE.bottom));
    const std::pair<const char*, const Control*> parts[] = {
        {"head", head_}, {"dock", dock_}, {"mini", mini_.get()}, {"side", side_}};
    for (const auto& [key, c] : parts) report_rect("L13 rect", key, c);
    // Sideways the same parts are logged a second time under another tag, together with the
    // rectangles of the fight interface.
    if (cls_ == "land") {
        for (const auto& [key, c] : parts) report_rect("LAND rect", key, c);
        if (fight_ui_)
            for (const auto& [key, c] : fight_ui_->rects()) report_rect("LAND rect", key, c);
    }
    logf("L11b joy {}", joy_->on() ? "on" : "off");
}

}  // namespace olg::game
