// A 390 × 844 emulated phone screen shown at half size in a 1280 × 720 window: window points reach
// the right control inside, pop-ups stay inside the screen, focus and tasks inside are its own, and
// the GL canvas shows the screen's picture scaled.
#include "engine/ui/sub_viewport.h"

#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"
#include "engine/gfx/gl_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/recording_canvas.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/image_check.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

// Where the picture's top-left corner lies in the window. An inner point is (window point - this)
// * 2 at half size.
constexpr glm::vec2 phone_at{100, 40};

// Sees what the screen's interface leaves to its world.
class TouchProbe : public Node {
public:
    TouchProbe() : Node("TouchProbe") {}
    std::vector<InputEvent> seen;

protected:
    // The event is copied into the list and not marked as handled, so the probe watches without
    // changing what the sender sees.
    void unhandled_input(InputEvent& event) override {
        if (event.kind == InputEvent::Kind::touch || event.kind == InputEvent::Kind::touch_drag) seen.push_back(event);
    }
};

// Holds a window interface with one emulated screen and one button beside it. The buttons inside
// and outside write their names to the same log, so a test sees at once which of the two
// interfaces got a click. Positions given to the inner buttons are in screen pixels, and the input
// helpers take window points.
class SubViewportTest : public test::UiTest {
protected:
    SubViewportTest() {
        ui.set_window_size({1280, 720});
        phone = layer->make_child<SubViewport>(glm::ivec2{390, 844}, "Phone");
        phone->set_rect({phone_at, {195, 422}});
        add_button("Top", {0, 0, 390, 60});
        add_button("Middle", {95, 400, 200, 44});
        add_button("Corner", {290, 784, 100, 60});
        outside = layer->make_child<Button>("Outside", "Outside");
        outside->set_rect({400, 40, 100, 40});
        outside->pressed.connect([this] { clicks.push_back("Outside"); });
        // A frame lays out both interfaces before a test sends its first input.
        frame();
    }
    Button* add_button(const std::string& name, const Rect2& rect) {
        auto* b = phone->screen()->make_child<Button>(name, name);
        b->set_rect(rect);
        // The name is copied into the handler because the parameter is a reference that ends with
        // this call.
        b->pressed.connect([this, name] { clicks.push_back(name); });
        return b;
    }
    // A point of the screen as the window shows it.
    glm::vec2 window_point(glm::vec2 inner) const { return ui.to_window(phone->to_screen(phone->from_inner(inner))); }

