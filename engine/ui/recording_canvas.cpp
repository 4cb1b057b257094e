/*
 * Turns drawing calls into CanvasOp entries kept in ops_, so that a caller can inspect afterwards
 * what was drawn. A draw method first calls record(), which appends an entry stamped with the
 * state in force, then fills in its own arguments, its colours times modulate() and a box from
 * screen_bounds(). Transform, clip, scale and modulate come from the base canvas, while effects
 * are stacked here in effects_. Entries pile up until clear(), and the pointers given out by
 * find_text() and of_kind() hold only until the next recorded operation or clear().
 */
#include "engine/ui/recording_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/canvas_effect.h"
#include "engine/ui/canvas_texture.h"
#include "engine/ui/font.h"
#include "engine/ui/style_box.h"

namespace olg {

namespace {

// Runs round the rectangle from the top left: top right, bottom right, bottom left. All four are
// needed, since under a rotation two opposite corners would not give the full box.
std::vector<glm::vec2> corners(const Rect2& r) {
    return {r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}};
}

}  // namespace

// Effects go along with the operations, so a push left without its pop does not carry over into
// the next frame.
void RecordingCanvas::clear() {
    ops_.clear();
    effects_.clear();
    reset_stacks();
}

size_t RecordingCanvas::count(const CanvasOp::Kind kind) const {
    return static_cast<size_t>(std::count_if(ops_.begin(), ops_.end(), [kind](const CanvasOp& op) { return op.kind == kind; }));
}

// The match is on the whole string, so "42" does not find "42%".
const CanvasOp* RecordingCanvas::find_text(const std::string_view text) const {
    for (const CanvasOp& op : ops_)
        if (op.kind == CanvasOp::Kind::text && op.text == text) return &op;
    return nullptr;
}

std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> out;
    for (const CanvasOp& op : ops_)
        if (op.kind == CanvasOp::Kind::text) out.push_back(op.text);
    return out;
}

std::vector<const CanvasOp*> RecordingCanvas::of_kind(const CanvasOp::Kind kind) const {
    std::vector<const CanvasOp*> out;
    for (const CanvasOp& op : ops_)
        if (op.kind == kind) out.push_back(&op);
    return out;
}

// The reference points into ops_, so a caller must finish with it before anything else is
// recorded: growth of the vector may move the entries.
CanvasOp& RecordingCanvas::record(const CanvasOp::Kind kind) {
    CanvasOp& op = ops_.emplace_back();
    op.kind = kind;
    op.transform = transform();
    op.clip = clip();
    op.scale = scale();
    // Searches from the top of the stack down to the first effect that is not null. A null entry
    // is passed over, so the one pushed before it still counts; an effect without a shader ends
    // the search with an empty name.
    for (auto it = effects_.rbegin(); it != effects_.rend(); ++it)
        if (*it) {
            op.effect = (*it)->shader() ? (*it)->shader()->name() : std::string();
            break;
        }
    return op;
}

