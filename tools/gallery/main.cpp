// The style gallery's entry point: the window and frame loop of the client, the built-in content,
// and PremiumGallery as the whole scene. Usage: olgrima-gallery [--th=ID] [--dev=WxH] [--sa=1]
// [--shot=PATH] [--scroll=N] [--dbg]
#include <string>
#include <vector>

#include "engine/app/process_memory.h"
#include "engine/app/program_dir.h"
#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"
#include "engine/io/content_fs.h"
#include "game/client_shell.h"
#include "ui/premium/premium_gallery.h"

int main(int argc, char** argv) {
    using namespace olg;
    keep_freed_memory();
    // The built-in content sits beside the program (build/content for build/tools/gallery).
    if (!ContentFs::init(program_dir() + "../../content")) log_error("built-in content is missing");
    auto shell = game::ClientShell::create();
    if (!shell) return 1;
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto options = ui::PremiumGallery::Options::parse(args, gl_caps().max_texture_size);
    shell->tree().root()->make_child<ui::PremiumGallery>(std::move(options), &shell->window());
    return shell->run();
}
