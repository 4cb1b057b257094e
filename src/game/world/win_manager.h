// WinManager: the HUD's window manager, the layer "Wins" that holds the window frames. It keeps
// at most two windows, a primary and, on desktop only, a second one beside it; opens the screens
// of its table, the town buildings and the sections; runs the client actions a venue hands over;
// hides and closes windows around fights; and offers the belt picker, the item dialog and the
// item tooltip. The HUD forwards its calls of the same names here.
//
//   WinManager::set_maker("bag", [] { return std::make_unique<Bag>(); });   // a window's code
//   wins->open("bag");                        // opens, toggles or places it beside the primary
//   wins->open_venue("shop", "Лавка");        // the bag beside it on desktop
//   wins->close_win();
//
// A kind without content is refused: no frame, the line "G1 win refused <kind>" and the dock back
// on the primary's entry. Venues and sections take their content from the venue maker; without
// one a building shows its plain frame titled with the door.
// Lines for the input driver (window pixels): "G1 win", "G3 win shut", "L11v slots",
// "L11v close all", "L13d reopen", "L11v tip", "L11b belt", "G4 pvp fight".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"

namespace olg::ui {
class ItemArt;
class ItemDialog;
class ItemTip;
class Modal;
class WinFrame;
}  // namespace olg::ui

namespace olg::game {

class Art;
class Hud;

// What a window's content may offer the manager besides being a control: a refresh (called by
// refresh_wins, after_fight and venue_refresh), the help reference of its current tab and the
// client actions ("@cave", "@rq" ...) it hands over.
class WinContent {
public:
    virtual ~WinContent() = default;
    virtual void refresh() = 0;
    Signal<nlohmann::json> help_at;
    Signal<nlohmann::json> special;
};

class WinManager : public Control {
public:
    // Makes a window's content; sel is the selection a section is preset with ({} otherwise).
    using Maker = std::function<std::unique_ptr<Control>(const nlohmann::json& sel)>;
    // Makes the content of a venue or section window: its id ("shop", "svod") and preset selection.
    using VenueMaker = std::function<std::unique_ptr<Control>(const std::string& id, const nlohmann::json& sel)>;

    struct Screen {
        const char* kind;
        const char* title;
        const char* picture;
        bool side;
    };
    static constexpr Screen SCREENS[] = {
        {"bag", "Котомка", "ui/icons/ic_inventory.png", true},
        {"hero", "Герой", "ui/icons/ic_hero.png", true},
        {"settings", "Настройки", "ui/icons/ic_settings.png", false},
        {"chat", "Общение", "ui/icons/ic_chat.png", false},
        {"menu", "Меню", "ui/icons/ic_settings.png", false},
        {"gallery", "Витрина частей", "ui/icons/ic_settings.png", false},
    };
    struct Section {
        const char* id;
        const char* title;
        const char* picture;
    };
    static constexpr Section SECTIONS[] = {
        {"journal", "Летопись подвигов", "ui/icons/ic_journal.png"},
        {"book", "Книга судьбы", "ui/icons/ic_fate.png"},
        {"news", "Глашатай", "ui/icons/md_herald.png"},
        {"svod", "Свод Всезнайки", "ui/icons/ic_svod.png"},
    };
    struct Pair {
        const char* id;
        const char* picture;
    };
    static constexpr Pair VENUE_IC[] = {
        {"shop", "ui/icons/md_shop.png"},         {"forge", "ui/icons/md_forge.png"},
        {"market", "ui/icons/md_market.png"},     {"dungeons", "ui/icons/md_dungeons.png"},
        {"arena", "ui/icons/md_arena.png"},       {"guild", "ui/icons/md_guild.png"},
    };
    static constexpr const char* SHOP_BAG[] = {"shop", "forge", "market"};
    struct DockEntry {
        const char* id;
        const char* label;
        const char* picture;
    };
    static constexpr DockEntry DOCK[] = {
        {"world", "Мир", "ui/icons/ic_map.png"},
        {"hero", "Герой", "ui/icons/ic_hero.png"},
        {"bag", "Котомка", "ui/icons/ic_inventory.png"},
        {"journal", "Летопись", "ui/icons/ic_journal.png"},
        {"book", "Книга", "ui/icons/ic_fate.png"},
        {"news", "Глашатай", "ui/icons/md_herald.png"},
        {"svod", "Свод", "ui/icons/ic_svod.png"},
        {"chat", "Общение", "ui/icons/ic_chat.png"},
    };
    static constexpr double REOPEN_SEC = 0.05;
    static constexpr float BELT_W = 380.0f;
    static constexpr int BELT_LAYER = 30;

