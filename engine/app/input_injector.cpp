/*
 * Builds SDL events from positions in drawable pixels and queues them. Pointer calls end in
 * push_motion(), button() or wheel(), keys in push_key() and push_text(), and fingers in
 * push_finger(). The pointer, held buttons, modifiers, click count and finger positions are
 * updated when a call is made, not when the queue is read. Each call therefore builds on the ones
 * before it, and their order shapes the events.
 */
#include "engine/app/input_injector.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <SDL2/SDL.h>
#include <glm/geometric.hpp>

#include "engine/app/key_names.h"
#include "engine/app/window.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace olg {

namespace {

constexpr int64_t double_click_ms = 500;
constexpr float double_click_radius = 32.0f;
// Must match the length of finger_positions_, since push_finger() checks indices against this
// number.
constexpr int finger_count = 10;
constexpr SDL_TouchID synthetic_touch_device = 1;

uint8_t sdl_button_of(MouseButton button) {
    switch (button) {
        case MouseButton::left: return SDL_BUTTON_LEFT;
        case MouseButton::middle: return SDL_BUTTON_MIDDLE;
        case MouseButton::right: return SDL_BUTTON_RIGHT;
        default: break;
    }
    // Zero stands for wheel directions and other values without an SDL button; button() refuses
    // them.
    return 0;
}

// Left and right keys have separate bits, so releasing left Shift while right Shift is down leaves
// Shift held. Other keys give 0, which changes nothing in the mask.
uint16_t modifier_of(int keycode) {
    switch (keycode) {
        case SDLK_LSHIFT: return KMOD_LSHIFT;
        case SDLK_RSHIFT: return KMOD_RSHIFT;
        case SDLK_LCTRL: return KMOD_LCTRL;
        case SDLK_RCTRL: return KMOD_RCTRL;
        case SDLK_LALT: return KMOD_LALT;
        case SDLK_RALT: return KMOD_RALT;
        default: break;
    }
    return 0;
}

void push(SDL_Event& e) {
    if (SDL_PushEvent(&e) < 0) logf_error("input: event not queued ({})", SDL_GetError());
}

// Length of the UTF-8 sequence that starts with `lead`; 1 for a stray byte, so it is skipped alone.
size_t utf8_length(unsigned char lead) {
    // Bytes from 0xf8 up fail this test and end as 1 in the next one; continuation bytes 0x80 to
    // 0xbf reach the last return. A lead of 0xd0, as in Cyrillic text, gives 2.
    if (lead >= 0xf0 && lead < 0xf8) return 4;
    if (lead >= 0xe0) return lead < 0xf0 ? 3 : 1;
    if (lead >= 0xc0) return 2;
    return 1;
}

}  // namespace

glm::vec2 InputInjector::to_window_units(glm::vec2 drawable_position) const {
    const glm::vec2 ratio = window_.translator().pixel_ratio();
    // Undoes the multiplication by the same ratio in InputTranslator: at a ratio of 2, drawable
    // 240 is sent as 120 and comes back as 240.
    return drawable_position / ratio;
}

void InputInjector::push_motion(glm::vec2 to, glm::vec2 relative) {
    const glm::vec2 at = to_window_units(to);
    const glm::vec2 moved = to_window_units(relative);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_.sdl_window_id();
    // The translator replaces its own button mask with this state, so a drag would lose its held
    // button if it were left at zero.
    e.motion.state = sdl_buttons_;
    e.motion.x = int(std::lround(at.x));
    e.motion.y = int(std::lround(at.y));
    e.motion.xrel = int(std::lround(moved.x));
    e.motion.yrel = int(std::lround(moved.y));
    // Keeps the exact target, not the rounded one, so rounding does not build up over moves. At a
    // ratio of 1.5, x = 100 is sent as 67 and arrives as 100.5, but the next move still measures
    // from 100.
    pointer_ = to;
    push(e);
}

void InputInjector::move(glm::vec2 to) { push_motion(to, to - pointer_); }

