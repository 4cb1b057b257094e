#include "game/window_drive_host.h"

namespace olg::game {

void WindowDriveHost::inject(const InputEvent& e) {
    InputInjector& in = window_.injector();
    switch (e.kind) {
        case InputEvent::Kind::mouse_motion:
            in.move(e.position);
            break;
        case InputEvent::Kind::mouse_button:
            // A wheel step is one press and release pair; the injector makes both from one call.
            if (e.button == MouseButton::wheel_up || e.button == MouseButton::wheel_down) {
                if (e.pressed) in.wheel(e.position, e.button == MouseButton::wheel_up ? 1 : -1);
            } else {
                in.button(e.button, e.pressed, e.position);
            }
            break;
        case InputEvent::Kind::touch:
            in.touch(0, e.position, e.pressed);
            break;
        case InputEvent::Kind::touch_drag:
            in.touch_move(0, e.position);
            break;
        case InputEvent::Kind::key:
            if (!e.key_name.empty()) {
                in.key(e.key_name, e.pressed, e.text);
            } else if (!e.text.empty()) {
                in.type_text(e.text);
            }
            break;
        case InputEvent::Kind::text:
            in.type_text(e.text);
            break;
    }
}

}  // namespace olg::game
