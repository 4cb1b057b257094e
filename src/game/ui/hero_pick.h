// HeroPick: the screen over the freshly built world before play begins: the hero on a lit stage
// that the player turns by dragging, a panel with the title, the hero's card and the locked second
// slot, the button "ВОЙТИ В ИГРУ" and a pill with the link's round-trip time. While it is shown
// the HUD is hidden and no pointer or key reaches the HUD or the world; when it leaves the tree the
// HUD gets its former visibility back.
//
//   auto* pick = main->ui->add_child(std::make_unique<HeroPick>());  // reads Main's hero, net, world, models
//   pick->enter.connect(main, [p = Weak<HeroPick>(pick)] { if (p) p->queue_free(); });
//
// The stage wears the world's own record's "w" as soon as the room has sent it, and again when it
// changes; the card shows the hero view as it was when the screen was built.
// Lines: "L14 pick <name>" when built; a second later "L14 pick btn x y" and "L14 pick panel x y w h"
// (window pixels); "L14 pick enter" before `enter`.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

namespace olg {
class Label;
class PanelContainer;
}  // namespace olg

namespace olg::ui {
class GoldButton;
}

namespace olg::game {

class Hero;
class HeroStage;
class Hud;
class Models;
class WorldNet;

class HeroPick : public Control {
public:
    static constexpr int DRAW_ORDER = 50;
    static constexpr float LAND_K = 1.1f;        // wider than this × the height: landscape
    static constexpr float LAND_PANEL_K = 0.36f;  // the panel's share of a landscape width
    static constexpr float PORT_MIN_K = 0.3f, PORT_MAX_K = 0.64f;
    static constexpr float STAGE_MIN_H = 120.0f;
    static constexpr int VIEW_MIN = 64, VIEW_MAX = 4096;
    static constexpr float BODY_H = 1.9f;
    static constexpr double PING_SEC = 1.0;
    static constexpr double REPORT_SEC = 1.0;
    static constexpr float LOCKED_ALPHA = 0.65f;  // DIM + 0.2
    static constexpr float LOCKED_MIN_K = 0.45f;  // × PICK_AVA
    static constexpr const char* MEDAL = "ui/paper/medal.png";

    // Where the pick's pieces come from; from_main reads the main node.
    struct Feed {
        Weak<Hero> hero;
        Weak<WorldNet> net;
        Weak<Hud> hud;
        Weak<Models> models;
        std::function<nlohmann::json()> me;  // the world's own room record, {} before the room sent it
        nlohmann::json dress = nlohmann::json::object();
    };
    static Feed from_main(const Node* any);

    HeroPick();  // the main node's feed, read when the screen enters the tree
    explicit HeroPick(Feed feed);
    ~HeroPick() override;

    Signal<> enter;

    struct Layout {
        bool portrait = false;
        Rect2 panel, button, stage;
        glm::ivec2 viewport{VIEW_MIN};
    };
    // The layout for a screen, its safe insets, the panel's measured content height (none before
    // the first measurement) and the window's content scale.
    static Layout layout_for(glm::vec2 screen, Margins safe, std::optional<float> measured, float scale);
    static std::string ping_text(int rtt);
    // The stage's look: the record's "w" when it is a non-empty object, else the plain rogue.
    static nlohmann::json look_of(const nlohmann::json& me);

    HeroStage* stage() const { return stage_; }
    PanelContainer* panel() const { return panel_; }
    ui::GoldButton* button() const { return button_; }
    Label* ping() const { return ping_; }
    const Layout& layout() const { return layout_; }

protected:
    void ready() override;
    void exit_tree() override;
    void process(double dt) override;
    void size_changed() override;
    bool early_input(const InputEvent& event) override;

private:
    class Backdrop;

    void build();
    void build_stage();
    void build_panel(const nlohmann::json& view);
    void lay_out();
    void update_ping();
    void wear_record();
    Task<void> measure();
    Task<void> report_later();

    bool from_main_;
    Feed feed_;
    Weak<Hud> hud_;
    std::optional<bool> hud_was_visible_;
    nlohmann::json worn_;
    std::optional<float> measured_;
    bool measuring_ = false;
    double ping_t_ = 0.0;
    Layout layout_;

    Control* backdrop_ = nullptr;
    HeroStage* stage_ = nullptr;
    Label* hint_ = nullptr;
    PanelContainer* panel_ = nullptr;
    Label* subtitle_ = nullptr;
    ui::GoldButton* button_ = nullptr;
    PanelContainer* pill_ = nullptr;
    Label* ping_ = nullptr;
};

}  // namespace olg::game
