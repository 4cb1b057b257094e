// A canvas shader: a GLSL fragment snippet that the 2D batcher wraps into a full program.
//
// The snippet defines
//     vec4 fragment(vec4 colour, vec2 uv)
// returning a straight-alpha colour (the batcher premultiplies it). `colour` is the vertex colour
// (straight alpha), `uv` the texture coordinate. It may declare its own uniforms: they are the
// shader's named parameters, set through CanvasMaterial. Available to it:
//     uniform sampler2D TEXTURE;            the draw's texture (white when none), premultiplied
//     vec4 texture_straight(vec2 uv);        TEXTURE sampled and un-premultiplied
//     vec2 pixel_position();                 this fragment in target pixels, top-left origin
//     uniform vec2 TARGET_SIZE;              target size in pixels
//
//   auto glow = std::make_shared<CanvasShader>("glow",
//       "uniform float amount;\n"
//       "vec4 fragment(vec4 colour, vec2 uv) { vec4 t = texture_straight(uv); return vec4(t.rgb * amount, t.a) * colour; }");
//
// An empty snippet gives the batcher's own shader (texture times vertex colour).
#pragma once

#include <string>
#include <string_view>

#include "engine/gfx/shader.h"

namespace olg {

class CanvasShader {
public:
    CanvasShader() = default;
    CanvasShader(std::string name, std::string_view snippet);

    bool valid() const { return shader_.valid(); }
    const std::string& name() const { return shader_.name(); }
    const std::string& error() const { return shader_.error(); }
    const Shader& shader() const { return shader_; }
    // The snippet reads where it is drawn (pixel_position(), TARGET_SIZE, gl_FragCoord): what it
    // draws depends on the target, not only on its geometry.
    bool reads_target() const { return reads_target_; }

    // Vertex attribute locations the batcher feeds.
    static constexpr uint32_t position_location = 0;
    static constexpr uint32_t uv_location = 1;
    static constexpr uint32_t colour_location = 2;

private:
    Shader shader_;
    bool reads_target_ = false;
};

}  // namespace olg
