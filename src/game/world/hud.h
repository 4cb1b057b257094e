// Hud: the 2D layer over the world while the player is in it. It lays itself out in three forms
// (desktop "pc", phone upright "port", phone sideways "land"), writes the safe-area insets into
// T::SAFE first in every layout, shows the hero's read-outs, the scene and zone, the connection
// dot and the frame rate, takes the HUD's keys, draws the joystick, and opens every window
// through its window manager (the layer "Wins", whose calls it forwards under the same names).
//
//   World builds it:   auto hud = std::make_unique<Hud>(); hud->set_world(this); ui->add_child(...)
//   hud->toast("Готово");
//   bool yes = co_await hud->ask("Выйти из игры?", "…", "Выйти");
//   hud->set_scene("Ясноречье", sc["land"]);   hud->set_fps(59.6);   hud->open("settings");
//
// Lines for the input driver, in window pixels: the position reports one second after a layout
// at a new viewport size ("L11v sec", "L11v mini"; on phones "L11b side", "L11b dock", "L13 safe",
// "L13 rect", "LAND rect", "L11b joy"), "L13 fps on|off" (the frame-rate read-out shown or not),
// "G4 ask", "G4 ask ok", "L11b act", "L11b act at",
// "L11e title"; the window manager's lines are listed in win_manager.h.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "game/ui/win_host.h"
#include "game/world/ftue_driver.h"
#include "ui/t.h"

namespace olg {
class Button;
class InputEvent;
class Label;
class PanelContainer;
class GridContainer;
class VBoxContainer;
class HBoxContainer;
class TextureRect;
}  // namespace olg

namespace olg::ui {
class Bar;
class Dock;
class ItemDialog;
class Modal;
class Toast;
}  // namespace olg::ui

namespace olg::game {

class Art;
class ChatBox;
class ChatStrip;
class FightHud;
class FightView;
class FtueCard;
class HeroView;
class Joystick;
class LootRoll;
class Minimap;
class PartyPanel;
class WatchRow;
class WinManager;
class World;

// One stored chat line: the speaker's name as shown, the line, and whether the player said it.
struct ChatLine {
    std::string n;
    std::string t;
    bool me = false;
};

class Hud : public Control, public WinHost {
public:
    static constexpr float ASK_W = 420.0f;
    static constexpr double ASK_ARM_SEC = 0.5;     // a question's buttons take no press before this
    static constexpr double TICK_SEC = 0.25;
    static constexpr double REPORT_SEC = 1.0;      // the position report after a new viewport size
    static constexpr double UP_REPORT_SEC = 0.5;   // a control's centre after it comes up
    static constexpr double ROLL_REPORT_SEC = 0.3;
    static constexpr float RIGHT_W = 200.0f;
    // Section-bar buttons and their key caps, in the bar's order.
    struct SecKey {
        const char* name;
        const char* cap;
    };
    static constexpr SecKey SEC_KEYS[] = {{"Bag", "I"},  {"Hero", "C"}, {"Journal", "J"}, {"Book", "B"},
                                          {"News", "N"}, {"Svod", "H"}, {"Map", "M"},     {"Menu", "Esc"}};

    Hud();
    ~Hud() override;

    // The content makers of the windows linked into the client, once per run (the first HUD does it).
    static void register_windows();

    // ---- toasts and the question ----
    void toast(const std::string& text, bool err = false, double sec = ui::T::TOAST_SEC) override;
    // True for the gold button, false for "Отмена" or when a newer question replaces it. The
    // buttons take no press for the first half second, so a tap meant for an older question
    // cannot answer its replacement.
    Task<bool> ask(std::string title, std::string text, std::string btn) override;
    Signal<bool> answered;

    // "--ui=" wins over "#u=" at the very start of "--hash="; "" when neither names a window.
    static std::string start_window(const std::string& ui_option, const std::string& hash);
    // Every "--ui=" in order, then the launch string's "#u=".
    static std::vector<std::string> start_windows(const std::vector<std::string>& args, const std::string& hash);

    // ---- windows (the window manager's) ----
    void open(const std::string& kind);
    void open_venue(const std::string& id, const std::string& title);
    void open_section(const std::string& id, const nlohmann::json& s = nlohmann::json::object());
    void close_win();
    void refresh_wins();
    void after_fight();
    void venue_refresh() override;
    bool selling() const override;
    bool covered() const;
    void belt_pick(const std::string& slot) override;
    ui::ItemDialog* item_dialog(const nlohmann::json& e, const ui::ItemArt& art,
                                const std::string& slot_name = "") override;
    void tip_item(const nlohmann::json& e, glm::vec2 at, bool cmp = true) override;
    void tip_hide() override;
    void go_door(const std::string& id, const std::string& title);
    WinManager* wins() const { return wins_; }
    // The fight interface (the fight keys come to it before the HUD's own).
    FightHud* fight_ui() const { return fight_ui_; }

