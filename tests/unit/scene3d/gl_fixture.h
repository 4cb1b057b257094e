// The window with a GL context for the screenshot tests (tests/support's hidden offscreen window),
// opened once per test program. Tests that need it derive from SharedWindowTest and are skipped
// when no context can be made.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/app/window.h"
#include "engine/gfx/pixels.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace olg::test {

// Null when no GL context can be made.
Window* shared_test_window();

class SharedWindowTest : public testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver keeps what it compiles past the test in ways LeakSanitizer cannot follow;
        // as in tests/support's GlTest, the test's own thread is exempt while GL work runs.
        __lsan_disable();
#endif
        if (!shared_test_window()) GTEST_SKIP() << "no GL context (SDL offscreen driver with Mesa)";
    }
    void TearDown() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    Window& window() { return *shared_test_window(); }
};

// Writes the picture under the build folder (test_shots/scene3d/<name>.png); the path written.
std::string save_shot(const Image& image, const std::string& name);

}  // namespace olg::test
