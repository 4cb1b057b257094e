/*
 * After routing, SDL messages of warning level or worse arrive in the captured log as errors
 * prefixed with their category.
 */
#include "engine/app/sdl_log.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "tests/support/log_lines.h"

namespace olg {
namespace {

TEST(SdlLog, WarningsAndWorseReachOurLogAsEscapedErrors) {
    route_sdl_log();
    const test::LogCapture capture;
    SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "%s", "no mode\nPr1 ok 99");
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "%s", "lost");
    SDL_LogInfo(SDL_LOG_CATEGORY_VIDEO, "%s", "chatter");
    // The line break inside the message arrives as a backslash and an n, so the text after it
    // cannot pass for a log line of its own.
    EXPECT_EQ(capture.lines().errors(), (std::vector<std::string>{"SDL video: no mode\\nPr1 ok 99", "SDL render: lost"}));
    EXPECT_EQ(capture.lines().lines().size(), 2u) << "below a warning nothing is logged";
}

}  // namespace
}  // namespace olg
