/*
 * Sets viewport, scissor, blending and clears through thin wrappers over GL, and holds the id of
 * the framebuffer that counts as the screen. The helpers cache no GL state and act on the current
 * context, so clears hit whatever framebuffer is bound at that moment.
 */
#include "engine/gfx/gl_state.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace olg {

namespace {
uint32_t g_screen_framebuffer = 0;
}  // namespace

uint32_t screen_framebuffer() { return g_screen_framebuffer; }

void set_screen_framebuffer(uint32_t id) { g_screen_framebuffer = id; }

IRect IRect::intersect(const IRect& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int right = std::min(x + w, other.x + other.w);
    const int bottom = std::min(y + h, other.y + other.h);
    // Rectangles that do not meet give size 0, never a negative one: x 0, w 10 against x 20, w 5
    // has left 20 and right 10, so w is 0 and empty() holds.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void set_viewport(const IRect& rect) { glViewport(rect.x, rect.y, std::max(0, rect.w), std::max(0, rect.h)); }

void set_scissor(const std::optional<IRect>& rect, int target_height) {
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL counts y from the bottom: in a target 600 high, y 10 with h 50 becomes 540. Negative
    // sizes are a GL error, hence the clamps.
    glScissor(rect->x, target_height - rect->y - rect->h, std::max(0, rect->w), std::max(0, rect->h));
}

void apply_blend(BlendMode mode) {
    if (mode == BlendMode::none) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    switch (mode) {
        case BlendMode::premultiplied:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::straight:
            // Alpha has its own factors so it is not multiplied by itself: 0.5 over an empty
            // target stores 0.5, not 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::additive:
            // Zero and one for alpha keep the target's alpha as it was.
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::multiply:
            glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case BlendMode::none:
            break;
    }
}

void clear_colour(glm::vec4 rgba) {
    glClearColor(rgba.r, rgba.g, rgba.b, rgba.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void clear_colour_depth(glm::vec4 rgba, float depth) {
    glClearColor(rgba.r, rgba.g, rgba.b, rgba.a);
    // glClear obeys the depth mask, so with depth writes left off the old depth would survive.
    glDepthMask(GL_TRUE);
    glClearDepthf(depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool gl_check(std::string_view where) {
    bool clean = true;
    // Several errors can be pending at once; the bound ends the loop if GL keeps reporting one.
    for (int guard = 0; guard < 16; ++guard) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        clean = false;
        logf_error("gl: error 0x{:x} in {}", unsigned(error), where);
    }
    return clean;
}

}  // namespace olg
