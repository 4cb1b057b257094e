/*
 * Turns each input event into calls on controls. route() offers it to the early-input controls,
 * then hands it on by kind. Between pointer events the state lives in capture_ (the pressed
 * control), world_drag_ (the press hit nothing) and swallow_release_ (a scroll took the drag); a
 * new press decides it and the release of the last button ends it. The loops that call handlers in
 * deliver(), route_keys() and update_hover() hold Weak handles, because a handler may destroy
 * controls.
 */
#include "engine/ui/input_router.h"

#include <algorithm>

#include <SDL2/SDL_scancode.h>

#include "engine/ui/control.h"
#include "engine/ui/ui_root.h"

namespace olg {
namespace {

// The controls a pointer event that starts at `hit` reaches: up the parents while they pass it
// on; ignoring controls are stepped over.
std::vector<Control*> road_from(Control* hit) {
    // Innermost first, with the stopping control as the last entry; hovered_ keeps the same order.
    std::vector<Control*> road;
    for (Control* c = hit; c; c = Control::cast(c->parent())) {
        if (c->mouse_filter() == MouseFilter::ignore) continue;
        road.push_back(c);
        if (c->mouse_filter() == MouseFilter::stop) break;
    }
    return road;
}

bool contains(const std::vector<Control*>& v, const Control* c) { return std::find(v.begin(), v.end(), c) != v.end(); }

}  // namespace

Control* InputRouter::hovered() const {
    // Controls that died since the last update are skipped, so the nearest living one further out
    // answers.
    for (const auto& w : hovered_)
        if (Control* c = w.get()) return c;
    return nullptr;
}

bool InputRouter::route(const InputEvent& event) {
    // Stored before any handler runs, because begin_scroll() looks up the control at this position
    // when nothing is captured.
    if (event.is_pointer()) pointer_ = event.position;
    // One walk of the drawing order serves the whole event; a release that may have closed
    // something walks again for the hover after it.
    const Items items = ui_.drawing_order();
    if (early_pass(event, items)) {
        // route_pointer() never sees a release taken here, so the drag has to end here. Otherwise
        // the next press would find the old state and not pick a new control.
        if (event.kind == InputEvent::Kind::mouse_button && !event.pressed && event.button_mask == 0) {
            // The gesture took the end of the drag: whatever was pressed is not clicked.
            cancel_capture();
            swallow_release_ = false;
            world_drag_ = false;
        }
        return true;
    }
    if (event.is_pointer()) return route_pointer(event, items);
    if (event.kind == InputEvent::Kind::key || event.kind == InputEvent::Kind::text) return route_keys(event);
    if (event.kind == InputEvent::Kind::touch || event.kind == InputEvent::Kind::touch_drag) return route_touch(event, items);
    if (event.kind == InputEvent::Kind::focus_lost) touches_.clear();
    return false;
}

bool InputRouter::route_touch(const InputEvent& event, const Items& items) {
    const int finger = event.touch_index;
    if (event.kind == InputEvent::Kind::touch && event.pressed) {
        if (!UiRoot::pick(items, event.position)) {
            touches_.erase(finger);
            return false;
        }
        touches_.insert(finger);
        return true;
    }
    // Read before the erase below, so the release itself still counts as the interface's.
    const bool taken = touches_.contains(finger);
    if (event.kind == InputEvent::Kind::touch) touches_.erase(finger);
    return taken;
}

bool InputRouter::early_pass(const InputEvent& event, const Items& items) {
    // Collected before any call, as early_input() may change the tree; each control is then
    // checked to be alive and still inside it.
    std::vector<Weak<Control>> interested;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (!it->over && it->control->wants_early_input()) interested.emplace_back(it->control);
    for (const auto& w : interested) {
        Control* c = w.get();
        if (c && c->is_inside_tree() && c->early_input(event)) return true;
    }
    return false;
}

bool InputRouter::route_pointer(const InputEvent& event, const Items& items) {
    const bool wheel = event.is_wheel();
    const bool button = event.kind == InputEvent::Kind::mouse_button && !wheel;

    if (button && event.pressed) {
        // A second button pressed during a drag picks nothing new: with the left held on one
        // control, a right press goes to that control too, wherever the pointer is.
        if (!capture_.get() && !world_drag_) {
            // A new press: it decides who holds the pointer until every button is up.
            swallow_release_ = false;
            Control* hit = UiRoot::pick(items, event.position);
            focus_for_press(hit);
            if (!hit) {
                world_drag_ = true;
                update_hover(nullptr);
                return false;
            }
            capture_ = Weak<Control>(hit);
            update_hover(hit);
        }
        if (world_drag_) return false;
        // Read again from capture_, because the focus and hover handlers above may have destroyed
        // the control or dropped the capture.
        Control* target = capture_.get();
        return target && deliver(target, event, false);
    }

    if (button) {
        // The mask holds the buttons still down, so releasing the left while the right is held
        // does not end the drag.
        const bool last_up = event.button_mask == 0;
        if (world_drag_) {
            if (last_up) {
                // Cleared before the hover update, which lights nothing while a world drag is on.
                world_drag_ = false;
                update_hover(ui_.control_at_logical(event.position));
            }
            return false;
        }
        if (swallow_release_) {
            if (last_up) {
                swallow_release_ = false;
                capture_.reset();
                update_hover(ui_.control_at_logical(event.position));
            }
            return true;
        }
        Control* target = capture_.get();
        // Without a living holder, for instance when the pressed control was destroyed during the
        // drag, the release goes to whatever lies under the pointer.
        if (!target) target = UiRoot::pick(items, event.position);
        const bool handled = target && deliver(target, event, false);
        if (last_up) {
            // The capture goes first, or update_hover() would still allow only the held control
            // and its parents.
            capture_.reset();
            update_hover(ui_.control_at_logical(event.position));
        }
        return handled;
    }

    if (wheel) {
        if (world_drag_) return false;
        // Wheel steps go by the pointer's position even while another control holds a capture.
        Control* hit = UiRoot::pick(items, event.position);
        return hit && deliver(hit, event, true);
    }

    // Motion.
    if (world_drag_) return false;
    Control* hit = UiRoot::pick(items, event.position);
    update_hover(hit);
    // The drag belongs to the scroll: motion counts as taken, yet no control gets it from here.
    if (swallow_release_) return true;
    Control* target = capture_.get() ? capture_.get() : hit;
    return target && deliver(target, event, false);
}

bool InputRouter::deliver(Control* target, const InputEvent& event, bool through_stop) {
    bool reached_stop = false;
    Weak<Control> next(target);
    while (Control* c = next.get()) {
        // The parent is noted before the offer, since the handler may take this control out of the
        // tree or destroy it.
        next = Weak<Control>(Control::cast(c->parent()));
        if (c->mouse_filter() == MouseFilter::ignore) continue;
        InputEvent local = event;
        local.position = c->to_local(event.position);
        // What one logical pixel measures in the control's space, free of its offset. For a
        // control drawn at twice its size this is 0.5, so a relative motion of 10 becomes 5.
        const glm::vec2 unit = c->to_local(event.position + glm::vec2(1.0f)) - local.position;
        local.relative = event.relative * unit;
        if (offer(c, local)) return true;
        if (c->mouse_filter() == MouseFilter::stop) {
            // A stopping control takes the event even without accepting it, so the world does not
            // see it.
            if (!through_stop) return true;
            reached_stop = true;
        }
    }
    return reached_stop;
}

bool InputRouter::offer(Control* control, const InputEvent& event) {
    // A control can take an event by returning true or through this flag, which slots of gui_event
    // can make use of. It is reset so that an earlier event's answer does not count, and read back
    // only if the control outlived both calls.
    control->event_accepted_ = false;
    const Weak<Control> alive(control);
    bool accepted = control->gui_input(event);
    if (alive.get()) control->gui_event.emit(event);
    if (Control* still = alive.get()) accepted = accepted || still->event_accepted_;
    return accepted;
}

bool InputRouter::route_keys(const InputEvent& event) {
    Control* focused = focus_.get();
    // A hidden control may keep the focus but gets no keys, and Tab does not move on from it
    // either.
    if (!focused || !focused->is_visible_in_tree()) return false;
    Weak<Control> next(focused);
    while (Control* c = next.get()) {
        next = Weak<Control>(Control::cast(c->parent()));
        if (offer(c, event)) return true;
    }
    // Tab is looked at last, so a focused control or one of its parents can use it for itself.
    if (event.kind == InputEvent::Kind::key && event.pressed && event.scancode == SDL_SCANCODE_TAB)
        return move_focus(event.shift);
    return false;
}

// The nearest control with a deciding mode wins: click takes the focus, keep leaves it where it
// is. If neither is met, or nothing was hit, the focus is dropped.
void InputRouter::focus_for_press(Control* hit) {
    for (Control* c = hit; c; c = Control::cast(c->parent())) {
        if (c->focus_mode() == FocusMode::click) {
            set_focus(c);
            return;
        }
        if (c->focus_mode() == FocusMode::keep) return;
    }
    release_focus();
}

void InputRouter::update_hover(Control* hit) {
    std::vector<Control*> now;
    if (swallow_release_) {
        // A scroll has the drag: nothing under the finger lights up while the content moves.
    } else if (Control* held = capture_.get()) {
        // While a button is down only the control holding the pointer can be hovered.
        const std::vector<Control*> road = road_from(hit);
        // The held control lights up only while the pointer is over it or a child that passes
        // events on, and the road starts at the held control, not at that child.
        if (contains(road, held)) now = road_from(held);
    } else if (!world_drag_) {
        now = road_from(hit);
    }
    std::vector<Control*> before;
    for (const auto& w : hovered_)
        if (Control* c = w.get()) before.push_back(c);

    // Replaced before the handlers run, so one that asks for hovered() gets the new state.
    hovered_.clear();
    for (Control* c : now) hovered_.emplace_back(c);

    std::vector<Weak<Control>> leaving, entering;
    for (Control* c : before)
        if (!contains(now, c)) leaving.emplace_back(c);
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(before, *it)) entering.emplace_back(*it);
    for (const auto& w : leaving) {
        // The flag is checked again because an earlier handler may have led to another update or
        // to forget(), which would already have told this control.
        if (Control* c = w.get(); c && c->hovered_) {
            c->hovered_ = false;
            c->queue_redraw();
            c->mouse_exit();
            c->mouse_exited.emit();
        }
    }
    for (const auto& w : entering) {
        if (Control* c = w.get(); c && !c->hovered_) {
            c->hovered_ = true;
            c->queue_redraw();
            c->mouse_enter();
            c->mouse_entered.emit();
        }
    }
}

