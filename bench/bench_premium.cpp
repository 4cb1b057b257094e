// The premium look's hot path: the wooden window with a felt tray of 120 cells of every tier (one
// selected), the power medal, six orbs with cool-downs and two bars rolling to a new value every
// 20 frames, the pointer moving over the cells. Budget for the whole frame into the GL canvas
// (SDL's offscreen driver with Mesa's software GL at LP_NUM_THREADS=2): at most 4 ms of CPU, in
// the desktop form at 1280×720 and in the phone form at 390×844.
// The premium bag in its wooden window at 1280×720 with 120 items, one selected (its card beside
// the tray), the pointer moving over the cells with the tip following: at most 5 ms a frame; a
// frame that redraws the bag on `changed` (120 new cells): at most 12 ms.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/ui/box_container.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/flow_container.h"
#include "game/ui/win_services.h"
#include "ui/premium/d.h"
#include "ui/premium/data.h"
#include "ui/premium/p_bag.h"
#include "ui/premium/stub.h"
#include "ui/premium/p.h"
#include "ui/premium/p_art.h"
#include "ui/premium/p_bar.h"
#include "ui/premium/p_cell.h"
#include "ui/premium/parts.h"
#include "ui/premium/premium_theme.h"
#include "bench/bench_support.h"

namespace {

using namespace olg;
using namespace olg::ui;

constexpr double kFrameBudgetMs = 4.0;
constexpr int kCells = 120;

// The tray: felt under a flow of cells.
class Felt : public FlowContainer {
protected:
    void draw(Canvas& canvas) override { Parts::inset(*this, canvas); }
};

struct Scene {
    ManualClock clock_;
    ClockScope scope{clock_};
    SceneTree tree;
    UiRoot ui{tree};
    std::vector<PCell*> cells;
    std::vector<PBar*> bars;
    glm::vec2 stage;

    explicit Scene(const glm::vec2 size) : stage(size) {
        ContentFs::init(OLG_BUILD_DIR "/content");
        // Pictures uploaded into an earlier benchmark's GL context are no good in this one.
        PArt::forget();
        ui.set_window_size(size);
        auto* layer = tree.root()->make_child<CanvasLayer>("Ui");
        layer->set_theme(PremiumTheme::load());
        const bool phone = P::is_phone(size.x);
        auto* win = layer->add_child(Parts::window("Котомка", nullptr, phone, true));
        win->set_rect({8, 8, size.x - 16, size.y - 16});
        VBoxContainer* body = win->body();
        auto* row = body->make_child<HBoxContainer>();
        row->set_theme_type_variation("Row8");
        row->add_child(Parts::power(1234));
        for (int i = 0; i < 6; ++i)
            row->add_child(Parts::orb(
                {{"n", i == 0 ? "Удар" : std::to_string(i)}, {"cd", 0.15 * i}, {"zd", i == 5}, {"key", "Q"}}, 0.5,
                !phone));
        for (const char* kind : {"hp", "zd"}) {
            auto* bar = body->make_child<PBar>();
            bar->kind = kind;
            bars.push_back(bar);
        }
        auto* felt = body->make_child<Felt>();
        felt->set_v_size_flags(SizeFlags::expand_fill);
        const float side = phone ? P::CELL_PHONE : P::CELL;
        for (int i = 0; i < kCells; ++i) {
            auto* cell = felt->make_child<PCell>();
            cell->size_to(side);
            cell->set_item(nullptr, i % 6, i % 9 == 0 ? i * 11 : 0, i % 5);
            cells.push_back(cell);
        }
        cells[7]->set_pressed(true);
        ui.layout();
        tree.frame(1.0 / 60.0);
    }

