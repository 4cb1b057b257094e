// WinFrame: the frame around every game window. It holds one content control and gives it a head
// (medal with the window's icon, title, the hero's gold, help and close buttons), a dimming
// backdrop, opening and closing motions, and one of four layouts chosen from the viewport: a
// panel at the right in landscape, a bottom sheet on a portrait phone, a side column or a centred
// panel on desktop. On phones the head swipes the window closed; on desktop it drags the window
// (its head always stays on screen); inside, a touch drag scrolls the scroll area under the finger.
//
//   auto frame = std::make_unique<WinFrame>();
//   frame->setup("Сумка", CanvasTexture::load("ui/icons/bag.png"), std::move(bag), /*at_side=*/true);
//   frame->set_slot(0);
//   frame->set_bounds({-1, 0});
//   frame->set_help(view["help"]);
//   frame->closed.connect(this, [this] { forget_window(); });
//   WinFrame* f = ui_layer->add_child(std::move(frame));
//   f->set_gold(hero.gold);
//   ...  f->close();                 // animated; then `closed`, and the frame frees itself
//
// Lines for the input driver (window pixels): "LAND win %d %d %d %d", "Win scroll end %d",
// "Sv1 help %d %d %s %s".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"

namespace olg::ui {

class WinFrame : public Control {
public:
    explicit WinFrame(std::string name = "WinFrame");

    // Before the frame enters the interface: what it shows when it starts.
    void setup(std::string title, std::shared_ptr<CanvasTexture> icon, std::unique_ptr<Control> content,
               bool at_side = false);

    // A desktop side column (set by setup); read at the next layout.
    bool side = false;
    // The panel width in landscape; 0 is LAND_WIN_W. Read at the next layout.
    float land_w = 0.0f;

    // x: the room kept above a portrait sheet (negative: none); y: the room kept below the panel
    // in portrait and landscape (negative counts as 0). Lays out again once started.
    void set_bounds(glm::vec2 bounds);
    glm::vec2 bounds() const { return bounds_; }
    // The desktop side column taken, 0 the rightmost.
    void set_slot(int slot);
    int slot() const { return slot_; }
    // Width kept free at the right for side columns when centred on desktop.
    void set_reserve(float reserve);
    float reserve() const { return reserve_; }

    // [tab, page] from the server shows the help button; anything else hides it.
    void set_help(const nlohmann::json& ref);
    // {"tab", "pg"}, or null.
    const nlohmann::json& help_ref() const { return help_ref_; }
    // Rolls the head's gold from the last value shown (the first is shown directly).
    void set_gold(int gold);
    Control* body() const;
    // Tints the medal, line, icon, coin and backdrop again from the palette.
    void apply_theme();
    // Closes with the closing motion; only the first call counts.
    void close();
    bool is_phone() const;

    // "side", "sheet" or "center".
    const std::string& mode() const { return mode_; }
    bool is_closing() const { return closing_; }
    // How far the player has dragged the panel on desktop.
    glm::vec2 moved() const { return moved_; }

    Signal<> closed;
    Signal<> away;
    Signal<nlohmann::json> help;

    // The parts.
    ColorRect* back() const { return back_; }
    PanelContainer* panel() const { return panel_; }
    Control* grip() const { return grip_; }
    HBoxContainer* head() const { return head_; }
    Label* title() const { return title_; }
    TextureRect* medal() const { return medal_; }
    TextureRect* icon() const { return icon_; }
    Label* gold() const { return gold_; }
    TextureRect* coin() const { return coin_; }
    Button* help_button() const { return help_btn_; }
    Button* close_button() const { return x_btn_; }

    // The panel's place and size as the current layout gives them (motion aside).
    Rect2 rest() const { return rest_; }

protected:
    void ready() override;
    void unhandled_input(InputEvent& event) override;
    bool early_input(const InputEvent& event) override;

private:
    void lay_out();
    void place_panel();
    void fit_title();
    void open_motion();
    void away_rule();
    void head_event(const InputEvent& event);
    bool swipes() const;
    bool holds_open_sheet() const;
    ScrollContainer* scroll_area_at(glm::vec2 point) const;
    // The panel is the topmost layer at the point: no dialog, modal or other window covers it.
    bool on_top_at(glm::vec2 point) const;
    void show_help();
    // A tween step for the slide offset; idle once the frame is gone.
    std::function<void(glm::vec2)> slide_step();
    // The slide offset that puts the panel just off screen in the current layout.
    glm::vec2 out_of_sight() const;

    ColorRect* back_ = nullptr;
    PanelContainer* panel_ = nullptr;
    VBoxContainer* box_ = nullptr;
    Control* grip_ = nullptr;
    HBoxContainer* head_ = nullptr;
    TextureRect* medal_ = nullptr;
    TextureRect* icon_ = nullptr;
    Label* title_ = nullptr;
    TextureRect* coin_ = nullptr;
    Label* gold_ = nullptr;
    Button* help_btn_ = nullptr;
    Button* x_btn_ = nullptr;
    TextureRect* line_ = nullptr;
    MarginContainer* body_ = nullptr;

    std::string start_title_;
    std::shared_ptr<CanvasTexture> start_icon_;
    std::unique_ptr<Control> start_content_;

    glm::vec2 bounds_{-1.0f, 0.0f};
    int slot_ = 0;
    float reserve_ = 0.0f;
    std::string mode_ = "center";
    Rect2 rest_;
    glm::vec2 moved_{0.0f};
    glm::vec2 slide_{0.0f};  // motion and swipe offset from the rest place
    nlohmann::json help_ref_;
    std::optional<int> gold_shown_;
    bool started_ = false;
    bool closing_ = false;
    bool fitting_ = false;
    bool dragging_ = false;
    bool help_reported_ = false;

    Weak<ScrollContainer> area_;
    glm::vec2 scroll_start_{0.0f};
    bool scrolling_ = false;
    float scroll_rest_ = 0.0f;

    std::shared_ptr<Tween> motion_;
    std::shared_ptr<Tween> snap_;
};

}  // namespace olg::ui
