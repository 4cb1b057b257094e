// The texture style box: a nine-patch picture. The picture's margins ("patch") keep the corners
// at their size while the edges and the centre stretch. Kind "texture" in theme files:
//
//   {"kind": "texture", "tex": "ui/skin/panel.png", "patch": [14, 16, 14, 16], "tint": "#ffffff",
//    "region": [0, 0, 36, 64], "draw_center": true, "margins": [12, 8, 12, 8]}
//
// "tex" is a content path or an embedded picture {"png": base64}. "patch" is [left, top, right,
// bottom] in picture pixels; "region" the part of the picture used (default: all of it).
// Without "margins" the content margins are the patch margins.
#pragma once

#include <memory>
#include <optional>

#include "engine/ui/canvas_texture.h"
#include "engine/ui/style_box.h"

namespace olg {

class StyleBoxTexture final : public StyleBox {
public:
    static constexpr std::string_view kind_name = "texture";

    StyleBoxTexture() = default;
    static std::shared_ptr<StyleBoxTexture> from_json(const nlohmann::json& record);

    std::string_view kind() const override { return kind_name; }
    void draw(Canvas& canvas, const Rect2& rect) const override;
    std::shared_ptr<StyleBox> clone() const override { return std::make_shared<StyleBoxTexture>(*this); }
    nlohmann::json to_json() const override;

    std::shared_ptr<CanvasTexture> texture;
    Margins patch;                   // picture margins in picture pixels
    std::optional<Rect2> region;     // in picture pixels; nullopt: the whole picture
    Color tint = Color::white();     // channels above 1 brighten
    bool draw_center = true;
};

}  // namespace olg
