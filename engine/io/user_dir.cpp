#include "engine/io/user_dir.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace olg {

std::string user_dir() {
    // Asked every time, not cached: the environment decides, and tests change it.
    char* const path = SDL_GetPrefPath(kUserDirOrg, kUserDirApp);
    if (path == nullptr) {
        log_error(std::string("user dir: none available: ") + SDL_GetError());
        return {};
    }
    std::string dir(path);
    SDL_free(path);
    return dir;
}

std::string user_path(const std::string_view name) {
    const std::string dir = user_dir();
    if (dir.empty()) return {};
    return dir + std::string(name);
}

}  // namespace olg
