/*
 * Gathers shapes into shared vertex and index arrays plus a list of commands, each covering one
 * contiguous run of indices drawn with one state. add_triangles() and add_prepared() append
 * vertices first and measure their bounds, then place() picks or opens a command, and
 * append_placed() writes the indices, cuts the triangles at the clip or takes the vertices back.
 * Indices go only to the last command, which keeps its run contiguous. The quad, rectangle and
 * convex polygon calls build plain triangles and end in add_triangles(), so the transform, UV
 * mapping and clip apply to them there.
 */
#include "engine/gfx/canvas_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/log.h"

namespace olg {

// Adds the unit normals of the two edges meeting at each point and rescales the sum so that moving
// by it shifts both edges by one unit. At a square's top left corner the sum is (-1, -1),
// length_sq is 2 and the factor 1, so the corner moves one unit left and one up.
std::vector<glm::vec2> outline_normals(const std::span<const glm::vec2> points, const float outward) {
    const size_t n = points.size();
    const auto edge_normal = [outward](const glm::vec2 from, const glm::vec2 to) {
        const glm::vec2 d = to - from;
        const float length = glm::length(d);
        // Edges too short to have a direction contribute a zero normal instead of dividing by
        // almost nothing.
        return length < 1e-6f ? glm::vec2(0.0f) : glm::vec2(d.y, -d.x) * (outward / length);
    };
    std::vector<glm::vec2> normals(n, glm::vec2(0.0f));
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at the
        // first point.
        const glm::vec2 normal = edge_normal(points[(i + n - 1) % n], points[i]) + edge_normal(points[i], points[(i + 1) % n]);
        // Opposite normals, where the outline folds back on itself, cancel out and leave the
        // point's normal zero.
        const float length_sq = glm::dot(normal, normal);
        // The miter offset, at most twice the edge normal's length.
        if (length_sq > 1e-6f) normals[i] = normal * (2.0f / std::max(length_sq, 0.25f));
    }
    return normals;
}

// Resets everything except clips_kept_, so that mode carries over into the next use of the batch.
void CanvasBatch::clear() {
    state_ = CanvasState{};
    transform_ = glm::mat3(1.0f);
    uv_offset_ = glm::vec2(0.0f);
    uv_scale_ = glm::vec2(1.0f);
    clip_stack_.clear();
    dropped_by_clip_ = 0;
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    materials_.clear();
    pending_material_.reset();
}

void CanvasBatch::set_material(const CanvasMaterial& material) {
    if (!material.shader()) {
        state_.material = -1;
        return;
    }
    // The index is tested first because kPendingMaterial is negative and must not be used to
    // subscript materials_.
    if (state_.material >= 0 && materials_[size_t(state_.material)] == material) return;
    // Only the last stored material is looked at, so drawing with A, B and then A again stores
    // three entries.
    if (!materials_.empty() && materials_.back() == material) {
        state_.material = int(materials_.size()) - 1;
        return;
    }
    // Taken into materials() with the first geometry drawn with it, so a material whose
    // geometry the clip drops leaves nothing behind.
    pending_material_ = material;
    state_.material = kPendingMaterial;
}

// Saves the clip as an optional, so popping the outermost clip brings back the unclipped state.
void CanvasBatch::push_clip(const IRect& rect) {
    clip_stack_.push_back(state_.clip);
    state_.clip = state_.clip ? state_.clip->intersect(rect) : rect;
}

void CanvasBatch::pop_clip() {
    if (clip_stack_.empty()) {
        log_error("canvas: pop_clip without push_clip");
        return;
    }
    state_.clip = clip_stack_.back();
    clip_stack_.pop_back();
}

