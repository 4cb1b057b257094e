// The CPU side of 2D drawing: triangles in target pixels (origin top left, y down) with the
// state they are drawn with, gathered into as few draw commands as the state allows.
// Batch2D draws a CanvasBatch with GL; building one needs no GPU, so layout and drawing code
// can be tested headless.
//
//   CanvasBatch batch;
//   batch.add_rect({10, 10}, {110, 40}, {200, 150, 40, 255});            // white texture
//   batch.set_texture(&icon);
//   batch.add_rect({10, 50}, {42, 82}, {255, 255, 255, 255});           // uv 0..1
//   batch.push_clip({0, 0, 200, 100});
//   batch.add_convex_aa(points, {0, 0, 0, 128});                         // 1-px feathered edge
//   batch.pop_clip();
//   batch2d.draw(batch, drawable_size);
//
// Colours are straight-alpha RGBA8; textures are premultiplied (premultiply_alpha before
// upload); the result is blended premultiplied. A new draw command starts only when the
// texture, material, blend mode or clip differs from the previous geometry's; changing state
// and changing it back without drawing in between starts nothing. Clips never start a command:
// geometry wholly inside the clip is added as it is, geometry across its edge is cut there on the
// CPU (covering the pixels a scissor would) and geometry wholly outside it is dropped, so
// everything clipped joins its neighbours' command (set_clips_kept keeps clips as state).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/canvas_material.h"
#include "engine/gfx/gl_state.h"

namespace olg {

class Texture;

struct CanvasVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::u8vec4 colour{255, 255, 255, 255};
};

struct CanvasState {
    const Texture* texture = nullptr;  // null: the batcher's white texture
    int material = -1;                 // index into CanvasBatch::materials(), -1: the plain shader
    BlendMode blend = BlendMode::premultiplied;
    std::optional<IRect> clip;
    bool operator==(const CanvasState&) const = default;
};

struct CanvasCommand {
    CanvasState state;
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    bool within_clip = false;  // clips kept: all of it lies inside its clip
};

// Outward miter normals of a closed outline, one per point, for feathering its edge: `outward` is
// 1 when the outline runs clockwise on screen (positive signed area), -1 for the other winding.
// Sharp corners are limited so that offset outlines do not shoot out.
std::vector<glm::vec2> outline_normals(std::span<const glm::vec2> points, float outward);

class CanvasBatch {
public:
    void clear();

    // State for the geometry that follows.
    void set_texture(const Texture* texture) { state_.texture = texture; }
    void set_material(const CanvasMaterial& material);
    void clear_material() { state_.material = -1; }
    // premultiplied (normal mixing), additive or multiply; none copies the colour. The batch's
    // output is always premultiplied, so straight is taken as premultiplied.
    void set_blend(BlendMode mode) { state_.blend = mode == BlendMode::straight ? BlendMode::premultiplied : mode; }
    // Clips to the intersection with the current clip; pop restores the previous one.
    void push_clip(const IRect& rect);
    void pop_clip();
    // An affine transform applied to positions as they are added (scale, pivot, rotation).
    void set_transform(const glm::mat3& transform) { transform_ = transform; }
    const glm::mat3& transform() const { return transform_; }
    // Keeps the clip of geometry wholly inside it (such geometry gets commands of its own, marked
    // within_clip): for geometry kept to be drawn again. Geometry wholly outside is still dropped
    // and counted.
    void set_clips_kept(bool kept) { clips_kept_ = kept; }
    size_t dropped_by_clip() const { return dropped_by_clip_; }
    // UVs as they are added become offset + uv × scale: a picture's place in an atlas, or (scale
    // 0) one texel for every UV.
    void set_uv_transform(glm::vec2 offset, glm::vec2 scale) {
        uv_offset_ = offset;
        uv_scale_ = scale;
    }
    const CanvasState& state() const { return state_; }

    // Geometry. Indices are relative to the vertices given with them; out-of-range ones drop
    // the whole call. Nothing is added while the clip is empty.
    void add_triangles(std::span<const CanvasVertex> vertices, std::span<const uint32_t> indices);
    // A quad from its four corners in order (top left, top right, bottom right, bottom left).
    void add_quad(const CanvasVertex& a, const CanvasVertex& b, const CanvasVertex& c, const CanvasVertex& d);
    void add_rect(glm::vec2 top_left, glm::vec2 bottom_right, glm::u8vec4 colour, glm::vec2 uv0 = {0, 0},
                  glm::vec2 uv1 = {1, 1});
    // A convex polygon (either winding) with its edge faded over `feather` pixels: half inside,
    // half outside the outline, so shapes keep their size and look smooth.
    void add_convex_aa(std::span<const glm::vec2> points, glm::u8vec4 colour, float feather = 1.0f);
    // Geometry made earlier, already in target pixels (neither transform is applied; `offset`
    // moves it), drawn with the given state and material (null: the plain shader) instead of the
    // current ones, which stay as they are. Indices must be in range: they come from a batch.
    void add_prepared(const CanvasState& state, const CanvasMaterial* material, std::span<const CanvasVertex> vertices,
                      std::span<const uint32_t> indices, glm::vec2 offset = {0.0f, 0.0f});

    const std::vector<CanvasVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<CanvasCommand>& commands() const { return commands_; }
    const std::vector<CanvasMaterial>& materials() const { return materials_; }
    bool empty() const { return commands_.empty(); }

private:
    bool clipped_away() const { return state_.clip && state_.clip->empty(); }
    // Where geometry with these bounds (target pixels) under `state` goes: the last command when
    // the state is the same, a new one else; no command when the clip leaves nothing of it, and a
    // rectangle to cut it at when it lies across the clip's edge.
    struct Placement {
        CanvasCommand* command = nullptr;
        std::optional<IRect> cut;
    };
    Placement place(CanvasState state, glm::vec2 low, glm::vec2 high);
    // The triangles of `indices` (relative to `base`) cut at the rectangle: those inside whole,
    // those across its edges as new polygons, those outside left out.
    void append_cut(CanvasCommand& command, uint32_t base, std::span<const uint32_t> indices, const IRect& clip);
    glm::vec2 apply(glm::vec2 p) const;
    // The whole triangles of `indices`, relative to the vertex at `base`, into `command`.
    void append_indices(CanvasCommand& command, uint32_t base, std::span<const uint32_t> indices);
    // Vertices from `base` on, placed: their triangles into the placement's command (cut when it
    // says so), or the vertices dropped again when the clip leaves nothing of them.
    void append_placed(const Placement& at, uint32_t base, std::span<const uint32_t> indices);

    CanvasState state_;
    glm::mat3 transform_{1.0f};
    glm::vec2 uv_offset_{0.0f};
    glm::vec2 uv_scale_{1.0f};
    static constexpr int kPendingMaterial = -2;
    std::optional<CanvasMaterial> pending_material_;
    bool clips_kept_ = false;
    size_t dropped_by_clip_ = 0;
    std::vector<std::optional<IRect>> clip_stack_;
    std::vector<CanvasVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<CanvasCommand> commands_;
    std::vector<CanvasMaterial> materials_;
};

}  // namespace olg
