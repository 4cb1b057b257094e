// InputRouter: takes one input event (logical pixels) through the interface.
//
// 1. Early pass: controls with early input on, topmost first, see every event in screen space;
//    one that returns true consumes it (gesture frames, drag-scrolling).
// 2. Pointer events go to the topmost control under the pointer by drawing order (scale, clips and
//    mouse filters honoured), then up its parents: `stop` ends the road there, `pass` goes on
//    unless the control accepted the event, `ignore` controls are never hit but do not hide their
//    children. Wheel steps go on through `stop` until a control takes them (a button inside a
//    scroll area). The control that got a press keeps the pointer until every button is up.
// 3. Hover: the controls a pointer event would reach get mouse enter and exit (exits first,
//    innermost first; then enters, outermost first).
// 4. Keys and typed text go to the focused control and up its parents; Tab moves the focus to the
//    next field. Only FocusMode::click controls (text fields) take the focus; a press anywhere else
//    (FocusMode::keep excepted) takes it away.
// 5. begin_scroll(): a drag became a scroll; every control from the pressed one up to the scroller
//    has its press cancelled, and the release of that drag reaches no control.
// 6. Touches: a finger that goes down on a control is the interface's, with all its drags and its
//    release (the control itself hears the emulated mouse events); one that goes down on no
//    control is left to the world from press to release.
// What no control takes returns false and goes on to the world; a press that lands on no control
// leaves the whole drag to the world.
#pragma once

#include <set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/input_event.h"
#include "engine/core/weak.h"
#include "engine/ui/ui_root.h"

namespace olg {

class Control;
class Node;

class InputRouter {
public:
    explicit InputRouter(UiRoot& ui) : ui_(ui) {}

    // True when the interface took the event.
    bool route(const InputEvent& event);

    Control* focused() const { return focus_.get(); }
    // The innermost hovered control.
    Control* hovered() const;
    // The control holding the pointer while a button is down.
    Control* pressed() const { return capture_.get(); }
    glm::vec2 pointer_position() const { return pointer_; }

    void set_focus(Control* control);
    void release_focus();
    void begin_scroll(Control* scroller);

    // The node (a control or a layer) leaves the tree or is hidden: what it and everything below
    // it held (hover, focus, the pointer) goes; with `notify` they hear of it.
    void forget(const Node* subtree, bool notify);

private:
    using Items = std::vector<UiRoot::Item>;
    bool route_pointer(const InputEvent& event, const Items& items);
    bool route_keys(const InputEvent& event);
    bool route_touch(const InputEvent& event, const Items& items);
    bool early_pass(const InputEvent& event, const Items& items);
    bool deliver(Control* target, const InputEvent& event, bool through_stop);
    // One control gets the event (gui_input, then its gui_event slots); true when it took it.
    static bool offer(Control* control, const InputEvent& event);
    void focus_for_press(Control* hit);
    void update_hover(Control* hit);
    void cancel_capture();
    bool move_focus(bool backwards);

    UiRoot& ui_;
    Weak<Control> focus_;
    Weak<Control> capture_;
    std::vector<Weak<Control>> hovered_;  // innermost first
    glm::vec2 pointer_{0.0f};
    bool world_drag_ = false;      // the press landed on no control
    bool swallow_release_ = false; // a scroll took the drag
    std::set<int> touches_;        // fingers that went down on a control
};

}  // namespace olg
