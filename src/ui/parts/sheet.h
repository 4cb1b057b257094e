// Sheet: the bottom sheet of phone layouts. It fills its parent, slides its holder up from the
// bottom over a dimmed backdrop, is as tall as its content (at most the whole area, then the
// content scrolls), and closes on a backdrop tap or a swipe sideways or down. It never destroys
// its content: owners move their content between the sheet and a column of their own.
//
//   auto* sheet = window->make_child<Sheet>();
//   sheet->shut.connect(this, [this] { clear_selection(); });
//   sheet->open(std::move(card));                 // gives back what it held before
//   std::unique_ptr<Control> card = sheet->take(); // back into the wide layout's column
//
// Drawn in front of ordinary controls (z 10). A window frame leaves the drag to a shown sheet
// inside it. Prints "Sheet open" and "Sheet swipe %d %d" for the input driver.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/control.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"

namespace olg::ui {

class Sheet : public Control {
public:
    static constexpr int DRAW_ORDER = 10;

    explicit Sheet(std::string name = "Sheet");

    // Puts the content in (scrolled to the top) and, when hidden, opens with the motion. Gives
    // back the content it held before, or null.
    std::unique_ptr<Control> open(std::unique_ptr<Control> content);
    // Gives back the content and takes it out, or null when there is none.
    std::unique_ptr<Control> take();
    // When shown: closes with the motion, hides and emits `shut`; when hidden: nothing.
    void close();

    bool shown() const { return is_visible(); }
    Control* content() const;
    Signal<> shut;

    // The parts and the motion state, for the window frame and tests.
    ColorRect* backdrop() const { return back_; }
    PanelContainer* holder() const { return holder_; }
    ScrollContainer* scroll() const { return scroll_; }
    float progress() const { return k_; }
    glm::vec2 offset() const { return {dx_, dy_}; }

protected:
    void ready() override;
    void process(double dt) override;
    bool early_input(const InputEvent& event) override;

private:
    enum class Gesture { none, swipe, scroll };
    void lay_out();
    // Tween steps for the rise (0 hidden .. 1 up) and the swipe offset; idle once the sheet is gone.
    std::function<void(float)> rise_step();
    std::function<void(glm::vec2)> offset_step();
    void release_swipe();
    void finish_close();

    ColorRect* back_ = nullptr;
    PanelContainer* holder_ = nullptr;
    ScrollContainer* scroll_ = nullptr;
    float k_ = 0.0f;
    float dx_ = 0.0f, dy_ = 0.0f;
    bool pressing_ = false;
    glm::vec2 start_{0.0f};
    Gesture mode_ = Gesture::none;
    float scroll_rest_ = 0.0f;
    bool closing_ = false;
    std::shared_ptr<Tween> motion_;
    std::shared_ptr<Tween> snap_;
};

}  // namespace olg::ui
