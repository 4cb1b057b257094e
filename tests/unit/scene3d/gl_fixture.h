// The window with a GL context for the screenshot tests (tests/support's hidden offscreen window),
// opened once per test program. Tests that need it derive from SharedWindowTest and are skipped
// when no context can be made.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/app/window.h"
#include "engine/core/node.h"
#include "engine/gfx/pixels.h"
#include "engine/scene3d/renderer3d.h"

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

// Draws `world` with a fresh renderer into a colour-only target of `size` and reads it back;
// `stats`, when given, receives the renderer's counts of that drawing.
// `time` is the shaders' TIME.
Image render_shot(const Node& world, glm::ivec2 size, const RenderSettings& settings = {},
                  RenderStats* stats = nullptr, double time = 0.0);

// Writes the picture under the build folder (test_shots/scene3d/<name>.png); the path written.
std::string save_shot(const Image& image, const std::string& name);

}  // namespace olg::test
