// WindowShot: a picture of the whole window of a development scene, saved as a PNG after the next
// frame is drawn, awaited. False without a window or when the file could not be written.
//
//   Task<bool> saving = WindowShot::save(window, path);
//   if (!co_await saving) log_error("… не записан");
#pragma once

#include <string>

#include "engine/core/task.h"

namespace olg {
class Window;
}

namespace olg::ui {

class WindowShot {
public:
    WindowShot() = delete;

    static Task<bool> save(Window* window, std::string path);
};

}  // namespace olg::ui
