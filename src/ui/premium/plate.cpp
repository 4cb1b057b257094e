/*
 * Loads a picture box from a theme record, writes it back and paints it. from_json() limits the
 * values as it reads them, and draw() relies on those limits to slice the picture; to_json() falls
 * back on the kept path, so a record whose picture failed to load survives a round trip.
 */
#include "ui/premium/plate.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace olg::ui {

std::shared_ptr<Plate> Plate::from_json(const nlohmann::json& record) {
    auto box = std::make_shared<Plate>();
    box->tex = style_json::texture(record, "tex");
    if (const auto it = record.find("tex"); it != record.end() && it->is_string()) box->path = it->get<std::string>();
    // At most half the width goes to each end, so the two source slices can meet but not overlap.
    box->cap = std::clamp(style_json::number(record, "cap", CAP), 0.0f, 0.5f);
    if (const auto it = record.find("tint"); it != record.end() && it->is_array()) {
        const glm::vec4 c = glm::max(style_json::four(record, "tint", glm::vec4(1.0f)), glm::vec4(0.0f));
        box->tint = Color(c.x, c.y, c.z, c.w);
    } else {
        box->tint = style_json::color(record, "tint", Color::white());
    }
    box->sink = style_json::number(record, "sink", 0.0f);
    box->read_margins(record);
    return box;
}

nlohmann::json Plate::to_json() const {
    nlohmann::json j = StyleBox::to_json();
    if (tex)
        j["tex"] = style_json::texture_value(*tex);
    else
        j["tex"] = path.empty() ? nlohmann::json() : nlohmann::json(path);
    j["cap"] = cap;
    j["tint"] = nlohmann::json::array({tint.r, tint.g, tint.b, tint.a});
    j["sink"] = sink;
    return j;
}

void Plate::draw(Canvas& canvas, const Rect2& rect) const {
    const float w = rect.size.x, h = rect.size.y;
    if (!tex || w < 2.0f || h < 2.0f || tex->width() <= 0 || tex->height() <= 0) return;
    const float tw = float(tex->width()), th = float(tex->height());
    const glm::vec2 at = rect.position + glm::vec2(0.0f, h * sink);
    const float cs = tw * cap;
    // The cap is scaled by the height ratio to keep its shape: a 400x100 picture with cap 0.085 in
    // a box 50 high gives 400 * 0.085 * 50 / 100 = 17. In a narrow box it is squeezed to half the
    // width.
    const float cw = std::min(tw * cap * h / th, w * 0.5f);
    if (cw > 0.0f && cs > 0.0f) {
        canvas.draw_texture(*tex, {at, {cw, h}}, tint, Rect2(0, 0, cs, th));
        canvas.draw_texture(*tex, {at + glm::vec2(w - cw, 0.0f), {cw, h}}, tint, Rect2(tw - cs, 0, cs, th));
    }
    const float mid = w - 2.0f * cw;
    if (mid > 0.0f && tw - 2.0f * cs > 0.0f)
        canvas.draw_texture(*tex, {at + glm::vec2(cw, 0.0f), {mid, h}}, tint, Rect2(cs, 0, tw - 2.0f * cs, th));
}

}  // namespace olg::ui
