// The bag window's hot path: the "Котомка" side window at 1280×720 holding 120 items of every
// tier, three stack tabs and a selected item's card in the sheet, the pointer moving over the
// cells; the same with the hero view changing every frame (all 120 cells filled again); and the
// phone form at 390×844 with the equipment panel. Budgets for the whole frame into the GL canvas
// (SDL's offscreen driver with Mesa's software GL at LP_NUM_THREADS=2): 5 ms of CPU, 12 ms with
// the refill, 5 ms on the phone. The services are stubs, as a bench's root offers them: no HUD,
// so no tooltip.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/canvas_texture.h"
#include "game/hero_session.h"
#include "game/ui/bag.h"
#include "game/ui/win_services.h"
#include "ui/game_theme.h"
#include "ui/parts/cell.h"
#include "ui/parts/sheet.h"
#include "ui/parts/tray.h"
#include "ui/parts/win_frame.h"
#include "ui/t.h"
#include "bench/bench_support.h"

namespace {

using namespace olg;
using nlohmann::json;

constexpr double kFrameBudgetMs = 5.0;
constexpr double kRefillBudgetMs = 12.0;
constexpr int kItems = 120;

json view() {
    json bag = json::array();
    for (int i = 0; i < kItems; ++i) {
        const int t = 1 + i % 5;
        json e = {{"id", i}, {"n", "Вещь " + std::to_string(i)}, {"t", t}, {"s", "weapon"},
                  {"img", "res://ui/skin/fist.png"}, {"on", json::array({"equipGo", json::array({i})})}};
        if (i % 3 != 2) e["gz"] = {{"g", 10 + i}, {"t", t}, {"q", 1 + i % 5}, {"r", i % 4}};
        if (i % 4 == 1) e["up"] = true;
        bag.push_back(e);
    }
    json stacks = json::object();
    json cats = json::array();
    for (const char* c : {"res", "rune", "pot"}) {
        cats.push_back(json::array({c, c}));
        stacks[c] = json::array({json{{"n", "Руда"}, {"k", 4}, {"t", 2}}});
    }
    return json{{"name", "Добрыня"}, {"gold", 250}, {"gz", 140}, {"bag", bag}, {"bagUsed", kItems}, {"bagCap", 150},
                {"stackCats", cats}, {"stacks", stacks}, {"slots", json::array({json::array({"weapon", "Оружие"})})},
                {"worn", {{"weapon", {{"id", 900}, {"n", "Меч"}, {"t", 2}, {"img", "res://ui/skin/fist.png"}}}}},
                {"belt", {{"pot", {{"n", "Отвар"}, {"k", 3}, {"img", "res://ui/skin/fist.png"}}}}}};
}

class BenchHero : public game::HeroSession {
public:
    Task<bool> act(json) override { co_return true; }
};

class BenchMain : public Node, public game::WinServices {
public:
    BenchMain() : Node("Main") {}
    game::HeroSession* hero_session() const override { return hero; }
    ui::ItemArt item_art() const override { return {}; }
    game::WinHost* win_host() const override { return nullptr; }
    game::HeroSession* hero = nullptr;
};

struct Scene {
    ManualClock clock_;
    ClockScope scope{clock_};
    SceneTree tree;
    UiRoot ui{tree};
    BenchHero hero;
    game::Bag* bag = nullptr;

    explicit Scene(const glm::vec2 size) {
        ContentFs::init(OLG_BUILD_DIR "/content");
        ui.set_window_size(size);
        auto* services = tree.root()->make_child<BenchMain>();
        services->hero = &hero;
        hero.v = game::HeroView(view());
        auto* layer = tree.root()->make_child<CanvasLayer>("Ui");
        layer->set_theme(ui::GameTheme::load());
        auto content = std::make_unique<game::Bag>();
        bag = content.get();
        auto frame = std::make_unique<ui::WinFrame>();
        frame->setup("Котомка", CanvasTexture::load("ui/icons/ic_inventory.png"), std::move(content), true);
        frame->land_w = ui::T::LAND_WIN_BAG;
        ui::WinFrame* f = layer->add_child(std::move(frame));
        f->set_slot(0);
        f->set_bounds({-1, 0});
        settle();
        // A selected item: on desktop its card in the sheet of the narrow side window.
        if (!ui::T::is_phone(size)) {
            ui::Cell* c = bag->tray()->cells().at(3);
            c->set_pressed(true);
            bag->_pick(c);
        }
        settle();
    }
    // The opening motions and the cells' fade-in are over before the frames are measured.
    void settle() {
        for (int i = 0; i < 90; ++i) step();
        ui.layout();
    }
    void step() {
        clock_.advance_ms(16);
        tree.frame(1.0 / 60.0);
    }
    bool ready(benchmark::State& state) const {
        if (bag->tray()->cells().size() == size_t(kItems)) return true;
        state.SkipWithError("the bag does not show 120 items");
        return false;
    }
    // One frame's changes: the pointer one cell further, and the game clock on.
    void change(const int n) {
        const std::vector<ui::Cell*> cells = bag->tray()->cells();
        InputEvent e;
        e.kind = InputEvent::Kind::mouse_motion;
        e.position = ui.to_window(cells[size_t(n % 40)]->screen_rect().center());
        tree.dispatch_input(e);
        step();
    }
};

void bag_frame(benchmark::State& state, const glm::vec2 size, const bool refill, const double budget) {
    auto gl_window = olg::bench::open_window(state);
    if (!gl_window) return;
    Scene scene(size);
    if (!scene.ready(state)) return;
    if (!ui::T::is_phone(size) && !scene.bag->sheet()->shown()) {
        state.SkipWithError("the card is not in the sheet");
        return;
    }
    CanvasRenderer canvas;
    const double cpu = olg::bench::ui_gl_frames_cpu_ms(state, *gl_window, scene.ui, canvas, [&](const int n) {
        if (refill) scene.hero.changed.emit(scene.hero.v);
        scene.change(n);
    });
    olg::bench::report_canvas(state, canvas);
    olg::bench::report_frame_cpu(state, cpu, budget, true);
}

void BM_BagDesktopGl(benchmark::State& state) { bag_frame(state, {1280, 720}, false, kFrameBudgetMs); }
BENCHMARK(BM_BagDesktopGl)->Unit(benchmark::kMicrosecond);

void BM_BagRedrawGl(benchmark::State& state) { bag_frame(state, {1280, 720}, true, kRefillBudgetMs); }
BENCHMARK(BM_BagRedrawGl)->Unit(benchmark::kMicrosecond);

void BM_BagPhoneGl(benchmark::State& state) { bag_frame(state, {390, 844}, false, kFrameBudgetMs); }
BENCHMARK(BM_BagPhoneGl)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
