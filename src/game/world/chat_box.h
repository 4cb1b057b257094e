// ChatBox: the HUD's chat panel. On desktop it stands at the bottom left at the size `wh` that the
// player drags with the grip (kept in the preference "chat"); on phones it is the strip that the
// HUD slides up from its chat button. Tabs "Рядом" (the HUD's chat) and "Бой" (the running
// fight's log); Enter in the field says the line through the HUD.
//
//   auto box = std::make_unique<ChatBox>();  box->set_hud(hud);  hud->add_child(std::move(box));
//   box->focus_edit();            // the HUD's Enter on desktop
//   if (box->busy()) ...          // the field has the keys
//
// Prints "L11v chat tab <i>" when a fight's start or end switches the tab.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel_container.h"

namespace olg {
class Label;
class LineEdit;
class ScrollContainer;
class VBoxContainer;
}  // namespace olg

namespace olg::ui {
class Tabs;
}

namespace olg::game {

class FightView;
class Hud;
struct ChatLine;

class ChatBox : public PanelContainer {
public:
    static constexpr int MAX_CHARS = 120;
    static constexpr const char* NEAR_EMPTY = "Здесь — что говорят герои рядом.";
    static constexpr const char* FIGHT_EMPTY = "Журнал боя — здесь, пока идёт бой.";

    ChatBox();

    void set_hud(Hud* hud);

    // The desktop size, clamped to CHAT_MIN..CHAT_BIG.
    glm::vec2 wh() const { return wh_; }
    void set_wh(glm::vec2 size);
    void focus_edit();
    bool busy() const;
    // The phone strip's look (grip hidden, the background at LAND_CHAT_ALPHA, the strip's size for
    // a viewport this wide) or the desktop one.
    void strip_look(bool strip, float view_w);
    int tab() const;
    void pick_tab(int i);

    // ---- rules the chat window shares ----
    // The preference "chat" as a size: a two-number list clamped, anything else the default.
    static glm::vec2 read_wh(const nlohmann::json& pref);
    static glm::vec2 clamp_wh(glm::vec2 size);
    // "name: line" with every control character shown as a space, so no line reads as two.
    static std::string line_text(const ChatLine& l);
    static std::string one_line(const std::string& t);
    // A fight runs: the view is not empty and has no result.
    static bool fight_running(const FightView& v);
    // The fight log's entries to show: the last CHAT_LOG, oldest first, as text and colour.
    struct Shown {
        std::string text;
        Color color;
    };
    static std::vector<Shown> fight_lines(const FightView& v);

    LineEdit* edit() const { return edit_; }
    Control* grip() const { return grip_; }
    VBoxContainer* list() const { return list_; }
    ui::Tabs* tabs() const { return tabs_; }

protected:
    void ready() override;

private:
    void redraw();
    void on_fight(const FightView& v);
    void submit(const std::string& t);
    void grip_input(const InputEvent& e);
    Task<void> scroll_end();

    Weak<Hud> hud_;
    glm::vec2 wh_;
    bool fight_seen_ = false;
    bool dragging_ = false;
    ui::Tabs* tabs_ = nullptr;
    Control* grip_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    VBoxContainer* list_ = nullptr;
    LineEdit* edit_ = nullptr;
};

}  // namespace olg::game
