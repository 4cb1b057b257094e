/*
 * Turns a flat box's colours, borders, radii and shadow into coloured triangles. draw() caches
 * meshes built at the origin under a key made of the size, the canvas scale and the settings
 * build_mesh() reads, so a changed setting finds another key and no invalidation call is needed.
 * build_mesh() appends shadow, fill, border and feathered edge in that order, because later
 * triangles are drawn over earlier ones.
 */
#include "engine/ui/style_box_flat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/ui/canvas_geometry.h"

namespace olg {

namespace {

// Triangles of a ring between two outlines with the same number of points.
void add_ring(std::vector<glm::vec2>& pts, std::vector<Color>& cols, std::vector<uint32_t>& idx,
              const std::vector<glm::vec2>& inner, const Color& inner_color, const std::vector<glm::vec2>& outer,
              const Color& outer_color) {
    // The lists may already hold other shapes, so new indices start after their points.
    const uint32_t base = static_cast<uint32_t>(pts.size());
    const uint32_t n = static_cast<uint32_t>(inner.size());
    for (uint32_t i = 0; i < n; ++i) {
        pts.push_back(inner[i]);
        cols.push_back(inner_color);
        pts.push_back(outer[i]);
        cols.push_back(outer_color);
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % n;
        // Inner and outer points alternate, so pair i sits at base + 2i and base + 2i + 1. The
        // modulo closes the ring: with 4 pairs and base 0 the last quad joins 6 and 7 to 0 and 1.
        const uint32_t a = base + 2 * i, b = base + 2 * i + 1, c = base + 2 * j, d = base + 2 * j + 1;
        idx.insert(idx.end(), {a, b, d, a, d, c});
    }
}

// A fan over a convex outline.
void add_fan(std::vector<glm::vec2>& pts, std::vector<Color>& cols, std::vector<uint32_t>& idx,
             const std::vector<glm::vec2>& outline, const Color& color) {
    const uint32_t base = static_cast<uint32_t>(pts.size());
    const uint32_t n = static_cast<uint32_t>(outline.size());
    for (const glm::vec2& p : outline) {
        pts.push_back(p);
        cols.push_back(color);
    }
    // Written as i + 1 < n because n - 1 would wrap round for an empty outline. Five points give
    // three triangles.
    for (uint32_t i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {base, base + i, base + i + 1});
}

}  // namespace

std::shared_ptr<StyleBoxFlat> StyleBoxFlat::from_json(const nlohmann::json& record) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = style_json::color(record, "bg", box->bg_color);
    box->draw_center = style_json::boolean(record, "draw_center", true);
    box->border_color = style_json::color(record, "border_color", box->border_color);
    // Negative widths and radii are raised to zero, as the geometry below expects.
    box->border = glm::max(style_json::four(record, "border", glm::vec4(0.0f)), glm::vec4(0.0f));
    box->radius = glm::max(style_json::four(record, "radius", glm::vec4(0.0f)), glm::vec4(0.0f));
    box->shadow_color = style_json::color(record, "shadow_color", box->shadow_color);
    box->shadow_size = std::max(0.0f, style_json::number(record, "shadow_size", 0.0f));
    box->shadow_offset = style_json::two(record, "shadow_offset", glm::vec2(0.0f));
    box->antialiased = style_json::boolean(record, "aa", true);
    box->corner_detail = std::clamp(static_cast<int>(style_json::number(record, "corner_detail", 8.0f)), 1, 32);
    // The border widths are the default margins, so a record without "margins" keeps its content
    // off the border. read_margins() must come after, or it would be overwritten.
    box->set_content_margins(Margins(box->border.x, box->border.y, box->border.z, box->border.w));
    box->read_margins(record);
    return box;
}

nlohmann::json StyleBoxFlat::to_json() const {
    nlohmann::json j = StyleBox::to_json();
    j["bg"] = style_json::to_json(bg_color);
    // Left out when true, since from_json() reads a missing field as true.
    if (!draw_center) j["draw_center"] = false;
    j["border"] = nlohmann::json::array({border.x, border.y, border.z, border.w});
    j["border_color"] = style_json::to_json(border_color);
    j["radius"] = nlohmann::json::array({radius.x, radius.y, radius.z, radius.w});
    j["shadow_color"] = style_json::to_json(shadow_color);
    j["shadow_size"] = shadow_size;
    j["shadow_offset"] = nlohmann::json::array({shadow_offset.x, shadow_offset.y});
    j["aa"] = antialiased;
    j["corner_detail"] = corner_detail;
    return j;
}

