/*
 * Turns batches of SDL events into InputEvents, keeping the pointer, held buttons, keys and
 * fingers between calls. translate() picks a handler by event type; most handlers first update
 * that state and then stamp it on a new event through pointer_event(). A finger yields touch
 * events, and one finger at a time can also drive an emulated left mouse button. Mouse events that
 * SDL itself derives from touches are dropped, so a tap is not reported twice.
 */
#include "engine/app/input_translator.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <glm/geometric.hpp>

#include "engine/app/key_names.h"
#include "engine/core/clock.h"

namespace olg {

namespace {

constexpr int64_t double_tap_ms = 500;
constexpr float double_tap_radius = 32.0f;
// Bounds the output of one wheel event: each step becomes two events, so at most 32 are added.
constexpr int max_wheel_steps = 16;

MouseButton button_of(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return MouseButton::left;
        case SDL_BUTTON_MIDDLE: return MouseButton::middle;
        case SDL_BUTTON_RIGHT: return MouseButton::right;
        default: break;
    }
    return MouseButton::none;
}

// SDL's button bits are mapped one by one to the engine's; buttons other than left, middle and
// right are left out.
uint32_t mask_of_sdl_state(uint32_t state) {
    uint32_t mask = 0;
    if (state & SDL_BUTTON_LMASK) mask |= button_mask(MouseButton::left);
    if (state & SDL_BUTTON_MMASK) mask |= button_mask(MouseButton::middle);
    if (state & SDL_BUTTON_RMASK) mask |= button_mask(MouseButton::right);
    return mask;
}

}  // namespace

void InputTranslator::set_geometry(glm::ivec2 window_size, glm::ivec2 drawable_size) {
    // Empty sizes keep the last good geometry and avoid a division by zero. A window 800 wide with
    // a drawable 1600 wide gives a ratio of 2.
    if (window_size.x <= 0 || window_size.y <= 0 || drawable_size.x <= 0 || drawable_size.y <= 0) return;
    drawable_ = glm::vec2(drawable_size);
    ratio_ = drawable_ / glm::vec2(window_size);
}

bool InputTranslator::is_key_down(int scancode) const {
    // Scancode 0 and codes beyond the table read as not down.
    return scancode > 0 && scancode < int(keys_.size()) && keys_[size_t(scancode)];
}

// Sends no release events; in translate() the focus_lost event is what tells listeners to let go.
// The fingers are forgotten too, so their later motions and lifts are ignored until they touch
// down again. The pointer position stays.
void InputTranslator::release_all() {
    keys_.fill(false);
    buttons_ = 0;
    shift_ = ctrl_ = alt_ = false;
    fingers_.clear();
    emulating_finger_.reset();
}

void InputTranslator::translate(std::span<const SDL_Event> events, std::vector<InputEvent>& out) {
    for (size_t i = 0; i < events.size(); ++i) {
        const SDL_Event& e = events[i];
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: mouse_button(e, out); break;
            case SDL_MOUSEMOTION: mouse_motion(e, out); break;
            case SDL_MOUSEWHEEL: mouse_wheel(e, out); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Event* next = i + 1 < events.size() ? &events[i + 1] : nullptr;
                // A key press and the text right after it become one event, and the text is then
                // skipped below. The look-ahead ends with the batch, so text that opens the next
                // batch is reported as its own text event.
                const bool joins_text = e.type == SDL_KEYDOWN && next && next->type == SDL_TEXTINPUT;
                key(e, joins_text ? next : nullptr, out);
                if (joins_text) ++i;
                break;
            }
            case SDL_TEXTINPUT: text(e, out); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: finger(e, out); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    release_all();
                    InputEvent lost;
                    lost.kind = InputEvent::Kind::focus_lost;
                    out.push_back(std::move(lost));
                }
                break;
            default: break;
        }
    }
}

// Copies the state as it stands, so a caller must update pointer_, buttons_ and modifiers first or
// overwrite the fields afterwards.
InputEvent InputTranslator::pointer_event(InputEvent::Kind kind) const {
    InputEvent ev;
    ev.kind = kind;
    ev.position = pointer_;
    ev.button_mask = buttons_;
    ev.shift = shift_;
    ev.ctrl = ctrl_;
    ev.alt = alt_;
    return ev;
}

void InputTranslator::emulate_motion(glm::vec2 position, std::vector<InputEvent>& out) {
    InputEvent motion = pointer_event(InputEvent::Kind::mouse_motion);
    motion.position = position;
    // Must be worked out before pointer_ moves: from (100, 50) to (130, 50) it is (30, 0), and
    // afterwards it would be zero.
    motion.relative = position - pointer_;
    motion.emulated_from_touch = true;
    pointer_ = position;
    out.push_back(std::move(motion));
}

