// A canvas that records what is drawn instead of drawing: for headless tests of controls.
// Each operation keeps its arguments in local coordinates, the screen rectangle it covers
// (logical screen pixels, after the transform), the colour after modulate, and the clip,
// transform and effect it was drawn under. Style boxes are recorded as one operation followed by
// the primitives they drew.
//
//   RecordingCanvas canvas;
//   root->draw_tree(canvas);
//   const CanvasOp* op = canvas.find_text("Войти");
//   EXPECT_EQ(op->screen_rect.position.x, 40);
//   EXPECT_EQ(canvas.count(CanvasOp::Kind::style_box), 3);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"

namespace olg {

struct CanvasOp {
    enum class Kind {
        rect, rect_outline, gradient_rect, style_box, texture, textured_polygon, circle, arc, wedge,
        line, polyline, dashed_line, polygon, colored_polygon, text, triangles,
    };
    Kind kind = Kind::rect;
    Rect2 rect;                        // local: rects, textures, style boxes; text: its line box
    Rect2 screen_rect;                 // logical screen pixels covered (bounding box)
    Color color;                       // after modulate
    std::vector<Color> colors;         // gradients and coloured polygons, after modulate
    std::vector<glm::vec2> points;     // local: lines, polylines, polygons; circles and arcs: the centre
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;     // triangles
    float width = 0.0f;                // lines, arcs, outlines
    float radius = 0.0f;
    float start_angle = 0.0f, end_angle = 0.0f;
    bool antialiased = false;
    bool closed = false;
    // Text.
    std::string text;
    const Font* font = nullptr;
    float size = 0.0f;
    TextOutline outline;
    // Textures and style boxes.
    const CanvasTexture* texture = nullptr;
    std::string texture_name;
    std::optional<Rect2> source;
    const StyleBox* style_box = nullptr;
    std::string style_kind;
    // Under what it was drawn.
    glm::mat3 transform{1.0f};
    std::optional<Rect2> clip;
    std::string effect;                // shader name of the effect on top, "" for none
    float scale = 1.0f;                // interface scale

    // A local point of this operation (e.g. points[0], a text's baseline) in logical screen pixels.
    glm::vec2 to_screen(glm::vec2 local) const {
        const glm::vec3 p = transform * glm::vec3(local, 1.0f);
        return {p.x, p.y};
    }
};

class RecordingCanvas final : public Canvas {
public:
    RecordingCanvas() = default;

    const std::vector<CanvasOp>& ops() const { return ops_; }
    // Forgets the operations and resets the stacks, for the next frame.
    void clear();

    size_t count(CanvasOp::Kind kind) const;
    // The first text operation with exactly this text (null when none).
    const CanvasOp* find_text(std::string_view text) const;
    // All texts drawn, in drawing order.
    std::vector<std::string> texts() const;
    // Operations of a kind, in drawing order.
    std::vector<const CanvasOp*> of_kind(CanvasOp::Kind kind) const;

    void draw_rect(const Rect2& rect, const Color& color) override;
    void draw_rect_outline(const Rect2& rect, const Color& color, float width = 1.0f) override;
    void draw_gradient_rect(const Rect2& rect, const Color& top_left, const Color& top_right,
                            const Color& bottom_right, const Color& bottom_left) override;
    void draw_style_box(const StyleBox& box, const Rect2& rect) override;
    void begin_style_box(const StyleBox* box, std::string_view kind, const Rect2& rect) override;
    void draw_texture(const CanvasTexture& texture, const Rect2& rect, const Color& tint = Color::white(),
                      const std::optional<Rect2>& source = std::nullopt) override;
    void draw_textured_polygon(const CanvasTexture& texture, std::span<const glm::vec2> points,
                               std::span<const glm::vec2> uvs, const Color& tint = Color::white()) override;
    void draw_circle(glm::vec2 center, float radius, const Color& color, bool antialiased = true) override;
    void draw_arc(glm::vec2 center, float radius, float start_angle, float end_angle, const Color& color,
                  float width = 1.0f, bool antialiased = true, int segments = 0) override;
    void draw_wedge(glm::vec2 center, float radius, float start_angle, float end_angle, const Color& color,
                    bool antialiased = true, int segments = 0) override;
    void draw_line(glm::vec2 from, glm::vec2 to, const Color& color, float width = 1.0f,
                   bool antialiased = true) override;
    void draw_polyline(std::span<const glm::vec2> points, const Color& color, float width = 1.0f,
                       bool antialiased = true, bool closed = false) override;
    void draw_dashed_line(glm::vec2 from, glm::vec2 to, const Color& color, float width, float dash, float gap,
                          bool antialiased = true) override;
    void draw_polygon(std::span<const glm::vec2> points, const Color& color, bool antialiased = false) override;
    void draw_colored_polygon(std::span<const glm::vec2> points, std::span<const Color> colors) override;
    void draw_triangles(std::span<const glm::vec2> points, std::span<const Color> colors,
                        std::span<const uint32_t> indices, const CanvasTexture* texture = nullptr,
                        std::span<const glm::vec2> uvs = {}) override;
    void draw_text(const Font& font, glm::vec2 baseline, std::string_view text, float size, const Color& color,
                   const TextOutline& outline = {}) override;
    void push_effect(std::shared_ptr<const CanvasEffect> effect) override;
    void pop_effect() override;

private:
    CanvasOp& record(CanvasOp::Kind kind);
    Rect2 screen_bounds(std::span<const glm::vec2> local_points) const;

    std::vector<CanvasOp> ops_;
    std::vector<std::shared_ptr<const CanvasEffect>> effects_;
};

}  // namespace olg
