// The GL canvas: everything drawn is turned into triangles in window pixels, gathered into one
// CanvasBatch (engine/gfx) per frame and drawn with Batch2D in as few draw calls as the state
// allows. Glyphs come from the shared GlyphAtlas, whose pages it uploads as they change;
// pictures are uploaded on first use; canvas effects are compiled once per shader.
//
//   CanvasRenderer canvas;                               // needs a current GL context
//   canvas.begin_frame(window.drawable_size(), ui_scale);
//   root->draw_tree(canvas);
//   canvas.end_frame();                                  // into the bound target
//
// Pictures (CanvasTexture) and fonts drawn must stay alive until end_frame(), which draws them.
// Antialiased shapes get a one-window-pixel feathered edge; clipping is a scissor rectangle
// (the screen bounding box of the pushed clip, so it stays exact only without rotation).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/gfx/batch_2d.h"
#include "engine/gfx/canvas_batch.h"
#include "engine/gfx/canvas_shader.h"
#include "engine/gfx/texture.h"
#include "engine/ui/canvas.h"

namespace olg {

class CanvasEffectShader;
struct CompiledList;
class GlyphAtlas;

class CanvasRenderer final : public Canvas {
public:
    // Glyphs from `atlas` (default: the shared one).
    explicit CanvasRenderer(GlyphAtlas* atlas = nullptr);
    ~CanvasRenderer() override;

    bool valid() const { return batch2d_.valid(); }

    // Starts a frame for a target of this many window pixels at this interface scale.
    void begin_frame(glm::ivec2 target_size, float scale);
    // Uploads changed atlas pages and draws the frame's batch into the bound target.
    void end_frame();

    // The geometry gathered so far this frame (after end_frame: the last frame's).
    const CanvasBatch& batch() const { return batch_; }
    int last_draw_calls() const { return batch2d_.last_draw_calls(); }
    // Lists drawn from the triangles kept from before, and lists whose triangles were made
    // (again), since this renderer was made.
    uint64_t lists_reused() const { return lists_reused_; }
    uint64_t lists_made() const { return lists_made_; }
    glm::ivec2 target_size() const { return target_size_; }

    void draw_rect(const Rect2& rect, const Color& color) override;
    void draw_rect_outline(const Rect2& rect, const Color& color, float width = 1.0f) override;
    void draw_gradient_rect(const Rect2& rect, const Color& top_left, const Color& top_right,
                            const Color& bottom_right, const Color& bottom_left) override;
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
    // A balanced list drawn again under the same transform (or one moved by whole window
    // pixels), clip, modulate and glyph atlas, with its effects unchanged, costs a copy of the
    // triangles it made the first time.
    void draw_list(const CanvasList& list) override;

private:
    struct Impl;
    // Brings the batch's transform, clip, texture and material up to the canvas state; gives one
    // window pixel in local units (the antialiasing feather).
    float prepare(const Texture* texture, const CanvasMaterial* override_material = nullptr);
    // The GL texture of a glyph atlas page, made on first use.
    const Texture* page_texture(int page);
    // prepare() for a picture sampled at these UVs: from page 0 when it has a place there (the
    // batch's UV transform set to it), else its own texture. False when it has no GL texture.
    bool prepare_picture(const CanvasTexture& picture, std::span<const glm::vec2> uvs,
                         const CanvasMaterial* override_material = nullptr);
    // The picture's place on page 0, given on first use; null when it is not shared there.
    const IRect* placed_picture(const CanvasTexture& picture);
    // A kept list as its baked quad, moved by whole window pixels; false when it is not baked
    // (yet, or cannot be). bake() queues its pixels for the bake texture.
    bool draw_baked(CompiledList& made, glm::vec2 offset);
    bool bake(CompiledList& made);
    // Draws the lists baked this frame and copies them to page 0 (and clears a strip that
    // started over).
    void draw_bakes();

    std::unique_ptr<Impl> impl_;
    GlyphAtlas& atlas_;
    Batch2D batch2d_;
    CanvasBatch batch_;
    glm::ivec2 target_size_{0};
    const uint64_t id_;  // names this renderer's caches in the lists it drew
    uint64_t lists_reused_ = 0;
    uint64_t lists_made_ = 0;
};

}  // namespace olg
