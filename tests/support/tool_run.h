// Development programs (the bag bench, the style gallery) run to their end under the offscreen
// driver: their exit code and printed lines, and helpers for reading their pictures.
//
//   const ToolRun r = run_tool(OLG_BUILD_DIR "/tools/gallery/olgrima-gallery", {"--shot=/tmp/a.png"});
//   EXPECT_TRUE(r.has("PG stage 1920 окна []"));
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "tests/support/e2e_process.h"
#include "tests/support/image_check.h"
#include "tests/support/ocr.h"

namespace olg::test {

struct ToolRun {
    int exit = -1;
    std::vector<std::string> lines;
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }
};

inline ToolRun run_tool(const char* program, const std::vector<std::string>& args) {
    E2eProcess p;
    std::string error;
    ToolRun r;
    if (!p.start(program, args, {{"SDL_VIDEODRIVER", "offscreen"}, {"LP_NUM_THREADS", "2"}}, error)) {
        ADD_FAILURE() << error;
        return r;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (p.running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int status = p.stop();
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.lines = p.lines();
    return r;
}

// A part of a picture, enlarged k times: an emulated screen shows a device's text scaled down.
inline Image zoomed(const Image& shot, const OcrArea a, const int k) {
    Image part;
    part.width = a.width;
    part.height = a.height;
    part.rgba.resize(size_t(a.width) * size_t(a.height) * 4);
    for (int y = 0; y < a.height; ++y)
        std::copy_n(&shot.rgba[(size_t(a.y + y) * size_t(shot.width) + size_t(a.x)) * 4], size_t(a.width) * 4,
                    &part.rgba[size_t(y) * size_t(a.width) * 4]);
    return resize_image(part, a.width * k, a.height * k);
}

// A pixel within a few steps of the colour somewhere on the segment from a to b.
inline bool colour_on(const Image& shot, glm::ivec2 a, glm::ivec2 b, glm::u8vec4 want, int tol = 3) {
    const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int i = 0; i <= n; ++i) {
        const glm::ivec2 p = a + (b - a) * i / std::max(n, 1);
        const glm::u8vec4 c = pixel(shot, p.x, p.y);
        if (std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol) return true;
    }
    return false;
}

}  // namespace olg::test
