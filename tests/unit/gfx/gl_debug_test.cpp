/*
 * Checks that messages from GL's debug output reach the log as single lines, with notifications
 * dropped and repeats capped. Each test installs GlDebug, starts a log capture, causes real or
 * inserted messages and then reads the captured lines; a context without debug output skips the
 * test.
 */
#include "engine/gfx/gl_debug.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "tests/support/gl_test_context.h"
#include "tests/support/log_lines.h"

namespace olg {
namespace {

// Both APIs the window can make: GL 3.3 core and GLES 3.0 (where KHR_debug names its entry points apart).
class GlDebugTest : public test::GlTest, public ::testing::WithParamInterface<bool> {
protected:
    bool prefer_gles() const override { return GetParam(); }
};

// An enum GL does not know: the driver reports GL_INVALID_ENUM.
void provoke_driver_error() {
    glEnable(0x7fff);
    // Each glGetError() call clears one error flag, so this loops until none is left for later
    // code to find.
    while (glGetError() != GL_NO_ERROR) {
    }
}

TEST_P(GlDebugTest, DriverErrorsReachOurLogAndARepeatedOneCannotFloodIt) {
    if (!GlDebug::install()) GTEST_SKIP() << "this context offers no debug output";
    const test::LogCapture capture;
    provoke_driver_error();
    const auto errors = capture.lines().errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("GL error high: ")) << errors[0];

    // Together with the first error this goes well past the limit. The earlier line counts towards
    // kMaxLines, and the closing note appears once.
    for (int i = 0; i < 2 * GlDebug::kMaxLines; ++i) provoke_driver_error();
    EXPECT_EQ(capture.lines().count("GL error"), GlDebug::kMaxLines);
    EXPECT_EQ(capture.lines().count("GL: further driver messages are left out"), 1);
}

TEST_P(GlDebugTest, NotificationsAreLeftOut) {
    if (!GlDebug::install()) GTEST_SKIP() << "this context offers no debug output";
    const test::LogCapture capture;
    glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 1, GL_DEBUG_SEVERITY_NOTIFICATION, -1, "note");
    // The length -1 marks a null-terminated string. The line break is logged as a backslash and an
    // n, so one message stays one line.
    glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_PERFORMANCE, 2, GL_DEBUG_SEVERITY_MEDIUM, -1,
                         "slow\npath");
    EXPECT_EQ(capture.lines().lines(), std::vector<std::string>{"GL performance medium: slow\\npath"});
    EXPECT_TRUE(capture.lines().errors().empty());
}

// The parameter is prefer_gles(), so false runs as gl33 and true as gles30.
INSTANTIATE_TEST_SUITE_P(Api, GlDebugTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "gles30" : "gl33"; });

}  // namespace
}  // namespace olg