// Expects the bounds after any transform, and must run before the geometry's indices are appended,
// because a new command starts at the current end of indices_. The state is a copy: its clip can
// be removed here without touching the current one.
CanvasBatch::Placement CanvasBatch::place(CanvasState state, const glm::vec2 low, const glm::vec2 high) {
    Placement out;
    bool within = false;
    bool across = false;
    if (state.clip) {
        const IRect& c = *state.clip;
        const glm::vec2 clip_low(float(c.x), float(c.y));
        const glm::vec2 clip_high(float(c.x + c.w), float(c.y + c.h));
        // Fragments are made for pixel centres inside the triangles: geometry that only touches
        // the clip's edge has none inside, and geometry within it has none outside.
        if (high.x <= clip_low.x || high.y <= clip_low.y || low.x >= clip_high.x || low.y >= clip_high.y) {
            // Counts dropped calls, not triangles.
            ++dropped_by_clip_;
            return out;
        }
        within = low.x >= clip_low.x && low.y >= clip_low.y && high.x <= clip_high.x && high.y <= clip_high.y;
        across = !within;
        if (!clips_kept_) {
            // Cut on the CPU at the clip's pixel edges, it covers the pixels the scissor would.
            if (across) out.cut = c;
            // With the clip gone from the copy, clipped and unclipped geometry compare equal below
            // and can share a command.
            state.clip.reset();
            within = false;
        }
    }
    if (state.material == kPendingMaterial) {
        // The last material is compared again because add_prepared() may have stored an equal one
        // since set_material() made this one pending. The index also goes into state_, so later
        // geometry finds the material already resolved.
        if (materials_.empty() || !(materials_.back() == *pending_material_)) materials_.push_back(*pending_material_);
        state.material = state_.material = int(materials_.size()) - 1;
    }
    // Kept geometry across a clip's edge is kept call by call, so that it is cut the same way
    // wherever it is drawn again.
    if (commands_.empty() || commands_.back().state != state || commands_.back().within_clip != within ||
        (clips_kept_ && across)) {
        commands_.push_back({state, uint32_t(indices_.size()), 0, within});
    }
    // Points into commands_, so it holds only until another command is pushed.
    out.command = &commands_.back();
    return out;
}

namespace {

// The colour is blended as floats and rounded back to bytes: alpha 255 to 0 at t 0.25 gives
// 191.25, stored as 191.
CanvasVertex between(const CanvasVertex& a, const CanvasVertex& b, const float t) {
    const glm::vec4 colour = glm::mix(glm::vec4(a.colour), glm::vec4(b.colour), t);
    return {glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t), glm::u8vec4(glm::round(colour))};
}

}  // namespace

// Expects the vertices from base on to be stored already. Triangles wholly inside reuse them,
// while cut ones get new vertices appended behind them.
void CanvasBatch::append_cut(CanvasCommand& command, const uint32_t base, const std::span<const uint32_t> indices,
                             const IRect& clip) {
    const glm::vec2 low(float(clip.x), float(clip.y));
    const glm::vec2 high(float(clip.x + clip.w), float(clip.y + clip.h));
    const size_t whole = indices.size() - indices.size() % 3;
    // A triangle cut by four edges has at most seven corners.
    CanvasVertex polygon[8], next[8];
    for (size_t t = 0; t < whole; t += 3) {
        const uint32_t corner[3] = {base + indices[t], base + indices[t + 1], base + indices[t + 2]};
        const glm::vec2 a = vertices_[corner[0]].position, b = vertices_[corner[1]].position, c = vertices_[corner[2]].position;
        const glm::vec2 t_low = glm::min(a, glm::min(b, c)), t_high = glm::max(a, glm::max(b, c));
        if (t_high.x <= low.x || t_high.y <= low.y || t_low.x >= high.x || t_low.y >= high.y) continue;
        if (t_low.x >= low.x && t_low.y >= low.y && t_high.x <= high.x && t_high.y <= high.y) {
            indices_.insert(indices_.end(), corner, corner + 3);
            command.index_count += 3;
            continue;
        }
        int n = 3;
        // Corners are copied out because appending the cut polygon can reallocate vertices_.
        for (int k = 0; k < 3; ++k) polygon[k] = vertices_[corner[k]];
        // Sutherland–Hodgman, one edge at a time: axis, bound, and which side is kept.
        const struct {
            int axis;
            float bound;
            bool keep_above;
        } edges[4] = {{0, low.x, true}, {0, high.x, false}, {1, low.y, true}, {1, high.y, false}};
        // Each pass feeds its result to the next. Cutting (0,0), (10,0), (0,10) at a right edge of
        // 6 replaces (10,0) with (6,0) and (6,4), leaving four corners.
        for (const auto& e : edges) {
            const auto inside = [&e](const CanvasVertex& v) {
                return e.keep_above ? v.position[e.axis] >= e.bound : v.position[e.axis] <= e.bound;
            };
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const CanvasVertex& from = polygon[(i + n - 1) % n];
                const CanvasVertex& to = polygon[i];
                const bool from_in = inside(from), to_in = inside(to);
                // Points on the bound count as inside, so a crossing has one end strictly outside
                // and the divisor is not zero for finite positions.
                if (from_in != to_in) {
                    const float f = (e.bound - from.position[e.axis]) / (to.position[e.axis] - from.position[e.axis]);
                    next[m++] = between(from, to, f);
                }
                if (to_in) next[m++] = to;
            }
            n = m;
            // The pass reads polygon by reference, so its output is collected in next and copied
            // back only once it is complete.
            std::copy_n(next, n, polygon);
            if (n < 3) break;
        }
        if (n < 3) continue;
        const auto first = uint32_t(vertices_.size());
        vertices_.insert(vertices_.end(), polygon, polygon + n);
        // The cut piece is convex, so a fan from its first corner covers it: n corners make n - 2
        // triangles, so four corners add six indices.
        for (int i = 1; i + 1 < n; ++i) indices_.insert(indices_.end(), {first, first + uint32_t(i), first + uint32_t(i + 1)});
        command.index_count += uint32_t(3 * (n - 2));
    }
}