    SubViewport* phone = nullptr;
    Button* outside = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(SubViewportTest, ClickAtAWindowPointReachesTheControlUnderItInside) {
    struct Case {
        glm::vec2 window;
        const char* reached;  // "" for nothing
    };
    const Case cases[] = {
        {{197.5f, 55.0f}, "Top"},       // inner (195, 30)
        {{100.0f, 40.0f}, "Top"},       // the picture's top-left corner is inner (0, 0)
        {{197.5f, 251.0f}, "Middle"},   // inner (195, 422)
        {{294.5f, 461.5f}, "Corner"},   // inner (389, 843): the last pixel of the screen
        {{295.5f, 461.5f}, ""},         // one window pixel right of the picture
        {{197.5f, 462.5f}, ""},         // just below it
        {{150.0f, 300.0f}, ""},         // on the screen where it has no control
        {{450.0f, 60.0f}, "Outside"},   // the outer interface, beside the screen
    };
    // Half size as a half-size rectangle and as a full-size control scaled by a half.
    for (const bool by_scale : {false, true}) {
        if (by_scale) {
            // Both set-ups cover the same window area, so one table of points serves for both.
            // Here the halving comes from the control's scale and not from fitting the picture.
            phone->set_rect({phone_at, {390, 844}});
            phone->set_scale({0.5f, 0.5f});
            frame();
        }
        for (const Case& c : cases) {
            clicks.clear();
            click(c.window);
            // An empty name means that no button may be logged, neither inside nor outside.
            const std::vector<std::string> want = *c.reached ? std::vector<std::string>{c.reached} : std::vector<std::string>{};
            EXPECT_EQ(clicks, want) << "at " << c.window.x << "," << c.window.y << (by_scale ? " (scaled)" : "");
        }
    }
}

TEST_F(SubViewportTest, PictureKeepsTheScreensAspectCentredInTheRectangle) {
    phone->set_rect({phone_at, {300, 422}});  // wider than the screen's aspect
    // The tighter axis decides: 422 / 844 is 0.5, while 300 / 390 would allow about 0.77.
    EXPECT_FLOAT_EQ(phone->picture_scale(), 0.5f);
    // At that scale the picture is 195 wide, and the spare 105 is split into margins of 52.5.
    EXPECT_EQ(phone->picture_rect(), Rect2(52.5f, 0.0f, 195.0f, 422.0f));
    EXPECT_EQ(phone->to_inner({52.5f, 0.0f}), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(phone->from_inner({390.0f, 844.0f}), glm::vec2(247.5f, 422.0f));
    clicks.clear();
    click(ui.to_window(phone->to_screen({20.0f, 10.0f})));  // the margin left of the picture
    EXPECT_TRUE(clicks.empty());
    // Local (60, 10) is 7.5 px into the picture, which is inner (15, 20), on the top button.
    click(ui.to_window(phone->to_screen({60.0f, 10.0f})));
    EXPECT_EQ(clicks, std::vector<std::string>{"Top"});
}

TEST_F(SubViewportTest, DropDownOpensInsideTheScreenAndFlipsAboveNearItsBottom) {
    auto* low = phone->screen()->make_child<OptionButton>("Low");
    // The button ends at 830 and leaves 14 px below it, too little for five items.
    low->set_rect({20, 800, 200, 30});
    for (const char* t : {"Один", "Два", "Три", "Четыре", "Пять"}) low->add_item(t);
    auto* right = phone->screen()->make_child<OptionButton>("Right");
    // The button touches the right edge at 390, so a list that starts at its left side has 40 px
    // of room.
    right->set_rect({350, 300, 40, 30});
    right->add_item("Очень длинное название пункта");
    int picked = -1;
    low->item_selected.connect([&picked](int i) { picked = i; });
    frame();

    const Rect2 screen(0, 0, 390, 844);
    click(window_point({120, 815}));
    frame();
    PopupMenu& menu = *low->popup();
    ASSERT_TRUE(menu.is_open());
    // The list must belong to the inner interface, or it would be placed against the window's
    // edges instead of the screen's.
    EXPECT_EQ(menu.ui_root(), &phone->screen_ui()) << "the list opened in the screen's interface";
    const Rect2 r = menu.screen_rect();
    // The intersection equals the list's rectangle just when the whole list lies inside the
    // screen.
    EXPECT_EQ(screen.intersection(r), r) << "kept inside the 390 x 844 screen";
    EXPECT_LE(r.end().y, 800.0f) << "no room below the button: above it";
    EXPECT_GT(r.size.y, 60.0f);

    // Two conversions are needed: the menu maps the item to inner screen pixels, and the helper
    // maps those to the window.
    click(window_point(menu.to_screen(menu.item_rect(3).center())));
    EXPECT_EQ(picked, 3) << "an item is chosen through the window";
    EXPECT_FALSE(menu.is_open());

    click(window_point({370, 315}));
    frame();
    const Rect2 wide = right->popup()->screen_rect();
    ASSERT_TRUE(right->popup()->is_open());
    EXPECT_GT(wide.size.x, 40.0f);
    EXPECT_EQ(screen.intersection(wide), wide) << "a list wider than the room at the right edge moves left";
}

TEST_F(SubViewportTest, FocusInsideIsTheScreensOwn) {
    auto* inner_field = phone->screen()->make_child<LineEdit>("", "InnerField");
    inner_field->set_rect({20, 100, 200, 30});
    auto* outer_field = layer->make_child<LineEdit>("", "OuterField");
    outer_field->set_rect({600, 100, 200, 30});
    frame();

    click(window_point({100, 115}));
    EXPECT_EQ(phone->screen_ui().router().focused(), inner_field);
    // Focus is held at two levels: the outer router points at the viewport, and the inner router
    // at the field within it. Typed text follows that chain.
    EXPECT_EQ(ui.router().focused(), phone) << "outside, the screen as a whole has the focus";
    text_input("ы");
    EXPECT_EQ(inner_field->text(), "ы");

    click({700, 115});
    EXPECT_EQ(ui.router().focused(), outer_field);
    // Moving the outer focus does not clear the inner one, so only the outer router decides
    // whether typing enters the screen.
    EXPECT_EQ(phone->screen_ui().router().focused(), inner_field) << "the screen keeps its own focus";
    text_input("д");
    EXPECT_EQ(outer_field->text(), "д");
    EXPECT_EQ(inner_field->text(), "ы") << "keys go in only while the screen has the focus";
}

TEST_F(SubViewportTest, SyntheticPointerAtInnerPointsHoversAndClicks) {
    Button* middle = phone->screen()->get_node_as<Button>("Middle");
    ASSERT_NE(middle, nullptr);
    InputEvent motion;
    motion.kind = InputEvent::Kind::mouse_motion;
    motion.position = {195, 422};
    // Pushed events are already in inner pixels and skip the mapping from the window. This is the
    // middle button's centre.
    EXPECT_TRUE(phone->push_input(motion));
    EXPECT_TRUE(middle->is_hovered());

    InputEvent press;
    press.kind = InputEvent::Kind::mouse_button;
    press.button = MouseButton::left;
    press.pressed = true;
    press.position = {195, 422};
    phone->push_input(press);
    // The release is a copy of the press, so the button and the position match and the pair counts
    // as a click.
    InputEvent release = press;
    release.pressed = false;
    phone->push_input(release);
    EXPECT_EQ(clicks, std::vector<std::string>{"Middle"});

    move(window_point({195, 422}));
    EXPECT_TRUE(middle->is_hovered());
    // The viewport has to tell the inner interface that the pointer left, as no inner position
    // would say so.
    move({900, 600});  // the window pointer leaves the screen
    EXPECT_FALSE(middle->is_hovered());
}

TEST_F(SubViewportTest, DragThatLeavesTheScreenEndsInsideWithoutAClick) {
    Button* middle = phone->screen()->get_node_as<Button>("Middle");
    press(window_point({195, 422}));
    EXPECT_TRUE(middle->is_held());
    move({900, 600});
    // The release falls outside the picture but must still reach the screen that got the press, or
    // the button would stay held.
    release({900, 600});
    EXPECT_FALSE(middle->is_held());
    EXPECT_TRUE(clicks.empty());
    click(window_point({195, 30}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Top"}) << "the next press is routed afresh";
}

TEST_F(SubViewportTest, TouchOnThePictureGoesInAtScreenPixels) {
    // The probe hangs under the screen's root, beside the interface, and so gets the touches that
    // no control has taken. The points used have no button under them.
    auto* probe = phone->screen_root()->make_child<TouchProbe>();
    InputEvent down;
    down.kind = InputEvent::Kind::touch;
    down.pressed = true;
    down.position = window_point({150, 300});
    send(down);
    // The event is passed by reference, and the flag set on the way is read back here.
    EXPECT_TRUE(down.handled) << "the outer world does not get a touch on the screen";
    InputEvent drag;
    drag.kind = InputEvent::Kind::touch_drag;
    drag.position = window_point({150, 400});
    // The relative motion is in window pixels. It should double on the way in, like a distance and
    // without the picture's offset.
    drag.relative = {0, 50};
    send(drag);
    InputEvent up = down;
    up.pressed = false;
    // The copy was made after the first touch had been handled, so the flag must be cleared before
    // it is sent again.
    up.handled = false;
    send(up);
    InputEvent elsewhere = down;
    elsewhere.handled = false;
    elsewhere.position = {900, 600};
    send(elsewhere);
    EXPECT_FALSE(elsewhere.handled);

    // The three touches on the picture arrive, and the one at (900, 600) does not.
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_EQ(probe->seen[0].position, glm::vec2(150, 300));
    EXPECT_EQ(probe->seen[1].position, glm::vec2(150, 400));
    EXPECT_EQ(probe->seen[1].relative, glm::vec2(0, 100));
    EXPECT_FALSE(probe->seen[2].pressed);
}

Task<void> count_frames(int* frames) {
    for (;;) {
        // The loop has no end of its own, so the task runs until its owner drops it. The counter
        // must live as long as frames are run.
        co_await next_frame();
        ++*frames;
    }
}

Task<void> note_after(double seconds, std::shared_ptr<int> done) {
    // The pointer is held by value in the suspended coroutine, so its use count shows whether that
    // coroutine still exists.
    co_await wait(seconds);
    ++*done;
}

TEST_F(SubViewportTest, OuterTasksLiveOnWhileAScreenComesAndGoesAndNodesInsideKeepTheirTimers) {
    int outer_frames = 0;
    spawn(layer, count_frames(&outer_frames));
    auto* extra = layer->make_child<SubViewport>(glm::ivec2{200, 300}, "Extra");
    extra->set_rect({700, 300, 100, 150});
    auto* inner = extra->screen()->make_child<Control>("Inner");
    int fired = 0;
    // The timer, the tween and the waiting task end after 0.2, 0.3 and 0.25 seconds, all within
    // the 30 frames, or half a second, run below.
    after(inner, 0.2, [&fired] { ++fired; });
    float faded = 0.0f;
    create_tween(inner)->tween_method<float>([&faded](float v) { faded = v; }, 0.0f, 1.0f, 0.3);
    auto waited = std::make_shared<int>(0);
    spawn(inner, note_after(0.25, waited));

    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(faded, 1.0f);
    EXPECT_EQ(*waited, 1);

    auto pending = std::make_shared<int>(0);
    spawn(inner, note_after(10.0, pending));
    // Removal is queued, so it takes the following frame to destroy the screen and what it owns.
    extra->queue_free();
    frame();
    // The test's own reference is the one left once the suspended coroutine has been destroyed.
    // Its 10 seconds are far from over, so it can't have finished normally.
    EXPECT_EQ(pending.use_count(), 1) << "the screen's task went with it";
    for (int i = 0; i < 5; ++i) frame();
    // That is 30 frames, one for the removal and 5 after it.
    EXPECT_EQ(outer_frames, 36) << "the outer coroutine ran every frame";
    // Running and destroying an inner tree must leave the outer one as the current tree.
    EXPECT_EQ(SceneTree::current(), &tree);
}

TEST_F(SubViewportTest, WithoutGlTheScreenLaysOutAndDrawsItsBackgroundWhereThePictureIs) {
    phone->set_background(Color::hex("#102030"));
    auto* stage = phone->screen()->make_child<Control>("Stage");
    stage->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    frame();
    EXPECT_EQ(stage->size(), glm::vec2(390, 844));
    RecordingCanvas canvas;
    ui.draw(canvas);
    const auto rects = canvas.of_kind(CanvasOp::Kind::rect);
    // The inner controls do not appear in the recording. The single rectangle is the background
    // standing in for the picture.
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->screen_rect, Rect2(phone_at, {195, 422}));
    EXPECT_EQ(rects[0]->color, Color::hex("#102030"));

    phone->set_screen_size({412, 915});
    phone->set_screen_scale(2.0f);
    frame();
    EXPECT_EQ(stage->size(), glm::vec2(412, 915)) << "the screen's layout follows its size, not its scale";
    // The scale multiplies the pixels rendered, 412 * 2 by 915 * 2, and leaves the layout at 412
    // by 915.
    EXPECT_EQ(phone->screen_ui().window_size(), glm::vec2(824, 1830));
}

// A separate fixture with a real GL context and a 320 by 240 window, because the recording canvas
// has no pixels to read back.
class SubViewportGlTest : public test::GlTest {
protected:
    int width() const override { return 320; }
    int height() const override { return 240; }
};

TEST_F(SubViewportGlTest, DrawsTheScreenScaledIntoTheWindow) {
    ManualClock clock;
    ClockScope scope(clock);
    // The tree is declared before the interface that refers to it, so it is destroyed after it.
    SceneTree tree;
    UiRoot ui(tree);
    ui.set_window_size({320, 240});
    ui.set_default_theme(test::plain_theme());
    auto* layer = tree.root()->make_child<CanvasLayer>("Ui");
    auto* phone = layer->make_child<SubViewport>(glm::ivec2{100, 200}, "Phone");
    // A 100 by 200 screen in 50 by 100 is shown at half size, so window (x, y) is inner ((x - 10)
    // * 2, (y - 20) * 2).
    phone->set_rect({10, 20, 50, 100});
    phone->set_background(Color::hex("#2040c0"));
    auto* panel = phone->screen()->make_child<ColorRect>(Color::hex("#e03020"), "Panel");
    panel->set_rect({0, 0, 100, 100});
    // Being added after the phone, this is drawn after it and would be missing from the window if
    // the phone's target were still bound.
    auto* after_phone = layer->make_child<ColorRect>(Color::hex("#30c040"), "After");
    after_phone->set_rect({100, 20, 40, 40});

    // As the frame loop does it: the window bound and cleared, then the stages, then the layers.
    CanvasRenderer canvas;
    ASSERT_TRUE(canvas.valid());
    const auto draw_frame = [&] {
        RenderTarget::bind_default(window().drawable_size());
        clear_colour({0, 0, 0, 1});
        tree.frame(1.0 / 60.0);
        canvas.begin_frame(window().drawable_size(), ui.interface_scale());
        ui.draw(canvas);
        canvas.end_frame();
    };
    draw_frame();
    // Window (35, 45) is inner (50, 50), the middle of the panel.
    EXPECT_TRUE(test::pixel_near(window().read_frame(), 35, 45, Color::hex("#e03020").to_rgba8(), 6));
    // A new colour shows that the second frame draws the screen again and does not reuse the first
    // picture.
    panel->set_color(Color::hex("#e0c020"));
    draw_frame();  // the same target, drawn anew
    const Image shot = window().read_frame();
    EXPECT_TRUE(test::pixel_near(shot, 35, 45, Color::hex("#e0c020").to_rgba8(), 6)) << "the panel, top half";
    // Window (35, 95) is inner (50, 150), below the panel, which ends at 100.
    EXPECT_TRUE(test::pixel_near(shot, 35, 95, Color::hex("#2040c0").to_rgba8(), 6)) << "the background below it";
    EXPECT_TRUE(test::pixel_near(shot, 5, 45, {0, 0, 0, 255}, 2)) << "left of the picture";
    // The picture ends at y 120, so this pixel must keep the clear colour.
    EXPECT_TRUE(test::pixel_near(shot, 35, 125, {0, 0, 0, 255}, 2)) << "below the picture";
    EXPECT_TRUE(test::pixel_near(shot, 120, 40, Color::hex("#30c040").to_rgba8(), 6))
        << "the window's target was bound again after the screen was drawn";
}

}  // namespace
}  // namespace olg

namespace olg {
namespace {

TEST_F(SubViewportTest, ServicesUnderTheOuterRootAreFoundFromInsideTheScreenAndANestedOneWins) {
    Node* main = tree.root()->make_child<Node>("Main");
    Node* inside = phone->screen()->make_child<Node>("Deep");
    EXPECT_EQ(phone->screen_tree().host(), phone);
    // The search starts in the node's own tree and, finding nothing, goes on from the host in the
    // outer tree.
    EXPECT_EQ(SceneTree::find_under_root(inside, "Main"), main) << "walks on through the screen's host";
    EXPECT_EQ(SceneTree::find_under_root(outside, "Main"), main);
    EXPECT_EQ(SceneTree::find_under_root(inside, "Nowhere"), nullptr);

    // The same name now exists in both trees, and the nearer one has to hide the outer one for
    // nodes inside.
    Node* own = phone->screen_root()->make_child<Node>("Main");
    EXPECT_EQ(SceneTree::find_under_root(inside, "Main"), own) << "the screen's own tree comes first";

    Node loose("Loose");
    EXPECT_EQ(SceneTree::find_under_root(&loose, "Main"), nullptr) << "a node in no tree has no host";
}

}  // namespace
}  // namespace olg
