/*
 * Checks how the interface root turns a scene tree of layers and controls into canvas operations,
 * hit results and redraw requests. The tests build a small tree, call draw on a RecordingCanvas
 * and compare the recorded colours, rectangles and clips with values worked out by hand. Where
 * sizes matter, a frame or an explicit layout comes before the check. The last test makes a second
 * tree and root of its own to check how a root attaches to existing nodes and lets go of them.
 */
#include "engine/ui/ui_root.h"

#include <string>
#include <vector>

#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/recording_canvas.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;

// Colours come back in the order the rectangles were recorded, which is the paint order, and after
// modulation, so a single comparison covers both.
std::vector<Color> rect_colours(const RecordingCanvas& canvas) {
    std::vector<Color> out;
    for (const CanvasOp* op : canvas.of_kind(CanvasOp::Kind::rect)) out.push_back(op->color);
    return out;
}

TEST_F(UiTest, LayersDrawByLevelAndControlsByZThenTreeOrder) {
    // The expected order follows from level, then z, then tree order. Grey is on level 0 and comes
    // first although its layer was made last. In the fixture's layer green has z 0, blue 1 and red
    // 2. Black sets no z but draws after blue because it takes 2 from red. White on level 20 ends
    // the list.
    const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1), white(1, 1, 1), black(0, 0, 0);
    auto* top = tree.root()->make_child<CanvasLayer>("Top", 20);
    top->make_child<ColorRect>(white)->set_size({10, 10});
    auto* a = layer->make_child<ColorRect>(red);
    a->set_size({10, 10});
    a->set_z_index(2);
    a->make_child<ColorRect>(black)->set_size({5, 5});  // z 2 through its parent
    auto* b = layer->make_child<ColorRect>(green);
    b->set_size({10, 10});
    auto* c = layer->make_child<ColorRect>(blue);
    c->set_size({10, 10});
    c->set_z_index(1);
    auto* below = tree.root()->make_child<CanvasLayer>("Below", 0);
    below->make_child<ColorRect>(Color(0.5f, 0.5f, 0.5f))->set_size({10, 10});

    RecordingCanvas canvas;
    ui.draw(canvas);
    EXPECT_EQ(rect_colours(canvas), (std::vector<Color>{Color(0.5f, 0.5f, 0.5f), green, blue, red, black, white}));
}

TEST_F(UiTest, ModulateIsInheritedAndSelfModulateIsNot) {
    auto* parent = layer->make_child<ColorRect>(Color(1, 1, 1));
    parent->set_size({100, 100});
    parent->set_modulate(Color(1, 1, 1, 0.5f));
    // White times the half-transparent modulate times the red self-modulate gives (1, 0, 0, 0.5)
    // for the parent. The child takes only the 0.5 alpha; if the red reached it too, its (0, 1, 1)
    // would turn black.
    parent->set_self_modulate(Color(1, 0, 0));
    auto* child = parent->make_child<ColorRect>(Color(0, 1, 1));
    child->set_size({10, 10});
    RecordingCanvas canvas;
    ui.draw(canvas);
    EXPECT_EQ(rect_colours(canvas), (std::vector<Color>{Color(1, 0, 0, 0.5f), Color(0, 1, 1, 0.5f)}));
}

TEST_F(UiTest, ScaleAndClipReachTheCanvas) {
    auto* parent = layer->make_child<Control>();
    parent->set_rect({100, 100, 100, 50});
    parent->set_clip_contents(true);
    parent->set_pivot_offset({50, 25});
    parent->set_scale({2, 2});
    auto* child = parent->make_child<ColorRect>(Color(1, 1, 1));
    child->set_rect({10, 10, 200, 10});
    RecordingCanvas canvas;
    ui.draw(canvas);
    const auto rects = canvas.of_kind(CanvasOp::Kind::rect);
    ASSERT_EQ(rects.size(), 1u);
    // The pivot lies at (150, 125) in the window. The child's corner, (10, 10) in the parent, is
    // (-40, -15) from the pivot; doubled that is (-80, -30), which gives (70, 95), and its 200 ×
    // 10 becomes 400 × 20. The parent grows about the same pivot to (50, 75, 200, 100), and that
    // is the clip. The recorded rectangle keeps its full width; the clip travels beside it.
    EXPECT_EQ(rects[0]->screen_rect, Rect2(70, 95, 400, 20));
    ASSERT_TRUE(rects[0]->clip.has_value());
    EXPECT_EQ(*rects[0]->clip, Rect2(50, 75, 200, 100));
}

TEST_F(UiTest, HiddenSubtreesAndHiddenLayersAreNotDrawn) {
    auto* parent = layer->make_child<ColorRect>(Color(1, 0, 0));
    parent->set_size({10, 10});
    parent->make_child<ColorRect>(Color(0, 1, 0))->set_size({10, 10});
    RecordingCanvas canvas;
    parent->hide();
    ui.draw(canvas);
    EXPECT_EQ(canvas.count(CanvasOp::Kind::rect), 0u);
    parent->show();
    layer->set_visible(false);
    ui.draw(canvas);
    EXPECT_EQ(canvas.count(CanvasOp::Kind::rect), 0u);
    layer->set_visible(true);
    ui.draw(canvas);
    // The canvas was not cleared between the draws, but the first two added nothing, so both
    // rectangles come from this one.
    EXPECT_EQ(canvas.count(CanvasOp::Kind::rect), 2u);
}