// Relies on Side running left, top, right, bottom, the same order as x, y, z, w of border.
float StyleBoxFlat::border_width(const Side side) const { return border[static_cast<int>(side)]; }

float StyleBoxFlat::corner_radius(const Corner corner) const { return radius[static_cast<int>(corner)]; }

size_t StyleBoxFlat::MeshKeyHash::operator()(const MeshKey& key) const {
    size_t h = 1469598103934665603ull;
    for (const float v : key) {
        uint32_t bits = 0;
        // Copies the bits with memcpy because reading a float through an integer pointer breaks
        // the aliasing rules.
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

StyleBoxFlat::MeshKey StyleBoxFlat::mesh_key(const glm::vec2 size, const float scale) const {
    // A setting that build_mesh() reads but this key lacks would leave an old mesh on screen after
    // a change. Position is left out on purpose, so a moved box reuses its mesh. The last slot
    // packs two flags: antialiased adds 1 and draw_center 2, so both give 3.
    return {size.x, size.y, scale,
            bg_color.r, bg_color.g, bg_color.b, bg_color.a,
            border_color.r, border_color.g, border_color.b, border_color.a,
            border.x, border.y, border.z, border.w,
            radius.x, radius.y, radius.z, radius.w,
            shadow_color.r, shadow_color.g, shadow_color.b, shadow_color.a,
            shadow_size, shadow_offset.x, shadow_offset.y,
            static_cast<float>(corner_detail), static_cast<float>((antialiased ? 1 : 0) | (draw_center ? 2 : 0))};
}

void StyleBoxFlat::draw(Canvas& canvas, const Rect2& rect) const {
    if (rect.empty()) return;
    // Enough sizes for every control that shares the box; past that it starts over.
    constexpr size_t kMaxMeshes = 64;
    if (!meshes_) meshes_ = std::make_shared<std::unordered_map<MeshKey, Mesh, MeshKeyHash>>();
    const MeshKey key = mesh_key(rect.size, canvas.scale());
    auto it = meshes_->find(key);
    if (it == meshes_->end()) {
        // Clearing comes before the insertion, so the new entry and the reference taken to it
        // below survive.
        if (meshes_->size() >= kMaxMeshes) meshes_->clear();
        it = meshes_->emplace(key, build_mesh(rect.size, canvas.scale())).first;
    }
    const Mesh& mesh = it->second;
    if (mesh.indices.empty()) return;
    // One buffer serves every flat box to save allocations, so draw() must not run on two threads
    // at once.
    static std::vector<glm::vec2> placed;
    placed.resize(mesh.points.size());
    for (size_t i = 0; i < mesh.points.size(); ++i) placed[i] = mesh.points[i] + rect.position;
    canvas.draw_triangles(placed, mesh.colors, mesh.indices);
}

StyleBoxFlat::Mesh StyleBoxFlat::build_mesh(const glm::vec2 size, const float scale) const {
    const Rect2 rect({0, 0}, size);
    // Radii as they will be drawn (they must fit the rectangle).
    glm::vec4 r = radius;
    {
        // Radii run top left, top right, bottom right, bottom left; each sum is the two corners
        // that share an edge, compared with that edge's length.
        const float sums[4] = {r[0] + r[1], r[1] + r[2], r[2] + r[3], r[3] + r[0]};
        const float lengths[4] = {rect.size.x, rect.size.y, rect.size.x, rect.size.y};
        float k = 1.0f;
        for (int e = 0; e < 4; ++e)
            if (sums[e] > lengths[e]) k = std::min(k, lengths[e] / sums[e]);
        // One factor for all corners keeps their proportions: radii of 30 on a 100 by 40 box give
        // k = 40 / 60 and become 20.
        r *= k;
    }
    const float largest = std::max(std::max(r[0], r[1]), std::max(r[2], r[3]));
    // The count follows the largest radius in window pixels, so a higher scale gets smoother
    // corners, up to corner_detail. Square boxes take 1.
    const int segments =
        largest > 0.0f
            ? std::clamp(arc_segments(largest * scale, std::numbers::pi_v<float> / 2.0f), 2, std::max(corner_detail, 2))
            : 1;
    // One window pixel of feathering, half inside the edge and half outside.
    const float feather = antialiased ? 1.0f / scale : 0.0f;
    // Every outline is made here with the same segment count, because add_ring() pairs points by
    // index.
    const auto outline = [&](const Rect2& box, const glm::vec4 radii) {
        return rounded_rect_points(box, glm::max(radii, glm::vec4(0.0f)), segments, true);
    };
    // Radii change with the box so that outlines stay parallel: a corner of 8 on a box shrunk by 3
    // becomes 5.
    const auto grown_radii = [&](const float by) { return glm::max(r + glm::vec4(by), glm::vec4(0.0f)); };

    Mesh mesh;
    std::vector<glm::vec2>& pts = mesh.points;
    std::vector<Color>& cols = mesh.colors;
    std::vector<uint32_t>& idx = mesh.indices;

    // An offset alone is enough for a shadow; with size 0 it gets a hard edge, softened only by
    // the feather.
    const bool has_shadow = shadow_color.a > 0.0f && (shadow_size > 0.0f || shadow_offset != glm::vec2(0.0f));
    if (has_shadow) {
        const Rect2 at(rect.position + shadow_offset, rect.size);
        const float fade = std::max(shadow_size, feather);
        const Color clear = shadow_color.with_alpha(0.0f);
        // Solid under the box, then faded out over shadow_size (half inside so it reads soft).
        const float inset = std::min(fade * 0.5f, std::min(rect.size.x, rect.size.y) * 0.5f);
        // With shadow_size 8 on a 100 by 40 box, inset is 4: the solid part is 92 by 32 and the
        // fade ends at 108 by 48.
        const auto inner = outline(at.grown(-inset), grown_radii(-inset));
        const auto outer = outline(at.grown(fade - inset), grown_radii(fade - inset));
        add_fan(pts, cols, idx, inner, shadow_color);
        add_ring(pts, cols, idx, inner, shadow_color, outer, clear);
    }

    const bool has_border = border_color.a > 0.0f && (border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f);
    const float half = feather * 0.5f;
    // Pulled in by half the feather so that the fading ring at the end straddles the true edge. At
    // scale 2 the feather is 0.5 and half is 0.25; without antialiasing both are 0.
    const Rect2 body = rect.grown(-half);
    const auto body_outline = outline(body, grown_radii(-half));
    const Color edge_color = has_border ? border_color : bg_color;
    if (has_border) {
        // Inner corners shrink by the wider of the two borders that meet there.
        const glm::vec4 b = glm::min(border, glm::vec4(rect.size.x * 0.5f, rect.size.y * 0.5f, rect.size.x * 0.5f,
                                                      rect.size.y * 0.5f));
        // The cap at half a side stops opposite borders from crossing: 30 left and right on a
        // width of 40 count as 20 each and leave no width inside.
        const Rect2 inner_rect = rect.grown(-b.x, -b.y, -b.z, -b.w);
        const glm::vec4 inner_r = glm::max(r - glm::vec4(std::max(b.x, b.y), std::max(b.z, b.y), std::max(b.z, b.w),
                                                         std::max(b.x, b.w)),
                                           glm::vec4(0.0f));
        const auto inner = outline(inner_rect, inner_r);
        // With the centre off or transparent only the border ring is added, and whatever lies
        // behind shows through.
        if (draw_center && bg_color.a > 0.0f && !inner_rect.empty()) add_fan(pts, cols, idx, inner, bg_color);
        add_ring(pts, cols, idx, inner, border_color, body_outline, border_color);
    } else if (draw_center && bg_color.a > 0.0f) {
        add_fan(pts, cols, idx, body_outline, bg_color);
    }
    // Feathers only when a border or a fill was added, since otherwise there is no edge to soften.
    // The ring starts on body_outline, so it joins without a gap, and keeps the edge colour while
    // only its alpha falls to 0.
    if (antialiased && (has_border || (draw_center && bg_color.a > 0.0f))) {
        const auto outer = outline(rect.grown(half), grown_radii(half));
        add_ring(pts, cols, idx, body_outline, edge_color, outer, edge_color.with_alpha(0.0f));
    }
    return mesh;
}

}  // namespace olg
