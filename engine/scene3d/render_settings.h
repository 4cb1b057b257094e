// RenderSettings: how a view is drawn: 3D render scale with its upscaler, multisampling, HDR.
//
//   RenderSettings s;
//   s.scale = 0.6f;  s.upscale = Upscale::fsr1;  s.msaa = 2;
//   renderer.set_settings(s);
//
// The 3D picture is drawn at the output size times `scale` (0.25 to 2) and brought to the output
// size by bilinear filtering or by FSR 1 (edge-adaptive upsampling, then contrast-adaptive
// sharpening); the interface is drawn afterwards at full size by the 2D toolkit. With no float
// targets (or the compatibility path switched on in GlCaps) the picture is drawn in RGBA8: no
// light above 1 survives, so glow finds nothing to spread.
#pragma once

#include <algorithm>

namespace olg {

enum class Upscale { bilinear, fsr1 };

struct RenderSettings {
    float scale = 1.0f;
    Upscale upscale = Upscale::bilinear;
    float sharpness = 0.25f;  // FSR 1 sharpening in stops: 0 sharpest, 2 softest
    int msaa = 1;             // 1, 2 or 4 (capped by the device)
    bool hdr = true;
    int shadow_map_size = 2048;  // texels per side of each shadow map
};

// The settings as a view is drawn with them: scale held to 0.25..2, msaa rounded down to 1, 2 or 4.
inline RenderSettings clamped(RenderSettings s) {
    s.scale = std::clamp(s.scale, 0.25f, 2.0f);
    s.msaa = s.msaa >= 4 ? 4 : s.msaa >= 2 ? 2 : 1;
    return s;
}

}  // namespace olg