TEST_F(UiTest, ALayerInsideAHiddenControlIsHiddenWithIt) {
    auto* dialog = layer->make_child<Control>("Dialog");
    auto* above = dialog->make_child<CanvasLayer>("Above", 30);
    auto* shade = above->make_child<ColorRect>(Color(0, 0, 0, 0.5f));
    // Filling the window makes the shade answer for the point (10, 10) while the dialog is
    // visible.
    shade->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    RecordingCanvas canvas;
    ui.draw(canvas);
    EXPECT_EQ(canvas.count(CanvasOp::Kind::rect), 1u);
    EXPECT_EQ(ui.control_at({10, 10}).control, shade);
    dialog->hide();
    canvas.clear();
    ui.draw(canvas);
    EXPECT_EQ(canvas.count(CanvasOp::Kind::rect), 0u);
    EXPECT_EQ(ui.control_at({10, 10}).control, nullptr);
}

TEST_F(UiTest, TheLayoutStageRunsInTheFrameAndDrawingIsAskedForAfterChanges) {
    auto* label = layer->make_child<Label>("Ольгрима");
    frame();
    const float width = label->size().x;
    EXPECT_GT(width, 0);
    RecordingCanvas canvas;
    // Drawing settles the redraw request. The new text raises it again at once, while the wider
    // size is looked for only after the next frame has run the layout.
    ui.draw(canvas);
    EXPECT_FALSE(ui.needs_redraw());
    label->set_text("Ольгрима — мир");
    EXPECT_TRUE(ui.needs_redraw());
    frame();
    EXPECT_GT(label->size().x, width);
}

// A control that counts the times its drawing was recorded.
class CountedRect : public ColorRect {
public:
    explicit CountedRect(const Color& c) : ColorRect(c) {}
    int recorded = 0;

protected:
    void draw(Canvas& canvas) override {
        ++recorded;
        ColorRect::draw(canvas);
    }
};

// A scrolled list: rows wholly outside the clip, or the window, beyond what their drawing may
// reach (shadows, glows) are neither recorded nor drawn; rows that meet the clip, or come within
// that reach of it, are; a row scrolled in is recorded then.
TEST_F(UiTest, ControlsWhollyOutsideTheirClipAreNeitherRecordedNorDrawn) {
    auto* view = layer->make_child<Control>("View");
    view->set_rect({0, 100, 200, 100});
    view->set_clip_contents(true);
    struct Row {
        const char* what;
        Rect2 rect;  // in the view
        bool drawn;
    };
    // The view clips to 200 × 100, so these rows are measured against y 0–100 and x 0–200. The one
    // at y 110 starts 10 below the edge and still counts as within reach; the one at 130 starts 30
    // below and does not. The row above ends 40 short of the top edge, and the one beside starts
    // 40 past the right edge.
    const Row rows[] = {
        {"inside", {0, 10, 200, 20}, true},
        {"across the bottom edge", {0, 90, 200, 20}, true},
        {"just below, within reach", {0, 110, 200, 20}, true},
        {"far below", {0, 130, 200, 20}, false},
        {"far above", {0, -60, 200, 20}, false},
        {"beside, far", {240, 10, 50, 20}, false},
    };
    std::vector<CountedRect*> made;
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto* r = view->make_child<CountedRect>(Color(0.1f * float(i + 1), 0, 0));
        r->set_rect(rows[i].rect);
        made.push_back(r);
    }
    // This one sits directly in the layer, outside the clipping view, so only the window can rule
    // it out: it starts at x 900, 100 past the right edge.
    auto* off_window = layer->make_child<CountedRect>(Color(0, 1, 0));
    off_window->set_rect({900, 0, 50, 50});
    ui.layout();
    RecordingCanvas canvas;
    ui.draw(canvas);
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(made[i]->recorded, rows[i].drawn ? 1 : 0) << rows[i].what;
    }
    EXPECT_EQ(off_window->recorded, 0);
    EXPECT_EQ(canvas.count(CanvasOp::Kind::rect), 3u);

    // At y 50 the former "far below" row lies wholly inside the clip, so it gets its first
    // recording and joins the three rows drawn before.
    made[3]->set_position({0, 50});  // scrolled into view
    ui.layout();
    canvas.clear();
    ui.draw(canvas);
    EXPECT_EQ(made[3]->recorded, 1);
    EXPECT_EQ(canvas.count(CanvasOp::Kind::rect), 4u);
}

TEST_F(UiTest, AnInterfaceMadeAfterTheTreeTakesItsLayersAndControls) {
    SceneTree other;
    auto* late_layer = other.root()->make_child<CanvasLayer>("Late");
    auto* panel = late_layer->make_child<Control>("Panel");
    panel->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    {
        // The inner scope destroys the root while its tree lives on. Afterwards the panel must
        // have no root and the tree must not find one, or both would point at a dead object.
        UiRoot late(other);
        late.set_window_size({300, 200});
        late.layout();
        EXPECT_EQ(panel->ui_root(), &late);
        EXPECT_EQ(panel->size(), glm::vec2(300, 200));
        EXPECT_EQ(late.control_at({10, 10}).path, "/root/Late/Panel");
    }
    EXPECT_EQ(panel->ui_root(), nullptr);
    EXPECT_EQ(UiRoot::of(&other), nullptr);
}

}  // namespace
}  // namespace olg