void InputTranslator::mouse_button(const SDL_Event& e, std::vector<InputEvent>& out) {
    if (e.button.which == SDL_TOUCH_MOUSEID) return;
    const MouseButton button = button_of(e.button.button);
    if (button == MouseButton::none) return;
    const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
    pointer_ = glm::vec2(float(e.button.x), float(e.button.y)) * ratio_;
    // The mask changes before the event is made, so a press includes its own button and a release
    // does not.
    if (pressed) {
        buttons_ |= olg::button_mask(button);
    } else {
        buttons_ &= ~olg::button_mask(button);
    }
    InputEvent ev = pointer_event(InputEvent::Kind::mouse_button);
    ev.button = button;
    ev.pressed = pressed;
    // SDL counts on past two, so a third quick click is flagged as a double click as well.
    ev.double_click = pressed && e.button.clicks >= 2;
    out.push_back(std::move(ev));
}

void InputTranslator::mouse_motion(const SDL_Event& e, std::vector<InputEvent>& out) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    pointer_ = glm::vec2(float(e.motion.x), float(e.motion.y)) * ratio_;
    // Replaces the mask instead of adjusting it, so a press or release that was missed is put
    // right by the next motion.
    buttons_ = mask_of_sdl_state(e.motion.state);
    InputEvent ev = pointer_event(InputEvent::Kind::mouse_motion);
    ev.relative = glm::vec2(float(e.motion.xrel), float(e.motion.yrel)) * ratio_;
    out.push_back(std::move(ev));
}

void InputTranslator::mouse_wheel(const SDL_Event& e, std::vector<InputEvent>& out) {
    if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
    int steps = e.wheel.y;
    // A flipped device reports the opposite sign; turning it back keeps positive as up for the
    // code below.
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    // A purely horizontal scroll has y = 0 and ends here, before the pointer is touched.
    if (steps == 0) return;
    pointer_ = glm::vec2(float(e.wheel.mouseX), float(e.wheel.mouseY)) * ratio_;
    const MouseButton button = steps > 0 ? MouseButton::wheel_up : MouseButton::wheel_down;
    const int count = std::min(std::abs(steps), max_wheel_steps);
    for (int i = 0; i < count; ++i) {
        InputEvent press = pointer_event(InputEvent::Kind::mouse_button);
        press.button = button;
        press.pressed = true;
        // The wheel bit lives in the press event alone and does not enter buttons_, since a wheel
        // step is not held. A y of 3 gives three press and release pairs; a y of 20 gives 16.
        press.button_mask = buttons_ | olg::button_mask(button);
        InputEvent release = press;
        release.pressed = false;
        release.button_mask = buttons_;
        out.push_back(std::move(press));
        out.push_back(std::move(release));
    }
}

// Relies on key() having already recorded the new key state. When left Shift goes up while right
// Shift is down, the table still shows the right one and shift_ stays true.
void InputTranslator::track_modifiers(int keycode, bool pressed) {
    switch (keycode) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: shift_ = pressed || is_key_down(SDL_SCANCODE_LSHIFT) || is_key_down(SDL_SCANCODE_RSHIFT); break;
        case SDLK_LCTRL:
        case SDLK_RCTRL: ctrl_ = pressed || is_key_down(SDL_SCANCODE_LCTRL) || is_key_down(SDL_SCANCODE_RCTRL); break;
        case SDLK_LALT:
        case SDLK_RALT: alt_ = pressed || is_key_down(SDL_SCANCODE_LALT) || is_key_down(SDL_SCANCODE_RALT); break;
        default: break;
    }
}

void InputTranslator::key(const SDL_Event& e, const SDL_Event* text_event, std::vector<InputEvent>& out) {
    const SDL_Keysym& sym = e.key.keysym;
    const bool pressed = e.type == SDL_KEYDOWN;
    // Comes before track_modifiers(), which reads this table to see whether the other key of a
    // pair is still held.
    if (sym.scancode > 0 && size_t(sym.scancode) < keys_.size()) keys_[size_t(sym.scancode)] = pressed;
    track_modifiers(sym.sym, pressed);

    InputEvent ev = pointer_event(InputEvent::Kind::key);
    ev.pressed = pressed;
    ev.echo = e.key.repeat != 0;
    ev.scancode = int(sym.scancode);
    ev.keycode = int(sym.sym);
    ev.key_name = key_name(sym.sym);
    // Either source is enough: a modifier whose press was not seen since release_all() still
    // counts if SDL reports it with this key.
    ev.shift = ev.shift || (sym.mod & KMOD_SHIFT) != 0;
    ev.ctrl = ev.ctrl || (sym.mod & KMOD_CTRL) != 0;
    ev.alt = ev.alt || (sym.mod & KMOD_ALT) != 0;
    if (text_event) ev.text = text_event->text.text;
    out.push_back(std::move(ev));
}

