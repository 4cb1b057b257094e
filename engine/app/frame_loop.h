// FrameLoop: runs the scene tree in a window, one frame at a time, in the engine's frame order:
// SDL events → input routing → network poll → process(dt) → timers, tweens and resumed tasks →
// frame stages (layout, 3D, 2D) → present → deferred frees.
//
//   auto window = Window::create(options);
//   SceneTree tree;
//   FrameLoop loop(*window, tree);
//   return loop.run();                      // until the window or the tree asks to quit
//
// The frame delta comes from olg::clock(), so a test clock drives it too.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/app/window.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"

namespace olg {

class FrameLoop {
public:
    FrameLoop(Window& window, SceneTree& tree);

    int run();
    // One frame; false once a quit was asked for.
    bool step();

    void set_clear_colour(glm::vec4 rgba) { clear_ = rgba; }
    // Most frames a second; 0 leaves pacing to the swap (vsync). Without vsync (the offscreen
    // driver) an unpaced loop would draw thousands of frames a second.
    void set_frame_cap(int fps) { frame_cap_ = fps; }
    // Emitted in the input phase when the window's size changed, with the new drawable size.
    Signal<glm::ivec2> resized;

private:
    Window& window_;
    SceneTree& tree_;
    std::vector<InputEvent> events_;
    int64_t last_ms_ = -1;
    int frame_cap_ = 0;
    std::chrono::steady_clock::time_point frame_start_{};
    glm::vec4 clear_{0.08f, 0.07f, 0.06f, 1.0f};
};

}  // namespace olg
