/*
 * Reads a line box from its theme record, writes it back, reports the room it needs and draws it
 * as one filled rectangle. A new field needs the same key in from_json() and to_json() to survive
 * a round trip.
 */
#include "engine/ui/style_box_line.h"

#include <algorithm>

namespace olg {

std::shared_ptr<StyleBoxLine> StyleBoxLine::from_json(const nlohmann::json& record) {
    auto box = std::make_shared<StyleBoxLine>();
    box->color = style_json::color(record, "color", box->color);
    // A negative thickness becomes 0, which draw() skips.
    box->thickness = std::max(0.0f, style_json::number(record, "thickness", 1.0f));
    box->vertical = style_json::boolean(record, "vertical", false);
    box->grow_begin = style_json::number(record, "grow_begin", 0.0f);
    box->grow_end = style_json::number(record, "grow_end", 0.0f);
    box->read_margins(record);
    return box;
}

nlohmann::json StyleBoxLine::to_json() const {
    nlohmann::json j = StyleBox::to_json();
    j["color"] = style_json::to_json(color);
    j["thickness"] = thickness;
    j["vertical"] = vertical;
    j["grow_begin"] = grow_begin;
    j["grow_end"] = grow_end;
    return j;
}

glm::vec2 StyleBoxLine::minimum_size() const {
    // The larger value wins, the two are not summed: a base width of 16 with thickness 2 stays 16.
    glm::vec2 least = StyleBox::minimum_size();
    if (vertical)
        least.x = std::max(least.x, thickness);
    else
        least.y = std::max(least.y, thickness);
    return least;
}

void StyleBoxLine::draw(Canvas& canvas, const Rect2& rect) const {
    if (thickness <= 0.0f) return;
    Rect2 line;
    if (vertical) {
        // With height 100, grow_begin 4 and grow_end 6, the top moves up by 4 and the length
        // becomes 110.
        line = Rect2(rect.center().x - thickness * 0.5f, rect.position.y - grow_begin, thickness,
                     rect.size.y + grow_begin + grow_end);
    } else {
        line = Rect2(rect.position.x - grow_begin, rect.center().y - thickness * 0.5f,
                     rect.size.x + grow_begin + grow_end, thickness);
    }
    if (!line.empty()) canvas.draw_rect(line, color);
}

}  // namespace olg
