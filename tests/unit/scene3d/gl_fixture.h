// A hidden SDL window with a GL 3.3 core context for the screenshot tests, made once per test
// program (under SDL_VIDEODRIVER=offscreen with Mesa's software renderer when there is no display).
// Tests that need it derive from GlTest and are skipped when no context can be made.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/gfx/pixels.h"

namespace olg::test {

bool gl_context_available();

class GlTest : public testing::Test {
protected:
    void SetUp() override {
        if (!gl_context_available()) GTEST_SKIP() << "no GL context";
    }
};

// Writes the picture under the build folder (test_shots/scene3d/<name>.png); the path written.
std::string save_shot(const Image& image, const std::string& name);

}  // namespace olg::test
