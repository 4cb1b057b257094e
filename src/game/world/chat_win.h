// ChatWin: the content of the window "chat" ("Общение"): the same two tabs as the chat panel, the
// nearby lines each in a framed row (own ones on the right), and a field with a send button that
// keeps a blank line, or one the link could not take, in the field.
//
//   WinManager::set_maker("chat", [](const nlohmann::json&) { return std::make_unique<ChatWin>(); });
//
// Prints "L11g chat tab <i>" when it opens ("Бой" while a fight runs).
#pragma once

#include "engine/ui/panel_container.h"

namespace olg {
class Button;
class Label;
class LineEdit;
class ScrollContainer;
class VBoxContainer;
}  // namespace olg

namespace olg::ui {
class Tabs;
}

namespace olg::game {

class Hud;

class ChatWin : public Control {
public:
    static constexpr const char* NEAR_EMPTY = "Пока тихо. Что скажете — увидят все рядом облачком над головой.";

    ChatWin();

    ui::Tabs* tabs() const { return tabs_; }
    LineEdit* edit() const { return edit_; }
    Button* send_button() const { return send_; }
    VBoxContainer* list() const { return list_; }
    Label* empty_label() const { return empty_; }

protected:
    void ready() override;

private:
    Hud* hud() const;
    void redraw();
    void send();
    Task<void> scroll_end();

    ui::Tabs* tabs_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    VBoxContainer* list_ = nullptr;
    Label* empty_ = nullptr;
    LineEdit* edit_ = nullptr;
    Button* send_ = nullptr;
};

}  // namespace olg::game
