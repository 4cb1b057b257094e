// The HUD over the world without the 3D stage, in each of its three forms, with its read-outs
// changing as in play: the frame rate and the health every frame, a hero view every 30 frames
// and a toast every 60, a chat line every 30 (the chat panel filling up to its 40 lines), a loot
// vote counting down and a pending invitation. Budget for the whole frame (the tree's frame with the HUD's reactions,
// layout, drawing into the GL canvas, the submission and the present): at most 1 ms of CPU.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/hud_scene.h"
#include "engine/ui/canvas_layer.h"

namespace {

using namespace olg;
using nlohmann::json;

constexpr double kFrameBudgetMs = 1.0;
// A fixed run of frames: the library's first, short trial run would measure the frames right after
// the warm-up (glyphs of the first toast and hero view) and stop at its budget check.
constexpr int kFrames = 300;
constexpr double kDt = 1.0 / 60.0;

json hero_view(const int n) {
    json bag = json::array();
    for (int i = 0; i < 12; ++i) bag.push_back({{"id", i}, {"n", "Вещь"}, {"up", i % 4 == 0}});
    return {{"name", "Добрыня"}, {"gz", 40 + n % 7}, {"hp", 150 + n % 30}, {"hpMax", 184}, {"gold", 250 + n},
            {"bag", bag},        {"bagUsed", 12},    {"bagCap", 30},         {"title", n % 60 ? "Новобранец" : "Страж"},
            {"goal", {{"txt", n % 2 ? "Награда ждёт" : "Сходите в лес"}}}};
}

struct Scene : olg::bench::HudScene {
    explicit Scene(const glm::vec2 view) : HudScene(view, hero_view(0)) { step(); }

    void step() { frame(kDt); }
    // What changes in one frame of play.
    void change(const int n) {
        hud->set_fps(58.0 + (n % 5));
        fight->v = game::FightView(json{{"res", "win"}, {"me", {{"hp", 100 + n % 80}, {"hpMax", 184}}}});
        fight->changed.emit(fight->v);
        if (n % 30 == 0) {
            hero->v = game::HeroView(hero_view(n));
            hero->changed.emit(hero->v);
        }
        if (n % 60 == 0) hud->toast("Опыт +" + std::to_string(n));
        // The room talks, a vote counts down, an invitation waits.
        if (n % 30 == 15) hud->chat_add(n % 2 ? "Бажен" : "Добрыня", "Кто в лес за ягодой? " + std::to_string(n), n % 2 == 0);
        if (n == 0) {
            hud->roll_bag({{"id", 1}, {"who", 1},
                           {"it", json::array({{{"j", 0}, {"nm", "Меч кладенец"}, {"tr", 4}, {"left", 600000}, {"my", -1}}})}});
            hud->party_invite({{"from", "b1"}, {"name", "Бажен"}, {"gz", 12}});
        }
        step();
    }
};

void BM_HudFrameGl(benchmark::State& state, const glm::vec2 view) {
    auto window = olg::bench::open_window(state);
    if (!window) return;
    Scene scene(view);
    CanvasRenderer canvas;
    const double cpu = olg::bench::ui_gl_frames_cpu_ms(state, *window, scene.ui, canvas,
                                                      [&](const int n) { scene.change(n); });
    olg::bench::report_frame_cpu(state, cpu, kFrameBudgetMs, true);
    olg::bench::report_canvas(state, canvas);
}
BENCHMARK_CAPTURE(BM_HudFrameGl, pc, glm::vec2(1280, 720))->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrameGl, port, glm::vec2(390, 844))->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrameGl, land, glm::vec2(844, 390))->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
