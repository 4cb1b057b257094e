// The window with a GL context for the screenshot tests (tests/support's hidden offscreen window),
// opened once per test program. Tests that need it derive from SharedWindowTest and are skipped
// when no context can be made.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/app/window.h"
#include "engine/gfx/pixels.h"

#include "tests/support/gl_test_context.h"

namespace olg::test {

// Null when no GL context can be made.
Window* shared_test_window();

class SharedWindowTest : public testing::Test {
protected:
    void SetUp() override {
        exempt_.emplace();
        if (!shared_test_window()) GTEST_SKIP() << "no GL context (SDL offscreen driver with Mesa)";
    }
    void TearDown() override { exempt_.reset(); }
    Window& window() { return *shared_test_window(); }

private:
    std::optional<GlLeakExemption> exempt_;
};

// Writes the picture under the build folder (test_shots/scene3d/<name>.png); the path written.
std::string save_shot(const Image& image, const std::string& name);

}  // namespace olg::test
