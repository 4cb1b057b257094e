// The interface's hot path: layout and drawing of one game window of 500 controls, 200 of them
// labels (a shop list in a scroll area, a tab strip, a properties grid, a footer of bars).
// Budget for the whole frame into the GL canvas (SDL's offscreen driver with Mesa's software GL at
// LP_NUM_THREADS=2), with the list on screen: at most 4 ms of CPU and 20 draw calls.
#include <algorithm>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/font.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_root.h"
#include "bench/bench_support.h"

namespace {

using namespace olg;

constexpr double kFrameBudgetMs = 4.0;
constexpr int kDrawCallBudget = 20;
constexpr int kControls = 500;
constexpr int kLabels = 200;

std::shared_ptr<Theme> window_theme() {
    const nlohmann::json flat = {{"kind", "flat"}, {"bg", "#2a2118"}, {"radius", 8}, {"border", 1},
                                 {"border_color", "#7a5410"}, {"margins", {8, 6, 8, 6}}};
    auto theme = Theme::from_json(nlohmann::json{
        {"default_font_size", 15},
        {"types",
         {{"PanelContainer", {{"styles", {{"panel", flat}}}}},
          {"Button", {{"styles", {{"normal", flat}, {"hover", flat}, {"pressed", flat}}},
                      {"colors", {{"font_color", "#f2e6c8"}}}}},
          {"Label", {{"colors", {{"font_color", "#e8d4a8"}}}}},
          {"ProgressBar", {{"styles", {{"background", flat}, {"fill", flat}}}}}}}});
    theme->set_font("default", Font::from_files("/usr/share/fonts/truetype/paratype/PTS55F.ttf",
                                                {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}));
    return theme;
}

std::shared_ptr<CanvasTexture> icon() {
    Image image;
    image.width = image.height = 32;
    image.rgba.assign(32 * 32 * 4, 180);
    return CanvasTexture::from_image(std::move(image), "icon");
}

// The window; counts what it made so the bench proves its own size.
struct ShopWindow {
    int controls = 0;
    int labels = 0;
    Label* first_price = nullptr;
    ScrollContainer* scroll = nullptr;

    template <typename T, typename... A>
    T* add(Node* parent, A&&... args) {
        T* c = parent->make_child<T>(std::forward<A>(args)...);
        ++controls;
        if constexpr (std::is_same_v<T, Label>) ++labels;
        return c;
    }

    void build(CanvasLayer* layer) {
        auto* frame = add<PanelContainer>(layer);
        frame->set_anchors_and_offsets_preset(LayoutPreset::full_rect, PresetMode::minsize, 10);
        auto* column = add<VBoxContainer>(frame);
        add<Label>(column, "Лавка травника")->set_font_size(21);
        auto* tabs = add<HBoxContainer>(column);
        for (const char* t : {"Всё", "Зелья", "Травы", "Еда", "Свитки", "Прочее"})
            add<Button>(tabs, t)->set_h_size_flags(SizeFlags::expand_fill);
        auto* props = add<GridContainer>(column, 7);
        for (int i = 0; i < 49; ++i) add<Label>(props, i % 2 ? "+" + std::to_string(i) : "Свойство " + std::to_string(i));
        scroll = add<ScrollContainer>(column);
        scroll->set_v_size_flags(SizeFlags::expand_fill);
        auto* list = add<VBoxContainer>(scroll);
        const auto picture = icon();
        for (int r = 0; r < 50; ++r) {
            auto* row = add<PanelContainer>(list);
            auto* line = add<HBoxContainer>(row);
            auto* art = add<TextureRect>(line, picture);
            art->set_stretch_mode(TextureRect::Stretch::keep_aspect_centered);
            auto* text = add<VBoxContainer>(line);
            text->set_h_size_flags(SizeFlags::expand_fill);
            add<Label>(text, "Настой зверобоя, малый " + std::to_string(r));
            auto* sub = add<Label>(text, "Лечит 40 здоровья за 5 секунд; нельзя пить в бою чаще раза в минуту");
            sub->set_autowrap(true);
            auto* price = add<Label>(line, std::to_string(10 + r) + " зол.");
            if (!first_price) first_price = price;
            add<Button>(line, "Купить");
        }
        auto* footer = add<FlowContainer>(column);
        for (int i = 0; i < 37; ++i) {
            auto* bar = add<ProgressBar>(footer);
            bar->set_custom_minimum_size({60, 10});
            bar->set_value(i * 3);
        }
    }
};

struct Scene {
    SceneTree tree;
    UiRoot ui{tree};
    ShopWindow window;

