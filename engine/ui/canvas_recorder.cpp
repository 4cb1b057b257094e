/*
 * Stands in as a canvas that writes calls into a CanvasList instead of drawing. record() points
 * list_ at the target for the length of one draw callback; the drawing methods then append their
 * variable data to the list's arrays and add an operation with offsets into them. Transform, clip
 * and modulate calls also go to the Canvas base, so its stacks follow along during the drawing.
 * The four depth counters tell whether the list leaves a canvas's stacks as it found them. Without
 * a target list nothing is recorded.
 */
#include "engine/ui/canvas_recorder.h"

#include <algorithm>

#include "engine/ui/canvas_texture.h"
#include "engine/ui/font.h"
#include "engine/ui/style_box.h"

namespace olg {

// The list is cleared first, which also marks it invalid, and becomes valid only once draw has
// returned.
void CanvasRecorder::record(CanvasList& list, const float scale, const std::function<void(Canvas&)>& draw) {
    list.clear();
    reset_stacks();
    set_scale(scale);
    transforms_ = clips_ = modulates_ = effects_ = 0;
    list_ = &list;
    draw(*this);
    // Catches pushes left open at the end; pops without a push were already noted by pop_below.
    if (transforms_ || clips_ || modulates_ || effects_) list.balanced_ = false;
    list.scale_ = scale;
    list.valid_ = true;
    ++list.recordings_;
    list_ = nullptr;
}

// Returns true for a pop without a matching push, which must not reach the base class's stack. The
// mark on the list is lasting: the sequence pop, push, pop ends at depth 0, yet its first pop went
// below the start.
bool CanvasRecorder::pop_below(int& depth) {
    if (depth > 0) {
        --depth;
        return false;
    }
    if (list_) list_->balanced_ = false;
    return true;
}

// Copies the items to the end of the store and returns where they lie: 3 points added to 4 give
// {4, 3}, and no items give a count of 0. Offsets stay right when the store grows and moves, where
// pointers would not.
template <typename Store, typename Items>
CanvasList::Span CanvasRecorder::append(Store& store, const Items& items) {
    const CanvasList::Span s{static_cast<uint32_t>(store.size()), static_cast<uint32_t>(items.size())};
    store.insert(store.end(), items.begin(), items.end());
    return s;
}

void CanvasRecorder::keep_texture(const CanvasTexture& texture) {
    auto& textures = list_->textures_;
    if (std::find(textures.begin(), textures.end(), &texture) != textures.end()) return;
    textures.push_back(&texture);
    // lock() gives null for a texture no shared_ptr owns; the list then has just the raw pointer,
    // and the texture's owner must keep it alive as long as the list is replayed.
    if (auto shared = texture.weak_from_this().lock()) list_->keep_.push_back(std::move(shared));
}

// ---- stacks ----

void CanvasRecorder::push_transform(const glm::mat3& local) {
    Canvas::push_transform(local);
    ++transforms_;
    if (list_) list_->ops_.emplace_back(CanvasList::PushTransform{local});
}

void CanvasRecorder::pop_transform() {
    if (!pop_below(transforms_)) Canvas::pop_transform();
    // Recorded even when the base pop was skipped, so a replay repeats the calls exactly as made.
    if (list_) list_->ops_.emplace_back(CanvasList::PopTransform{});
}

void CanvasRecorder::push_clip(const Rect2& local) {
    Canvas::push_clip(local);
    ++clips_;
    if (!list_) return;
    list_->ops_.emplace_back(CanvasList::PushClip{local});
    // This is the list's flag, not the recorder's depth counter of the same name.
    list_->clips_ = true;
}

void CanvasRecorder::pop_clip() {
    if (!pop_below(clips_)) Canvas::pop_clip();
    if (list_) list_->ops_.emplace_back(CanvasList::PopClip{});
}

void CanvasRecorder::push_modulate(const Color& color) {
    Canvas::push_modulate(color);
    ++modulates_;
    if (list_) list_->ops_.emplace_back(CanvasList::PushModulate{color});
}

void CanvasRecorder::pop_modulate() {
    if (!pop_below(modulates_)) Canvas::pop_modulate();
    if (list_) list_->ops_.emplace_back(CanvasList::PopModulate{});
}

void CanvasRecorder::push_effect(std::shared_ptr<const CanvasEffect> effect) {
    ++effects_;
    if (!list_) return;
    // The size before the push_back is the new entry's index: 0 for the first push, 1 for the
    // second, even of the same effect.
    list_->ops_.emplace_back(CanvasList::PushEffect{static_cast<uint32_t>(list_->effects_.size())});
    list_->effects_.push_back(std::move(effect));
}

void CanvasRecorder::pop_effect() {
    pop_below(effects_);
    if (list_) list_->ops_.emplace_back(CanvasList::PopEffect{});
}

// ---- drawing ----

void CanvasRecorder::draw_rect(const Rect2& rect, const Color& color) {
    if (list_) list_->ops_.emplace_back(CanvasList::Rect{rect, color});
}

void CanvasRecorder::draw_rect_outline(const Rect2& rect, const Color& color, const float width) {
    if (list_) list_->ops_.emplace_back(CanvasList::RectOutline{rect, color, width});
}

void CanvasRecorder::draw_gradient_rect(const Rect2& rect, const Color& top_left, const Color& top_right,
                                        const Color& bottom_right, const Color& bottom_left) {
    if (list_) list_->ops_.emplace_back(CanvasList::Gradient{rect, {top_left, top_right, bottom_right, bottom_left}});
}

void CanvasRecorder::draw_style_box(const StyleBox& box, const Rect2& rect) {
    if (list_) {
        // The note comes before the box's own drawing, and its kind is copied so that a replay
        // need not ask the box for it.
        const CanvasList::Span kind = append(list_->chars_, box.kind());
        list_->ops_.emplace_back(CanvasList::BoxNote{&box, kind, rect});
    }
    // Draws through this recorder, so the primitives are added as ordinary operations after the
    // note.
    box.draw(*this, rect);
}

void CanvasRecorder::draw_texture(const CanvasTexture& texture, const Rect2& rect, const Color& tint,
                                  const std::optional<Rect2>& source) {
    if (!list_) return;
    keep_texture(texture);
    list_->ops_.emplace_back(CanvasList::Texture{&texture, rect, tint, source});
}

void CanvasRecorder::draw_textured_polygon(const CanvasTexture& texture, const std::span<const glm::vec2> points,
                                           const std::span<const glm::vec2> uvs, const Color& tint) {
    if (!list_) return;
    keep_texture(texture);
    // Points and UVs share one array; with it empty, 4 of each give {0, 4} and {4, 4}.
    const CanvasList::Span p = append(list_->points_, points);
    const CanvasList::Span u = append(list_->points_, uvs);
    list_->ops_.emplace_back(CanvasList::TexturedPolygon{&texture, p, u, tint});
}

void CanvasRecorder::draw_circle(const glm::vec2 center, const float radius, const Color& color, const bool antialiased) {
    if (list_) list_->ops_.emplace_back(CanvasList::Circle{center, radius, color, antialiased});
}

void CanvasRecorder::draw_arc(const glm::vec2 center, const float radius, const float start_angle, const float end_angle,
                              const Color& color, const float width, const bool antialiased, const int segments) {
    if (list_)
        list_->ops_.emplace_back(
            CanvasList::Arc{center, radius, start_angle, end_angle, color, width, antialiased, segments});
}

void CanvasRecorder::draw_wedge(const glm::vec2 center, const float radius, const float start_angle,
                                const float end_angle, const Color& color, const bool antialiased, const int segments) {
    if (list_)
        list_->ops_.emplace_back(CanvasList::Wedge{center, radius, start_angle, end_angle, color, antialiased, segments});
}

void CanvasRecorder::draw_line(const glm::vec2 from, const glm::vec2 to, const Color& color, const float width,
                               const bool antialiased) {
    if (list_) list_->ops_.emplace_back(CanvasList::Line{from, to, color, width, antialiased});
}

void CanvasRecorder::draw_polyline(const std::span<const glm::vec2> points, const Color& color, const float width,
                                   const bool antialiased, const bool closed) {
    if (!list_) return;
    const CanvasList::Span p = append(list_->points_, points);
    list_->ops_.emplace_back(CanvasList::Polyline{p, color, width, antialiased, closed});
}

void CanvasRecorder::draw_dashed_line(const glm::vec2 from, const glm::vec2 to, const Color& color, const float width,
                                      const float dash, const float gap, const bool antialiased) {
    if (list_) list_->ops_.emplace_back(CanvasList::DashedLine{from, to, color, width, dash, gap, antialiased});
}

void CanvasRecorder::draw_polygon(const std::span<const glm::vec2> points, const Color& color, const bool antialiased) {
    if (!list_) return;
    const CanvasList::Span p = append(list_->points_, points);
    list_->ops_.emplace_back(CanvasList::Polygon{p, color, antialiased});
}

void CanvasRecorder::draw_colored_polygon(const std::span<const glm::vec2> points, const std::span<const Color> colors) {
    if (!list_) return;
    const CanvasList::Span p = append(list_->points_, points);
    const CanvasList::Span c = append(list_->colors_, colors);
    list_->ops_.emplace_back(CanvasList::ColoredPolygon{p, c});
}

void CanvasRecorder::draw_triangles(const std::span<const glm::vec2> points, const std::span<const Color> colors,
                                    const std::span<const uint32_t> indices, const CanvasTexture* texture,
                                    const std::span<const glm::vec2> uvs) {
    if (!list_) return;
    if (texture) keep_texture(*texture);
    const CanvasList::Span p = append(list_->points_, points);
    const CanvasList::Span c = append(list_->colors_, colors);
    const CanvasList::Span i = append(list_->indices_, indices);
    // Without UVs this is a span of count 0, which replays as an empty one.
    const CanvasList::Span u = append(list_->points_, uvs);
    list_->ops_.emplace_back(CanvasList::Triangles{p, c, i, u, texture});
}

void CanvasRecorder::draw_text(const Font& font, const glm::vec2 baseline, const std::string_view text, const float size,
                               const Color& color, const TextOutline& outline) {
    if (!list_) return;
    if (auto shared = font.weak_from_this().lock()) {
        auto& keep = list_->keep_;
        // Compared with the last entry only, so a run of texts in one font adds it once; a repeat
        // later on costs just another shared pointer.
        if (keep.empty() || keep.back() != shared) keep.push_back(std::move(shared));
    }
    // The characters are copied because what the string_view points at need not outlive this call.
    const CanvasList::Span t = append(list_->chars_, text);
    list_->ops_.emplace_back(CanvasList::Text{&font, baseline, t, size, color, outline});
}

}  // namespace olg
