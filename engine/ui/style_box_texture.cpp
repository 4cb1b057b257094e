/*
 * Reads a nine-patch box from its theme record, writes it back and draws it as up to nine textured
 * rectangles. Drawing cuts the picture and the target rectangle at matching edges, then pairs the
 * cells.
 */
#include "engine/ui/style_box_texture.h"

#include <algorithm>

#include "engine/core/log.h"

namespace olg {

std::shared_ptr<StyleBoxTexture> StyleBoxTexture::from_json(const nlohmann::json& record) {
    auto box = std::make_shared<StyleBoxTexture>();
    box->texture = style_json::texture(record, "tex");
    const glm::vec4 p = glm::max(style_json::four(record, "patch", glm::vec4(0.0f)), glm::vec4(0.0f));
    box->patch = Margins(p.x, p.y, p.z, p.w);
    if (record.contains("region")) {
        // The fallback of -1 fails the size test below, as does any zero or negative width or
        // height; region then stays unset and draw() uses the whole picture.
        const glm::vec4 r = style_json::four(record, "region", glm::vec4(-1.0f));
        if (r.z > 0.0f && r.w > 0.0f) box->region = Rect2(r.x, r.y, r.z, r.w);
    }
    box->tint = style_json::color(record, "tint", Color::white());
    box->draw_center = style_json::boolean(record, "draw_center", true);
    // The patch goes in first as the default, so that margins in the record can still replace it.
    box->set_content_margins(box->patch);
    box->read_margins(record);
    return box;
}

nlohmann::json StyleBoxTexture::to_json() const {
    nlohmann::json j = StyleBox::to_json();
    j["tex"] = texture ? style_json::texture_value(*texture) : nlohmann::json();
    j["patch"] = style_json::to_json(patch);
    if (region) j["region"] = nlohmann::json::array({region->position.x, region->position.y, region->size.x, region->size.y});
    j["tint"] = style_json::to_json(tint);
    if (!draw_center) j["draw_center"] = false;
    return j;
}

void StyleBoxTexture::draw(Canvas& canvas, const Rect2& rect) const {
    if (!texture || rect.empty()) return;
    const Rect2 src = region.value_or(Rect2({0, 0}, texture->size()));
    // Picture margins, no larger than the picture allows.
    float sl = std::min(patch.left, src.size.x), sr = std::min(patch.right, src.size.x - sl);
    // Top is served first and bottom gets the rest: margins of 14 and 14 in a height of 20 become
    // 14 and 6.
    float st = std::min(patch.top, src.size.y), sb = std::min(patch.bottom, src.size.y - st);
    // On screen the margins keep their size, shrunk together when the rectangle is smaller.
    const float kx = sl + sr > rect.size.x ? rect.size.x / (sl + sr) : 1.0f;
    // Margins 16 and 16 in a height of 24 give 0.75, so each shrinks to 12. Two zero margins take
    // the 1.0 branch, which avoids dividing by zero.
    const float ky = st + sb > rect.size.y ? rect.size.y / (st + sb) : 1.0f;
    const float dl = sl * kx, dr = sr * kx, dt = st * ky, db = sb * ky;

    // Four edges bound three bands: width 36 from 0 with margins of 14 gives 0, 14, 22, 36.
    const float sx[4] = {src.position.x, src.position.x + sl, src.end().x - sr, src.end().x};
    const float sy[4] = {src.position.y, src.position.y + st, src.end().y - sb, src.end().y};
    const float dx[4] = {rect.position.x, rect.position.x + dl, rect.end().x - dr, rect.end().x};
    const float dy[4] = {rect.position.y, rect.position.y + dt, rect.end().y - db, rect.end().y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !draw_center) continue;
            const Rect2 d(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            const Rect2 s(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            // A zero margin, or margins that fill the rectangle, leave bands with no area.
            if (d.empty() || s.empty()) continue;
            canvas.draw_texture(*texture, d, tint, s);
        }
}

}  // namespace olg
