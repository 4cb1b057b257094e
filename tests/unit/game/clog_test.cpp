/*
 * Checks the limits and line format of the log that goes into a bug report by feeding it messages
 * and reading text() back. Lines are capped in number and length, and the joined text is capped
 * again. The last test takes the long way, with a Clog registered as a log receiver and messages
 * coming from SDL and the GL driver.
 */
#include "game/net/clog.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/app/sdl_log.h"
#include "engine/gfx/gl_debug.h"
#include "tests/support/gl_test_context.h"

namespace olg::game {
namespace {

TEST(Clog, KeepsTheLast300Lines) {
    Clog clog;
    for (int i = 0; i < 301; ++i) clog.message("line " + std::to_string(i), false);
    const std::string t = clog.text();
    EXPECT_EQ(t.find("line 0\n"), std::string::npos);
    EXPECT_EQ(t.rfind("line 1\n", 0), 0u);
    EXPECT_TRUE(t.ends_with("line 300"));
}

TEST(Clog, CutsLinesToThreeHundredCharactersOnCharacterBoundaries) {
    struct Case {
        std::string text;
        bool error;
        size_t expected_bytes;
    };
    // An error line gets "! " in front, outside the 300-character limit, hence 302. Each ж takes
    // two bytes in UTF-8, so 300 of them make 600.
    const Case cases[] = {
        {std::string(500, 'a'), false, 300},
        {std::string(500, 'a'), true, 302},
        {[] { std::string s; for (int i = 0; i < 400; ++i) s += "ж"; return s; }(), false, 600},
        {"  padded \n", false, 6},
    };
    for (const auto& c : cases) {
        Clog clog;
        clog.message(c.text, c.error);
        EXPECT_EQ(clog.text().size(), c.expected_bytes) << c.text.substr(0, 20);
    }
}

TEST(Clog, TextIsTheLast18000Characters) {
    Clog clog;
    // 300 lines of 300 characters and 299 line feeds make 90299, far over the limit; the newest
    // text is kept.
    for (int i = 0; i < 300; ++i) clog.message(std::string(300, char('a' + i % 26)), false);
    const std::string t = clog.text();
    EXPECT_EQ(t.size(), 18000u);
    const std::string all_but = std::string(300, char('a' + 299 % 26));
    EXPECT_TRUE(t.ends_with(all_but));
}

TEST(Clog, ErrorReportKeepsOnlyTheFileName) {
    Clog clog;
    clog.error_report("/home/build/engine/gfx/shader.cpp", 42, "GL_INVALID", "link failed");
    EXPECT_EQ(clog.text(), "! shader.cpp:42 GL_INVALID link failed");
}

// The bug report holds what SDL and the GL driver say, through the log hook the capture listens to.
TEST(Clog, HoldsSdlAndGlDriverMessages) {
    auto clog = std::make_shared<Clog>();
    add_log_receiver(clog);
    route_sdl_log();
    SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "%s", "no display");
    const test::GlLeakExemption exempt;
    if (auto window = test::open_test_window(); window && GlDebug::install()) {
        // An invalid capability makes the driver report an error; the loop then clears the GL
        // error flags.
        glEnable(0x7fff);
        while (glGetError() != GL_NO_ERROR) {
        }
        EXPECT_NE(clog->text().find("\n! GL error high: "), std::string::npos) << clog->text();
    }
    remove_log_receiver(clog);
    EXPECT_NE(clog->text().find("! SDL video: no display"), std::string::npos) << clog->text();
}

}  // namespace
}  // namespace olg::game
