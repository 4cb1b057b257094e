// ChatStrip: the phone's round chat button and the strip it slides up: the HUD's chat panel
// (ChatBox) in its phone look, centred over the button. The HUD puts it in its phone state on
// every phone layout and takes it out on desktop; a covering window closes it at once.
//
//   strip->put(true, covered(), place);   // phone layout: shows the button, re-applies the strip
//   strip->put(false, false, {});          // desktop: the button hides, the panel is the HUD's
//
// Prints "L11b chat write <x> <y>" (the field's centre) once the strip has slid open.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/task.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"

namespace olg::game {

class ChatBox;

class ChatStrip : public Button {
public:
    static constexpr float LIFT = 4.0f;          // the panel's gap over the button, and the box's
    static constexpr double WRITE_REPORT_SEC = 0.4;  // after the slide

    ChatStrip();

    void set_box(ChatBox* box);
    // The button's place on a phone: sideways centred at the bottom; upright over the middle of the
    // fight HUD's left box (the potion and food buttons), 4 above it.
    static glm::vec2 place(glm::vec2 view, const Margins& safe, bool sideways, const Rect2& left_box);
    // The box the button stands over on an upright phone without a fight HUD.
    static Rect2 fallback_box(glm::vec2 view, float dock_top);
    // The panel's open and closed places for a panel of this size over a button at `at`.
    static glm::vec2 open_at(glm::vec2 at, glm::vec2 panel, glm::vec2 view);
    static glm::vec2 closed_at(glm::vec2 at, glm::vec2 panel, glm::vec2 view);

    // Phone state (on) at the button's place, or out of it; a covered screen hides the button and
    // closes the strip.
    void put(bool on, bool covered, glm::vec2 at);
    bool open() const { return open_; }

private:
    void slide(bool animated);
    Task<void> report_write(uint64_t n);

    Weak<ChatBox> box_;
    bool open_ = false;
    bool phone_ = false;
    uint64_t slide_n_ = 0;
    std::shared_ptr<Tween> motion_;
};

}  // namespace olg::game
