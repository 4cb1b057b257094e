/*
 * Looks key names up in both directions, with a small table of our own names placed before SDL's
 * lookups. A modifier name from key_name reads back as the left key, since the table holds left
 * scancodes only. A failed lookup gives zero codes or an empty string.
 */
#include "engine/app/key_names.h"

#include <SDL2/SDL.h>

#include "engine/core/text.h"

namespace olg {

namespace {

struct OwnName {
    std::string_view name;
    SDL_Scancode scancode;
};

constexpr OwnName own_names[] = {
    {"Shift", SDL_SCANCODE_LSHIFT},
    {"Ctrl", SDL_SCANCODE_LCTRL},
    {"Control", SDL_SCANCODE_LCTRL},
    {"Alt", SDL_SCANCODE_LALT},
    {"Enter", SDL_SCANCODE_RETURN},
    {"Esc", SDL_SCANCODE_ESCAPE},
};

}  // namespace

KeyCodes key_event_from_name(std::string_view name) {
    if (name.empty()) return {};
    for (const OwnName& own : own_names) {
        if (equals_nocase(name, own.name)) {
            return {int(own.scancode), int(SDL_GetKeyFromScancode(own.scancode))};
        }
    }
    const std::string text(name);
    SDL_Keycode keycode = SDL_GetKeyFromName(text.c_str());
    if (keycode == SDLK_UNKNOWN) return {};
    SDL_Scancode scancode = SDL_GetScancodeFromKey(keycode);
    // The current layout may have no key for this keycode; the name can still match a physical
    // key, so that lookup is tried second.
    if (scancode == SDL_SCANCODE_UNKNOWN) scancode = SDL_GetScancodeFromName(text.c_str());
    return {int(scancode), int(keycode)};
}

std::string key_name(int keycode) {
    switch (keycode) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return "Shift";
        case SDLK_LCTRL:
        case SDLK_RCTRL: return "Ctrl";
        case SDLK_LALT:
        case SDLK_RALT: return "Alt";
        case SDLK_RETURN: return "Enter";
        default: break;
    }
    const char* name = SDL_GetKeyName(SDL_Keycode(keycode));
    return name ? std::string(name) : std::string();
}

}  // namespace olg
