/*
 * Sends synthetic mouse, key and touch input through a UiRoot and checks who receives it, what the
 * router remembers between events, and whether the interface kept the event. Probe controls append
 * short strings to one log shared by the fixture, so a test compares the order of events across
 * several controls. A false from press, move, release, key or send means that the event is left to
 * the world. Hover lines go to the same log, so tests concerned only with buttons erase them
 * before comparing. The last test reads the cursor shape, which follows the same hover and press
 * state.
 */
#include "engine/ui/input_router.h"

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "tests/unit/ui/ui_root_fixture.h"

namespace olg {
namespace {

using test::UiTest;
using Log = std::vector<std::string>;

// For the wheel, "wheel up" is the release of a notch, not its direction: both directions read
// "wheel" when pressed. Only the right button gets a prefix, so a right double press reads "right
// press double" and a left one "press double".
std::string describe(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::mouse_motion: return "motion";
        case InputEvent::Kind::mouse_button:
            if (e.button == MouseButton::wheel_up || e.button == MouseButton::wheel_down) return e.pressed ? "wheel" : "wheel up";
            return std::string(e.button == MouseButton::right ? "right " : "") + (e.pressed ? "press" : "release") +
                   (e.double_click ? " double" : "");
        case InputEvent::Kind::key: return "key";
        case InputEvent::Kind::text: return "text";
        default: return "other";
    }
}

// A control that writes down what reaches it.
class Probe : public Control {
public:
    Probe(std::string name, Log* log) : Control(std::move(name)), log_(log) {}
    // Returned from gui_input. It makes a difference for a pass control, where true stops the
    // event from going on to the parent.
    bool accept = false;
    // Returned from early_input: true consumes a left press before the control under the pointer
    // sees it.
    bool take_early = false;
    // Position as gui_input received it, in the probe's own coordinates; it can lie outside the
    // rect while the probe holds the pointer.
    glm::vec2 last_local{-1.0f};
    glm::vec2 last_early{-1.0f};

protected:
    bool gui_input(const InputEvent& e) override {
        // Without log_motion_ a motion leaves no trace, not even in last_local, but it is still
        // answered with accept.
        if (e.kind == InputEvent::Kind::mouse_motion && !log_motion_) return accept;
        log_->push_back(name() + " " + describe(e));
        last_local = e.position;
        return accept;
    }
    bool early_input(const InputEvent& e) override {
        // Anything but a left press passes by unlogged and unconsumed, whatever take_early says.
        if (!e.is_left_press()) return false;
        log_->push_back(name() + " early");
        last_early = e.position;
        return take_early;
    }
    void mouse_enter() override { log_->push_back(name() + " enter"); }
    void mouse_exit() override { log_->push_back(name() + " exit"); }

public:
    bool log_motion_ = false;

private:
    // Points at the fixture's log and is not owned; probes of one test share it, which is what
    // makes their order comparable.
    Log* log_;
};

class InputRouterTest : public UiTest {
protected:
    // The rect is in the parent's coordinates, so a probe nested in another is placed relative to
    // it. The parent holds the new control; tests get rid of it with queue_free.
    Probe* probe(Node* parent, const std::string& name, const Rect2& rect, MouseFilter filter = MouseFilter::stop) {
        auto* p = parent->make_child<Probe>(name, &log);
        p->set_rect(rect);
        p->set_mouse_filter(filter);
        return p;
    }
    Log log;
};

// A press starts at the control that was hit and climbs through pass parents until a stop filter
// or an accepting control ends it. It counts as taken only if one of those ended it; being seen by
// a pass control is not enough, as the case with "C press", "P press" and false shows.
TEST_F(InputRouterTest, MouseFiltersDecideWhoSeesAPressAndWhetherTheWorldGetsIt) {
    struct Case {
        const char* what;
        MouseFilter child, parent;
        bool child_accepts;
        Log seen;
        bool taken;
    };
    const Case cases[] = {
        {"stop ends the road at the child", MouseFilter::stop, MouseFilter::stop, false, {"C press"}, true},
        {"pass goes on to the parent", MouseFilter::pass, MouseFilter::stop, false, {"C press", "P press"}, true},
        {"pass all the way up leaves it to the world", MouseFilter::pass, MouseFilter::pass, false,
         {"C press", "P press"}, false},
        {"an accepting pass control keeps it", MouseFilter::pass, MouseFilter::pass, true, {"C press"}, true},
        {"an ignoring child is not hit", MouseFilter::ignore, MouseFilter::stop, false, {"P press"}, true},
        {"an ignoring parent hides nothing below it", MouseFilter::stop, MouseFilter::ignore, false, {"C press"}, true},
        {"a pass child under an ignoring parent: nobody keeps it", MouseFilter::pass, MouseFilter::ignore, false,
         {"C press"}, false},
        {"nothing to hit", MouseFilter::ignore, MouseFilter::ignore, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe* parent = probe(layer, "P", {0, 0, 400, 300}, c.parent);
        Probe* child = probe(parent, "C", {100, 100, 100, 100}, c.child);
        child->accept = c.child_accepts;
        // The previous case's release was logged after its checks and would otherwise open this
        // case's list.
        log.clear();
        const bool taken = press({150, 150});
        // The press also moves the hover, so enter and exit lines are mixed in; this table is
        // about presses alone.
        std::erase_if(log, [](const std::string& s) { return s.ends_with("enter") || s.ends_with("exit"); });
        EXPECT_EQ(log, c.seen);
        EXPECT_EQ(taken, c.taken);
        // Ends the press while the controls still exist, so that no case begins with a button held
        // down.
        release({150, 150});
        parent->queue_free();
        // Lets the queued deletion take place. Leftover controls could otherwise be hit by a later
        // case such as "nothing to hit".
        frame();
    }
}

TEST_F(InputRouterTest, ThePressedControlKeepsThePointerUntilRelease) {
    Probe* a = probe(layer, "A", {0, 0, 100, 100});
    Probe* b = probe(layer, "B", {200, 0, 100, 100});
    // Motions must be logged on both, so that one delivered to B during the drag would show up.
    a->log_motion_ = b->log_motion_ = true;
    move({50, 50});
    log.clear();
    press({50, 50});
    move({250, 50});
    EXPECT_EQ(ui.router().pressed(), a);
    release({250, 50});
    // While A holds the pointer, leaving it ends its hover at once, but B is not entered although
    // the pointer is over it. B's enter comes only after A has had its release.
    EXPECT_EQ(log, (Log{"A press", "A exit", "A motion", "A release", "B enter"}));
    EXPECT_EQ(a->last_local, glm::vec2(250, 50));  // in A's own coordinates, outside it
    EXPECT_EQ(ui.router().pressed(), nullptr);
    (void)b;
}

// One move can enter several controls, and then the outer one comes first: (50, 50) gives P, then
// A. Moving on to (150, 50) swaps A for B with the exit first, while P stays hovered until the
// pointer leaves it at (600, 500).
TEST_F(InputRouterTest, HoverExitsComeBeforeEntersInnermostFirst) {
    Probe* parent = probe(layer, "P", {0, 0, 400, 300});
    probe(parent, "A", {0, 0, 100, 100}, MouseFilter::pass);
    probe(parent, "B", {100, 0, 100, 100}, MouseFilter::pass);
    move({50, 50});
    move({150, 50});
    move({150, 200});
    move({600, 500});
    EXPECT_EQ(log, (Log{"P enter", "A enter", "A exit", "B enter", "B exit", "P exit"}));
    EXPECT_FALSE(parent->is_hovered());
}

TEST_F(InputRouterTest, APressOnNothingLeavesTheWholeDragToTheWorld) {
    Probe* a = probe(layer, "A", {100, 100, 100, 100});
    // Makes the check strict: a motion handed to A in the middle of the drag would appear in the
    // log.
    a->log_motion_ = true;
    EXPECT_FALSE(press({20, 20}));
    EXPECT_FALSE(move({150, 150}));
    EXPECT_FALSE(release({150, 150}));
    EXPECT_EQ(log, (Log{"A enter"}));  // hovered once the drag is over, never pressed
}

TEST_F(InputRouterTest, TheEarlyPassSeesEventsFirstAndCanConsumeThem) {
    Probe* button = probe(layer, "Button", {100, 100, 100, 100});
    // Covers the button and comes later in the tree, but its ignore filter lets ordinary hits
    // through. The early pass reaches it all the same, because it is switched on separately below.
    Probe* frame_ctl = probe(layer, "Frame", {0, 0, 400, 300}, MouseFilter::ignore);
    frame_ctl->set_early_input(true);
    int observed = 0;
    tree.input_observed.connect([&observed](const InputEvent&) { ++observed; });

    press({150, 150});
    release({150, 150});
    frame_ctl->take_early = true;
    EXPECT_TRUE(press({160, 150}));
    release({160, 150});
    std::erase_if(log, [](const std::string& s) { return s.ends_with("enter") || s.ends_with("exit"); });
    // The first press is only observed by Frame and goes on to Button; the second is consumed, so
    // Button gets no press. Its release still arrives there, because the probe takes nothing but
    // left presses early.
    EXPECT_EQ(log, (Log{"Frame early", "Button press", "Button release", "Frame early", "Button release"}));
    EXPECT_EQ(frame_ctl->last_early, glm::vec2(160, 150));  // screen space
    EXPECT_GE(observed, 4);
    (void)button;
}

TEST_F(InputRouterTest, WindowPixelsAreConvertedWithTheInterfaceScale) {
    ui.set_interface_scale(2);
    Probe* c = probe(layer, "C", {50, 50, 50, 50});
    EXPECT_TRUE(press({110, 120}));
    // Window pixels are divided by the scale before the control's origin is taken off: 110 / 2 -
    // 50 = 5 and 120 / 2 - 50 = 10.
    EXPECT_EQ(c->last_local, glm::vec2(5, 10));
    release({110, 120});
    const UiRoot::Hit hit = ui.control_at({110, 120});
    EXPECT_EQ(hit.control, c);
    EXPECT_EQ(hit.path, "/root/Ui/C");
    // 90 / 2 = 45 falls short of the control's edge at 50; a miss gives an empty path.
    EXPECT_EQ(ui.control_at({90, 90}).path, "");
}

TEST_F(InputRouterTest, HitTestingHonoursScaleClipsDrawingOrderAndVisibility) {
    Probe* parent = probe(layer, "P", {100, 100, 100, 100}, MouseFilter::ignore);
    Probe* scaled = probe(parent, "S", {0, 0, 100, 100});
    scaled->set_pivot_offset({50, 50});
    // Half size about its centre, S covers 125 to 175 on screen. So (110, 110) misses it although
    // it lies in the unscaled rect, and P behind it ignores the mouse.
    scaled->set_scale({0.5f, 0.5f});
    EXPECT_EQ(ui.control_at({110, 110}).control, nullptr);
    EXPECT_EQ(ui.control_at({150, 150}).control, scaled);

    parent->set_clip_contents(true);
    // Reaches from 150 to 350 on screen, but P ends at 200 and clips, so 190 hits and 250 does
    // not.
    Probe* spill = probe(parent, "Spill", {50, 50, 200, 200});
    EXPECT_EQ(ui.control_at({190, 190}).control, spill);
    EXPECT_EQ(ui.control_at({250, 250}).control, nullptr);  // clipped away

    Probe* low = probe(layer, "Low", {400, 0, 100, 100});
    Probe* high = probe(layer, "High", {400, 0, 100, 100});
    EXPECT_EQ(ui.control_at({450, 50}).control, high);  // later in the tree is on top
    // A higher z index beats the order in the tree, where Low comes first and would be underneath.
    low->set_z_index(1);
    EXPECT_EQ(ui.control_at({450, 50}).control, low);
    auto* overlay = tree.root()->make_child<CanvasLayer>("Overlay", 20);
    Probe* top = probe(overlay, "Top", {400, 0, 100, 100});
    EXPECT_EQ(ui.control_at({450, 50}).path, "/root/Overlay/Top");
    // A hidden control is passed over, and the hit falls to the next one below it, in another
    // layer here.
    top->hide();
    EXPECT_EQ(ui.control_at({450, 50}).control, low);
    overlay->set_level(0);
    top->show();
    EXPECT_EQ(ui.control_at({450, 50}).control, low);  // a lower layer is under the interface
}

TEST_F(InputRouterTest, RightButtonAndDoubleClickReachTheControl) {
    probe(layer, "C", {0, 0, 100, 100});
    click({10, 10}, MouseButton::right);
    press({10, 10});
    release({10, 10});
    // The last argument marks a double click. It belongs to the press alone; the release that
    // follows is an ordinary one.
    button({10, 10}, MouseButton::left, true, true);
    release({10, 10});
    std::erase_if(log, [](const std::string& s) { return s.ends_with("enter") || s.ends_with("exit"); });
    EXPECT_EQ(log, (Log{"C right press", "C right release", "C press", "C release", "C press double", "C release"}));
}

TEST_F(InputRouterTest, HidingTheHoveredControlEndsItsHover) {
    Probe* c = probe(layer, "C", {0, 0, 100, 100});
    move({10, 10});
    c->hide();
    // No move or frame comes between hiding and this check, so the exit has to be sent by hiding
    // itself.
    EXPECT_EQ(log, (Log{"C enter", "C exit"}));
    EXPECT_FALSE(c->is_hovered());
}

TEST_F(InputRouterTest, KeyboardFocusIsOnlyForTextFieldsAndMovesWithPressesAndTab) {
    auto* a = layer->make_child<LineEdit>("", "A");
    a->set_rect({0, 0, 200, 30});
    auto* b = layer->make_child<LineEdit>("", "B");
    b->set_rect({0, 40, 200, 30});
    auto* send = layer->make_child<Button>("Отправить");
    send->set_rect({0, 80, 200, 30});

    click({10, 10});
    EXPECT_TRUE(a->has_focus());
    click({10, 50});
    EXPECT_TRUE(b->has_focus());
    EXPECT_FALSE(a->has_focus());
    click({10, 90});  // a button leaves the focus where it is
    EXPECT_TRUE(b->has_focus());
    send->grab_focus();  // refused: buttons never take it
    EXPECT_TRUE(b->has_focus());
    // The second argument is Shift, so this steps back from B to A, and the plain Tab then goes
    // forward to B again. The button is not a stop on the way.
    EXPECT_TRUE(key("Tab", true));
    EXPECT_TRUE(a->has_focus());
    EXPECT_TRUE(key("Tab"));
    EXPECT_TRUE(b->has_focus());
    click({500, 500});  // elsewhere
    EXPECT_EQ(ui.router().focused(), nullptr);
    EXPECT_FALSE(key("A", false, false, "a"));  // no field: keys go on to the world

    a->grab_focus();
    // Hiding a focused field drops the focus at once, without waiting for a frame.
    a->hide();
    EXPECT_EQ(ui.router().focused(), nullptr);
}

TEST_F(InputRouterTest, AFreedControlLosesHoverPressAndFocus) {
    Probe* c = probe(layer, "C", {0, 0, 100, 100});
    press({10, 10});
    // Freed while it is both hovered and pressed. After the frame c must not be used any more, and
    // the release finds no holder, so it is left to the world.
    c->queue_free();
    frame();
    EXPECT_EQ(ui.router().pressed(), nullptr);
    EXPECT_EQ(ui.router().hovered(), nullptr);
    EXPECT_FALSE(release({10, 10}));
}

// A finger that goes down on a control is the interface's to its release; one that goes down on
// the world stays the world's even when it slides over a control.
TEST_F(InputRouterTest, ATouchBelongsToWhereItWentDown) {
    probe(layer, "C", {0, 0, 100, 100});
    // Sends one touch event and returns whether the interface took it. The finger index tells
    // touches apart: fingers 0 and 1 are down together below with different owners.
    const auto touch = [&](InputEvent::Kind kind, int finger, glm::vec2 p, bool pressed = false) {
        InputEvent e;
        e.kind = kind;
        e.touch_index = finger;
        e.position = p;
        e.pressed = pressed;
        return send(e);
    };
    using K = InputEvent::Kind;
    EXPECT_TRUE(touch(K::touch, 0, {50, 50}, true)) << "down on the control";
    EXPECT_TRUE(touch(K::touch_drag, 0, {300, 300})) << "its drag off the control";
    EXPECT_FALSE(touch(K::touch, 1, {300, 300}, true)) << "a second finger on the world";
    EXPECT_FALSE(touch(K::touch_drag, 1, {50, 50})) << "sliding over the control";
    EXPECT_FALSE(touch(K::touch, 1, {50, 50}, false));
    EXPECT_TRUE(touch(K::touch, 0, {300, 300}, false)) << "the release off the control";
    // The release ended the ownership, so the same index starts afresh and a drag without a new
    // press is not taken.
    EXPECT_FALSE(touch(K::touch_drag, 0, {300, 300})) << "a finger that is up belongs to nobody";
}

}  // namespace
}  // namespace olg

namespace olg {
namespace {

class CursorTest : public test::UiTest {};

// The grip covers 100 to 120 both ways. At (300, 20) nothing of it is under the pointer, so the
// shape there can come only from the press, and the release brings the arrow back.
TEST_F(CursorTest, ThePointerTakesTheShapeOfWhatItIsOverOrHolds) {
    auto* grip = layer->make_child<Control>("Grip");
    grip->set_position({100, 100});
    grip->set_size({20, 20});
    grip->set_default_cursor_shape(CursorShape::bdiag_size);
    frame();
    EXPECT_EQ(ui.cursor_shape(), CursorShape::arrow);
    move({110, 110});
    EXPECT_EQ(ui.cursor_shape(), CursorShape::bdiag_size);
    press({110, 110});
    move({300, 20});
    EXPECT_EQ(ui.cursor_shape(), CursorShape::bdiag_size) << "held while dragged away";
    release({300, 20});
    EXPECT_EQ(ui.cursor_shape(), CursorShape::arrow);
}

}  // namespace
}  // namespace olg
