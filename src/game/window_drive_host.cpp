/*
 * Passes synthetic input events on to the injector of the window.
 */
#include "game/window_drive_host.h"

namespace olg::game {

void WindowDriveHost::inject(const InputEvent& event) { window_.injector().inject(event); }

}  // namespace olg::game
