// The client's entry point: the launch options, the window, the scene tree and the frame loop.
#include <memory>

#include "engine/app/frame_loop.h"
#include "engine/app/window.h"
#include "engine/core/scene_tree.h"
#include "game/drive.h"
#include "game/launch_options.h"
#include "game/window_drive_host.h"

int main(int argc, char** argv) {
    using namespace olg;
    game::set_launch_options(game::LaunchOptions::parse(argc, argv));

    auto window = Window::create({.title = "Ольгрима"});
    if (!window) return 1;
    SceneTree tree;
    game::WindowDriveHost host(*window, tree);
    game::Drive::fit(host);

    if (const std::string drive = game::Drive::file_arg(); !drive.empty()) {
        tree.root()->make_child<game::Drive>(drive, &host);
    }
    FrameLoop loop(*window, tree);
    return loop.run();
}
