// Venue: the content of every screen the server describes — the town's buildings ("shop",
// "forge", "market", "dungeons", "arena", "guild") and the HUD's sections ("journal", "book",
// "news", "svod"). It reads a VenueView (GET /venue/view) for its current VenueSelection, draws
// it (tabs, chip bars, buttons, groups with text, bars, input rows and item tiles, a speaking
// character) and sends back what the player chooses: a new selection (a tab, a chip, "@sel"), or
// a server action, after which it reads the view again. Client actions ("@cave", "@rq" ...) go
// out through `special` to the window manager.
//
//   WinManager::set_venue_maker([](const std::string& id, const json& sel) {
//       auto v = std::make_unique<Venue>();  v->venue = id;  v->sel = sel;  return v; });
//   venue->refresh();                        // the manager's refresh; `reload` is the awaitable one
//
// VenueView: {"tabs": [[key, label, phone label?]], "tab", "help", "sub", "npc": {"img", "n",
// "say"}, "bars": [{"k", "cur", "items"}], "acts", "groups": [{"h", "note", "txt", "bar", "acts",
// "inp": {"l", "max", "n", "off", "a"}, "items", "empty"}], "empty", "hint", "poll"}; a group, tab
// or bar not of its shape is skipped. VenueSelection: a JSON object, "tab" plus one key per chip
// bar plus what "@sel" merges in. "$t": in an input row's action, every text value that is
// exactly "$t" becomes the typed text.
//
// Lines (server text escaped): "G2 view <id> <tab> groups=<n>", "G2 view fail <id> <code>",
// "G2 view late <id>", "Sv1 page <tab> <pg>"; for the input driver (window pixels, 0.6 s after a
// draw) "G2 cell x y", "G2 tab i x y", then "G4 act n x y <caption>", "G5 inp fx fy bx by".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/core/weak.h"
#include "engine/ui/control.h"
#include "game/world/win_manager.h"
#include "ui/parts/card_place.h"

namespace olg {
class FlowContainer;
class HBoxContainer;
class Label;
class LineEdit;
class ScrollContainer;
class TextureRect;
class VBoxContainer;
}  // namespace olg

namespace olg::ui {
class Cell;
class ShopRow;
class Tabs;
class Tray;
}  // namespace olg::ui

namespace olg::game {

class Venue : public Control, public WinContent {
public:
    static constexpr double REPORT_SEC = 0.6;
    static constexpr float NARROW_K = 2.2f;  // narrower than CARD_W × this, the card goes into the sheet
    static constexpr int INPUT_MAX = 240;
    static constexpr size_t ACT_CAPTION = 30;  // characters of a caption in "G4 act"
    static constexpr const char* EMPTY = "Пока пусто.";
    static constexpr const char* NO_LINK = "Нет связи с сервером — закройте окно и зайдите снова";
    static constexpr const char* MEDAL = "ui/paper/medal.png";

    Venue();
    ~Venue() override;

    // ---- state, set by the window manager before the window is shown ----
    std::string venue;
    nlohmann::json sel = nlohmann::json::object();
    // The view shown; null until the first answer.
    nlohmann::json v;
    // The "id" of the selected tile; "" for none.
    std::string item;

    void refresh() override;
    // Reads the view again and draws it; a newer read makes this one's answer late.
    Task<void> reload();
    // A tile's press as the tray hands it over (its toggle already flipped); the bench calls it.
    void _pick(ui::Cell* cell);
    // The action rule for any server action of this window (buttons, input rows, rows, the card).
    Task<void> run(nlohmann::json action);

