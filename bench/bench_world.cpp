// The world's whole frame at 1280x720: the stand-in's town with its ground, the hero walking a
// long path, 200 placeholder figures around it, the camera following, and the small minimap over
// it all. Counted: this thread's CPU for the model's step, the views' sync, the interface's
// layout, the 3D render, the interface's drawing and the present, after a warm-up frame.
// Budget: 6 ms per frame; each part is reported as a counter (microseconds per frame).
#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/figure_view.h"
#include "engine/core/clock.h"
#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/io/json_read.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/renderer3d.h"
#include "engine/scene3d/world_environment.h"
#include "engine/ui/canvas_layer.h"
#include "game/world/camera_rig.h"
#include "game/world/level.h"
#include "game/world/minimap.h"
#include "game/world/world_model.h"
#include "game/world/world_out.h"
#include "ui/game_theme.h"
#include "ui/t.h"

namespace {

using namespace olg;
using namespace olg::game;
using nlohmann::json;

constexpr double kBudgetMs = 6.0;
constexpr int kFigures = 200;
// The step given to the model, the tree and the camera rig in every frame, however long the frame
// really took, so the walk does not depend on the machine's speed.
constexpr double kDt = 1.0 / 60.0;
// Two ends of the town's main road: the hero walks between them for good.
constexpr glm::vec2 kEnds[] = {{32.5f, 4.5f}, {32.5f, 56.5f}};

// Parsing with exceptions off gives a discarded value for a missing or malformed file. That is not
// an object, so the catalogue then holds an empty city instead of the benchmark throwing.
json town_catalogue() {
    std::ifstream in(std::string(OLG_SOURCE_DIR) + "/tools/standin/data/scenes/city.json");
    json city = json::parse(in, nullptr, false);
    if (!city.is_object()) city = json::object();
    return {{"speed", 5}, {"scenes", {{"city", city}}}};
}

// Sends nowhere: the link of a benchmark is down.
class QuietOut final : public WorldOut {};

// Thread CPU in microseconds, summed over the counted frames and divided by their number only at
// the end.
struct Parts {
    double model = 0, sync = 0, layout = 0, render = 0, ui = 0, present = 0;
};

// Set-up stays outside the measured loop. The tree, the renderers and the interface live in an
// inner block, so they are gone before the clock scope and the GL window they were used with.
void BM_WorldFrame(benchmark::State& state) {
    const auto window = bench::open_window(state);
    if (!window) return;
    ContentFs::init(OLG_BUILD_DIR "/content");
    ManualClock clock;
    ClockScope scope(clock);
    {
        SceneTree tree;
        UiRoot ui(tree);
        ui.set_window_size(glm::vec2(bench::kWindowSize));
        ui::T::use();
        ui.set_default_theme(ui::GameTheme::load());
        Renderer3D renderer;
        CanvasRenderer canvas;
        // Checked before the town is built: without both renderers there is no whole frame to
        // measure.
        if (!renderer.valid() || !canvas.valid()) {
            state.SkipWithError("the renderers do not start");
            return;
        }

        QuietOut out;
        WorldModel model(out, town_catalogue(), "h1", {});
        // The order matters: the scene is entered, that entry is confirmed with the value entry()
        // returns for it, and only then does the hero get a path. He starts at the far end, (32.5,
        // 56.5), and walks 52 units along the second axis to (32.5, 4.5).
        model.enter_scene("city", kEnds[1], 3.1416f);
        model.entered(model.entry());
        model.walk_to(kEnds[0]);

        auto* world = tree.root()->make_child<Node3D>("World");
        auto env = std::make_shared<Environment>();
        env->background = Background::colour;
        env->ambient_colour = colour_from_hex("#8a94a6");
        env->ambient_energy = 0.55f;
        world->make_child<WorldEnvironment>()->environment = env;
        world->make_child<DirectionalLight3D>("Sun")->set_rotation_degrees({-55, 35, 0});
        auto* cam = world->make_child<Camera3D>("Camera");
        cam->set_fov(CameraRig::FOV);
        cam->set_near(CameraRig::NEAR);
        cam->set_far(CameraRig::FAR);
        cam->make_current();
        auto* level = world->make_child<Level>();
        // spawn() starts the build task; nothing here waits for its result.
        spawn(level, level->build(nullptr, model.sc, obj(obj(model.data, "look"), "city"), obj(model.data, "nat")));
        auto* hero = world->make_child<bench::FigureView>("Hero");
        // A fixed seed places the same crowd in every run, so figures from different runs can be
        // compared.
        ParkMiller rng(11);
        for (int i = 0; i < kFigures; ++i) {
            // Braces make the two draws happen left to right; as arguments in parentheses their
            // order would be unspecified and the crowd could differ between compilers. Draws of
            // 0.5 and 0.5 give (32, 30), close to the road the hero walks.
            const glm::vec2 at{float(rng.next() * 24.0 + 20.0), float(rng.next() * 40.0 + 10.0)};
            world->make_child<bench::FigureView>()->place(at, float(rng.next() * 6.28));
        }
        CameraRig rig;
        // Starts the rig from the hero's present position, so the first frames do not begin from a
        // default one.
        rig.snap(model.pos, model.zoom, glm::vec2(bench::kWindowSize));

        auto* layer = tree.root()->make_child<CanvasLayer>("Ui", CanvasLayer::interface_level);
        auto* hud = layer->make_child<Control>("Hud");
        hud->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
        hud->set_mouse_filter(MouseFilter::ignore);
        auto* mini = hud->make_child<Minimap>();
        mini->set_no_txt(true);
        mini->set_top(ui::T::GAP);
        // The model is captured by reference, so each call reads the state left by the latest
        // step. The scene is lent by address rather than copied.
        mini->set_source([&model] {
            Minimap::Snapshot s;
            s.scene_id = model.scene_id;
            s.sc = &model.sc;
            s.pos = model.pos;
            s.rot = model.rot;
            s.path = model.path;
            return s;
        });
        mini->set_scene(model.sc);
        mini->layout();

        Parts parts;
        int frames = 0;
        int leg = 0;  // the end walked to: a new path only when the last one ran out
        // Adds the thread CPU of one stage to its sum. What runs between the stages, such as
        // advancing the clock, is in the frame's total but in no part, so the parts need not add
        // up to the total exactly.
        const auto timed = [](double& into, auto&& work) {
            const double t0 = bench::thread_cpu_us();
            work();
            into += bench::thread_cpu_us() - t0;
        };
        const double cpu = bench::frames_cpu_ms(state, [&](int n) {
            clock.advance_ms(16);
            if (n == 1) parts = {};  // the warm-up frame's parts are not counted either
            timed(parts.model, [&] {
                model.step(kDt, {0.0f, 0.0f});
                // Alternates the ends: the walk under way goes to kEnds[0] with leg = 0, the next
                // has leg = 1 and goes to kEnds[1], then leg = 2 goes back to kEnds[0]. If walk_to
                // leaves the path empty, the next frame tries the other end.
                if (model.path.empty()) model.walk_to(kEnds[++leg % 2]);
                tree.process(kDt);
            });
            // Runs after the model's step, so the hero's figure and the camera both use this
            // frame's position and neither lags behind the other.
            timed(parts.sync, [&] {
                hero->place(model.pos, model.hero_yaw);
                rig.step(kDt, model.pos, model.zoom, glm::vec2(bench::kWindowSize));
                cam->look_at_from_position(rig.eye(), rig.target());
            });
            timed(parts.layout, [&] { ui.layout(); });
            // The clear belongs to this stage and happens once per frame, before the 3D render.
            // The interface is drawn afterwards without clearing, which is what leaves the world
            // visible under the minimap.
            timed(parts.render, [&] {
                bench::start_gl_frame();
                renderer.render(*tree.root(), bench::kWindowSize);
            });
            timed(parts.ui, [&] {
                canvas.begin_frame(bench::kWindowSize, ui.interface_scale());
                ui.draw(canvas);
                canvas.end_frame();
            });
            timed(parts.present, [&] { bench::present_gl_frame(*window); });
            // Leaves out the warm-up frame, just as the reset of the parts does, so sums and
            // divisor cover the same frames.
            if (n > 0) ++frames;
        });
        // A run without counted frames reports zeros instead of dividing by zero. Otherwise 6000
        // microseconds summed over 100 frames come out as 60 per frame.
        const double per = frames > 0 ? 1.0 / frames : 0.0;
        state.counters["model_us"] = parts.model * per;
        state.counters["sync_us"] = parts.sync * per;
        state.counters["layout_us"] = parts.layout * per;
        state.counters["render3d_us"] = parts.render * per;
        state.counters["ui_us"] = parts.ui * per;
        state.counters["present_us"] = parts.present * per;
        // Read once after the run, not averaged over the frames like the times above.
        state.counters["draw_calls_3d"] = double(renderer.stats().draw_calls);
        // The budget applies to the whole frame in milliseconds; the parts, in microseconds, only
        // show where the time went.
        bench::report_frame_cpu(state, cpu, kBudgetMs, true);
    }
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond);

}  // namespace

OLG_BENCHMARK_MAIN();
