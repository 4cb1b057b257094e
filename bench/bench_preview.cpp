// The hero pick screen at 1280×720 with one dressed hero idling on its lit stage, its models from
// the build's generated files (served from memory over loopback; no game server). One frame = the
// tree's step (the pick, the actor's clips and skeleton), the stage's 3D view into its texture,
// the interface's layout and drawing into the GL canvas, and the present. Budget: the whole frame
// under 5 ms of this thread's CPU. Counters split it: the step, the 3D view (its draw list is
// timed apart as draw_list_ms, outside the measured frames) and the 2D interface with the present.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/render_list.h"
#include "engine/scene3d/renderer3d.h"
#include "engine/scene3d/skeleton.h"
#include "engine/scene3d/sub_view3d.h"
#include "engine/ui/canvas_layer.h"
#include "game/hero.h"
#include "game/launch_options.h"
#include "game/net/api.h"
#include "game/ui/hero_pick.h"
#include "game/ui/hero_stage.h"
#include "game/world/actor.h"
#include "game/world/gr.h"
#include "game/world/models.h"
#include "tests/support/generated_models.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_dir.h"
#include "ui/game_theme.h"
#include "ui/t.h"

namespace {

using namespace olg;
using namespace olg::game;

constexpr double kFrameBudgetMs = 5.0;

struct PickScreen {
    test::ScratchDir dir;
    test::LoopbackServer server;
    SceneTree tree;
    UiRoot ui{tree};
    HeroPick* pick = nullptr;

    bool load() {
        ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        set_launch_options(LaunchOptions::parse(std::vector<std::string>{"bench_preview", "--gr=1"}));
        Gr::reset_for_tests();
        ContentFs::init(OLG_BUILD_DIR "/content");
        ui::T::use();
        server.set_http_handler([](const test::SeenRequest& r) {
            const std::string body = r.target.starts_with("/m/") ? test::generated_model(r.target.substr(3, r.target.size() - 7)) : "";
            return body.empty() ? test::Reply{.status = 404} : test::Reply{.body = body};
        });
        ui.set_window_size(bench::kWindowSize);
        auto* api = tree.root()->add_child(std::make_unique<Api>(server.http_url("")));
        nlohmann::json files = nlohmann::json::object();
        for (const char* k : {"kk_knight", "m3_body_human_f", "m3_hair_kosa", "m3_anim_mx"}) files[k] = std::string("m/") + k + ".glb";
        auto* models = tree.root()->add_child(std::make_unique<Models>(api, files));
        auto* hero = tree.root()->add_child(std::make_unique<Hero>(api, "h1"));
        hero->v = HeroView(nlohmann::json{{"name", "Добрыня"}, {"gz", 42}, {"title", "Новичок"}, {"kit", "Меч и щит"}});

        auto* layer = tree.root()->make_child<CanvasLayer>("Ui", CanvasLayer::interface_level);
        layer->set_theme(ui::GameTheme::load());
        HeroPick::Feed feed;
        feed.hero = hero;
        feed.models = models;
        feed.me = [] { return nlohmann::json{{"w", {{"bd", "human_f"}, {"hr", "kosa"}}}}; };
        pick = layer->add_child(std::make_unique<HeroPick>(std::move(feed)));
        for (int i = 0; i < 5000 && !idle(); ++i) {
            tree.frame(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return idle();
    }
    bool idle() const {
        const Actor* a = pick->stage()->actor();
        return a->model() && a->model()->find_first<Skeleton>() && !a->cur().empty();
    }
};

void BM_PickWholeFrame(benchmark::State& state) {
    // One window for every run the library makes: the 3D side keeps program-wide GL objects (the
    // ground shadow's texture) that a second context would not know.
    static const std::unique_ptr<Window> window = bench::open_window(state);
    if (!window) {
        state.SkipWithError("no GL context (SDL offscreen driver with Mesa)");
        return;
    }
    PickScreen screen;
    if (!screen.load()) {
        state.SkipWithError("the hero did not load");
        return;
    }
    Renderer3D renderer;
    CanvasRenderer canvas;
    SubView3D* view = screen.pick->stage()->view();
    double step_ms = 0, view_ms = 0, ui_ms = 0;
    const double cpu = bench::frames_cpu_ms(state, [&](const int n) {
        const double t0 = bench::thread_cpu_ms();
        screen.tree.frame(1.0 / 60.0);
        const double t1 = bench::thread_cpu_ms();
        renderer.render_sub_view(*view);
        const double t2 = bench::thread_cpu_ms();
        bench::ui_gl_frame(*window, screen.ui, canvas);
        const double t3 = bench::thread_cpu_ms();
        if (n == 0) return;  // the warm-up frame is not counted
        step_ms += t1 - t0;
        view_ms += t2 - t1;
        ui_ms += t3 - t2;
    });
    const double frames = double(std::max<int64_t>(1, state.iterations()));
    // The 3D view's draw list alone, outside the measured frames: the rest of view3d_ms is its
    // GL submission (passes, uniforms, skinning upload, draw calls) and the post chain.
    RenderList list;
    constexpr int kLists = 200;
    const double l0 = bench::thread_cpu_ms();
    for (int i = 0; i < kLists; ++i) list.build(*view, *screen.pick->stage()->cam());
    state.counters["draw_list_ms"] = (bench::thread_cpu_ms() - l0) / kLists;
    state.counters["step_ms"] = step_ms / frames;
    state.counters["view3d_ms"] = view_ms / frames;
    state.counters["ui2d_ms"] = ui_ms / frames;
    // A sub-view's counts add up until the next main view: every frame made the same calls.
    state.counters["draw_calls_3d"] = double(renderer.stats().draw_calls) / (frames + 1.0);
    bench::report_canvas(state, canvas);
    bench::report_frame_cpu(state, cpu, kFrameBudgetMs, true);
}
BENCHMARK(BM_PickWholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

OLG_BENCHMARK_MAIN();
