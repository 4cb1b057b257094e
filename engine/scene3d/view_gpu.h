// The render targets of one view (the main view or a SubView3D), kept between frames and rebuilt
// when the size or settings change. Internal to scene3d.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/gfx/render_target.h"
#include "engine/scene3d/render_settings.h"

namespace olg::detail {

struct ViewGpu {
    glm::ivec2 output_size{0};
    glm::ivec2 scene_size{0};
    RenderSettings settings;
    RenderTarget scene;                  // HDR colour and depth, maybe multisampled
    std::vector<RenderTarget> glow;      // half size and down
    RenderTarget folded;                 // display sRGB and depth drawn with the tone map folded in, maybe multisampled
    RenderTarget display;                // tone-mapped sRGB at the scene size
    RenderTarget graded;                 // after the grade pass
    RenderTarget upscaled;               // FSR 1 first pass, at the output size
    RenderTarget output;                 // sub-views: what texture() shows
};

}  // namespace olg::detail