Rect2 RecordingCanvas::screen_bounds(const std::span<const glm::vec2> local_points) const {
    if (local_points.empty()) return {};
    // Both bounds start from a real point; starting from zero would stretch the box to the
    // screen's origin.
    glm::vec2 lo = to_screen(local_points.front()), hi = lo;
    for (const glm::vec2 p : local_points) {
        const glm::vec2 s = to_screen(p);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect2(lo, hi - lo);
}

void RecordingCanvas::draw_rect(const Rect2& rect, const Color& color) {
    CanvasOp& op = record(CanvasOp::Kind::rect);
    op.rect = rect;
    op.screen_rect = screen_bounds(corners(rect));
    op.color = color * modulate();
}

void RecordingCanvas::draw_rect_outline(const Rect2& rect, const Color& color, const float width) {
    CanvasOp& op = record(CanvasOp::Kind::rect_outline);
    op.rect = rect;
    op.screen_rect = screen_bounds(corners(rect));
    op.color = color * modulate();
    op.width = width;
}

void RecordingCanvas::draw_gradient_rect(const Rect2& rect, const Color& top_left, const Color& top_right,
                                         const Color& bottom_right, const Color& bottom_left) {
    CanvasOp& op = record(CanvasOp::Kind::gradient_rect);
    op.rect = rect;
    op.screen_rect = screen_bounds(corners(rect));
    // The colours follow the order of corners(), so colors[i] belongs to the i-th corner, and the
    // single color field repeats the top left one.
    op.colors = {top_left * modulate(), top_right * modulate(), bottom_right * modulate(), bottom_left * modulate()};
    op.color = op.colors.front();
}

void RecordingCanvas::draw_style_box(const StyleBox& box, const Rect2& rect) {
    // Recorded before the box draws, so that its entry comes ahead of its primitives. Those are
    // drawn onto this same canvas and add entries of their own.
    begin_style_box(&box, box.kind(), rect);
    box.draw(*this, rect);
}

// Takes the kind as text next to the pointer, and never reads through the pointer, so a null box
// can be recorded too. A style box has no colour of its own here, so the entry holds the bare
// modulate().
void RecordingCanvas::begin_style_box(const StyleBox* box, const std::string_view kind, const Rect2& rect) {
    CanvasOp& op = record(CanvasOp::Kind::style_box);
    op.rect = rect;
    op.screen_rect = screen_bounds(corners(rect));
    op.color = modulate();
    op.style_box = box;
    op.style_kind = std::string(kind);
}

void RecordingCanvas::draw_texture(const CanvasTexture& texture, const Rect2& rect, const Color& tint,
                                   const std::optional<Rect2>& source) {
    CanvasOp& op = record(CanvasOp::Kind::texture);
    op.rect = rect;
    op.screen_rect = screen_bounds(corners(rect));
    op.color = tint * modulate();
    // The pointer does not keep the texture alive; the name is copied and stays readable after the
    // texture is gone.
    op.texture = &texture;
    op.texture_name = texture.name();
    op.source = source;
}

void RecordingCanvas::draw_textured_polygon(const CanvasTexture& texture, const std::span<const glm::vec2> points,
                                            const std::span<const glm::vec2> uvs, const Color& tint) {
    CanvasOp& op = record(CanvasOp::Kind::textured_polygon);
    // Spans only view the caller's memory, so points and uvs are copied to outlast the call.
    op.points.assign(points.begin(), points.end());
    op.uvs.assign(uvs.begin(), uvs.end());
    op.screen_rect = screen_bounds(points);
    op.color = tint * modulate();
    op.texture = &texture;
    op.texture_name = texture.name();
}

void RecordingCanvas::draw_circle(const glm::vec2 center, const float radius, const Color& color, const bool antialiased) {
    CanvasOp& op = record(CanvasOp::Kind::circle);
    op.points = {center};
    op.radius = radius;
    // The square around the circle: centre (50, 50) and radius 10 give position (40, 40) and size
    // 20 by 20. The screen box is taken from this square's corners, so under a rotation it is
    // larger than the circle itself.
    op.rect = Rect2(center - glm::vec2(radius), glm::vec2(2 * radius));
    op.screen_rect = screen_bounds(corners(op.rect));
    op.color = color * modulate();
    op.antialiased = antialiased;
}

void RecordingCanvas::draw_arc(const glm::vec2 center, const float radius, const float start_angle,
                               const float end_angle, const Color& color, const float width, const bool antialiased,
                               int) {
    CanvasOp& op = record(CanvasOp::Kind::arc);
    op.points = {center};
    op.radius = radius;
    op.start_angle = start_angle;
    op.end_angle = end_angle;
    op.width = width;
    // The stroke lies half outside the radius: radius 20 with width 4 reaches 22, a square of side
    // 44. The square covers the full circle, whatever the angles are.
    const float outer = radius + width * 0.5f;
    op.rect = Rect2(center - glm::vec2(outer), glm::vec2(2 * outer));
    op.screen_rect = screen_bounds(corners(op.rect));
    op.color = color * modulate();
    op.antialiased = antialiased;
}

void RecordingCanvas::draw_wedge(const glm::vec2 center, const float radius, const float start_angle,
                                 const float end_angle, const Color& color, const bool antialiased, int) {
    CanvasOp& op = record(CanvasOp::Kind::wedge);
    op.points = {center};
    op.radius = radius;
    op.start_angle = start_angle;
    op.end_angle = end_angle;
    // As for an arc, the box is that of the full circle and not just of the slice between the two
    // angles.
    op.rect = Rect2(center - glm::vec2(radius), glm::vec2(2 * radius));
    op.screen_rect = screen_bounds(corners(op.rect));
    op.color = color * modulate();
    op.antialiased = antialiased;
}

void RecordingCanvas::draw_line(const glm::vec2 from, const glm::vec2 to, const Color& color, const float width,
                                const bool antialiased) {
    CanvasOp& op = record(CanvasOp::Kind::line);
    op.points = {from, to};
    // The box spans the two end points only, without the width, so a level line has a screen
    // height of 0.
    op.screen_rect = screen_bounds(op.points);
    op.color = color * modulate();
    op.width = width;
    op.antialiased = antialiased;
}

void RecordingCanvas::draw_polyline(const std::span<const glm::vec2> points, const Color& color, const float width,
                                    const bool antialiased, const bool closed) {
    CanvasOp& op = record(CanvasOp::Kind::polyline);
    op.points.assign(points.begin(), points.end());
    op.screen_rect = screen_bounds(points);
    op.color = color * modulate();
    op.width = width;
    op.antialiased = antialiased;
    // Closing is only flagged: the first point is not repeated at the end of points.
    op.closed = closed;
}

void RecordingCanvas::draw_dashed_line(const glm::vec2 from, const glm::vec2 to, const Color& color, const float width,
                                       const float dash, const float gap, const bool antialiased) {
    CanvasOp& op = record(CanvasOp::Kind::dashed_line);
    op.points = {from, to};
    op.screen_rect = screen_bounds(op.points);
    op.color = color * modulate();
    op.width = width;
    // A dashed line has no fields of its own for its pattern: the dash length is kept in radius
    // and the gap in start_angle.
    op.radius = dash;
    op.start_angle = gap;
    op.antialiased = antialiased;
}

void RecordingCanvas::draw_polygon(const std::span<const glm::vec2> points, const Color& color, const bool antialiased) {
    CanvasOp& op = record(CanvasOp::Kind::polygon);
    op.points.assign(points.begin(), points.end());
    op.screen_rect = screen_bounds(points);
    op.color = color * modulate();
    op.antialiased = antialiased;
}

void RecordingCanvas::draw_colored_polygon(const std::span<const glm::vec2> points, const std::span<const Color> colors) {
    CanvasOp& op = record(CanvasOp::Kind::colored_polygon);
    op.points.assign(points.begin(), points.end());
    op.screen_rect = screen_bounds(points);
    for (const Color& c : colors) op.colors.push_back(c * modulate());
    // Without colours the entry falls back to modulate(), that is, to white after modulation.
    op.color = op.colors.empty() ? modulate() : op.colors.front();
}

void RecordingCanvas::draw_triangles(const std::span<const glm::vec2> points, const std::span<const Color> colors,
                                     const std::span<const uint32_t> indices, const CanvasTexture* texture,
                                     const std::span<const glm::vec2> uvs) {
    CanvasOp& op = record(CanvasOp::Kind::triangles);
    op.points.assign(points.begin(), points.end());
    op.uvs.assign(uvs.begin(), uvs.end());
    op.indices.assign(indices.begin(), indices.end());
    // Covers all the points given, including those that no index refers to.
    op.screen_rect = screen_bounds(points);
    for (const Color& c : colors) op.colors.push_back(c * modulate());
    op.color = op.colors.empty() ? modulate() : op.colors.front();
    op.texture = texture;
    // The texture is optional here, so its name is read only when there is one.
    if (texture) op.texture_name = texture->name();
}

void RecordingCanvas::draw_text(const Font& font, const glm::vec2 baseline, const std::string_view text,
                                const float size, const Color& color, const TextOutline& outline) {
    CanvasOp& op = record(CanvasOp::Kind::text);
    const FontMetrics m = font.metrics(size);
    // The line box hangs on the baseline: with ascent 12, descent 4 and a baseline at y 30 it runs
    // from 18 to 34. Its width is the font's measure of the text; the outline adds nothing to it.
    op.rect = Rect2(baseline.x, baseline.y - m.ascent, font.width(text, size), m.ascent + m.descent);
    op.points = {baseline};
    op.screen_rect = screen_bounds(corners(op.rect));
    op.color = color * modulate();
    op.text = std::string(text);
    op.font = &font;
    op.size = size;
    op.outline = outline;
    // The outline is copied whole first, then its colour is replaced by the modulated one, so that
    // it fades along with the text.
    op.outline.color = outline.color * modulate();
}

// The stack shares ownership, so an effect lives at least until its pop. A null is stored as well
// and needs its own pop.
void RecordingCanvas::push_effect(std::shared_ptr<const CanvasEffect> effect) { effects_.push_back(std::move(effect)); }

void RecordingCanvas::pop_effect() {
    // An unmatched pop is logged and otherwise ignored, as pop_back() on an empty vector is
    // undefined.
    if (effects_.empty()) {
        log_error("canvas: pop_effect without a push");
        return;
    }
    effects_.pop_back();
}

}  // namespace olg
