// InputState: what the player holds right now, as the dispatched input events left it: keys by
// their physical code (scancode), mouse buttons and the pointer (window pixels). SceneTree feeds
// it from every event it dispatches, injected ones included; a key press counts only when the
// interface did not take it (typing into a field holds no key), its release always; a focus loss
// lets everything go, so no key sticks after the window loses the keyboard.
//
//   const InputState& in = tree()->input();
//   if (in.key_down(SDL_SCANCODE_W)) ...            // the key where W sits, whatever the layout
//   if (in.button_down(MouseButton::left)) aim_at(in.pointer());
#pragma once

#include <bitset>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/input_event.h"

namespace olg {

class InputState {
public:
    static constexpr int KEYS = 512;

    void take(const InputEvent& event);
    void release_all();

    bool key_down(int scancode) const { return scancode > 0 && scancode < KEYS && keys_.test(size_t(scancode)); }
    bool button_down(MouseButton b) const { return (buttons_ & button_mask(b)) != 0; }
    uint32_t buttons() const { return buttons_; }
    glm::vec2 pointer() const { return pointer_; }

private:
    std::bitset<KEYS> keys_;
    uint32_t buttons_ = 0;
    glm::vec2 pointer_{0.0f};
};

}  // namespace olg