// The 1 lets the matrix's translation take effect. There is no division by the third component, so
// the transform must be affine.
glm::vec2 CanvasBatch::apply(glm::vec2 p) const {
    const glm::vec3 moved = transform_ * glm::vec3(p, 1.0f);
    return {moved.x, moved.y};
}

void CanvasBatch::add_triangles(std::span<const CanvasVertex> vertices, std::span<const uint32_t> indices) {
    if (clipped_away() || vertices.empty() || indices.size() < 3) return;
    // All indices are checked before anything is appended, so a bad call leaves the batch
    // unchanged.
    for (const uint32_t i : indices) {
        if (i >= vertices.size()) {
            log_error("canvas: triangle index out of range");
            return;
        }
    }
    const auto base = uint32_t(vertices_.size());
    vertices_.resize(base + vertices.size());
    CanvasVertex* out = vertices_.data() + base;
    // The bounds start inside out so that the first vertex sets both.
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const CanvasVertex& v : vertices) {
        const glm::vec2 p = apply(v.position);
        low = glm::min(low, p);
        high = glm::max(high, p);
        *out++ = {p, uv_offset_ + v.uv * uv_scale_, v.colour};
    }
    append_placed(place(state_, low, high), base, indices);
}

void CanvasBatch::add_prepared(const CanvasState& state, const CanvasMaterial* material,
                               std::span<const CanvasVertex> vertices, std::span<const uint32_t> indices,
                               const glm::vec2 offset) {
    if ((state.clip && state.clip->empty()) || vertices.empty() || indices.size() < 3) return;
    // A copy of every kept triangle every frame: plain memory copies, then one pass for the
    // bounds (and the move).
    const auto base = uint32_t(vertices_.size());
    vertices_.resize(base + vertices.size());
    CanvasVertex* placed = vertices_.data() + base;
    std::memcpy(placed, vertices.data(), vertices.size() * sizeof(CanvasVertex));
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i < vertices.size(); ++i) {
        // The move comes before the bounds are taken, since the clip is tested against the final
        // position.
        placed[i].position += offset;
        low = glm::min(low, placed[i].position);
        high = glm::max(high, placed[i].position);
    }
    // set_material() and place() work on state_ and pending_material_, so both are saved here. A
    // pending material of the caller's stays pending afterwards, even if this geometry stores its
    // own.
    const CanvasState current = state_;
    std::optional<CanvasMaterial> current_pending;
    if (current.material == kPendingMaterial) current_pending = std::move(pending_material_);
    state_ = state;
    if (material)
        set_material(*material);
    else
        clear_material();
    // Must run before the state is restored, because it reads this geometry's material from
    // pending_material_.
    const Placement at = place(state_, low, high);
    state_ = current;
    if (current_pending) pending_material_ = std::move(current_pending);
    append_placed(at, base, indices);
}