void InputInjector::button(MouseButton button, bool pressed, glm::vec2 at) {
    const uint8_t sdl_button = sdl_button_of(button);
    if (!sdl_button) {
        log_error("input: no such mouse button to inject");
        return;
    }
    // Comes before the button mask changes, so the motion reports the buttons as they were on the
    // way to the press or release.
    if (at != pointer_) move(at);
    if (pressed) {
        const int64_t now = clock().ticks_ms();
        // Compares with the previous press, whose time and place are replaced on every press.
        // Presses at 0, 400 and 800 ms on one spot thus count 1, 2, 3, although the first and last
        // are 800 ms apart.
        const bool again = button == last_click_button_ && last_click_ms_ >= 0 && now - last_click_ms_ <= double_click_ms &&
                           glm::distance(at, last_click_position_) <= double_click_radius;
        // Capped because SDL carries the count in 8 bits, where 256 would wrap to 0.
        clicks_ = again ? std::min(clicks_ + 1, 255) : 1;
        last_click_button_ = button;
        last_click_ms_ = now;
        last_click_position_ = at;
        sdl_buttons_ |= SDL_BUTTON(sdl_button);
    } else {
        sdl_buttons_ &= ~SDL_BUTTON(sdl_button);
    }
    // A release repeats the count of the latest press; one with no press before it is sent as 1.
    const int clicks = std::max(clicks_, 1);
    const glm::vec2 position = to_window_units(at);
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window_.sdl_window_id();
    e.button.button = sdl_button;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = uint8_t(clicks);
    e.button.x = int(std::lround(position.x));
    e.button.y = int(std::lround(position.y));
    push(e);
}

void InputInjector::click(glm::vec2 at, MouseButton which) {
    button(which, true, at);
    button(which, false, at);
}

void InputInjector::wheel(glm::vec2 at, int steps) {
    if (at != pointer_) move(at);
    // Zero steps still move the pointer, but send no wheel event.
    if (steps == 0) return;
    const glm::vec2 position = to_window_units(at);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window_.sdl_window_id();
    e.wheel.y = steps;
    e.wheel.preciseY = float(steps);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = int(std::lround(position.x));
    e.wheel.mouseY = int(std::lround(position.y));
    push(e);
}

void InputInjector::push_key(int scancode, int keycode, bool pressed, std::string_view text) {
    const uint16_t modifier = modifier_of(keycode);
    if (pressed) {
        // The mask changes before the event is built, so a Shift press already carries Shift and
        // its release no longer does.
        modifiers_ |= modifier;
    } else {
        modifiers_ &= uint16_t(~modifier);
    }
    SDL_Event e{};
    e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window_.sdl_window_id();
    e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_Scancode(scancode);
    e.key.keysym.sym = SDL_Keycode(keycode);
    e.key.keysym.mod = modifiers_;
    push(e);
    // Must directly follow the key press: the translator joins a press with text only when the two
    // are neighbours. If the text needs several pieces, the first joins the key and the others
    // arrive as text events.
    if (pressed) push_text(text);
}

void InputInjector::push_text(std::string_view text) {
    // SDL's text event holds 31 bytes: longer text goes in pieces cut between characters.
    while (!text.empty()) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        t.text.windowID = window_.sdl_window_id();
        size_t length = 0;
        while (length < text.size()) {
            const size_t next = utf8_length(static_cast<unsigned char>(text[length]));
            // One byte stays free for the terminating zero that the cleared event already holds.
            // Twenty two-byte letters, 40 bytes, go as 30 and 10, because a sixteenth letter would
            // need 32.
            if (length + next > sizeof(t.text.text) - 1) break;
            length += next;
        }
        // A character cut off at the end of the text claims more bytes than remain, so the length
        // is clipped before the copy.
        length = std::min(length, text.size());
        std::memcpy(t.text.text, text.data(), length);
        text.remove_prefix(length);
        push(t);
    }
}

bool InputInjector::key(std::string_view name, bool pressed, std::string_view text) {
    const KeyCodes codes = key_event_from_name(name);
    if (!codes.valid()) {
        log_error("input: no key of that name");
        return false;
    }
    push_key(codes.scancode, codes.keycode, pressed, text);
    return true;
}

