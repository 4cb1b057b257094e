// The 2D batcher's GL side: draws a CanvasBatch into the bound target with an orthographic
// projection in target pixels (origin top left, y down), one GL draw per batch command.
//
//   Batch2D renderer;                        // needs a current GL context
//   RenderTarget::bind_default(window.drawable_size());
//   renderer.draw(batch, window.drawable_size());
//
// Blending is premultiplied alpha: vertex colours are straight and premultiplied in the vertex
// shader, textures must hold premultiplied colour (premultiply_alpha() before upload;
// R8 coverage textures already sample that way), and the output is premultiplied. Interface
// textures are uploaded linear (srgb = false): the 2D pass works in sRGB space.
// A command whose canvas shader failed to build is drawn with the plain shader.
// After draw(): depth test and culling off, scissor off, no program or vertex array bound.
#pragma once

#include <glm/vec2.hpp>

#include "engine/gfx/buffer.h"
#include "engine/gfx/canvas_batch.h"
#include "engine/gfx/canvas_shader.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/vertex_layout.h"

namespace olg {

class Batch2D {
public:
    Batch2D();

    bool valid() const { return plain_.valid() && vertex_array_.valid() && white_.valid(); }
    void draw(const CanvasBatch& batch, glm::ivec2 target_size);

    // GL draw calls made by the last draw().
    int last_draw_calls() const { return last_draw_calls_; }
    const Texture& white() const { return white_; }

private:
    const Shader& shader_for(const CanvasBatch& batch, const CanvasCommand& command) const;

    CanvasShader plain_;
    Texture white_;
    Buffer vertices_;
    Buffer indices_;
    VertexArray vertex_array_;
    int last_draw_calls_ = 0;
};

}  // namespace olg
