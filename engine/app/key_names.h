// Key names of the platform, in both directions.
//
// Names are SDL's key names with ours for the keys the input driver and key bindings name
// differently: "Shift", "Ctrl", "Alt" (either side reads as that name; the name picks the left
// key) and "Enter" (SDL's "Return"). Letters are upper case ("A"), as SDL names them; a
// one-character name is matched without regard to case.
//
//   KeyCodes k = key_event_from_name("Enter");      // k.scancode == SDL_SCANCODE_RETURN
//   std::string n = key_name(SDLK_LSHIFT);          // "Shift"
#pragma once

#include <string>
#include <string_view>

namespace olg {

struct KeyCodes {
    int scancode = 0;  // SDL_Scancode: the physical key
    int keycode = 0;   // SDL_Keycode: the key in the current layout
    bool valid() const { return scancode != 0 || keycode != 0; }
};

// The codes of a named key; both zero for a name no key has.
KeyCodes key_event_from_name(std::string_view name);
// The platform name of a key code; "" for an unknown key.
std::string key_name(int keycode);

}  // namespace olg
