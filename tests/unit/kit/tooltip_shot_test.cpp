// Hover texts of the dock and the tabs, driven as the harness drives the client: the input
// driver's "hover" over a button, then its "shot". The saved picture shows the tooltip panel
// where the toolkit puts it, beside the pointer (test_output/tooltip_*.png).
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/app/window.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/tooltips.h"
#include "game/drive.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/image_check.h"
#include "tests/support/log_lines.h"
#include "tests/support/scratch_dir.h"
#include "tests/unit/kit/kit_fixture.h"
#include "tests/unit/kit/kit_shot.h"
#include "ui/parts/dock.h"
#include "ui/parts/tabs.h"

namespace olg::ui {
namespace {

// The tooltip panel's fill and text colour in the game's theme.
const glm::u8vec4 PANEL{0x2e, 0x1e, 0x10, 255};
const glm::u8vec4 INK{0xff, 0xf1, 0xd6, 255};
const glm::u8vec4 PAGE{0x9a, 0xb0, 0x8a, 255};

std::shared_ptr<CanvasTexture> icon(const std::string& name) { return CanvasTexture::load("ui/icons/" + name + ".png"); }

// The driver's host in a test: input into this interface, shots drawn by the test's frame loop.
class TestHost final : public game::DriveHost {
public:
    explicit TestHost(SceneTree& tree, UiRoot& ui) : tree_(tree), ui_(ui) {}
    void inject(const InputEvent& event) override {
        InputEvent e = event;
        tree_.dispatch_input(e);
    }
    void resize(int, int) override {}
    void shot_after_next_frame(const std::string& path, std::function<void(bool)> done) override {
        shot_ = path;
        done_ = std::move(done);
    }
    void quit() override {}
    std::string control_path_at(const glm::vec2 point) override { return ui_.control_at(point).path; }

    // Called after each frame: a pending shot is drawn, saved and reported.
    void after_frame(Window& window) {
        if (!shot_) return;
        const std::string path = *shot_;
        shot_.reset();
        const Image image = test::draw_and_save(ui_, window, std::filesystem::path(path).filename().string());
        done_(write_png_file(image, path));
    }

private:
    SceneTree& tree_;
    UiRoot& ui_;
    std::optional<std::string> shot_;
    std::function<void(bool)> done_;
};

class TooltipShotTest : public test::KitTest {
protected:
    void drive(const std::string& line) {
        std::ofstream(commands_, std::ios::app) << line << '\n';
    }
    void frames(Window& window, const double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            run(1.0 / 60.0);
            host_.after_frame(window);
        }
    }
    // Hovers the control's centre and shoots; returns the shot and where the pointer was.
    Image hover_and_shoot(Window& window, const Control* target, const std::string& name) {
        const glm::ivec2 at = glm::ivec2(glm::round(ui.to_window(target->screen_rect().center())));
        drive(fmt::format("hover {} {}", at.x, at.y));
        frames(window, 0.1);
        EXPECT_TRUE(log_.has("Pr1 hover " + target->path())) << name;
        // The toolkit's delay passes before the shot.
        frames(window, double(ui.tooltips().delay_ms()) / 1000.0 + 0.1);
        const std::string path = dir_.file(name);
        drive(fmt::format("shot {} {}", name, path));
        frames(window, 0.1);
        EXPECT_TRUE(log_.has(fmt::format("Pr1 shot {} {} ok", name, path))) << name;
        pointer_ = ui.to_logical(glm::vec2(at));
        return olg::test::read_png(path);
    }
    // The panel shows the text beside the pointer (below and right of it unless the window's edge
    // is near): its fill round the text, the text's ink inside it.
    void expect_tooltip(const Image& shot, const std::string& text, const std::string& name) {
        ASSERT_NE(ui.tooltips().panel(), nullptr) << name;
        EXPECT_EQ(ui.tooltips().shown_text(), text) << name;
        const Rect2 panel = ui.tooltips().panel()->screen_rect();
        const glm::vec2 view = ui.viewport_size();
        glm::vec2 want = pointer_ + Tooltips::pointer_gap;
        want.x = std::min(want.x, view.x - panel.size.x);
        if (want.y + panel.size.y > view.y) want.y = pointer_.y - Tooltips::pointer_gap.y * 0.5f - panel.size.y;
        EXPECT_EQ(panel.position, want) << name;
        const Rect2 r = test::window_rect(ui, panel);
        const float s = ui.interface_scale();
        // The fill in the left margin, beside the text.
        const Rect2 margin(r.position.x + 3 * s, r.position.y + r.size.y * 0.3f, 5 * s, r.size.y * 0.4f);
        EXPECT_GE(test::count_pixels(shot, margin, test::near(PANEL, 6)), int(0.9f * margin.size.x * margin.size.y)) << name;
        const Rect2 inner = r.grown(-6 * s);
        EXPECT_GE(test::count_pixels(shot, inner, test::near(INK, 40)), int(6 * s * s)) << name << ": the text";
        EXPECT_GE(test::count_pixels(shot, inner, test::near(PANEL, 6)), int(0.4f * inner.size.x * inner.size.y)) << name;
        EXPECT_TRUE(olg::test::ocr_shows(shot, text, test::ocr_area(r.grown(-1 * s)))) << name;
    }