    // ---- what the world calls ----
    void set_world(World* world);
    World* world() const;
    Minimap* mini() const;
    void set_scene(const std::string& name, const nlohmann::json& land);
    void set_net(bool on);
    void set_fps(double fps);
    void fps_show(bool on);
    void set_hero(const std::string& name, int gz);
    void joy(bool on, glm::vec2 a = {}, glm::vec2 b = {});
    glm::vec2 joy_home() const;
    bool phone() const;
    bool land() const;
    void card_shown(bool on);

    // ---- chat, party and loot ----
    // Appends a line to the chat, dropping the oldest beyond CHAT_MAX, and emits chat_changed.
    void chat_add(const std::string& n, const std::string& t, bool me);
    const std::deque<ChatLine>& chat() const { return chat_; }
    Signal<> chat_changed;
    // Sends a line as "say", trimmed; a blank one sends nothing. True when the frame went out, so a
    // field can keep a line typed while the link is down.
    bool say(const std::string& t);
    // The line without spaces at either end.
    static std::string chat_trim(const std::string& t);
    // "pinv" {"from", "name", "gz"}: kept 60 s, toasted, answered from the party panel.
    void party_invite(const nlohmann::json& m);
    // The invitation's answer ("pyes" or "pno" to the inviter); nothing without one.
    void inv_ans(bool yes);
    // A loot bag for the loot-roll panel, whose votes go out as "lroll".
    void roll_bag(const nlohmann::json& b);
    ChatBox* chatbox() const { return chatbox_; }
    ChatStrip* chat_strip() const { return strip_; }
    // Re-places the phone chat strip (the fight HUD calls it after its layouts).
    void chat_place();
    // The chat strip in its phone state (on) or out of it (desktop).
    void strip_put(bool on);
    // Another hero's menu (invite or kick, challenge, attack); nothing when it has no actor here.
    void hero_menu(const std::string& id);
    ui::Modal* menu() const;
    // The spectator row for fighters a and b ({"id", "name"}), and its removal.
    void watch_set(const nlohmann::json& a, const nlohmann::json& b);
    void watch_clear();
    WatchRow* watch_row() const;
    PartyPanel* party_panel() const { return party_; }
    LootRoll* loot_roll() const { return roll_; }

    // ---- the tutorial ----
    // The "ftue" value of a new hero view (any type): the step's card and the effects of a change.
    void ft_hero(const nlohmann::json& f);
    // Redraws the card from the current hero view and scene, and lays out.
    void ft_draw();
    // The card's button: "@walk", "@ui" or a server action.
    void ft_act(const nlohmann::json& a);
    // Walks toward the current goal; false when the minimap has no point for it.
    bool ft_walk();
    void ft_skip();
    // The card has a step to show and no fight runs.
    bool ft_on() const { return ft_on_; }
    FtueCard* ftue_card() const { return ft_; }
    const FtueDriver& ftue() const { return ftue_; }

    // ---- geometry that the fight HUD and windows read ----
    float top_h() const;
    float dock_top() const;
    float ring_floor() const;
    float right_bottom() const;
    glm::vec2 skill_at(glm::vec2 bar) const;
    // The phone act button: its side and its top-left corner over the fight HUD's secondary box.
    float act_d() const;
    glm::vec2 act_spot(float d) const;

    // Lays the HUD out now (also on every change of the viewport size).
    void layout();
    // The scene and zone names' opacity for the minimap's state; the minimap calls it.
    void map_look();
    // The form of the last layout: "pc", "land", "port"; "" before the first.
    const std::string& form() const { return cls_; }
    bool fight_on() const { return fon_; }
    // The dock choice of an id (from the dock and the phone head as "hero").
    void dock_pick(const std::string& id);
    // The act button's record: {} or {"k": "door", "d": door, "n": "Войти"}.
    const nlohmann::json& act_state() const { return act_; }
    void refresh_act();
    // The act for what stands near: a plant (index, -1 for none) before a door ({} for none);
    // {} when the act may not run (no world, a fight, a window, inside a building).
    static nlohmann::json act_of(bool can, int plant, const nlohmann::json& door);
    // The kind with the plant index or the door's id; "" for none.
    static std::string act_signature(const nlohmann::json& act);

