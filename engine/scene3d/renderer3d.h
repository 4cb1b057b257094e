// Renderer3D: draws 3D worlds with OpenGL (3.3 core or GLES 3.0) as the frame's 3D stage, under
// the interface. Forward lighting (up to 4 directional and 8 omni lights), one shadowed
// directional light with one or two shadow maps, a sky shader, ambient light, exponential fog,
// glow, linear or ACES tone mapping with exposure, colour adjustment and a grade pass, then the
// 3D render scale brought to the output by bilinear filtering or FSR 1.
//
//   Renderer3D renderer;                               // needs the window's GL context
//   renderer.set_settings({.scale = 0.8f, .upscale = Upscale::fsr1, .msaa = 2});
//   renderer.install(tree, [&] { return window.drawable_size(); });   // the 3D stage (order 200)
//   ... or each frame, before the interface is drawn:
//   renderer.render(*tree.root(), window.drawable_size());
//
// What is drawn: every Node3D under the root, through the root's current Camera3D (see
// RenderList), with the camera's Environment or the first WorldEnvironment's. Every SubView3D in
// the tree is drawn first, into its own texture. With no camera the output is cleared to black.
// Colours are sRGB in the API and linear inside; the picture written out is sRGB.
//
// After render() the default framebuffer is bound with a full viewport; depth test, culling and
// blending are off and no program is in use, ready for the 2D toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/node.h"
#include "engine/gfx/render_target.h"
#include "engine/scene3d/frame_rate.h"
#include "engine/scene3d/render_settings.h"

namespace olg {

class Camera3D;
class SceneTree;
class SubView3D;

struct RenderStats {
    size_t items = 0;       // surfaces drawn in the colour pass
    size_t culled = 0;      // geometry the frustum cut away
    size_t draw_calls = 0;  // every pass
    size_t shadow_draw_calls = 0;
    size_t instances = 0;         // multimesh instances drawn, every pass
    size_t instances_culled = 0;  // left out as their cell is outside the pass's view volume
    size_t instances_in_culled_sets = 0;  // in multimeshes the camera's frustum cut away whole
    size_t folded_views = 0;      // views whose colour pass applied the tone map itself
};

class Renderer3D {
public:
    // The 3D stage's place in the frame: after the interface's layout, before its drawing.
    static constexpr int STAGE_ORDER = 200;

    Renderer3D();
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    // False without a GL context or when the renderer's own programs do not build.
    bool valid() const;

    const RenderSettings& settings() const { return settings_; }
    void set_settings(const RenderSettings& settings);

    // TIME of the shaders, in seconds; install() takes the tree's game time.
    void set_time(double seconds) { time_ = seconds; }

    // Draws the sub-views in the tree, then the world to the screen (screen_framebuffer(): the
    // window's own framebuffer under the offscreen driver).
    void render(const Node& root, glm::ivec2 drawable_size);
    // The same into a render target (its size is the output size); the target is left bound.
    void render_to(const Node& root, RenderTarget& target);
    // One sub-view into its texture (render() does this for every sub-view it finds); the
    // sub-view's target is left bound.
    void render_sub_view(SubView3D& view);
    // Adds the 3D stage to the tree's frame.
    void install(SceneTree& tree, std::function<glm::ivec2()> drawable_size, int order = STAGE_ORDER);

    const RenderStats& stats() const { return stats_; }
    // Frames drawn over the last second.
    double fps() const { return frame_rate_.fps(); }
    // The device's name as the driver gives it ("llvmpipe (LLVM 15.0.6, 256 bits)").
    static std::string gpu_name();
    // Drawing without float targets: the devices that lack them, or the switch in GlCaps.
    static bool compatibility();

private:
    // The sub-views, then the world into `framebuffer`; GL state left as the 2D pass expects.
    void draw_frame(const Node& root, uint32_t framebuffer, glm::ivec2 size);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderSettings settings_;
    double time_ = 0.0;
    RenderStats stats_;
    FrameRate frame_rate_;
};

}  // namespace olg
