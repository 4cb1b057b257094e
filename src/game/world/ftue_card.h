// FtueCard: the tutorial step over the world — kicker, a target (or, on the last step, a star),
// progress, title, text and the step's button, with a fold button and, when the step offers it, a
// skip button. It only shows what the server says; the HUD runs its signals.
//
//   card->show_step(v.contains("ftue") ? v["ftue"] : json(), world->scene_id(), land);
//   card->act.connect(hud, [hud](const json& a) { hud->ft_act(a); });
//
// Prints "G5v card <step> <go x y> <skip x y> <caption>" (window pixels, −1 −1 for a hidden
// button) 0.5 s after each fill and after each time it becomes visible.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/panel_container.h"

namespace olg {
class Button;
class Label;
class TextureRect;
class VBoxContainer;
}  // namespace olg

namespace olg::ui {
class Bar;
}

namespace olg::game {

class FtueCard : public PanelContainer {
public:
    static constexpr const char* STAR = "ui/icons/star.png";
    static constexpr const char* TARGET = "ui/icons/target.png";
    static constexpr double REPORT_SEC = 0.5;

    // What the card shows for a step in a scene, decided without a node.
    struct Face {
        bool shown = false;
        int step = 0;
        std::string kicker;
        std::string title;
        std::string text;
        nlohmann::json button;  // [label, action], or null: no button
        bool fin = false;
        bool skip = false;
        int n = 1;
        int of = 1;
    };
    static Face face(const nlohmann::json& v, const std::string& scene, bool land);

    FtueCard();

    void show_step(const nlohmann::json& v, const std::string& scene, bool land);
    // "×" on phones, "Пропустить" on desktop.
    void compact(bool on);
    bool folded() const { return folded_; }
    const Face& shown_face() const { return face_; }

    Signal<const nlohmann::json&> act;
    Signal<> skip;

protected:
    void ready() override;

private:
    void fold(bool on);
    Task<void> report_later(uint64_t n);

    Label* kick_ = nullptr;
    TextureRect* ic_ = nullptr;
    Button* fold_ = nullptr;
    Button* skip_ = nullptr;
    ui::Bar* prog_ = nullptr;
    Label* title_ = nullptr;
    VBoxContainer* body_ = nullptr;
    Label* text_ = nullptr;
    Button* go_ = nullptr;
    Face face_;
    bool folded_ = false;
    bool was_visible_ = false;
    uint64_t report_n_ = 0;
};

}  // namespace olg::game
