// The input driver's host in the running client: synthetic input through the window's injector,
// resizes, screenshots and quitting through the window, and the interface's control query.
#pragma once

#include <functional>

#include "engine/app/window.h"
#include "engine/core/scene_tree.h"
#include "game/drive_host.h"

namespace olg::game {

class WindowDriveHost final : public DriveHost {
public:
    WindowDriveHost(Window& window, SceneTree& tree) : window_(window), tree_(tree) {}

    void inject(const InputEvent& event) override;
    void resize(int width, int height) override { window_.set_size(width, height); }
    void shot_after_next_frame(const std::string& path, std::function<void(bool)> done) override {
        window_.request_screenshot(path, std::move(done));
    }
    void quit() override { tree_.quit(0); }
    std::string control_path_at(glm::vec2 point) override { return control_query ? control_query(point) : ""; }

    // Set by whoever owns the interface root.
    std::function<std::string(glm::vec2)> control_query;

private:
    Window& window_;
    SceneTree& tree_;
};

}  // namespace olg::game
