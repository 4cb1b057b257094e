// The line style box: a horizontal (or vertical) line through the middle of its rectangle, for
// separators. Kind "line":
//   {"kind": "line", "color": "#c8962e40", "thickness": 1, "vertical": false, "grow_begin": 0, "grow_end": 0}
// grow_begin / grow_end lengthen (or, negative, shorten) the line at its two ends.
#pragma once

#include "engine/ui/style_box.h"

namespace olg {

class StyleBoxLine final : public StyleBox {
public:
    static constexpr std::string_view kind_name = "line";

    StyleBoxLine() = default;
    static std::shared_ptr<StyleBoxLine> from_json(const nlohmann::json& record);

    std::string_view kind() const override { return kind_name; }
    void draw(Canvas& canvas, const Rect2& rect) const override;
    std::shared_ptr<StyleBox> clone() const override { return std::make_shared<StyleBoxLine>(*this); }
    nlohmann::json to_json() const override;
    // Room for the line across its direction.
    glm::vec2 minimum_size() const override;

    Color color = Color(0.5f, 0.5f, 0.5f, 1.0f);
    float thickness = 1.0f;
    bool vertical = false;
    float grow_begin = 0.0f;
    float grow_end = 0.0f;
};

}  // namespace olg