    Scene() {
        ui.set_window_size({1280, 720});
        ui.set_default_theme(window_theme());
        window.build(tree.root()->make_child<CanvasLayer>("Ui"));
        ui.layout();
    }
    bool sized_right(benchmark::State& state) const {
        if (window.controls == kControls && window.labels == kLabels) return true;
        state.SkipWithError("the window is not 500 controls with 200 labels");
        return false;
    }
    // A degenerate layout (the grid squeezing the scroll area to nothing) would measure a window
    // without its list.
    bool list_on_screen(benchmark::State& state) const {
        if (window.scroll->size().y >= 300.0f) return true;
        state.SkipWithError(fmt::format("the list's scroll area is {} px tall", window.scroll->size().y).c_str());
        return false;
    }
    // A frame in which one price changes: one row lays out again.
    void change_price(const int n) { window.first_price->set_text(std::to_string(n % 100) + " зол."); }
};

// A whole frame in which one price changes: the layout stage (one row lays out again), drawing
// everything into the GL canvas, the submission and the present.
void BM_WindowFrameGl(benchmark::State& state) {
    auto gl_window = olg::bench::open_window(state);
    if (!gl_window) return;
    Scene scene;
    if (!scene.sized_right(state) || !scene.list_on_screen(state)) return;
    CanvasRenderer canvas;
    Font::Stats before;
    const double cpu = olg::bench::ui_gl_frames_cpu_ms(state, *gl_window, scene.ui, canvas, [&](const int n) {
        if (n == 1) before = Font::stats();
        scene.change_price(n);
    });
    // The atlas is reused: after the warm-up frame no glyph is rasterised again (the changing
    // price only uses digits already drawn), and only the changed line is shaped.
    const Font::Stats after = Font::stats();
    const double frames = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["glyphs_rasterised"] = double(after.rasterised - before.rasterised);
    state.counters["texts_shaped_per_frame"] = double(after.shaped - before.shaped) / frames;
    olg::bench::report_frame_cpu(state, cpu, kFrameBudgetMs, true);
    olg::bench::report_draw_calls(state, canvas, kDrawCallBudget);
    if (after.rasterised != before.rasterised) state.SkipWithError("unchanged text was rasterised again");
}
BENCHMARK(BM_WindowFrameGl)->Unit(benchmark::kMicrosecond);

// The same frame into the recording canvas: the controls' own cost without the GL canvas.
void BM_WindowFrameRecorded(benchmark::State& state) {
    Scene scene;
    if (!scene.sized_right(state)) return;
    const double cpu = olg::bench::recorded_frames_cpu_ms(state, scene.ui, [&](const int n) { scene.change_price(n); });
    olg::bench::report_frame_cpu(state, cpu, kFrameBudgetMs, false);
}
BENCHMARK(BM_WindowFrameRecorded)->Unit(benchmark::kMicrosecond);

// The whole window laid out again: the window was resized.
void BM_WindowRelayout(benchmark::State& state) {
    Scene scene;
    if (!scene.sized_right(state)) return;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        scene.ui.set_window_size({wide ? 1281.0f : 1280.0f, 720.0f});
        scene.ui.layout();
    }
}
BENCHMARK(BM_WindowRelayout)->Unit(benchmark::kMicrosecond);

// The pointer moving over the window: hit-testing, hover changes and delivery per motion event.
void BM_PointerMotion(benchmark::State& state) {
    Scene scene;
    if (!scene.sized_right(state)) return;
    InputEvent e;
    e.kind = InputEvent::Kind::mouse_motion;
    float y = 0.0f;
    for (auto _ : state) {
        y = y >= 700.0f ? 0.0f : y + 7.0f;
        e.relative = glm::vec2(3.0f, 7.0f);
        e.position = glm::vec2(640.0f + (y > 350.0f ? 3.0f : 0.0f), y);
        benchmark::DoNotOptimize(scene.ui.handle_input(e));
    }
}
BENCHMARK(BM_PointerMotion)->Unit(benchmark::kMicrosecond);

}  // namespace

OLG_BENCHMARK_MAIN();
