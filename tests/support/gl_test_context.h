// A hidden window with a GL context for tests that draw: SDL's offscreen driver with Mesa's
// software renderer (EGL), so no display is needed.
//
//   class MyGlTest : public olg::test::GlTest {};
//   TEST_F(MyGlTest, DrawsRed) { olg::clear_colour({1, 0, 0, 1}); EXPECT_EQ(window().read_frame().at(0, 0).r, 255); }
//
// A test is skipped, with a message saying why, only when no GL context can be made at all.
#pragma once

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/app/window.h"

namespace olg::test {

inline std::unique_ptr<Window> open_test_window(int width = 64, int height = 48, bool prefer_gles = false) {
    // Tests never show a window; llvmpipe would otherwise start a thread per core per context.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("LP_NUM_THREADS", "2", 0);
    WindowOptions options;
    options.title = "test";
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.prefer_gles = prefer_gles;
    return Window::create(options);
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = open_test_window(width(), height(), prefer_gles());
        if (!window_) GTEST_SKIP() << "no GL context could be created (SDL offscreen driver with EGL and Mesa)";
    }
    void TearDown() override { window_.reset(); }

    virtual int width() const { return 64; }
    virtual int height() const { return 48; }
    virtual bool prefer_gles() const { return false; }
    Window& window() { return *window_; }

    std::unique_ptr<Window> window_;
};

}  // namespace olg::test
