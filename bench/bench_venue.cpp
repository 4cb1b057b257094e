// The venue window's hot path: the desktop shop at 1280×720 (three tabs, six chips, the speaking
// character, four groups, 60 tiles and an input row) with the pointer moving over the tiles; the
// same with a new answer drawn every frame; and the upright phone shop at 390×844 (40 rows).
// Budgets for the whole frame into the GL canvas (SDL's offscreen driver with Mesa's software GL
// at LP_NUM_THREADS=2): 3 ms of CPU steady, 8 ms for a frame that draws a new answer. The services
// are stubs: the view comes from memory at once, there is no HUD, so no tooltip.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content_fs.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/canvas_texture.h"
#include "game/hero_session.h"
#include "game/ui/venue.h"
#include "game/ui/win_services.h"
#include "ui/game_theme.h"
#include "ui/parts/cell.h"
#include "ui/parts/shop_row.h"
#include "ui/parts/tray.h"
#include "ui/parts/win_frame.h"
#include "ui/t.h"
#include "bench/bench_support.h"

namespace {

using namespace olg;
using nlohmann::json;

constexpr double kFrameBudgetMs = 3.0;
constexpr double kAnswerBudgetMs = 8.0;

// Everything in a ware follows from its index, so each run measures the same mix of tiles. Ware 7
// gets t = 1 + 7 % 5 = 3, the price 17 both as a number and as text, and a "gz" block with r = 7 %
// 4 = 3.
json ware(const int i) {
    const int t = 1 + i % 5;
    json e{{"id", i}, {"n", "Товар " + std::to_string(i)}, {"t", t}, {"s", "weapon"}, {"img", "res://ui/skin/fist.png"},
           {"pr", 10 + i}, {"cn", std::to_string(10 + i)},
           {"btns", json::array({json{{"n", "Купить"}, {"k", "gold"}, {"a", json::array({"buyGo", json::array({i, "$q"})})}}})}};
    // Every third ware goes without "gz" (2, 5, 8, ...), so both shapes of item are drawn: of 60
    // wares 40 have the block and 20 do not.
    if (i % 3 != 2) e["gz"] = {{"g", 10 + i}, {"t", t}, {"tn", "Редкое"}, {"q", 1 + i % 5}, {"qn", "Доброе"}, {"r", i % 4}};
    return e;
}

// Pairs are spelled with json::array because nlohmann's brace syntax would turn a list of
// string-first pairs, such as the tabs, into an object.
json shop_view(const int tiles) {
    json chips = json::array();
    for (int i = 0; i < 6; ++i) chips.push_back(json::array({"c" + std::to_string(i), "Ряд " + std::to_string(i)}));
    json groups = json::array();
    // Integer division: the count must be a multiple of four. 60 gives 15 wares a group and 40
    // gives 10, but 42 would also give 10, and venue_frame would then skip the benchmark because
    // only 40 of the 42 wares exist.
    const int per = tiles / 4;
    for (int g = 0; g < 4; ++g) {
        json items = json::array();
        // Ids run on across the groups: with 15 to a group, group 2 holds wares 30 to 44, and no
        // id repeats.
        for (int i = 0; i < per; ++i) items.push_back(ware(g * per + i));
        groups.push_back(json{{"h", "Ряд " + std::to_string(g)}, {"note", "Золото: 250"}, {"items", items}});
    }
    groups[0]["inp"] = json{{"l", "Название"}, {"n", "Найти"}, {"a", json::array({"findGo", json::array({"$t"})})}};
    return json{{"tabs", json::array({json::array({"buy", "Купить"}), json::array({"sell", "Продать"}), json::array({"craft", "Ремесло"})})},
                {"tab", "buy"},
                {"npc", {{"img", "trader"}, {"n", "Купец Аким"}, {"say", "Заходи, добрый молодец!"}}},
                {"bars", json::array({json{{"k", "kind"}, {"cur", "c0"}, {"items", chips}}})},
                {"groups", groups},
                {"hint", "Правый щелчок продаёт."}};
}

// A hero whose actions succeed at once: act() ignores the request and finishes without suspending.
class BenchHero : public game::HeroSession {
public:
    Task<bool> act(json) override { co_return true; }
    std::string hero_id() const override { return "h1"; }
};

// Answers every call with the same successful venue reply, whatever the arguments. The reply
// copies `view` when the coroutine body runs, so `view` has to be filled in before the venue asks;
// until then it is a null json.
class BenchMain : public Node, public game::WinServices {
public:
    BenchMain() : Node("Main") {}
    game::HeroSession* hero_session() const override { return hero; }
    ui::ItemArt item_art() const override { return {}; }
    game::WinHost* win_host() const override { return nullptr; }
    Task<game::ApiResult> call_api(std::string, std::string) override {
        co_return game::ApiResult{true, 200, json{{"ok", true}, {"venue", view}}};
    }
    // Not owned: it points at the hero inside Scene.
    game::HeroSession* hero = nullptr;
    json view;
};

// Member order matters: the scope takes clock_ and the UI takes tree, so each is declared after
// what it is built from. `services` and `venue` are plain pointers to nodes that the tree owns.
struct Scene {
    ManualClock clock_;
    ClockScope scope{clock_};
    SceneTree tree;
    UiRoot ui{tree};
    BenchHero hero;
    BenchMain* services = nullptr;
    game::Venue* venue = nullptr;

