// The client's entry point: the launch options, the shell (window, interface, frame loop), the input
// driver when asked for, and the start-up scene.
#include "boot/boot.h"
#include "engine/app/process_memory.h"
#include "engine/app/program_dir.h"
#include "engine/core/log.h"
#include "engine/io/content_fs.h"
#include "game/client_shell.h"
#include "game/drive.h"
#include "game/launch_options.h"
#include "game/main.h"
#include "game/net/clog.h"

int main(int argc, char** argv) {
    using namespace olg;
    keep_freed_memory();
    // The bug report's capture listens from the first line on, before the window and GL start.
    auto clog = std::make_shared<game::Clog>();
    add_log_receiver(clog);
    game::set_launch_options(game::LaunchOptions::parse(argc, argv));
    // The built-in content sits beside the program (build/content for build/src).
    if (!ContentFs::init(program_dir() + "../content")) log_error("built-in content is missing");

    auto shell = game::ClientShell::create();
    if (!shell) return 1;
    game::Drive::fit(shell->drive_host());
    Node* root = shell->tree().root();
    if (const std::string drive = game::Drive::file_arg(); !drive.empty()) {
        root->make_child<game::Drive>(drive, &shell->drive_host());
    }
    Window* window = &shell->window();
    root->make_child<game::Boot>(
        [window, clog](Node* tree_root) { tree_root->make_child<game::Main>(window, clog); });
    return shell->run();
}
