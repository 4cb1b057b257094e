// StyleBoxGloss: the game's plate — a rounded box with a vertical gradient body, a gradient border,
// a soft drop shadow, a sheen over its upper part, a light line inside its top edge, a dark one
// inside its bottom edge, and an optional trim line inset from the border. Kind "gloss" in the
// theme (GameTheme registers it before the theme loads):
//
//   {"kind": "gloss", "top": "#ffe08a", "bottom": "#d49a32", "radius": 10,
//    "border": 1.5, "border_color": "#8a5a18", "border_bottom": "#5a3608",
//    "shadow_color": "#0007", "shadow_size": 6, "shadow_offset": [0, 2],
//    "sheen": "#ffffff55", "sheen_h": 0.5, "hi": "#fff6d0c0", "lo": "#00000030",
//    "trim": "#c8962e80", "trim_inset": 4, "trim_width": 1, "margins": [16, 8, 16, 8]}
//
// "radius" is one number or [top left, top right, bottom right, bottom left]; colours whose alpha
// is 0 (the default for sheen, hi, lo and trim) are not drawn. Without "margins" the content
// margins are the border width.
#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/style_box.h"

namespace olg::ui {

class StyleBoxGloss final : public StyleBox {
public:
    static constexpr std::string_view kind_name = "gloss";

    static std::shared_ptr<StyleBoxGloss> from_json(const nlohmann::json& record);

    std::string_view kind() const override { return kind_name; }
    void draw(Canvas& canvas, const Rect2& rect) const override;
    std::shared_ptr<StyleBox> clone() const override { return std::make_shared<StyleBoxGloss>(*this); }
    nlohmann::json to_json() const override;

    Color top = Color(0.9f, 0.85f, 0.75f);
    Color bottom = Color(0.8f, 0.72f, 0.6f);
    glm::vec4 radius{0.0f};  // top left, top right, bottom right, bottom left
    float border = 0.0f;
    Color border_top = Color(0.4f, 0.3f, 0.2f);
    Color border_bottom = Color(0.4f, 0.3f, 0.2f);
    Color shadow_color = Color(0, 0, 0, 0);
    float shadow_size = 0.0f;
    glm::vec2 shadow_offset{0.0f};
    Color sheen = Color(1, 1, 1, 0);
    float sheen_h = 0.5f;  // share of the body's height the sheen covers
    Color hi = Color(1, 1, 1, 0);
    Color lo = Color(0, 0, 0, 0);
    Color trim = Color(0, 0, 0, 0);
    float trim_inset = 4.0f;
    float trim_width = 1.0f;
};

}  // namespace olg::ui