    Scene(const glm::vec2 size, const json& view) {
        ContentFs::init(OLG_BUILD_DIR "/content");
        ui.set_window_size(size);
        // The stub and its data are in place before the window joins the tree, so a request made
        // on entering already finds the hero and the view.
        services = tree.root()->make_child<BenchMain>();
        services->hero = &hero;
        services->view = view;
        hero.v = game::HeroView(json{{"name", "Добрыня"}, {"gold", 250}});
        auto* layer = tree.root()->make_child<CanvasLayer>("Ui");
        layer->set_theme(ui::GameTheme::load());
        auto content = std::make_unique<game::Venue>();
        content->venue = "shop";
        // The pointer is taken before the unique_ptr is moved into the frame; the move hands over
        // ownership but leaves the object where it is.
        venue = content.get();
        auto frame = std::make_unique<ui::WinFrame>();
        frame->setup("Лавка", CanvasTexture::load("ui/icons/md_shop.png"), std::move(content), false);
        ui::WinFrame* f = layer->add_child(std::move(frame));
        f->set_bounds(ui::T::is_phone(size) ? glm::vec2(60, 80) : glm::vec2(-1, 0));
        // The opening motions and the tiles' fade-in are over before the frames are measured.
        for (int i = 0; i < 90; ++i) step();
        // The first hover() runs before the warm-up frame's own layout and reads the cells'
        // rectangles, so they have to be laid out here.
        ui.layout();
    }
    // The manual clock takes whole milliseconds, so it moves 16 ms while the tree is told 1/60 s.
    // The constructor's 90 steps thus make 1.44 s on the clock and 1.5 s of tree time.
    void step() {
        clock_.advance_ms(16);
        tree.frame(1.0 / 60.0);
    }
    // Adds up list rows and tray cells, so one check against the ware count serves the desktop
    // tiles and the phone rows alike.
    size_t shown() const {
        size_t n = venue->rows().size();
        for (const ui::Tray* t : venue->trays()) n += t->cells().size();
        return n;
    }
    // Moves the pointer to the centre of another cell of the first tray each frame, wrapping
    // round: with 15 cells, n = 16 lands on cell 1. Where the venue shows no tray, nothing is
    // sent. Trays and cells are fetched anew on each call, so no pointer to them is kept across a
    // refresh().
    void hover(const int n) {
        const std::vector<ui::Tray*> trays = venue->trays();
        if (trays.empty() || trays[0]->cells().empty()) return;
        const std::vector<ui::Cell*> cells = trays[0]->cells();
        InputEvent e;
        e.kind = InputEvent::Kind::mouse_motion;
        e.position = ui.to_window(cells[size_t(n) % cells.size()]->screen_rect().center());
        tree.dispatch_input(e);
    }
};

// Builds the scene outside the measured loop; only the frames count. The window is declared first
// and so destroyed last, after the scene and the canvas that use its GL context.
void venue_frame(benchmark::State& state, const glm::vec2 size, const int tiles, const bool answers, const double budget) {
    auto gl_window = olg::bench::open_window(state);
    if (!gl_window) return;
    Scene scene(size, shop_view(tiles));
    // A shop that came up empty or incomplete would give a flatteringly low figure, so the count
    // is checked before anything is measured.
    if (scene.shown() != size_t(tiles)) {
        state.SkipWithError("the shop does not show every ware");
        return;
    }
    CanvasRenderer canvas;
    const double cpu = olg::bench::ui_gl_frames_cpu_ms(state, *gl_window, scene.ui, canvas, [&](const int n) {
        // Refresh, hover and step all run inside the measured frame, ahead of layout and drawing.
        // The hover therefore works with rectangles from the previous layout.
        if (answers) scene.venue->refresh();
        scene.hover(n);
        scene.step();
    });
    // Draw calls are only reported here; the CPU time alone is held to a budget.
    olg::bench::report_canvas(state, canvas);
    olg::bench::report_frame_cpu(state, cpu, budget, true);
}

void BM_VenueShopDesktopGl(benchmark::State& state) { venue_frame(state, {1280, 720}, 60, false, kFrameBudgetMs); }
BENCHMARK(BM_VenueShopDesktopGl)->Unit(benchmark::kMicrosecond);

// Asks for a new answer in every frame, the warm-up included, so the cost of refreshing the venue
// lands in each counted frame; hence the larger budget.
void BM_VenueShopAnswerGl(benchmark::State& state) { venue_frame(state, {1280, 720}, 60, true, kAnswerBudgetMs); }
BENCHMARK(BM_VenueShopAnswerGl)->Unit(benchmark::kMicrosecond);

void BM_VenuePhoneShopGl(benchmark::State& state) { venue_frame(state, {390, 844}, 40, false, kFrameBudgetMs); }
BENCHMARK(BM_VenuePhoneShopGl)->Unit(benchmark::kMicrosecond);

void BM_VenuePhoneAnswerGl(benchmark::State& state) { venue_frame(state, {390, 844}, 40, true, kAnswerBudgetMs); }
BENCHMARK(BM_VenuePhoneAnswerGl)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
