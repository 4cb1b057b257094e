/*
 * Asks SDL for the base path and copies it before freeing SDL's buffer.
 */
#include "engine/app/program_dir.h"

#include <SDL_filesystem.h>

namespace olg {

std::string program_dir() {
    char* base = SDL_GetBasePath();
    const std::string dir = base ? std::string(base) : std::string("./");
    SDL_free(base);
    return dir;
}

}  // namespace olg