    // One frame's changes: the pointer one step further over the cells, a new value to roll to
    // every 20 frames, and the game clock on.
    void change(const int n) {
        PCell* over = cells[size_t(n % kCells)];
        InputEvent e;
        e.kind = InputEvent::Kind::mouse_motion;
        e.position = ui.to_window(over->screen_rect().center());
        tree.dispatch_input(e);
        if (n % 20 == 0)
            for (PBar* bar : bars) bar->set_val(double((n * 7) % 100), 100);
        clock_.advance_ms(16);
        tree.frame(1.0 / 60.0);
    }
};

void premium_frame(benchmark::State& state, const glm::vec2 size) {
    auto gl_window = olg::bench::open_window(state);
    if (!gl_window) return;
    Scene scene(size);
    CanvasRenderer canvas;
    const double cpu =
        olg::bench::ui_gl_frames_cpu_ms(state, *gl_window, scene.ui, canvas, [&](const int n) { scene.change(n); });
    olg::bench::report_canvas(state, canvas);
    olg::bench::report_frame_cpu(state, cpu, kFrameBudgetMs, true);
}

void BM_PremiumDesktopGl(benchmark::State& state) { premium_frame(state, {1280, 720}); }
BENCHMARK(BM_PremiumDesktopGl)->Unit(benchmark::kMicrosecond);

void BM_PremiumPhoneGl(benchmark::State& state) { premium_frame(state, {390, 844}); }
BENCHMARK(BM_PremiumPhoneGl)->Unit(benchmark::kMicrosecond);

// The same desktop frames into the recording canvas: the controls' own cost without the GL canvas.
void BM_PremiumDesktopRecorded(benchmark::State& state) {
    Scene scene({1280, 720});
    const double cpu = olg::bench::recorded_frames_cpu_ms(state, scene.ui, [&](const int n) { scene.change(n); });
    olg::bench::report_frame_cpu(state, cpu, kFrameBudgetMs, false);
}
BENCHMARK(BM_PremiumDesktopRecorded)->Unit(benchmark::kMicrosecond);

constexpr double kBagFrameBudgetMs = 5.0;
constexpr double kBagRedrawBudgetMs = 12.0;

// The bag's services: the bench's stub hero on a view of 120 items.
class BagMain : public Node, public game::WinServices {
public:
    BagMain() : Node("Main") {}
    game::HeroSession* hero_session() const override { return hero; }
    ItemArt item_art() const override { return D::art(); }
    game::WinHost* win_host() const override { return nullptr; }
    Stub::Hero* hero = nullptr;
};

nlohmann::json view_of_120() {
    nlohmann::json v = Data::view();
    const nlohmann::json first = v["bag"];
    nlohmann::json bag = nlohmann::json::array();
    for (int i = 0; i < kCells; ++i) {
        nlohmann::json e = first[size_t(i) % first.size()];
        e["id"] = "i" + std::to_string(i);
        bag.push_back(std::move(e));
    }
    v["bag"] = std::move(bag);
    v["bagUsed"] = kCells;
    v["bagCap"] = 160;
    return v;
}

struct BagScene {
    ManualClock clock_;
    ClockScope scope{clock_};
    SceneTree tree;
    UiRoot ui{tree};
    Stub::Hero* hero = nullptr;
    PBag* bag = nullptr;

    BagScene() {
        ContentFs::init(OLG_BUILD_DIR "/content");
        PArt::forget();
        ui.set_window_size({1280, 720});
        auto* main = tree.root()->make_child<BagMain>();
        hero = main->make_child<Stub::Hero>();
        hero->v = game::HeroView(view_of_120());
        main->hero = hero;
        auto* layer = tree.root()->make_child<CanvasLayer>("Ui");
        layer->set_theme(PremiumTheme::load());
        auto* win = layer->add_child(Parts::window("Котомка", nullptr, false, true));
        win->set_rect({8, 8, 1264, 704});
        bag = win->body()->add_child(std::make_unique<PBag>());
        bag->set_v_size_flags(SizeFlags::expand_fill);
        for (int i = 0; i < 4; ++i) tree.frame(1.0 / 60.0);
        PCell* chosen = bag->_cells()[3];
        chosen->set_pressed_no_signal(true);
        bag->_pick(chosen);
        for (int i = 0; i < 4; ++i) tree.frame(1.0 / 60.0);
    }

    // The pointer one cell further (the tip follows it); with `redraw` the view comes again.
    void change(const int n, const bool redraw) {
        const std::vector<PCell*>& cells = bag->_cells();
        PCell* over = cells[size_t(n % int(cells.size()))];
        InputEvent e;
        e.kind = InputEvent::Kind::mouse_motion;
        e.position = ui.to_window(over->screen_rect().center());
        tree.dispatch_input(e);
        if (redraw) hero->refresh();
        clock_.advance_ms(16);
        tree.frame(1.0 / 60.0);
    }
};

void bag_frame(benchmark::State& state, const bool redraw, const double budget) {
    auto gl_window = olg::bench::open_window(state);
    if (!gl_window) return;
    BagScene scene;
    scene.change(0, false);
    if (!scene.bag->_side()->is_visible() || !scene.bag->_tip()->is_visible()) {
        state.SkipWithError("the card is not beside the tray or the tip does not follow the pointer");
        return;
    }
    CanvasRenderer canvas;
    const double cpu = olg::bench::ui_gl_frames_cpu_ms(state, *gl_window, scene.ui, canvas,
                                                       [&](const int n) { scene.change(n, redraw); });
    olg::bench::report_canvas(state, canvas);
    olg::bench::report_frame_cpu(state, cpu, budget, true);
}

void BM_PremiumBagGl(benchmark::State& state) { bag_frame(state, false, kBagFrameBudgetMs); }
BENCHMARK(BM_PremiumBagGl)->Unit(benchmark::kMicrosecond);

void BM_PremiumBagRedrawGl(benchmark::State& state) { bag_frame(state, true, kBagRedrawBudgetMs); }
BENCHMARK(BM_PremiumBagRedrawGl)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
