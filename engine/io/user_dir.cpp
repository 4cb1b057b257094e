#include "engine/io/user_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>

#include "engine/core/log.h"

namespace olg {
namespace {

#if defined(__unix__) && !defined(__ANDROID__)
// The XDG rule: an empty or relative XDG_DATA_HOME counts as unset. SDL takes it as it stands and
// would put the folder at "/olgrima/" for an empty one.
bool xdg_data_home_unusable() {
    const char* v = std::getenv("XDG_DATA_HOME");
    return v != nullptr && v[0] != '/';
}

std::string default_data_dir() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        log_error("user dir: XDG_DATA_HOME is empty or relative and HOME names no folder");
        return {};
    }
    const std::filesystem::path dir = std::filesystem::path(home) / ".local/share" / kUserDirApp;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        logf_error("user dir: cannot create {}: {}", escape_log(dir.string()), ec.message());
        return {};
    }
    return dir.string() + "/";
}
#endif

}  // namespace

std::string user_dir() {
#if defined(__unix__) && !defined(__ANDROID__)
    if (xdg_data_home_unusable()) return default_data_dir();
#endif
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
