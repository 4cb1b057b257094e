/*
 * Folds events into the current set of held keys, buttons and pointer position; text and touch
 * events change nothing.
 */
#include "engine/core/input_state.h"

namespace olg {

void InputState::take(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::key:
            if (event.scancode > 0 && event.scancode < KEYS) keys_.set(size_t(event.scancode), event.pressed);
            break;
        case InputEvent::Kind::mouse_button:
            pointer_ = event.position;
            // Wheel steps are no held buttons.
            if (!event.is_wheel()) buttons_ = event.button_mask;
            break;
        case InputEvent::Kind::mouse_motion:
            pointer_ = event.position;
            // The mask replaces the whole button state, so a missed release is corrected by the
            // next motion.
            buttons_ = event.button_mask;
            break;
        case InputEvent::Kind::focus_lost: release_all(); break;
        default: break;
    }
}

// The pointer keeps its last position.
void InputState::release_all() {
    keys_.reset();
    buttons_ = 0;
}

}  // namespace olg