void InputRouter::set_focus(Control* control) {
    Control* old = focus_.get();
    if (old == control) return;
    // Switched before the exit handlers, so focused() already gives the new control inside them.
    focus_ = Weak<Control>(control);
    if (old) {
        old->focus_exit();
        old->focus_exited.emit();
        old->queue_redraw();
    }
    // An exit handler may have moved the focus elsewhere or destroyed the new control; it is then
    // not told that it entered.
    if (control && focus_.get() == control) {
        control->focus_enter();
        control->focus_entered.emit();
        control->queue_redraw();
    }
}

void InputRouter::release_focus() { set_focus(nullptr); }

bool InputRouter::move_focus(bool backwards) {
    std::vector<Control*> fields;
    for (const UiRoot::Item& item : ui_.drawing_order())
        if (!item.over && item.control->focus_mode() == FocusMode::click) fields.push_back(item.control);
    // Tab moves on from a focused field only; with no focus, the search finds nothing and the key
    // is left untaken.
    const auto at = std::find(fields.begin(), fields.end(), focus_.get());
    if (fields.empty() || at == fields.end()) return false;
    const long n = long(fields.size());
    const long i = at - fields.begin();
    // Going back adds n - 1 to avoid a negative index: from field 0 of 3, (0 + 2) % 3 gives 2, the
    // last one.
    set_focus(fields[size_t((i + (backwards ? n - 1 : 1)) % n)]);
    return true;
}

