// Plate: a style box that draws one picture in three horizontal slices — two end caps that keep
// their proportions and a middle that stretches — optionally tinted and sunk for a pressed look.
// Kind "plate" in theme files (PremiumTheme registers it before the theme loads):
//
//   {"kind": "plate", "tex": "ui/premium/assets/btn_green.webp", "cap": 0.085,
//    "tint": [0.8, 0.8, 0.8, 1], "sink": 0.04, "margins": [20, 8, 20, 8]}
//
// "cap" is the share of the picture's width each end takes; "tint" multiplies the picture and may
// exceed 1 to brighten (written as four numbers, a "#rrggbbaa" text is read too); "sink" is the
// share of the box's height by which the picture is drawn lower.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/canvas_texture.h"
#include "engine/ui/style_box.h"

namespace olg::ui {

class Plate final : public StyleBox {
public:
    static constexpr std::string_view kind_name = "plate";
    static constexpr float CAP = 0.085f;

    static std::shared_ptr<Plate> from_json(const nlohmann::json& record);

    std::string_view kind() const override { return kind_name; }
    void draw(Canvas& canvas, const Rect2& rect) const override;
    std::shared_ptr<StyleBox> clone() const override { return std::make_shared<Plate>(*this); }
    nlohmann::json to_json() const override;

    std::shared_ptr<CanvasTexture> tex;
    // The content path "tex" named, written back even when the picture could not be loaded.
    std::string path;
    float cap = CAP;
    Color tint = Color::white();
    float sink = 0.0f;
};

}  // namespace olg::ui