    // The named parts.
    Control* part(const std::string& name) const;
    ui::Dock* dock() const { return dock_; }
    Joystick* joystick() const { return joy_; }

protected:
    void ready() override;
    void open_start_windows();
    void process(double dt) override;
    void unhandled_input(InputEvent& event) override;
    void size_changed() override;

private:
    void build();
    void build_top();
    void build_right();
    void build_bar();
    void build_head();
    void build_side();
    void connect_sessions();
    void build_social();
    void build_roll();
    void party_draw();
    void chal_menu(const std::string& id);
    Task<void> report_menu(Weak<ui::Modal> menu);
    void roll_at();
    // Room the sideways rail takes at the left edge (0 elsewhere).
    float rail_reserve() const;
    Task<void> report_roll(uint64_t n);
    void write_safe();
    void layout_pc();
    void layout_phone();
    void right_vis(bool on);
    glm::vec2 place_right(float top);
    void on_hero(const HeroView& v);
    void on_fight(const FightView& v);
    void on_fight_line(const std::string& text, bool err);
    void set_names(const std::string& name, int gz);
    void set_hp(int hp, int hp_max);
    void show_hp(ui::Bar* bar);
    bool key(const InputEvent& e);
    void act_press();
    void resolve(bool answer);
    Task<void> arm_ask(Weak<Control> yes, Weak<Control> no);
    Task<void> report_later(glm::vec2 view);
    Task<void> report_up(Weak<Control> control, std::string tag);
    void report();
    void report_rect(const char* tag, const char* key, const Control* c) const;
    int px(float logical) const;

    Weak<World> world_;
    Weak<Minimap> mini_;
    ui::Toast* toasts_ = nullptr;
    WinManager* wins_ = nullptr;
    FightHud* fight_ui_ = nullptr;
    Joystick* joy_ = nullptr;

    PanelContainer* top_ = nullptr;
    Control* top_medal_ = nullptr;
    Label* top_face_ = nullptr;
    Label* top_name_ = nullptr;
    ui::Bar* top_hp_ = nullptr;
    Label* gz_ = nullptr;
    TextureRect* gz_ic_ = nullptr;
    Label* bag_ = nullptr;
    Label* top_ttl_ = nullptr;

    VBoxContainer* right_ = nullptr;
    HBoxContainer* net_ = nullptr;
    Label* fps_ = nullptr;
    Control* dot_ = nullptr;
    Label* scene_ = nullptr;
    Label* zone_ = nullptr;
    Button* pk_ = nullptr;

    PanelContainer* bar_ = nullptr;
    std::vector<Button*> sec_btns_;

    PanelContainer* head_ = nullptr;
    Control* ava_ = nullptr;
    Label* head_face_ = nullptr;
    Label* head_n_ = nullptr;
    Label* head_name_ = nullptr;
    ui::Bar* head_hp_ = nullptr;
    Label* head_ttl_ = nullptr;

    ui::Dock* dock_ = nullptr;
    VBoxContainer* side_ = nullptr;
    Button* side_settings_ = nullptr;
    Button* side_menu_ = nullptr;
    Button* act_btn_ = nullptr;

    PartyPanel* party_ = nullptr;
    Task<void> ft_next_later();
    void build_ftue();
    void place_ftue(glm::vec2 at, float w, bool compact, bool shown);
    FtueCard* ft_ = nullptr;
    FtueDriver ftue_;
    bool ft_on_ = false;
    LootRoll* roll_ = nullptr;
    ChatStrip* strip_ = nullptr;
    ChatBox* chatbox_ = nullptr;
    Weak<ui::Modal> menu_;
    Weak<WatchRow> watch_;
    std::deque<ChatLine> chat_;

    Weak<ui::Modal> question_;
    std::shared_ptr<Completion<bool>> answer_;

    std::string cls_;
    glm::vec2 wp_{0.0f};
    double t_ = 0.0;
    bool fon_ = false;
    bool start_wins_ = false;  // the launch windows wait for the world's first scene
    bool card_ = false;
    bool laying_out_ = false;
    bool net_on_ = false;
    bool fps_on_ = true;
    int fps_shown_ = -1;
    std::string title_seen_;
    bool title_known_ = false;
    nlohmann::json act_ = nlohmann::json::object();
    std::string act_sig_;
    uint64_t report_n_ = 0;
    uint64_t roll_n_ = 0;  // the loot panel's last placing
    std::optional<glm::ivec2> hp_;  // the last health and its maximum
    float rail_h_ = 0.0f;
    bool phone_styled_ = false;  // the head has its phone margins
    bool dock_padded_ = false;   // the dock has the head's margins (sideways)
};

}  // namespace olg::game
