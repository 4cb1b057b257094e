/*
 * Bridges the window's screenshot callback to a coroutine through a shared completion, which the
 * callback keeps alive until it reports.
 */
#include "ui/premium/window_shot.h"

#include <memory>

#include "engine/app/window.h"

namespace olg::ui {

Task<bool> WindowShot::save(Window* window, std::string path) {
    if (!window) co_return false;
    auto done = std::make_shared<Completion<bool>>();
    window->request_screenshot(std::move(path), [done](const bool ok) { done->complete(ok); });
    const bool ok = co_await *done;
    co_return ok;
}

}  // namespace olg::ui
