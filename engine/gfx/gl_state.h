// Small helpers over GL's global state: viewport, scissor, blending, clearing, error checks.
//
// Rectangles are in pixels of the bound target with the origin at the top left, as the 2D
// interface sees them; the helpers turn them into GL's bottom-left form.
//   set_viewport({0, 0, w, h});
//   set_scissor(IRect{10, 10, 100, 50}, h);   // std::nullopt switches it off
//   apply_blend(BlendMode::premultiplied);
#pragma once

#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace olg {

struct IRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const IRect&) const = default;
    bool empty() const { return w <= 0 || h <= 0; }
    IRect intersect(const IRect& other) const;
};

enum class BlendMode {
    none,           // write the colour as it is
    premultiplied,  // colour already multiplied by alpha: src + dst * (1 - src alpha)
    straight,       // classic alpha: src * a + dst * (1 - a)
    additive,       // premultiplied colour added to the target
    multiply,       // target times source colour
};

void set_viewport(const IRect& rect);
// `target_height` is the height of the bound target in pixels (needed to flip y).
void set_scissor(const std::optional<IRect>& rect, int target_height);
void apply_blend(BlendMode mode);
void clear_colour(glm::vec4 rgba);
void clear_colour_depth(glm::vec4 rgba, float depth = 1.0f);

// The framebuffer that stands for the screen: 0, or the window's own when the system gives no
// resizable one (SDL's offscreen driver keeps its first size). Bind it through
// RenderTarget::bind_default, never framebuffer 0 directly.
uint32_t screen_framebuffer();
void set_screen_framebuffer(uint32_t id);

// Logs and drains pending GL errors; true when there were none.
bool gl_check(std::string_view where);

}  // namespace olg
