// The bag bench's entry point: the window and frame loop of the client, the built-in content, and
// PremiumBagTest as the whole scene. Usage: olgrima-bagbench [--mode=] [--dev=WxH] [--shot=PATH]
// [--sel=] [--tip=] [--hov=] [--cat=] [--shop=1] [--selftest] [--nowood] [--dbg]
#include <string>
#include <vector>

#include "engine/app/process_memory.h"
#include "engine/app/program_dir.h"
#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"
#include "engine/io/content_fs.h"
#include "game/client_shell.h"
#include "game/hero_view.h"
#include "ui/premium/data.h"
#include "ui/premium/premium_bag_test.h"

int main(int argc, char** argv) {
    using namespace olg;
    keep_freed_memory();
    // The built-in content sits beside the program (build/content for build/tools/bagbench).
    if (!ContentFs::init(program_dir() + "../../content")) log_error("built-in content is missing");
    auto shell = game::ClientShell::create();
    if (!shell) return 1;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int tabs = 1 + int(game::HeroView(ui::Data::view()).stack_cats().size());
    auto options = ui::PremiumBagTest::Options::parse(args, gl_caps().max_texture_size, tabs);
    shell->tree().root()->make_child<ui::PremiumBagTest>(std::move(options), &shell->window());
    return shell->run();
}