    // The content makers by window kind ("bag", "venue:svod"); a window's code registers its own.
    static void set_maker(const std::string& kind, Maker maker);
    static void clear_maker(const std::string& kind);
    static bool has_maker(const std::string& kind);
    // The kind's maker; empty when it has none.
    static Maker maker(const std::string& kind);
    // The one maker of every venue and section window; an empty one clears it.
    static void set_venue_maker(VenueMaker maker);
    static VenueMaker venue_maker();

    static const Screen* screen(const std::string& kind);
    static const Section* section(const std::string& id);
    static std::string venue_picture(const std::string& id);
    // The dock entry that stands for a window kind: "hero", "bag", "journal", "chat", "book",
    // "news" or "svod" (a "venue:" prefix dropped), else "world".
    static std::string dock_id_of(const std::string& kind);

    WinManager();

    // ---- windows ----
    void open(const std::string& kind);
    void open_venue(const std::string& id, const std::string& title);
    void open_section(const std::string& id, const nlohmann::json& s = nlohmann::json::object());
    void close_win();
    void refresh_wins();
    void after_fight();
    void venue_refresh();
    bool selling() const;
    bool covered() const;
    // A window that is not a side screen (bag, hero) is visible.
    bool centre_shown() const;
    // A venue's client action ("@cave", "@raid", "@watch", "@rq", "@fight"); other names are ignored.
    void special(const nlohmann::json& action);
    // The arena queue's room message for the arguments of "@rq" [on, k = 1, duo = 0].
    static nlohmann::json rq_message(const nlohmann::json& args);
    void go_door(const std::string& id, const std::string& title);

    // The fight reaction: closes shown windows at a fight's start and, during it, every one but
    // the help compendium and the chat.
    void fight_view(bool on, bool started);
    // The layout found another form: on a phone the second window goes; a screen primary closes
    // and its kind opens again shortly in the new form.
    void form_changed(const std::string& form);
    // Gold into every open window's head.
    void set_gold(int gold);

    ui::WinFrame* win() const;
    ui::WinFrame* win2() const;
    const std::string& win_kind() const { return win_kind_; }
    const std::string& win2_kind() const { return win2_kind_; }
    std::string dock_id() const { return dock_id_of(win_kind_); }

    // ---- dialogs ----
    void belt_pick(const std::string& slot);
    ui::ItemDialog* item_dialog(const nlohmann::json& e, const ui::ItemArt& art, const std::string& slot_name = "");
    void tip_item(const nlohmann::json& e, glm::vec2 at, bool cmp = true);
    void tip_hide();
    ui::Modal* belt_win() const;
    ui::ItemTip* tip() const;

protected:
    void ready() override;

private:
    struct Open {
        std::string kind;
        std::string title;
        std::string picture;
        std::unique_ptr<Control> content;
        bool side = false;
        bool second = false;
        std::string venue;   // the building left when this window closes
        std::string id;      // the venue or section id of a "venue:" window
        bool with_bag = false;  // a shop, forge or market: the bag beside it on desktop
        nlohmann::json sel = nlohmann::json::object();
    };
    Hud* hud() const;
    bool phone() const;
    void start(Open o);
    Task<void> win(Open o);
    Task<void> refresh_hero();
    void place(Open o);
    void slots();
    glm::vec2 bounds() const;
    void forget(ui::WinFrame* w);
    void shut(ui::WinFrame* w);
    void shut_kind(const std::string& kind);
    bool refuse(const std::string& kind);
    void closed(const Weak<ui::WinFrame>& w, const std::string& venue);
    void show_hidden(bool refresh);
    static void refresh_content(const ui::WinFrame* w);
    void after_change();
    Task<void> reopen(std::string kind, uint64_t opens_before);
    Task<void> fight_start(std::string arg);
    Task<void> belt_choose(std::string slot, std::string id, Weak<Control> button);
    Task<void> dialog_pick(Weak<ui::ItemDialog> dialog, nlohmann::json action);

    Weak<ui::WinFrame> win_;
    Weak<ui::WinFrame> win2_;
    std::string win_kind_;
    std::string win2_kind_;
    bool auto2_ = false;
    uint64_t pending_ = 0;  // opens started; only the latest pending one is placed
    uint64_t opened_ = 0;   // primary windows placed
    Weak<ui::Modal> belt_;
    bool belt_busy_ = false;
    Weak<ui::ItemDialog> dialog_;
    Weak<ui::ItemTip> tip_;
    std::string tip_name_;
};

}  // namespace olg::game
