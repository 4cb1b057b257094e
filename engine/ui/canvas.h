// The drawing interface of the 2D interface: what controls draw themselves with.
//
// Everything is given in logical pixels; the canvas multiplies by the interface scale (1..4) to
// reach window pixels. Two canvases implement it: RecordingCanvas (headless tests: a list of what
// was drawn where) and CanvasRenderer (the batched GL one); CanvasRecorder keeps a control's
// drawing as a CanvasList that either of them replays.
//
//   canvas.push_translate(control_position);
//   canvas.push_clip({{0, 0}, size});
//   canvas.draw_style_box(*theme.style_box("Button", "normal"), {{0, 0}, size});
//   canvas.draw_text(*font, {8, 20}, "Войти", 16, Color::hex("#f2e6c8"), {.size = 2, .color = Color::black()});
//   canvas.pop_clip();
//   canvas.pop_transform();
//
// Colour, Rect2 and the stacks (transform, clip, modulate) are shared by both canvases: the base
// class keeps them, implementations ask transform(), clip() and modulate() when they draw.
// Colours are straight alpha, floats; channels above 1 brighten a texture tint.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace olg {

class CanvasEffect;
class CanvasList;
class CanvasTexture;
class Font;
class StyleBox;

// ---- value types of the interface ----

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // "#rrggbb", "#rrggbbaa", "#rgb", "#rgba" (the '#' optional); nullopt on anything else.
    static std::optional<Color> parse(std::string_view text);
    // parse() or `fallback` (logged) for colours written in our own code and content.
    static Color hex(std::string_view text, Color fallback = Color(1, 0, 1, 1));
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color transparent() { return {0, 0, 0, 0}; }
    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    // Each channel (alpha too) multiplied: what modulate and tint do.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Towards `to` by t (0..1), all four channels.
    Color lerp(const Color& to, float t) const;
    Color lightened(float amount) const;  // towards white by amount, alpha kept
    Color darkened(float amount) const;   // towards black by amount, alpha kept
    // Clamped to 0..1 and rounded to bytes.
    glm::u8vec4 to_rgba8() const;
    // "#rrggbbaa" (or "#rrggbb" when opaque); channels clamped.
    std::string to_hex() const;
    glm::vec4 to_vec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

struct Rect2 {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    constexpr Rect2() = default;
    constexpr Rect2(glm::vec2 p, glm::vec2 s) : position(p), size(s) {}
    constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

    glm::vec2 end() const { return position + size; }
    glm::vec2 center() const { return position + size * 0.5f; }
    bool empty() const { return size.x <= 0.0f || size.y <= 0.0f; }
    bool has_point(glm::vec2 p) const;  // end exclusive
    Rect2 intersection(const Rect2& o) const;  // empty (zero size) when apart
    Rect2 merged(const Rect2& o) const;
    // Grown by the given amounts on each side (negative shrinks); size never below 0.
    Rect2 grown(float left, float top, float right, float bottom) const;
    Rect2 grown(float all) const { return grown(all, all, all, all); }
    bool operator==(const Rect2&) const = default;
};

// How text is outlined: size in logical pixels (0: no outline).
struct TextOutline {
    float size = 0.0f;
    Color color = Color::black();
};

// ---- the canvas ----

class Canvas {
public:
    virtual ~Canvas() = default;

    // Interface scale: logical pixels times this is window pixels. Clamped to 1..4.
    float scale() const { return scale_; }
    void set_scale(float scale);

    // Transform stack, in logical pixels; each push is applied inside the current transform.
    // The stacks are virtual so that a recording canvas (CanvasRecorder) can keep them as operations.
    virtual void push_transform(const glm::mat3& local);
    void push_translate(glm::vec2 offset);
    // Scale about a pivot (in the current space): what a control's scale and pivot do.
    void push_scale(glm::vec2 factors, glm::vec2 pivot = {0, 0});
    virtual void pop_transform();
    // Current logical → logical transform (without the interface scale).
    const glm::mat3& transform() const { return transforms_.back(); }
    // Current transform applied to a point: where it lands in logical screen pixels.
    glm::vec2 to_screen(glm::vec2 local) const;

    // Clip stack (scissor): the rectangle is in the current space; its screen bounding box is
    // intersected with the current clip. An empty clip drops everything drawn until popped.
    virtual void push_clip(const Rect2& local);
    virtual void pop_clip();
    // Current clip in logical screen pixels; nullopt when nothing clips.
    const std::optional<Rect2>& clip() const { return clips_.back(); }

    // Modulate stack: every colour drawn is multiplied by the product of the pushed colours.
    virtual void push_modulate(const Color& color);
    virtual void pop_modulate();
    const Color& modulate() const { return modulates_.back(); }

    // Stack depths, for callers that restore after drawing children.
    size_t transform_depth() const { return transforms_.size() - 1; }
    size_t clip_depth() const { return clips_.size() - 1; }
    size_t modulate_depth() const { return modulates_.size() - 1; }

