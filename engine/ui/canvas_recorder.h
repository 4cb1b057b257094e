// The canvas that fills a CanvasList: every drawing call and every push and pop becomes an
// operation of the list, in the coordinates it was given. The recorder's own stacks start at
// the root (identity, no clip, white), so what is kept is local; the scale is the interface
// scale the list is made for (style boxes shape their corners for it).
//
//   CanvasRecorder recorder;
//   recorder.record(list, 2.0f, [&](Canvas& c) { c.draw_rect({0, 0, 10, 10}, Color::white()); });
#pragma once

#include <functional>
#include <memory>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_list.h"

namespace olg {

class CanvasRecorder final : public Canvas {
public:
    CanvasRecorder() = default;

    // Clears the list, runs `draw` on this canvas into it and marks it valid at `scale`.
    void record(CanvasList& list, float scale, const std::function<void(Canvas&)>& draw);

    void push_transform(const glm::mat3& local) override;
    void pop_transform() override;
    void push_clip(const Rect2& local) override;
    void pop_clip() override;
    void push_modulate(const Color& color) override;
    void pop_modulate() override;

    void draw_rect(const Rect2& rect, const Color& color) override;
    void draw_rect_outline(const Rect2& rect, const Color& color, float width = 1.0f) override;
    void draw_gradient_rect(const Rect2& rect, const Color& top_left, const Color& top_right,
                            const Color& bottom_right, const Color& bottom_left) override;
    void draw_style_box(const StyleBox& box, const Rect2& rect) override;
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
    // A list drawn into a list is copied into it.
    void draw_list(const CanvasList& list) override { list.replay(*this); }

private:
    // A pop of one stack with nothing of the list's own pushed: it pops what the list is drawn
    // under, as it would have when drawn directly, and the list is no longer balanced.
    bool pop_below(int& depth);
    // Copies `items` to the end of one of the list's stores; the span says where they went.
    template <typename Store, typename Items>
    static CanvasList::Span append(Store& store, const Items& items);
    void keep_texture(const CanvasTexture& texture);

    CanvasList* list_ = nullptr;
    // Pushes of each stack since the recording started.
    int transforms_ = 0, clips_ = 0, modulates_ = 0, effects_ = 0;
};

}  // namespace olg
