// The HUD's benchmarks share this scene: the interface world on the virtual clock, a main node
// against a loopback server that answers nothing, hero and fight sessions, and the HUD over no
// world, made for a viewport with a first hero view.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/ui_root.h"
#include "game/fight.h"
#include "game/hero.h"
#include "game/launch_options.h"
#include "game/main.h"
#include "game/world/hud.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"

namespace olg::bench {

struct HudScene {
    test::ScratchDir dir;
    test::LoopbackServer server;
    ManualClock clock;
    ClockScope scope{clock};
    SceneTree tree;
    UiRoot ui{tree};
    game::Main* main = nullptr;
    game::Hero* hero = nullptr;
    game::Fight* fight = nullptr;
    game::Hud* hud = nullptr;

    HudScene(const glm::vec2 view, const nlohmann::json& hero_view) {
        ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        ContentFs::init(OLG_BUILD_DIR "/content");
        game::set_launch_options(game::LaunchOptions::parse(std::vector<std::string>{"olgrima"}));
        server.set_http_handler([](const test::SeenRequest&) { return test::Reply{.status = 404}; });
        ui.set_window_size(view);
        tree.root()->set_meta("server", server.http_url(""));
        main = tree.root()->make_child<game::Main>(nullptr);
        hero = main->make_child<game::Hero>(main->api, "h1");
        main->hero = hero;
        fight = main->make_child<game::Fight>(main->api, "h1", nullptr);
        main->fight = fight;
        hero->v = game::HeroView(hero_view);
        hud = main->ui->add_child(std::make_unique<game::Hud>());
    }
    ~HudScene() { tree.free_now(main); }
    HudScene(const HudScene&) = delete;
    HudScene& operator=(const HudScene&) = delete;

    // One frame of dt seconds; the main node's note about the unreachable catalogue (shown again
    // at every retry) is no part of the HUD.
    void frame(const double dt) {
        if (Control* note = main->screen.get()) note->hide();
        clock.advance_ms(16);
        tree.frame(dt);
    }
};

}  // namespace olg::bench