// base must be where the latest vertices start: when nothing is to be drawn, everything from there
// on is removed.
void CanvasBatch::append_placed(const Placement& at, const uint32_t base, const std::span<const uint32_t> indices) {
    if (!at.command) {
        vertices_.resize(base);
        return;
    }
    if (at.cut)
        append_cut(*at.command, base, indices, *at.cut);
    else
        append_indices(*at.command, base, indices);
}

void CanvasBatch::append_indices(CanvasCommand& command, const uint32_t base, const std::span<const uint32_t> indices) {
    // One or two leftover indices are ignored: seven indices write six. With base 100, index 2
    // becomes 102.
    const size_t whole = indices.size() - indices.size() % 3;
    const size_t start = indices_.size();
    indices_.resize(start + whole);
    uint32_t* out = indices_.data() + start;
    const uint32_t* in = indices.data();
    for (size_t i = 0; i < whole; ++i) out[i] = base + in[i];
    command.index_count += uint32_t(whole);
}

void CanvasBatch::add_quad(const CanvasVertex& a, const CanvasVertex& b, const CanvasVertex& c, const CanvasVertex& d) {
    const CanvasVertex corners[4] = {a, b, c, d};
    // Two triangles share the diagonal from a to c, so the corners must follow the outline.
    static constexpr uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    add_triangles(corners, order);
}

// The other two corners mix the given ones, positions and UVs alike: (10,10) and (110,40) also
// give (110,10) and (10,40). Swapping a component of uv0 and uv1 mirrors the picture.
void CanvasBatch::add_rect(glm::vec2 top_left, glm::vec2 bottom_right, glm::u8vec4 colour, glm::vec2 uv0, glm::vec2 uv1) {
    add_quad({top_left, uv0, colour}, {{bottom_right.x, top_left.y}, {uv1.x, uv0.y}, colour},
             {bottom_right, uv1, colour}, {{top_left.x, bottom_right.y}, {uv0.x, uv1.y}, colour});
}

// Builds a solid inner polygon and a border fading to alpha 0 around it. The feather is applied
// before transform_, so a scale of 2 also doubles its width.
void CanvasBatch::add_convex_aa(std::span<const glm::vec2> points, glm::u8vec4 colour, float feather) {
    const size_t n = points.size();
    if (n < 3 || clipped_away()) return;
    // Signed area tells the winding, so normals point outwards either way.
    float area = 0.0f;
    // The sum is twice the signed area: a 10 by 10 square, clockwise on screen, gives 200.
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-6f) return;
    const float outward = area > 0.0f ? 1.0f : -1.0f;
    const float half = std::max(feather, 0.0f) * 0.5f;
    const glm::u8vec4 clear{colour.r, colour.g, colour.b, 0};

    const std::vector<glm::vec2> normals = outline_normals(points, outward);
    std::vector<CanvasVertex> ring;
    ring.reserve(n * 2);
    // Even entries are inner points and odd ones outer. With feather 1, a square's top left corner
    // at (0,0) gives (0.5,0.5) and (-0.5,-0.5).
    for (size_t i = 0; i < n; ++i) {
        ring.push_back({points[i] - normals[i] * half, {0, 0}, colour});
        ring.push_back({points[i] + normals[i] * half, {0, 0}, clear});
    }
    std::vector<uint32_t> order;
    order.reserve((n - 2) * 3 + n * 6);
    // The fan steps over the inner points only; four points give 0,2,4 and 0,4,6.
    for (uint32_t i = 1; i + 1 < n; ++i) {
        order.insert(order.end(), {0u, i * 2, (i + 1) * 2});
    }
    if (half > 0.0f) {
        for (uint32_t i = 0; i < n; ++i) {
            // Wraps to the first point so that the last edge gets its border too.
            const uint32_t j = (i + 1) % uint32_t(n);
            const uint32_t inner_i = i * 2, outer_i = i * 2 + 1, inner_j = j * 2, outer_j = j * 2 + 1;
            order.insert(order.end(), {inner_i, outer_i, outer_j, inner_i, outer_j, inner_j});
        }
    }
    add_triangles(ring, order);
}

}  // namespace olg
