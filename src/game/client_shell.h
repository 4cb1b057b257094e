// ClientShell: the running program around the game: the window, the scene tree, the 3D renderer,
// the interface root with its GL canvas, the input driver's host and the frame loop. main() makes
// one and runs it. The 3D stage draws the world while the world's camera exists; before that only
// the screens' own 3D views (the hero preview), over the loop's own clear colour.
#pragma once

#include <memory>
#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/app/window.h"
#include "engine/core/scene_tree.h"
#include "engine/scene3d/renderer3d.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_root.h"
#include "game/window_drive_host.h"
#include "game/window_text_platform.h"

namespace olg::game {

class ClientShell {
public:
    static constexpr int OFFSCREEN_FPS = 60;

    // Null when no window can be made (the reason is logged).
    static std::unique_ptr<ClientShell> create();
    ~ClientShell();

    int run() { return loop_->run(); }

    Window& window() { return *window_; }
    SceneTree& tree() { return tree_; }
    UiRoot& ui() { return *ui_; }
    WindowDriveHost& drive_host() { return *drive_host_; }

private:
    ClientShell() = default;
    bool open();

    std::unique_ptr<Window> window_;
    SceneTree tree_;
    std::unique_ptr<UiRoot> ui_;
    std::unique_ptr<Renderer3D> renderer_;
    std::vector<SubView3D*> sub_views_;  // the screens' own 3D views, gathered each frame before the world
    std::unique_ptr<CanvasRenderer> canvas_;
    std::unique_ptr<WindowDriveHost> drive_host_;
    std::unique_ptr<WindowTextPlatform> text_platform_;
    std::unique_ptr<FrameLoop> loop_;
};

}  // namespace olg::game
