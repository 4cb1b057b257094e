// Tooltips: the hover texts of one interface. When the pointer has rested on a control with a
// tooltip text (Control::set_tooltip; the nearest such control up from the one under the pointer)
// for the delay, the text is shown in a small panel next to the pointer, on a layer above every
// other one, kept inside the window. Moving to another control starts the delay again; a press
// hides it until the pointer moves on to another control.
//
// Desktop only: on a phone-sized viewport (narrower than phone_width logical pixels), or with
// set_enabled(false) (the game's choice for touch screens), no tooltip is ever shown.
//
//   button->set_tooltip("Сумка");                // shown after 500 ms of hover
//   ui.tooltips().set_delay_ms(700);
//
// UiRoot owns it and updates it after each pointer event and at the start of each layout stage
// (timed with olg::clock()).
// Theme: the panel is a PanelContainer with variation "TooltipPanel", the text a Label with
// variation "TooltipLabel".
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/weak.h"

namespace olg {

class CanvasLayer;
class Control;
class Label;
class PanelContainer;
class UiRoot;

class Tooltips {
public:
    static constexpr int layer_level = 2000;  // above popups
    static constexpr float phone_width = 700.0f;
    static constexpr int64_t default_delay_ms = 500;
    // From the pointer to the panel's top-left corner, logical pixels.
    static constexpr glm::vec2 pointer_gap{12.0f, 20.0f};

    explicit Tooltips(UiRoot& ui) : ui_(ui) {}
    ~Tooltips();
    Tooltips(const Tooltips&) = delete;
    Tooltips& operator=(const Tooltips&) = delete;

    void set_enabled(bool on);
    bool is_enabled() const { return enabled_; }
    // Enabled, and the viewport is not phone-sized.
    bool can_show() const;
    void set_delay_ms(int64_t ms);
    int64_t delay_ms() const { return delay_ms_; }

    // One step: follows the hovered control and the clock, shows or hides the panel.
    void update();

    // The control whose tooltip is shown, or null.
    Control* shown_for() const;
    // The panel while shown (tests and looks), or null.
    PanelContainer* panel() const;
    const std::string& shown_text() const { return text_; }

private:
    void show(const std::string& text);
    void hide();
    void ensure_panel();
    void place();

    UiRoot& ui_;
    bool enabled_ = true;
    int64_t delay_ms_ = default_delay_ms;
    Weak<Control> target_;
    Weak<Control> shown_for_;
    Weak<Control> suppressed_;  // pressed while hovered: no tooltip until the pointer leaves it
    int64_t since_ms_ = 0;
    std::string text_;
    Weak<CanvasLayer> layer_;
    Weak<PanelContainer> panel_;
    Weak<Label> label_;
};

}  // namespace olg