    // ---- the rules, for the window and its tests ----
    // The action with every text value that is exactly "$t", at any depth, replaced by the text.
    static nlohmann::json fill_t(const nlohmann::json& action, const std::string& text);
    // "/venue/view?charId=…&v=…&s=…" with each value encoded.
    static std::string view_path(const std::string& hero_id, const std::string& venue, const nlohmann::json& sel);
    // The selection a launch string presets ("…&s=<URI-encoded JSON object>"); {} for none.
    static nlohmann::json launch_selection(const std::string& hash);
    // The built-in picture of a speaking character; "" when it has none (the medal then).
    static std::string npc_picture(const std::string& img);
    // The phone shop row of an item record.
    static nlohmann::json shop_row(const nlohmann::json& e);
    // The index of the last tab whose key is the view's "tab"; 0 when none.
    static int tab_index(const nlohmann::json& view);
    bool narrow() const;
    bool phone() const;
    // Read requests begun so far.
    uint64_t generation() const { return gen_; }

    // ---- the named parts ----
    VBoxContainer* box() const { return box_; }
    ui::Tabs* tabs() const { return tabs_; }
    Label* sub() const { return sub_; }
    HBoxContainer* npc() const { return npc_; }
    TextureRect* face() const { return face_; }
    Label* letter() const { return letter_; }
    Label* npc_name() const { return name_; }
    Label* say() const { return say_; }
    HBoxContainer* split() const { return split_; }
    ScrollContainer* scroll() const { return scroll_; }
    VBoxContainer* bars() const { return bars_; }
    FlowContainer* acts() const { return acts_; }
    VBoxContainer* groups() const { return groups_; }
    Label* empty_label() const { return empty_; }
    Label* hint() const { return hint_; }
    VBoxContainer* side() const { return place_.side; }
    ui::Card* card() const { return place_.card; }
    ui::Sheet* sheet() const { return place_.sheet; }
    std::vector<ui::Tray*> trays() const;
    std::vector<ui::ShopRow*> rows() const;
    const std::vector<Weak<LineEdit>>& inputs() const { return inputs_; }

protected:
    void ready() override;
    void size_changed() override;

private:
    struct Input {
        Weak<LineEdit> field;
        nlohmann::json d;
    };

    void draw_view();
    void draw_tabs();
    void draw_npc();
    void draw_bars();
    void draw_group(const nlohmann::json& g);
    Control* action_button(const nlohmann::json& record, Control* into);
    void input_row(const nlohmann::json& d, VBoxContainer* into);
    void send_input(size_t index);
    void shop_rows(const nlohmann::json& items);
    void tray_of(const nlohmann::json& items, VBoxContainer* holder);
    bool reselect();
    void hovered(ui::Cell* cell, bool in);
    void show_card(const nlohmann::json& record);
    void hide_card();
    void unpick();
    void width_rule();
    void choose(nlohmann::json new_sel);
    void go(nlohmann::json action);
    Task<void> poll(uint64_t g, double seconds);
    Task<void> report(uint64_t g);

    VBoxContainer* box_ = nullptr;
    ui::Tabs* tabs_ = nullptr;
    Label* sub_ = nullptr;
    HBoxContainer* npc_ = nullptr;
    TextureRect* face_ = nullptr;
    Label* letter_ = nullptr;
    Label* name_ = nullptr;
    Label* say_ = nullptr;
    HBoxContainer* split_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    VBoxContainer* bars_ = nullptr;
    FlowContainer* acts_ = nullptr;
    VBoxContainer* groups_ = nullptr;
    Label* empty_ = nullptr;
    Label* hint_ = nullptr;
    ui::CardPlace place_;

    uint64_t gen_ = 0;
    uint64_t draws_ = 0;
    std::vector<Input> input_rows_;
    std::vector<Weak<ui::Tray>> old_trays_;  // the last draw's trays, in order, while a draw runs
    size_t trays_made_ = 0;
    std::vector<Weak<ui::ShopRow>> old_rows_;  // the same for the phone shop's rows
    size_t rows_made_ = 0;
    std::vector<Weak<LineEdit>> inputs_;
    std::string tabs_form_;  // the last "tabs" as JSON text and the phone flag
};

}  // namespace olg::game