KeyCodes InputInjector::codes_for_character(std::string_view character) {
    if (character == " ") return key_event_from_name("Space");
    // Printable ASCII, 0x21 to 0x7e, serves as its own key name. Anything else gives empty codes,
    // which type_text() still sends so that the text arrives.
    if (character.size() == 1 && character[0] > ' ' && character[0] < 0x7f) return key_event_from_name(character);
    return {};
}

void InputInjector::type_text(std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t length = std::min(utf8_length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view character = utf8.substr(i, length);
        i += length;
        const KeyCodes codes = codes_for_character(character);
        push_key(codes.scancode, codes.keycode, true, character);
    }
}

void InputInjector::push_finger(uint32_t type, int finger, glm::vec2 at) {
    if (finger < 0 || finger >= finger_count) {
        log_error("input: finger number out of range");
        return;
    }
    const glm::ivec2 drawable = window_.drawable_size();
    // Without a drawable area the divisions below have no meaning, so the event is dropped without
    // a log entry.
    if (drawable.x <= 0 || drawable.y <= 0) return;
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = synthetic_touch_device;
    e.tfinger.fingerId = finger;
    // SDL fingers use fractions of the window: x = 60 in a drawable 240 wide is sent as 0.25, and
    // the translator multiplies it back.
    e.tfinger.x = at.x / float(drawable.x);
    e.tfinger.y = at.y / float(drawable.y);
    e.tfinger.dx = (at.x - finger_positions_[finger].x) / float(drawable.x);
    e.tfinger.dy = (at.y - finger_positions_[finger].y) / float(drawable.y);
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    e.tfinger.windowID = window_.sdl_window_id();
    finger_positions_[finger] = at;
    // A finger moves the emulated pointer, so later synthetic moves measure from there.
    if (type != SDL_FINGERUP) pointer_ = at;
    push(e);
}

void InputInjector::touch(int finger, glm::vec2 at, bool pressed) {
    push_finger(pressed ? SDL_FINGERDOWN : SDL_FINGERUP, finger, at);
}

void InputInjector::touch_move(int finger, glm::vec2 at) { push_finger(SDL_FINGERMOTION, finger, at); }

void InputInjector::tap(glm::vec2 at) {
    touch(0, at, true);
    touch(0, at, false);
}

void InputInjector::inject(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::mouse_motion:
            push_motion(event.position, event.relative);
            return;
        case InputEvent::Kind::mouse_button:
            if (event.is_wheel()) {
                // One SDL wheel step is translated into both a press and a release, so sending the
                // release too would scroll twice.
                if (event.pressed) wheel(event.position, event.button == MouseButton::wheel_up ? 1 : -1);
                return;
            }
            button(event.button, event.pressed, event.position);
            return;
        case InputEvent::Kind::key: {
            KeyCodes codes{event.scancode, event.keycode};
            // Codes are sought in order: those given, the key name, then the text. An event with
            // just the text "a" gets the key for "a"; one with a Cyrillic letter finds none but
            // still goes out, because it has text.
            if (!codes.valid() && !event.key_name.empty()) codes = key_event_from_name(event.key_name);
            if (!codes.valid()) codes = codes_for_character(event.text);
            if (!codes.valid() && event.text.empty()) {
                log_error("input: key event without a known key or text");
                return;
            }
            push_key(codes.scancode, codes.keycode, event.pressed, event.text);
            return;
        }
        case InputEvent::Kind::text:
            push_text(event.text);
            return;
        case InputEvent::Kind::touch:
            touch(event.touch_index, event.position, event.pressed);
            return;
        case InputEvent::Kind::touch_drag:
            touch_move(event.touch_index, event.position);
            return;
        case InputEvent::Kind::focus_lost: {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = window_.sdl_window_id();
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            // The translator drops all held keys, buttons and fingers when it reads this event.
            push(e);
            return;
        }
    }
}

}  // namespace olg
