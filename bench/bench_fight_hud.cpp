// The fight interface over the HUD during a running fight, in each of the three forms: eight orbs
// cooling down, the cast bar over the hero, the health read-outs, and a new fight view every 10
// frames (the orbs refreshed in place, as a view of the same signature does). Budget for the
// whole frame (the tree's frame, layout, drawing into the GL canvas, the submission and the
// present): at most 1.5 ms of CPU.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/hud_scene.h"
#include "engine/ui/canvas_layer.h"
#include "game/fight.h"
#include "game/ui/fight_hud.h"
#include "game/ui/fight_side.h"
#include "game/world/hud.h"
#include "game/world/world_model.h"
#include "game/world/world_out.h"
#include "ui/parts/bar.h"

namespace {

using namespace olg;
using nlohmann::json;

constexpr double kFrameBudgetMs = 1.5;
constexpr int kFrames = 300;
constexpr double kDt = 1.0 / 60.0;

// The world as the interface sees it: a model standing still and the hero's raised point.
class BenchSide : public game::FightSide {
public:
    explicit BenchSide(game::WorldModel* m) : m_(m) {}
    game::WorldModel* model() const override { return m_; }
    std::optional<glm::vec2> hero_up(float) const override { return glm::vec2(400, 300); }

private:
    game::WorldModel* m_;
};

json fight_view(const int n, const int64_t now) {
    json btns = json::array();
    const char* slots[] = {"crown", "p1", "p2", "p3", "p4", "dash", "pot", "food"};
    for (int i = 0; i < 8; ++i) {
        const std::string s = slots[i];
        btns.push_back({{"s", s}, {"k", s + "k"}, {"op", s == "dash" ? "dash" : "pr"}, {"arg", s}, {"ok", 0},
                        {"l", "Приём"}, {"cd", {now + 4000 + 500 * i, 6000}}, {"n", i % 3 ? -1 : 2}});
    }
    btns[0]["crown"] = 1;
    btns[0]["c"] = 100;
    return {{"t0", 500},
            {"res", ""},
            {"kind", "field"},
            {"scene", "land:les"},
            {"me", {{"hp", 100 + n % 80}, {"hpMax", 184}, {"en", n % 100}}},
            {"foes", {{{"i", 0}, {"n", "Волк"}, {"hp", 40}, {"hpMax", 60}}, {{"i", 1}, {"n", "Леший"}, {"hp", 80}, {"hpMax", 90}}}},
            {"cast", {{"n", "Огненный шар"}, {"from", now - 200}, {"at", now + 100000}, {"mv", 1000}}},
            {"btns", btns}};
}

struct Scene : olg::bench::HudScene {
    game::WorldOut out;
    game::WorldModel model{out, json::object(), "h1", game::WorldModel::Options{}};

    explicit Scene(const glm::vec2 view)
        : HudScene(view, json{{"name", "Добрыня"}, {"gz", 40}, {"hp", 150}, {"hpMax", 184}}) {
        hud->fight_ui()->set_side(std::make_unique<BenchSide>(&model));
        change(0);
    }

    // What changes in one frame of a fight.
    void change(const int n) {
        if (n % 10 == 0) {
            fight->v = game::FightView(fight_view(n, fight->now()));
            fight->changed.emit(fight->v);
        }
        frame(kDt);
    }
};

void BM_FightHudFrameGl(benchmark::State& state, const glm::vec2 view) {
    auto window = olg::bench::open_window(state);
    if (!window) return;
    Scene scene(view);
    if (!scene.fight->on() || !scene.hud->fight_ui()->orb("p1")) {
        state.SkipWithError("the fight interface shows no orbs");
        return;
    }
    CanvasRenderer canvas;
    const double cpu = olg::bench::ui_gl_frames_cpu_ms(state, *window, scene.ui, canvas,
                                                      [&](const int n) { scene.change(n + 1); });
    state.counters["cast_shown"] = scene.hud->fight_ui()->cast_bar()->is_visible() ? 1 : 0;
    olg::bench::report_frame_cpu(state, cpu, kFrameBudgetMs, true);
    olg::bench::report_canvas(state, canvas);
}
BENCHMARK_CAPTURE(BM_FightHudFrameGl, pc, glm::vec2(1280, 720))->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FightHudFrameGl, port, glm::vec2(390, 844))->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FightHudFrameGl, land, glm::vec2(844, 390))->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
