// Screen: what a widget asks about the interface it is shown in — the viewport it lays itself
// out against, whether it is attached at all, and the interface scale for lines printed for the
// input driver (which speaks window pixels).
//
//   if (T::is_phone(Screen::size(this))) ...
//   if (!Screen::attached(label)) { set_text_now(); return; }
//   logf("LAND win {} {}", Screen::px(this, x), Screen::px(this, y));
#pragma once

#include <glm/vec2.hpp>

namespace olg {
class Control;
}

namespace olg::ui {

class Screen {
public:
    Screen() = delete;

    // The viewport in logical pixels: the control's interface, else the current tree's, else a
    // desktop default (a control that is not in any tree yet).
    static glm::vec2 size(const Control* control);
    // In the live tree under an interface (drawn and hit).
    static bool attached(const Control* control);
    // A logical length in window pixels, rounded to whole pixels.
    static int px(const Control* control, float logical);
    static glm::ivec2 px(const Control* control, glm::vec2 logical);
};

}  // namespace olg::ui
