// What the one-line and the multi-line text fields share: starting the platform's text input at
// the caret, and drawing the field's frame.
#pragma once

#include "engine/ui/canvas.h"

namespace olg {

class Control;

namespace text_field {

// Starts text input (on-screen keyboard, input method) with the caret given in the field's own
// coordinates; the platform gets it in window pixels.
void start_input(const Control& field, const Rect2& local_caret);

// The normal box (the "read_only" one for a field that cannot be edited, when the theme has it),
// and the "focus" box over it while the field has the focus.
void draw_frame(Canvas& canvas, const Control& field, bool editable);

}  // namespace text_field
}  // namespace olg