void InputTranslator::text(const SDL_Event& e, std::vector<InputEvent>& out) {
    if (e.text.text[0] == '\0') return;
    InputEvent ev = pointer_event(InputEvent::Kind::text);
    ev.text = e.text.text;
    out.push_back(std::move(ev));
}

void InputTranslator::finger(const SDL_Event& e, std::vector<InputEvent>& out) {
    const int64_t id = int64_t(e.tfinger.fingerId);
    // Finger coordinates are fractions of the window, so they scale by the drawable size and not
    // by ratio_: 0.25 of 240 is 60.
    const glm::vec2 position = glm::vec2(e.tfinger.x, e.tfinger.y) * drawable_;
    // A lifted finger's slot can stay in the list with its old id, so the down flag has to match
    // too.
    auto slot = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.down && f.id == id; });

    if (e.type == SDL_FINGERDOWN) {
        // Takes the first free slot before adding one, so a finger keeps its index while it is
        // down. If fingers 0 and 1 are down and 0 lifts, the other stays 1 and the next finger
        // gets 0.
        if (slot == fingers_.end()) {
            slot = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down; });
            if (slot == fingers_.end()) slot = fingers_.insert(fingers_.end(), Finger{});
        }
        *slot = {id, true, position};
        InputEvent touch = pointer_event(InputEvent::Kind::touch);
        touch.position = position;
        touch.pressed = true;
        touch.touch_index = int(slot - fingers_.begin());
        out.push_back(std::move(touch));
        // A second finger gives touch events alone. It does not take over when the emulating
        // finger lifts; that needs a new touch.
        if (!emulate_mouse_ || emulating_finger_) return;
        emulating_finger_ = id;
        // The pointer arrives before the left button is set, so the motion does not look like a
        // drag from the old position to the new one.
        emulate_motion(position, out);
        buttons_ |= olg::button_mask(MouseButton::left);
        InputEvent press = pointer_event(InputEvent::Kind::mouse_button);
        press.button = MouseButton::left;
        press.pressed = true;
        press.emulated_from_touch = true;
        const int64_t now = clock().ticks_ms();
        if (last_tap_ms_ >= 0 && now - last_tap_ms_ <= double_tap_ms &&
            glm::distance(position, last_tap_position_) <= double_tap_radius) {
            press.double_click = true;
            // Clears the time so that a third tap starts a new pair: taps at 0, 300 and 600 ms on
            // one spot give single, double, single.
            last_tap_ms_ = -1;
        } else {
            last_tap_ms_ = now;
            last_tap_position_ = position;
        }
        out.push_back(std::move(press));
        return;
    }

    // Motions and lifts of fingers not known to be down, such as those forgotten on focus loss,
    // have nothing to update.
    if (slot == fingers_.end()) return;
    // Taken now because the trimming after a lift may remove the slot and leave its iterator
    // invalid.
    const int index = int(slot - fingers_.begin());
    const glm::vec2 moved = position - slot->position;
    slot->position = position;
    const bool emulating = emulating_finger_ && *emulating_finger_ == id;

    if (e.type == SDL_FINGERMOTION) {
        InputEvent drag = pointer_event(InputEvent::Kind::touch_drag);
        drag.position = position;
        drag.relative = moved;
        drag.pressed = true;
        drag.touch_index = index;
        out.push_back(std::move(drag));
        if (emulating) emulate_motion(position, out);
        return;
    }

    // Just the free slots at the end are trimmed. Removing one from the middle would change the
    // indices of fingers still down.
    slot->down = false;
    while (!fingers_.empty() && !fingers_.back().down) fingers_.pop_back();
    InputEvent touch = pointer_event(InputEvent::Kind::touch);
    touch.position = position;
    touch.touch_index = index;
    out.push_back(std::move(touch));
    if (!emulating) return;
    emulating_finger_.reset();
    // The last motion goes out while the left button is still held, so a drag reaches the lift
    // point before it ends. The release that follows no longer has left in its mask.
    if (position != pointer_) emulate_motion(position, out);
    buttons_ &= ~olg::button_mask(MouseButton::left);
    InputEvent release = pointer_event(InputEvent::Kind::mouse_button);
    release.button = MouseButton::left;
    release.emulated_from_touch = true;
    out.push_back(std::move(release));
}

}  // namespace olg
