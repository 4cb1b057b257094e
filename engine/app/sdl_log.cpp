/*
 * Feeds SDL's log messages into our log through a callback. route_sdl_log installs to_our_log and
 * sets the lowest priority SDL lets through; SDL then calls it per message, and it names the
 * category, escapes the text and picks the error or info log.
 */
#include "engine/app/sdl_log.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace olg {
namespace {

const char* category_name(const int category) {
    switch (category) {
        case SDL_LOG_CATEGORY_APPLICATION: return "app";
        case SDL_LOG_CATEGORY_ERROR: return "error";
        case SDL_LOG_CATEGORY_ASSERT: return "assert";
        case SDL_LOG_CATEGORY_SYSTEM: return "system";
        case SDL_LOG_CATEGORY_AUDIO: return "audio";
        case SDL_LOG_CATEGORY_VIDEO: return "video";
        case SDL_LOG_CATEGORY_RENDER: return "render";
        case SDL_LOG_CATEGORY_INPUT: return "input";
        default: return "other";
    }
}

void to_our_log(void*, const int category, const SDL_LogPriority priority, const char* message) {
    const std::string line = fmt::format("SDL {}: {}", category_name(category), escape_log(message ? message : ""));
    // SDL's priorities rise from verbose to critical, so this takes warn, error and critical
    // alike.
    if (priority >= SDL_LOG_PRIORITY_WARN) {
        log_error(line);
    } else {
        log_info(line);
    }
}

}  // namespace

void route_sdl_log() {
    SDL_LogSetOutputFunction(to_our_log, nullptr);
    // SDL's default keeps only critical messages of its own categories; its warnings matter in a
    // bug report too.
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_WARN);
}

}  // namespace olg
