/*
 * Empties and replays a recorded list of drawing calls. Each operation holds its plain values
 * itself, while points, colours, indices and text lie in shared arrays that it refers to by offset
 * and count. replay walks the operations in recorded order and turns each back into the matching
 * canvas call, so pushes and pops nest as they did when recorded.
 */
#include "engine/ui/canvas_list.h"

#include <type_traits>

#include "engine/ui/canvas_texture.h"

namespace olg {

// scale_ and recordings_ survive. The operations hold raw pointers, so they go together with
// keep_, which held the shared objects behind them alive.
void CanvasList::clear() {
    ops_.clear();
    points_.clear();
    colors_.clear();
    indices_.clear();
    chars_.clear();
    effects_.clear();
    textures_.clear();
    keep_.clear();
    valid_ = false;
    balanced_ = true;
    clips_ = false;
    cache_owner_ = 0;
    cache_.reset();
}

// The spans handed to the canvas point into this list's own arrays, so the list must not be
// cleared or recorded again while it replays.
void CanvasList::replay(Canvas& canvas) const {
    for (const Op& op : ops_) {
        std::visit(
            [&](const auto& o) {
                using O = std::decay_t<decltype(o)>;
                if constexpr (std::is_same_v<O, Rect>) {
                    canvas.draw_rect(o.rect, o.color);
                } else if constexpr (std::is_same_v<O, RectOutline>) {
                    canvas.draw_rect_outline(o.rect, o.color, o.width);
                } else if constexpr (std::is_same_v<O, Gradient>) {
                    canvas.draw_gradient_rect(o.rect, o.colors[0], o.colors[1], o.colors[2], o.colors[3]);
                } else if constexpr (std::is_same_v<O, BoxNote>) {
                    // Only announces the box: the primitives it drew follow as operations of their
                    // own.
                    canvas.begin_style_box(o.box, text(o.kind), o.rect);
                } else if constexpr (std::is_same_v<O, Texture>) {
                    canvas.draw_texture(*o.texture, o.rect, o.tint, o.source);
                } else if constexpr (std::is_same_v<O, TexturedPolygon>) {
                    canvas.draw_textured_polygon(*o.texture, points(o.points), points(o.uvs), o.tint);
                } else if constexpr (std::is_same_v<O, Circle>) {
                    canvas.draw_circle(o.center, o.radius, o.color, o.antialiased);
                } else if constexpr (std::is_same_v<O, Arc>) {
                    canvas.draw_arc(o.center, o.radius, o.start, o.end, o.color, o.width, o.antialiased, o.segments);
                } else if constexpr (std::is_same_v<O, Wedge>) {
                    canvas.draw_wedge(o.center, o.radius, o.start, o.end, o.color, o.antialiased, o.segments);
                } else if constexpr (std::is_same_v<O, Line>) {
                    canvas.draw_line(o.from, o.to, o.color, o.width, o.antialiased);
                } else if constexpr (std::is_same_v<O, Polyline>) {
                    canvas.draw_polyline(points(o.points), o.color, o.width, o.antialiased, o.closed);
                } else if constexpr (std::is_same_v<O, DashedLine>) {
                    canvas.draw_dashed_line(o.from, o.to, o.color, o.width, o.dash, o.gap, o.antialiased);
                } else if constexpr (std::is_same_v<O, Polygon>) {
                    canvas.draw_polygon(points(o.points), o.color, o.antialiased);
                } else if constexpr (std::is_same_v<O, ColoredPolygon>) {
                    canvas.draw_colored_polygon(points(o.points), colors(o.colors));
                } else if constexpr (std::is_same_v<O, Triangles>) {
                    // The texture stays a pointer here because null is allowed, and the UVs come
                    // from points_, which holds both kinds of vec2.
                    canvas.draw_triangles(points(o.points), colors(o.colors), indices(o.indices), o.texture,
                                          points(o.uvs));
                } else if constexpr (std::is_same_v<O, Text>) {
                    canvas.draw_text(*o.font, o.baseline, text(o.text), o.size, o.color, o.outline);
                } else if constexpr (std::is_same_v<O, PushTransform>) {
                    canvas.push_transform(o.local);
                } else if constexpr (std::is_same_v<O, PopTransform>) {
                    canvas.pop_transform();
                } else if constexpr (std::is_same_v<O, PushClip>) {
                    canvas.push_clip(o.local);
                } else if constexpr (std::is_same_v<O, PopClip>) {
                    canvas.pop_clip();
                } else if constexpr (std::is_same_v<O, PushModulate>) {
                    canvas.push_modulate(o.color);
                } else if constexpr (std::is_same_v<O, PopModulate>) {
                    canvas.pop_modulate();
                } else if constexpr (std::is_same_v<O, PushEffect>) {
                    // The effect is looked up by its index and shared, not copied, so parameters
                    // set on it after recording are seen by this replay.
                    canvas.push_effect(effects_[o.effect]);
                } else {
                    // Stops the build if a new operation type is added to Op without a branch
                    // above, instead of replaying it as a pop.
                    static_assert(std::is_same_v<O, PopEffect>);
                    canvas.pop_effect();
                }
            },
            op);
    }
}

}  // namespace olg
