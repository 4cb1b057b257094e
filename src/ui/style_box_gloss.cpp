/*
 * Paints a glossy rounded plate as one coloured triangle mesh with thin lines over it. from_json
 * reads and clamps the theme record, to_json writes the same keys back, and draw works from back
 * to front: shadow, border, body, sheen, inner lines, trim. The border is a whole plate that the
 * smaller body then covers, so the order in which parts enter the mesh matters. Edges are softened
 * by narrow bands of triangles that fade to clear.
 */
#include "ui/style_box_gloss.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "engine/ui/canvas_geometry.h"
#include "engine/ui/style_box_flat.h"

namespace olg::ui {
namespace {

// points and colors run in parallel, one colour per point; indices holds three entries per
// triangle.
struct Mesh {
    std::vector<glm::vec2> points;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
};

// The colour of a vertical gradient over [y0, y0 + h] at y.
Color along(const Color& top, const Color& bottom, const float y0, const float h, const float y) {
    // With y0 = 10 and h = 40, y = 20 gives t = 0.25. Points outside the span take the nearer end
    // colour, and a zero height takes top.
    const float t = h > 0.0f ? std::clamp((y - y0) / h, 0.0f, 1.0f) : 0.0f;
    return top.lerp(bottom, t);
}

// A convex outline filled from its centre with a vertical gradient. The colour is linear in y at
// every point, so the triangles reproduce the gradient exactly.
void add_fan(Mesh& m, const std::vector<glm::vec2>& outline, const Color& top, const Color& bottom, const float y0,
             const float h) {
    if (outline.size() < 3) return;
    glm::vec2 centre(0.0f);
    for (const glm::vec2 p : outline) centre += p;
    centre /= float(outline.size());
    // Indices count from the points already in the mesh, which lets several parts share one draw
    // call.
    const auto base = uint32_t(m.points.size());
    m.points.push_back(centre);
    m.colors.push_back(along(top, bottom, y0, h, centre.y));
    for (const glm::vec2 p : outline) {
        m.points.push_back(p);
        m.colors.push_back(along(top, bottom, y0, h, p.y));
    }
    const auto n = uint32_t(outline.size());
    // The modulo closes the fan: with 4 outline points the last triangle is base, base + 4, base +
    // 1.
    for (uint32_t i = 0; i < n; ++i) m.indices.insert(m.indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
}

// The band between two outlines of the same point count, fading from the inner colour to clear.
void add_feather(Mesh& m, const std::vector<glm::vec2>& inner, const std::vector<glm::vec2>& outer,
                 const Color& top, const Color& bottom, const float y0, const float h) {
    // Points are paired by index, so outlines of different lengths cannot be joined and add
    // nothing.
    if (inner.size() != outer.size() || inner.size() < 3) return;
    const auto base = uint32_t(m.points.size());
    const auto n = uint32_t(inner.size());
    for (uint32_t i = 0; i < n; ++i) {
        // The outer point reuses the inner point's colour, so across the band only the alpha
        // changes.
        const Color c = along(top, bottom, y0, h, inner[i].y);
        m.points.push_back(inner[i]);
        m.colors.push_back(c);
        m.points.push_back(outer[i]);
        m.colors.push_back(c.with_alpha(0.0f));
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Inner points sit at even offsets from base and outer ones at odd offsets; each step
        // joins two neighbouring pairs with two triangles.
        const uint32_t a = base + 2 * i, b = base + 2 * ((i + 1) % n);
        m.indices.insert(m.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
}

// Shrinks all four radii by one common factor until neighbouring corners fit on every side, which
// keeps their proportions. Radii of 30 on a 100 by 40 box need 60 along the short sides, so k is
// 40/60 and each becomes 20. Negative radii count as 0.
glm::vec4 fit_radii(glm::vec4 r, const glm::vec2 size) {
    r = glm::max(r, glm::vec4(0.0f));
    const float sums[4] = {r[0] + r[1], r[1] + r[2], r[2] + r[3], r[3] + r[0]};
    const float lengths[4] = {size.x, size.y, size.x, size.y};
    float k = 1.0f;
    for (int e = 0; e < 4; ++e)
        if (sums[e] > lengths[e] && sums[e] > 0.0f) k = std::min(k, lengths[e] / sums[e]);
    return r * k;
}

}  // namespace

std::shared_ptr<StyleBoxGloss> StyleBoxGloss::from_json(const nlohmann::json& record) {
    auto box = std::make_shared<StyleBoxGloss>();
    box->top = style_json::color(record, "top", box->top);
    // The default is the top colour just read, so a record with only "top" gives a plain fill;
    // this must stay after the line above. The border pair below works the same way.
    box->bottom = style_json::color(record, "bottom", box->top);
    box->radius = glm::max(style_json::four(record, "radius", glm::vec4(0.0f)), glm::vec4(0.0f));
    box->border = std::max(0.0f, style_json::number(record, "border", 0.0f));
    box->border_top = style_json::color(record, "border_color", box->border_top);
    box->border_bottom = style_json::color(record, "border_bottom", box->border_top);
    box->shadow_color = style_json::color(record, "shadow_color", box->shadow_color);
    box->shadow_size = std::max(0.0f, style_json::number(record, "shadow_size", 0.0f));
    box->shadow_offset = style_json::two(record, "shadow_offset", glm::vec2(0.0f));
    box->sheen = style_json::color(record, "sheen", box->sheen);
    box->sheen_h = std::clamp(style_json::number(record, "sheen_h", box->sheen_h), 0.0f, 1.0f);
    box->hi = style_json::color(record, "hi", box->hi);
    box->lo = style_json::color(record, "lo", box->lo);
    box->trim = style_json::color(record, "trim", box->trim);
    box->trim_inset = std::max(0.0f, style_json::number(record, "trim_inset", box->trim_inset));
    box->trim_width = std::max(0.0f, style_json::number(record, "trim_width", box->trim_width));
    // Set before read_margins, so that margins given in the record replace this default.
    box->set_content_margins(Margins(box->border));
    box->read_margins(record);
    return box;
}

nlohmann::json StyleBoxGloss::to_json() const {
    nlohmann::json j = StyleBox::to_json();
    j["top"] = style_json::to_json(top);
    j["bottom"] = style_json::to_json(bottom);
    j["radius"] = nlohmann::json::array({radius[0], radius[1], radius[2], radius[3]});
    j["border"] = border;
    // The field border_top is stored under "border_color", the key from_json reads.
    j["border_color"] = style_json::to_json(border_top);
    j["border_bottom"] = style_json::to_json(border_bottom);
    j["shadow_color"] = style_json::to_json(shadow_color);
    j["shadow_size"] = shadow_size;
    j["shadow_offset"] = nlohmann::json::array({shadow_offset.x, shadow_offset.y});
    j["sheen"] = style_json::to_json(sheen);
    j["sheen_h"] = sheen_h;
    j["hi"] = style_json::to_json(hi);
    j["lo"] = style_json::to_json(lo);
    j["trim"] = style_json::to_json(trim);
    j["trim_inset"] = trim_inset;
    j["trim_width"] = trim_width;
    return j;
}

void StyleBoxGloss::draw(Canvas& canvas, const Rect2& rect) const {
    if (rect.empty()) return;
    const float scale = canvas.scale();
    // One window pixel in canvas units: 0.5 at scale 2, so the softened edge keeps its width on
    // screen.
    const float feather = 1.0f / scale;
    const float half = feather * 0.5f;
    const glm::vec4 r = fit_radii(radius, rect.size);
    const float largest = std::max(std::max(r[0], r[1]), std::max(r[2], r[3]));
    // Chosen from the largest radius as seen on screen, then used for every outline here, because
    // add_feather needs equal point counts.
    const int seg = largest > 0.0f
                        ? std::clamp(arc_segments(largest * scale, std::numbers::pi_v<float> / 2.0f), 2, 16)
                        : 1;
    const auto outline = [seg](const Rect2& box, const glm::vec4 radii) {
        return rounded_rect_points(box, glm::max(radii, glm::vec4(0.0f)), seg, true);
    };

    // Goes straight to the canvas before the mesh is drawn, so the plate covers it. The flat box
    // has its centre switched off and only lends its shadow.
    if (shadow_color.a > 0.0f && (shadow_size > 0.0f || shadow_offset != glm::vec2(0.0f))) {
        StyleBoxFlat shadow;
        shadow.draw_center = false;
        shadow.radius = r;
        shadow.shadow_color = shadow_color;
        shadow.shadow_size = shadow_size;
        shadow.shadow_offset = shadow_offset;
        shadow.draw(canvas, rect);
    }

    const float y0 = rect.position.y, h = rect.size.y;
    // At most half the shorter side, so the body cannot turn inside out: a border of 30 on a 100
    // by 40 box becomes 20.
    const float b = std::min(border, std::min(rect.size.x, rect.size.y) * 0.5f);
    const bool has_border = b > 0.0f && (border_top.a > 0.0f || border_bottom.a > 0.0f);
    // Without a border this outer shape is the body itself, so it takes the body colours and the
    // second fan is skipped.
    const Color edge_top = has_border ? border_top : top;
    const Color edge_bottom = has_border ? border_bottom : bottom;

    Mesh mesh;
    // The fill stops half a pixel inside the rect and the feather ends half a pixel outside, which
    // centres the fade on the true edge.
    const auto edge = outline(rect.grown(-half), r - glm::vec4(half));
    add_fan(mesh, edge, edge_top, edge_bottom, y0, h);
    add_feather(mesh, edge, outline(rect.grown(half), r + glm::vec4(half)), edge_top, edge_bottom, y0, h);

    const Rect2 body = rect.grown(-b);
    const glm::vec4 rb = glm::max(r - glm::vec4(b), glm::vec4(0.0f));
    if (has_border && !body.empty()) {
        const auto inside = outline(body, rb);
        // The gradient still spans the whole rect, not the body: with a height of 40 and a border
        // of 4 the body starts at t = 0.1.
        add_fan(mesh, inside, top, bottom, y0, h);
        add_feather(mesh, inside, outline(body.grown(half), rb + glm::vec4(half)), top, bottom, y0, h);
    }
    if (sheen.a > 0.0f && !body.empty()) {
        // Kept one unit inside the body. A body 42 high with sheen_h 0.5 gets a band of 20. Its
        // lower corners are square because it ends, already clear, part-way down the body.
        const Rect2 band(body.position + glm::vec2(1.0f), {body.size.x - 2.0f, (body.size.y - 2.0f) * sheen_h});
        if (!band.empty()) {
            const glm::vec4 rs(std::max(rb[0] - 1.0f, 0.0f), std::max(rb[1] - 1.0f, 0.0f), 0.0f, 0.0f);
            add_fan(mesh, outline(band, rs), sheen, sheen.with_alpha(0.0f), band.position.y, band.size.y);
        }
    }
    canvas.draw_triangles(mesh.points, mesh.colors, mesh.indices);

    if ((hi.a > 0.0f || lo.a > 0.0f) && body.size.x > 2.0f && body.size.y > 2.0f) {
        const auto ring = outline(body.grown(-0.5f), glm::max(rb - glm::vec4(0.5f), glm::vec4(0.0f)));
        // The split counts on each corner giving seg + 1 points, the two top corners first: with
        // seg = 4 the ring has 20 points and the upper line takes the first 10.
        const size_t corner = size_t(seg) + 1;
        if (hi.a > 0.0f) {
            const std::vector<glm::vec2> upper(ring.begin(), ring.begin() + long(2 * corner));
            canvas.draw_polyline(upper, hi, 1.0f);
        }
        if (lo.a > 0.0f) {
            const std::vector<glm::vec2> lower(ring.begin() + long(2 * corner), ring.end());
            canvas.draw_polyline(lower, lo, 1.0f);
        }
    }
    // Drawn last, over everything else. Its radii shrink by the inset so that the line's corners
    // follow those of the plate.
    if (trim.a > 0.0f && trim_width > 0.0f) {
        const Rect2 at = rect.grown(-trim_inset);
        if (!at.empty())
            canvas.draw_polyline(outline(at, glm::max(r - glm::vec4(trim_inset), glm::vec4(0.0f))), trim, trim_width,
                                 true, true);
    }
}

}  // namespace olg::ui
