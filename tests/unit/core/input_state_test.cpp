/*
 * Checks what the scene tree remembers as held while events pass through its dispatch. An event
 * meets the first takers, then observers and handlers, and the held state depends on who took it.
 * Tests build events by hand, send them through a tree and query its input state afterwards.
 */
#include "engine/core/input_state.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

namespace olg {
namespace {

InputEvent key(int scancode, bool pressed) {
    InputEvent e;
    e.kind = InputEvent::Kind::key;
    e.scancode = scancode;
    e.pressed = pressed;
    return e;
}

// The mask is passed separately because the event carries the state of all buttons, not just the
// one that changed.
InputEvent button(MouseButton b, bool pressed, glm::vec2 at, uint32_t mask) {
    InputEvent e;
    e.kind = InputEvent::Kind::mouse_button;
    e.button = b;
    e.pressed = pressed;
    e.position = at;
    e.button_mask = mask;
    return e;
}

TEST(InputState, DispatchedEventsLeaveWhatIsHeldAndFocusLossLetsItGo) {
    SceneTree tree;
    // Takes the event by value, since dispatch needs a modifiable one and may mark it as handled.
    const auto send = [&](InputEvent e) { tree.dispatch_input(e); };
    const InputState& in = tree.input();
    send(key(26, true));
    send(key(4, true));
    send(key(4, false));
    send(button(MouseButton::left, true, {40, 50}, button_mask(MouseButton::left)));
    // The mask includes the wheel's own bit, yet the wheel must not read as held. The pointer
    // still moves to this event's position.
    send(button(MouseButton::wheel_up, true, {41, 51}, button_mask(MouseButton::left) | button_mask(MouseButton::wheel_up)));
    EXPECT_TRUE(in.key_down(26));
    EXPECT_FALSE(in.key_down(4));
    EXPECT_FALSE(in.key_down(0));
    EXPECT_FALSE(in.key_down(100000)) << "out of range reads as up";
    EXPECT_TRUE(in.button_down(MouseButton::left));
    EXPECT_FALSE(in.button_down(MouseButton::wheel_up)) << "a wheel step is not held";
    EXPECT_EQ(in.pointer(), glm::vec2(41, 51));

    InputEvent lost;
    lost.kind = InputEvent::Kind::focus_lost;
    // Releases that happen while the window has no focus may never arrive, so key 26 and the left
    // button, both still down, are let go here.
    send(lost);
    EXPECT_FALSE(in.key_down(26));
    EXPECT_FALSE(in.button_down(MouseButton::left));
    EXPECT_EQ(in.pointer(), glm::vec2(41, 51)) << "the pointer stays where it was";
}

TEST(InputState, AFirstTakerHidesTheEventFromObserversHandlersAndTheHeldKeys) {
    SceneTree tree;
    int observed = 0, handled = 0;
    bool grab = true;
    tree.input_first.connect([&](InputEvent& e) {
        if (grab && e.kind == InputEvent::Kind::key) e.handled = true;
    });
    tree.input_observed.connect([&](const InputEvent&) { ++observed; });
    tree.add_input_handler([&](InputEvent&) {
        ++handled;
        // False means the handler did not take the event, so the second press goes on to count as
        // held.
        return false;
    });
    InputEvent press = key(20, true);
    tree.dispatch_input(press);
    EXPECT_TRUE(press.handled);
    EXPECT_EQ(observed, 0);
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(tree.input().key_down(20));
    grab = false;
    InputEvent again = key(20, true);
    tree.dispatch_input(again);
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(tree.input().key_down(20));
}

TEST(InputState, AKeyPressTheInterfaceTookIsNoHeldKey) {
    SceneTree tree;
    bool typing = true;
    // This handler takes key events while typing is on, as a focused text field would.
    tree.add_input_handler([&](InputEvent& e) { return typing && e.kind == InputEvent::Kind::key; });
    InputEvent press = key(22, true);
    tree.dispatch_input(press);
    EXPECT_FALSE(tree.input().key_down(22)) << "typed into a field";
    typing = false;
    press = key(22, true);
    tree.dispatch_input(press);
    EXPECT_TRUE(tree.input().key_down(22));
    // Typing is on again, so the handler takes the release too. It must still clear the key, or
    // key 22 would stay held with no further event to let it go.
    typing = true;
    InputEvent release = key(22, false);
    tree.dispatch_input(release);
    EXPECT_FALSE(tree.input().key_down(22)) << "a release counts wherever it goes";
}

}  // namespace
}  // namespace olg