    olg::test::ScratchDir dir_;
    const std::string commands_ = dir_.file("commands.txt");
    olg::test::LogCapture log_;
    TestHost host_{tree, ui};
    glm::vec2 pointer_{0.0f};
};

TEST_F(TooltipShotTest, HoveringARailButtonOrAnIconTabShowsItsName) {
    const olg::test::GlLeakExemption exempt;
    auto window = olg::test::open_test_window(844, 390);
    if (!window) GTEST_SKIP() << "no GL context";
    ui.set_default_theme(theme);
    set_view(glm::vec2(window->drawable_size()));
    auto* page = layer->make_child<ColorRect>(Color::rgba8(PAGE.r, PAGE.g, PAGE.b));
    page->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // A sideways phone: the dock is a rail of icons and the tabs are circles, both named only
    // by their tooltips.
    auto* dock = layer->make_child<Dock>();
    dock->set_items({{"bag", "Сумка", icon("bag")}, {"fight", "Бой", icon("swords"), true}, {"map", "Карта", icon("map")}},
                    "bag");
    dock->rail(true);
    dock->set_position({T::GAP, 60});
    auto* tabs = layer->make_child<Tabs>();
    tabs->set_rect({300, 40, 360, 0});
    tabs->set_items({"Сумка", "Герой", "Умения"}, 0, {icon("bag"), icon("hero"), icon("book")});
    tree.root()->make_child<game::Drive>(commands_, &host_);
    frames(*window, 0.2);

    const std::string before = "tooltip_none.png";
    const Image none = test::draw_and_save(ui, *window, before);
    EXPECT_EQ(ui.tooltips().panel(), nullptr);

    const Image rail = hover_and_shoot(*window, dock->_btn().at("map"), "tooltip_rail.png");
    expect_tooltip(rail, "Карта", "tooltip_rail.png");
    ASSERT_NE(ui.tooltips().panel(), nullptr);
    const Rect2 where = test::window_rect(ui, ui.tooltips().panel()->screen_rect());
    EXPECT_TRUE(test::near(PAGE, 4)(pixel_at(none, int(where.center().x), int(where.center().y))))
        << before << ": only the page there before the hover";
    const Image mid = hover_and_shoot(*window, dock->_btn().at("fight"), "tooltip_mid.png");
    expect_tooltip(mid, "Бой", "tooltip_mid.png");
    Button* hero = nullptr;
    for (const auto& c : tabs->find_child("Grid")->children())
        if (auto* b = dynamic_cast<Button*>(c.get()); b && b->tooltip() == "Герой") hero = b;
    ASSERT_NE(hero, nullptr);
    const Image tab = hover_and_shoot(*window, hero, "tooltip_tab.png");
    expect_tooltip(tab, "Герой", "tooltip_tab.png");
}

}  // namespace
}  // namespace olg::ui
