// A hidden window with a GL context for tests that draw: SDL's offscreen driver with Mesa's
// software renderer (EGL), so no display is needed.
//
//   class MyGlTest : public olg::test::GlTest {};
//   TEST_F(MyGlTest, DrawsRed) { olg::clear_colour({1, 0, 0, 1}); EXPECT_EQ(window().read_frame().at(0, 0).r, 255); }
//
// A test is skipped, with a message saying why, only when no GL context can be made at all.
// Open windows in tests through open_test_window: it also keeps the GL driver's start-up out of
// LeakSanitizer's report.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/app/window.h"

namespace olg::test {

// While it lives, what this thread allocates is kept out of LeakSanitizer's report: llvmpipe keeps
// compiled shaders and caches past a context's end and frees them in no way LeakSanitizer sees,
// and its library is unloaded by then, so no suppression can name it. Hold one for as long as a
// test draws with GL; CPU-side tests keep full leak checks.
class GlLeakExemption {
public:
#if defined(__SANITIZE_ADDRESS__)
    GlLeakExemption() { __lsan_disable(); }
    ~GlLeakExemption() { __lsan_enable(); }
#else
    // Not trivial, so a scope guard that does nothing here is no "unused variable".
    GlLeakExemption() {}
    ~GlLeakExemption() {}
#endif
    GlLeakExemption(const GlLeakExemption&) = delete;
    GlLeakExemption& operator=(const GlLeakExemption&) = delete;
};

inline std::unique_ptr<Window> open_test_window(int width = 64, int height = 48, bool prefer_gles = false) {
    // Tests never show a window; llvmpipe would otherwise start a thread per core per context.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("LP_NUM_THREADS", "2", 0);
    // No shader cache on disk: tests stay hermetic, and its worker thread is not left running at
    // exit, where LeakSanitizer's thread scan could trip over it.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    WindowOptions options;
    options.title = "test";
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.prefer_gles = prefer_gles;
    // Mesa's EGL start-up keeps an allocation made inside the sanitizer runtime for the life of
    // the process; LeakSanitizer would blame the test for it.
    const GlLeakExemption exempt;
    return Window::create(options);
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        exempt_.emplace();
        window_ = open_test_window(width(), height(), prefer_gles());
        if (!window_) GTEST_SKIP() << "no GL context could be created (SDL offscreen driver with EGL and Mesa)";
    }
    void TearDown() override {
        window_.reset();
        exempt_.reset();
    }

    virtual int width() const { return 64; }
    virtual int height() const { return 48; }
    virtual bool prefer_gles() const { return false; }
    Window& window() { return *window_; }

    std::optional<GlLeakExemption> exempt_;
    std::unique_ptr<Window> window_;
};

}  // namespace olg::test