    // ---- drawing (all in the current space, logical pixels) ----

    virtual void draw_rect(const Rect2& rect, const Color& color) = 0;
    // The rectangle's outline, `width` inside the rect.
    virtual void draw_rect_outline(const Rect2& rect, const Color& color, float width = 1.0f) = 0;
    // Corner colours in order top left, top right, bottom right, bottom left.
    virtual void draw_gradient_rect(const Rect2& rect, const Color& top_left, const Color& top_right,
                                    const Color& bottom_right, const Color& bottom_left) = 0;
    // The box draws itself through this canvas (StyleBox::draw); the recording canvas also notes it.
    virtual void draw_style_box(const StyleBox& box, const Rect2& rect);
    // A style box's primitives follow (a recorded box replayed without drawing it again); only
    // canvases that report boxes (RecordingCanvas) care. The box is named, never read.
    virtual void begin_style_box(const StyleBox* /*box*/, std::string_view /*kind*/, const Rect2& /*rect*/) {}

    // `source` in texture pixels (nullopt: the whole texture). The tint may exceed 1 to brighten.
    virtual void draw_texture(const CanvasTexture& texture, const Rect2& rect, const Color& tint = Color::white(),
                              const std::optional<Rect2>& source = std::nullopt) = 0;
    // A polygon (any simple one, triangulated) textured with one UV per point (UV 0..1 spans the
    // texture; outside it the texture's wrap mode applies, e.g. mirrored repeat).
    virtual void draw_textured_polygon(const CanvasTexture& texture, std::span<const glm::vec2> points,
                                       std::span<const glm::vec2> uvs, const Color& tint = Color::white()) = 0;

    virtual void draw_circle(glm::vec2 center, float radius, const Color& color, bool antialiased = true) = 0;
    // Angles in radians, 0 along +x, growing clockwise on screen (y is down); -pi/2 is 12 o'clock.
    // `segments` 0 picks a count from the radius.
    virtual void draw_arc(glm::vec2 center, float radius, float start_angle, float end_angle, const Color& color,
                          float width = 1.0f, bool antialiased = true, int segments = 0) = 0;
    // A filled wedge (pie slice) from the centre over the angles: cooldown sectors.
    virtual void draw_wedge(glm::vec2 center, float radius, float start_angle, float end_angle, const Color& color,
                            bool antialiased = true, int segments = 0) = 0;
    virtual void draw_line(glm::vec2 from, glm::vec2 to, const Color& color, float width = 1.0f,
                           bool antialiased = true) = 0;
    virtual void draw_polyline(std::span<const glm::vec2> points, const Color& color, float width = 1.0f,
                               bool antialiased = true, bool closed = false) = 0;
    // Dashes along a straight line: `dash` drawn, `gap` skipped.
    virtual void draw_dashed_line(glm::vec2 from, glm::vec2 to, const Color& color, float width, float dash,
                                  float gap, bool antialiased = true) = 0;
    // A filled simple polygon, convex or not (ear clipping), either winding.
    virtual void draw_polygon(std::span<const glm::vec2> points, const Color& color, bool antialiased = false) = 0;
    // A filled simple polygon with one colour per point (vertex-colour gradient).
    virtual void draw_colored_polygon(std::span<const glm::vec2> points, std::span<const Color> colors) = 0;

    // A triangle mesh with a colour per point (three indices per triangle), optionally textured
    // with one UV per point: what style boxes build shadows and rings from.
    virtual void draw_triangles(std::span<const glm::vec2> points, std::span<const Color> colors,
                                std::span<const uint32_t> indices, const CanvasTexture* texture = nullptr,
                                std::span<const glm::vec2> uvs = {}) = 0;

    // One line of UTF-8 text; `baseline` is the left end of the baseline. With an outline, the
    // outline is drawn under the text. Text is shaped once and cached (Font).
    virtual void draw_text(const Font& font, glm::vec2 baseline, std::string_view text, float size,
                           const Color& color, const TextOutline& outline = {}) = 0;

    // Effect stack: a canvas shader with named parameters for everything drawn until popped.
    // A null effect draws plainly (it still needs a pop).
    virtual void push_effect(std::shared_ptr<const CanvasEffect> effect) = 0;
    virtual void pop_effect() = 0;

    // A recorded list of drawing (CanvasList) under the current transform, clip and modulate:
    // the same as drawing its operations again. The GL canvas keeps the triangles a list made
    // and reuses them while the list and the state it is drawn under stay the same.
    virtual void draw_list(const CanvasList& list);

protected:
    Canvas();
    // A canvas reused for the next frame: stacks back to their roots (scale kept).
    void reset_stacks();

private:
    float scale_ = 1.0f;
    std::vector<glm::mat3> transforms_;
    std::vector<std::optional<Rect2>> clips_;
    std::vector<Color> modulates_;
};

}  // namespace olg