void InputRouter::begin_scroll(Control* scroller) {
    Control* from = capture_.get();
    if (!from) from = ui_.control_at_logical(pointer_);
    // The scroller itself is not notified, only the controls below it on the way up from the
    // pressed one.
    for (Control* c = from; c && c != scroller; c = Control::cast(c->parent())) c->notify_scroll_began();
    if (capture_.get()) {
        capture_.reset();
        // Set before the hover update, which then clears every hover. It stays set until the last
        // button is up, so the release clicks nothing.
        swallow_release_ = true;
        update_hover(nullptr);
    }
}

void InputRouter::cancel_capture() {
    if (Control* held = capture_.get()) {
        // Parents are told as well, since a press that was passed on may have reached them.
        for (Control* c = held; c; c = Control::cast(c->parent())) c->cancel_press();
    }
    capture_.reset();
}

void InputRouter::forget(const Node* subtree, bool notify) {
    const auto inside = [subtree](const Control* c) {
        return c && (c == subtree || subtree->is_ancestor_of(c));
    };
    if (Control* c = capture_.get(); inside(c)) {
        c->cancel_press();
        capture_.reset();
    }
    if (Control* c = focus_.get(); inside(c)) {
        // With notify the focus goes the normal way, signal included. Without it focus_exit()
        // still runs, but focus_exited is not emitted and no redraw is asked for.
        if (notify) {
            release_focus();
        } else {
            focus_.reset();
            c->focus_exit();
        }
    }
    std::vector<Weak<Control>> keep;
    std::vector<Control*> gone;
    for (const auto& w : hovered_) {
        Control* c = w.get();
        if (!c) continue;
        if (inside(c))
            gone.push_back(c);
        else
            keep.push_back(w);
    }
    // Set before the exit handlers run, so they no longer find the leaving controls in the list.
    // Hovered controls outside the subtree stay, in the same order.
    hovered_ = std::move(keep);
    for (Control* c : gone) {
        c->hovered_ = false;
        c->queue_redraw();
        if (!notify) continue;
        c->mouse_exit();
        c->mouse_exited.emit();
    }
}

}  // namespace olg
